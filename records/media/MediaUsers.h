#pragma once

#include <QString>

#include <vector>

// What the media window lists and does apart from its widgets: which media a search shows,
// which records use a medium, and taking a medium away from one of them.
namespace tuvo {

class TMultimedia;
class TRecord;

// The pattern of a search text: trimmed and upper-cased, with "*" put before and after
// unless there already, so that the letters match anywhere in a title; "*" for no text.
QString MediaSearchPattern(const QString& typed);

// Whether the media window lists the medium under that pattern: never a medium no viewer
// has accepted yet ("@TEMPORARY@") nor one given up (negative usage); else when its title
// matches.
bool MediumListed(const TMultimedia& medium, const QString& pattern);

// The caption of a medium in the media lists: its title, or "no title".
QString MediumCaption(const TMultimedia& medium);

// One record that uses a medium: a person ("last name, given names"), a source
// ("Source: name") or a place ("Location: name").
struct TMediumUser {
    QString text;
    TRecord* record = nullptr;
};

// The persons, sources and places that use the medium, each once, in the order they are
// found: persons holding it themselves or through an event (with the sources of the
// citations of those that hold it), partners of families holding it themselves or through
// an event (with the sources of the citations of those that hold it), places, sources.
std::vector<TMediumUser> MediumUsers(const TMultimedia* medium);

// Takes the medium from the user's record. From a person also from its events and their
// citations, and from its partnerships, their events and the citations of those events;
// the citations of the person and of its partnerships themselves keep it.
void UnlinkMediumFromUser(TMultimedia* medium, TRecord* user);

} // namespace tuvo
