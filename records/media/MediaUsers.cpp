/*
 * Works out who uses a medium, takes such a use away again, and decides which media a search
 * shows. MediumUsers walks the persons, families, places and sources of the open tree in that
 * order and gathers hits in a UserList, whose order becomes that of the result. A link on a family
 * counts as a use by both spouses, which is why UnlinkMediumFromUser also clears a person's
 * marriages. MediaSearchPattern turns typed text into a wildcard pattern, and MediumListed matches
 * titles against one.
 */
#include "records/media/MediaUsers.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/StringTools.h"
#include "settings/Language.h"
#include "uicore/SharedNumbers.h"

#include <algorithm>

namespace tuvo {

namespace {

// Collects users in the order found, each record once.
class UserList {
public:
    explicit UserList(const TMultimedia* medium) : m_medium(medium) {}

    void addPerson(TIndividual* person)
    {
        if (person && !holds(person))
            m_users.push_back({getname(person), person});
    }
    void addSource(TSource* source)
    {
        if (source && !holds(source))
            m_users.push_back({getLNG(kTextSource) + QStringLiteral(": ") + source->Name(), source});
    }
    // Has no check for duplicates or null: its caller has already used the place and visits each
    // one once.
    void addPlace(TLocation* place)
    {
        m_users.push_back({getLNG(kTextLocation) + QStringLiteral(": ") + place->name(), place});
    }
    // The sources of the record's citations that hold the medium.
    void addCitedSources(const TRecordWithMMandNotesAndSources& record)
    {
        for (int i = 0; i < record.SourceCitsCount(); ++i) {
            const TSourceCit* citation = record.SourceCit(i);
            if (citation->HasMedium(m_medium))
                addSource(citation->source());
        }
    }
    bool holds(const TRecord* record) const
    {
        return std::any_of(m_users.begin(), m_users.end(),
                           [record](const TMediumUser& u) { return u.record == record; });
    }
    std::vector<TMediumUser> take() { return std::move(m_users); }

private:
    const TMultimedia* m_medium;
    std::vector<TMediumUser> m_users;
};

// Covers the events and the citations attached to them; links held by the record itself are left
// to the caller.
void dropFromEventsAndCitations(TRecordWithEvents& record, TMultimedia* medium)
{
    for (int i = 0; i < record.EventCount(); ++i) {
        TEvent* event = record.GetEvent(i);
        event->DropMedium(medium);
        for (int c = 0; c < event->SourceCitsCount(); ++c)
            event->SourceCit(c)->DropMedium(medium);
    }
}

} // namespace

QString MediaSearchPattern(const QString& typed)
{
    QString pattern = UpperCaseEx(typed.trimmed());
    if (pattern.isEmpty())
        return QStringLiteral("*");
    // A star is added only at an end that lacks one: " smith " becomes "*SMITH*", and "*smith"
    // gives the same.
    if (!pattern.startsWith(u'*'))
        pattern.prepend(u'*');
    if (!pattern.endsWith(u'*'))
        pattern.append(u'*');
    return pattern;
}

bool MediumListed(const TMultimedia& medium, const QString& pattern)
{
    // These are left out before the title is looked at, so even the pattern "*" does not bring
    // them up.
    if (medium.xref_id == "@TEMPORARY@" || medium.usage < 0)
        return false;
    return WildCardMatch(medium.title, pattern);
}

QString MediumCaption(const TMultimedia& medium)
{
    return medium.title.isEmpty() ? getLNG(kTextNoTitle) : medium.title;
}

std::vector<TMediumUser> MediumUsers(const TMultimedia* medium)
{
    if (!medium || !FAMtree)
        return {};
    UserList users(medium);
    for (TIndividual* person : *FAMtree->INDIviduals) {
        if (person->HasMedium(medium))
            users.addPerson(person);
        // Every citation of the person counts, whether or not the person holds the medium.
        users.addCitedSources(*person);
        for (int i = 0; i < person->EventCount(); ++i) {
            const TEvent* event = person->GetEvent(i);
            if (event->HasMedium(medium))
                users.addPerson(person);
            users.addCitedSources(*event);
        }
    }
    // Unlike for persons, a family's own citations count only when the family holds the medium,
    // and those of its event only when that event does. A missing spouse is null, which addPerson
    // skips.
    for (TFamily* family : *FAMtree->FAMilies) {
        if (family->HasMedium(medium)) {
            users.addPerson(family->Husband);
            users.addPerson(family->Wife);
            users.addCitedSources(*family);
        }
        for (int i = 0; i < family->EventCount(); ++i) {
            const TEvent* event = family->GetEvent(i);
            if (!event->HasMedium(medium))
                continue;
            users.addPerson(family->Husband);
            users.addPerson(family->Wife);
            users.addCitedSources(*event);
        }
    }
    for (TLocation* place : *FAMtree->Locations)
        if (place->HasMedium(medium))
            users.addPlace(place);
    // A source already found through a citation keeps its earlier position, ahead of the places,
    // and is not added again.
    for (TSource* source : *FAMtree->SOURces)
        if (source->HasMedium(medium))
            users.addSource(source);
    return users.take();
}

void UnlinkMediumFromUser(TMultimedia* medium, TRecord* user)
{
    // A null user and a record that cannot hold media both give a null holder, so nothing is
    // changed for them.
    auto* holder = dynamic_cast<TRecordWithMMandNotes*>(user);
    if (!medium || !holder)
        return;
    holder->DropMedium(medium);
    auto* person = dynamic_cast<TIndividual*>(user);
    if (!person)
        return;
    dropFromEventsAndCitations(*person, medium);
    // Both spouses share the family's links, so removing them here also takes the medium from the
    // other spouse, who stays a user only through other links.
    for (int i = 0; i < person->MarriageCount(); ++i) {
        TFamily* family = person->GetMarriage(i);
        family->DropMedium(medium);
        dropFromEventsAndCitations(*family, medium);
    }
}

} // namespace tuvo
