/*
 * Gathers the place names of the tree into a sorted, filtered list with the persons of each place,
 * and edits the place names held by events. build() walks persons, families and place records and
 * passes each name through add() to entryFor(), which joins spellings by upper case. Entries stay
 * where they were first stored; the sorted view is a separate list of positions, and the persons
 * of a place are put in order when first asked for. The free functions work on the tree directly,
 * so a list built earlier shows their changes only after another build().
 */
#include "records/places/PlaceNames.h"

#include "model/Completion.h"
#include "model/Event.h"
#include "model/EventScan.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Location.h"
#include "model/StringTools.h"
#include "settings/LanguageOrder.h"

#include <QSet>

#include <algorithm>

namespace tuvo {

QString PlaceFilterPattern(const QString& searchText)
{
    QString pattern = UpperCaseEx(searchText.trimmed());
    qsizetype stars = 0;
    while (stars < pattern.size() && pattern[stars] == u'*')
        ++stars;
    // The text "**ber*" is "BER*" after this and "*BER*" at the end: the closing star is already
    // there and is not doubled.
    pattern.remove(0, stars);
    if (pattern.isEmpty())
        return {};
    pattern.prepend(u'*');
    if (!pattern.endsWith(u'*'))
        pattern.append(u'*');
    return pattern;
}

TPlaceNames::TPlaceNames() : m_collator(LanguageCollator())
{
}

// The hashes and the order hold positions in m_entries, so all four are emptied together.
// References handed out by name() and persons() end here.
void TPlaceNames::clear()
{
    m_entries.clear();
    m_order.clear();
    m_byExactName.clear();
    m_byUpperName.clear();
}

void TPlaceNames::build(const QString& filter)
{
    clear();
    m_filter = filter;
    if (!FAMtree)
        return;
    const TIndividuals& persons = *FAMtree->INDIviduals;
    for (int i = 0; i < persons.count(); ++i) {
        TIndividual* person = persons.Items(i);
        for (int e = 0; e < person->EventCount(); ++e)
            add(person->GetEvent(e)->place.name, person);
    }
    const TFamilies& families = *FAMtree->FAMilies;
    for (int i = 0; i < families.count(); ++i) {
        const TFamily* family = families.Items(i);
        for (int e = 0; e < family->EventCount(); ++e) {
            const QString& place = family->GetEvent(e)->place.name;
            if (family->Husband)
                add(place, family->Husband);
            if (family->Wife)
                add(place, family->Wife);
        }
    }
    // The place records come last, so a spelling used by an event wins over the record's own.
    const TLocations& places = *FAMtree->Locations;
    for (int i = 0; i < places.count(); ++i)
        add(places.Items(i)->name(), nullptr);

    // Positions are sorted instead of the entries, because both hashes refer to entries by
    // position. Names met as Rome, Bern give the order 1, 0.
    m_order.resize(m_entries.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    std::stable_sort(m_order.begin(), m_order.end(), [this](std::size_t a, std::size_t b) {
        return m_collator.compare(m_entries[a].name, m_entries[b].name) < 0;
    });
}

// Gives the position of the name's entry, making one if needed, or -1 if the name is empty or
// refused by the filter. The answer is remembered for the exact spelling, refusals too, so the
// pattern is matched once per spelling. After "Berlin" has made entry 0, "BERLIN" finds it by
// upper case and is remembered as 0 as well.
int TPlaceNames::entryFor(const QString& name)
{
    // Most events repeat a spelling met before: the exact name answers without case work.
    if (const auto exact = m_byExactName.constFind(name); exact != m_byExactName.cend())
        return *exact;
    int index = -1;
    if (name.isEmpty() || m_filter.isEmpty() || WildCardMatch(name, m_filter)) {
        const QString upper = UpperCaseEx(name);
        if (const auto known = m_byUpperName.constFind(upper); known != m_byUpperName.cend()) {
            index = *known;
        } else if (!name.isEmpty()) {
            index = int(m_entries.size());
            m_entries.push_back({name, {}, false});
            m_byUpperName.insert(upper, index);
        }
    }
    m_byExactName.insert(name, index);
    return index;
}

void TPlaceNames::add(const QString& name, TIndividual* person)
{
    const int index = entryFor(name);
    // The entry exists by now even without a person, which is how a place record that no event
    // uses gets listed.
    if (index < 0 || !person)
        return;
    std::vector<TIndividual*>& listed = m_entries[size_t(index)].persons;
    // A person's own events come one after the other, so most repeats are the last one
    // listed; the others (a partner's family events) go when the list is first asked for.
    if (listed.empty() || listed.back() != person)
        listed.push_back(person);
}

QStringList TPlaceNames::names() const
{
    QStringList result;
    result.reserve(count());
    for (std::size_t entry : m_order)
        result << m_entries[entry].name;
    return result;
}

// The index is a row of the sorted names and must lie from 0 to count() - 1; it is not checked.
// The reference holds until the next build() or clear().
const std::vector<TIndividual*>& TPlaceNames::persons(int index)
{
    Entry& entry = m_entries[m_order[size_t(index)]];
    if (!entry.sorted) {
        // Sorted and freed of repeats when first asked for: a large tree has many places
        // that nobody selects. Sort keys are made once per person: comparing names directly
        // redoes the collation work at every comparison.
        QSet<const TIndividual*> seen;
        seen.reserve(qsizetype(entry.persons.size()));
        std::vector<std::pair<QCollatorSortKey, TIndividual*>> named;
        named.reserve(entry.persons.size());
        // Persons gathered as A, B, A leave this loop as A, B.
        for (TIndividual* person : entry.persons)
            if (!seen.contains(person)) {
                seen.insert(person);
                named.emplace_back(m_collator.sortKey(getname(person)), person);
            }
        std::stable_sort(named.begin(), named.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        entry.persons.resize(named.size());
        for (std::size_t i = 0; i < named.size(); ++i)
            entry.persons[i] = named[i].second;
        // The mark cannot go stale: add() runs only within build(), which starts from empty
        // entries.
        entry.sorted = true;
    }
    return entry.persons;
}

int TPlaceNames::indexOf(const QString& name) const
{
    const auto known = m_byUpperName.constFind(UpperCaseEx(name));
    if (known == m_byUpperName.cend())
        return -1;
    // The hash gives the position in m_entries, but callers need the row, which is where m_order
    // holds that position. With the order 1, 0 the entry 0 is in row 1.
    const auto at = std::find(m_order.begin(), m_order.end(), std::size_t(*known));
    return int(at - m_order.begin());
}

void BuildLocationLookup(QStringList& items, const QString& typed)
{
    TCompletionCollector suggestions(typed);
    if (!FAMtree || !suggestions.wantsMore())
        return;
    const auto offerPlace = [&](const TEvent& event) { suggestions.offer(event.place.name.text()); };
    const auto wantsMore = [&] { return suggestions.wantsMore(); };
    // The families' events are walked only if the walk over the persons returned true. The loop
    // over the place records asks wantsMore() again before each record.
    if (ForEachEventAhead(*FAMtree->INDIviduals, offerPlace, wantsMore))
        ForEachEventAhead(*FAMtree->FAMilies, offerPlace, wantsMore);
    const TLocations& places = *FAMtree->Locations;
    for (int i = 0; i < places.count() && suggestions.wantsMore(); ++i) {
        const TLocation* place = places.Items(i);
        suggestions.offer(place->name());
        if (place->morenames)
            for (const QString& other : *place->morenames)
                suggestions.offer(other);
    }
    suggestions.appendTo(items);
}

// A family's events are shared by both partners, so clearing them takes the place from the other
// partner too.
int TakePlaceFromPerson(TIndividual* person, const QString& name)
{
    if (!person || name.isEmpty())
        return 0;
    int cleared = 0;
    const auto clearIn = [&](TRecordWithEvents* owner) {
        for (int e = 0; e < owner->EventCount(); ++e) {
            TEvent* event = owner->GetEvent(e);
            if (event->place.name == name) {
                event->place.name.clear();
                TreeTouch();
                ++cleared;
            }
        }
    };
    clearIn(person);
    for (int f = 0; f < person->MarriageCount(); ++f)
        clearIn(person->GetMarriage(f));
    return cleared;
}

// Changes events only; a place record of the old name keeps it. Because the comparison is exact, a
// rename that differs only in case is carried out.
int RenamePlaceInEvents(const QString& oldName, const QString& newName)
{
    if (!FAMtree || oldName == newName)
        return 0;
    int changed = 0;
    const auto renameIn = [&](TRecordWithEvents* owner) {
        for (int e = 0; e < owner->EventCount(); ++e)
            if (TEvent* event = owner->GetEvent(e); event->place.name == oldName) {
                event->place.name = newName;
                ++changed;
            }
    };
    const TIndividuals& persons = *FAMtree->INDIviduals;
    for (int i = 0; i < persons.count(); ++i)
        renameIn(persons.Items(i));
    const TFamilies& families = *FAMtree->FAMilies;
    for (int i = 0; i < families.count(); ++i)
        renameIn(families.Items(i));
    if (changed)
        TreeTouch();
    return changed;
}

// Unlike the two edits above, this one does not mark the tree modified; the returned count tells
// the caller whether anything changed.
int AssignPlaceToEvents(const std::vector<TRecord*>& records, const QString& name)
{
    int changed = 0;
    for (TRecord* record : records)
        if (auto* event = dynamic_cast<TEvent*>(record); event && event->place.name != name) {
            event->place.name = name;
            ++changed;
        }
    return changed;
}

} // namespace tuvo
