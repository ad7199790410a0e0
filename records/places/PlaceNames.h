#pragma once

#include <QCollator>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The place names of the open tree as the places window lists them: every name an event
// uses or a place record carries, names that differ only in case joined under the spelling
// met first, each with the persons who have an event there. Also the place-name suggestions
// of the type-ahead place fields, and the two edits the window makes to events' places.
namespace tuvo {

class TIndividual;
class TRecord;

// The search box's text as a filter: trimmed, upper case, leading stars dropped, and a star
// put before and after what remains ("berlin" gives "*BERLIN*"). Empty for no filter (an
// empty box, blanks or stars only).
QString PlaceFilterPattern(const QString& searchText);

class TPlaceNames {
public:
    TPlaceNames();

    // Collects the names of the open tree that pass the filter (see PlaceFilterPattern), in
    // this order: the places of every person's events with the person, those of every
    // family's events with the husband and the wife, then every place record's name without
    // a person. An event without a place is never listed.
    void build(const QString& filter);
    void clear();

    int count() const { return int(m_entries.size()); }
    // The names, sorted without regard to case.
    const QString& name(int index) const { return m_entries[m_order[size_t(index)]].name; }
    QStringList names() const;
    // The persons with an event at the place, each once, sorted by name.
    const std::vector<TIndividual*>& persons(int index);
    // The entry of the name in any case, or -1.
    int indexOf(const QString& name) const;

private:
    struct Entry {
        QString name;
        std::vector<TIndividual*> persons;
        bool sorted = false; // persons sorted by name, each once
    };
    void add(const QString& name, TIndividual* person);
    int entryFor(const QString& name);

    QString m_filter;
    std::vector<Entry> m_entries;      // in the order met
    std::vector<std::size_t> m_order;  // entries by name
    QHash<QString, int> m_byExactName; // -1: refused by the filter
    QHash<QString, int> m_byUpperName;
    QCollator m_collator;
};

// Appends the place names that begin with the typed text (at least 3 characters, any case):
// those of every person's events, then every family's events, then every place record's
// names and further names; only when there are 1 to 19 of them.
void BuildLocationLookup(QStringList& items, const QString& typed);

// Clears the place of every event of the person, and of every family in which the person is
// a partner, whose place is exactly the name (case counts). Each clearing marks the tree
// modified. Returns how many were cleared.
int TakePlaceFromPerson(TIndividual* person, const QString& name);

// Gives every event of every person and family whose place is exactly oldName (case
// counts) the new name. Marks the tree modified when any changed; returns how many did.
int RenamePlaceInEvents(const QString& oldName, const QString& newName);

// Gives every event among the records the place name (other records are passed over);
// returns how many events changed.
int AssignPlaceToEvents(const std::vector<TRecord*>& records, const QString& name);

} // namespace tuvo
