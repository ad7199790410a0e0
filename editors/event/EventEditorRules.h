#pragma once

#include "editors/event/EventChoices.h"
#include "model/Age.h"
#include "model/EventCodes.h"

#include <QString>

#include <optional>
#include <vector>

// What the event editor decides without its widgets: which fields and pages an event code
// shows, which codes its code list offers, its title, and the age arithmetic of its age
// rows.
namespace tuvo {

class TDate;
class TIndividual;
class TRecord;

// Which controls the event editor shows for a code. The phone page of a residence moves
// to the second place of the pager; the attendee, source and note pages are left as they
// were for residences and LDS ordinances (a fresh window shows them).
struct TEventControls {
    bool type = false;
    bool phonePage = false;
    bool mediaPage = true;
    bool otherPagesKept = false; // attendees, sources and notes left as they were
    bool temple = false;
    bool agency = true;
    bool causeAndAddress = true;
    bool firstAge = true;
    bool secondAge = false;
    bool placeButtonKept = false; // the place editor button left as it was

    bool operator==(const TEventControls&) const = default;
};

TEventControls EventControlsFor(TEventCode code, bool familyOwner);

// The codes the code list offers, sorted by their texts: for a person the general events,
// the person's events and attributes and its LDS ordinances; for a family the general
// events, residence, the family events and the sealing to a spouse. The LDS codes only with
// lds on, except the event's own code.
std::vector<TEventKind> EventEditorCodes(bool familyOwner, bool lds, TEventCode own);

// The window title: "Birth of Anna Berger", or for a general event its type text in place
// of the event name.
QString EventEditorTitle(TEventCode code, const QString& type, const QString& ownerName);

// The birth date an age row counts from: row 1 the person owner's, or the husband's of a
// family; row 2 the wife's of a family. nullptr when there is none.
const TDate* AgeRowBirthDate(const TRecord* owner, int row);

// The age at the date of a date text (parsed without touching the tree), counted from the
// birth date; empty when either date lacks day, month or year.
TAge AgeAtDateText(const TDate& birth, const QString& dateText);
// The placeholders of an age row: the age unless it is empty or above 200 years.
std::optional<TAge> AgePlaceholder(const TDate* birth, const QString& dateText);
// The calculated date (as shown in the date field) that the birth date plus the age in the
// three fields gives; empty when the birth date has no GEDCOM text.
QString DateFromAgeFields(const TDate& birth, const QString& years, const QString& months,
                          const QString& days);
// A number field of an age row: trimmed, empty or unreadable text is 0.
int AgeFieldNumber(const QString& text);

// The relation menu: the relation words a row offers (exact, older and younger always;
// child and infant for a person owner; stillborn only moreover for a death) and the text
// number the row's relation words count from.
std::vector<TAgeRelation> OfferedAgeRelations(bool personOwner, TEventCode code);
int AgeRelationTextBase(bool personOwner, int row);

} // namespace tuvo
