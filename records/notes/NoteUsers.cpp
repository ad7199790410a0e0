/*
 * Answers which notes match a search and which records use one note, and takes a note away from
 * such a record. Finding users is one pass over the tree's lists into a collector, which drops
 * repeated persons and sources and sorts at the end. Unlinking follows the same paths backwards
 * from one row: a person row also stands for its families, a source row for the citations of that
 * source. The results are plain pointers into the tree and own nothing.
 */
#include "records/notes/NoteUsers.h"

#include "model/CitationWalk.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Location.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/StringTools.h"
#include "model/Task.h"
#include "settings/Language.h"
#include "uicore/SharedNumbers.h"

#include <algorithm>
#include <unordered_set>

namespace tuvo {

namespace {

QString labelled(int label, const QString& text)
{
    return getLNG(label) + QStringLiteral(": ") + text;
}

bool lessIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Gathers the rows for one note. Persons and sources can be reached by several paths and are kept
// unique through the two sets; other() has no such check, so its caller must pass a record once.
class UserCollector {
public:
    explicit UserCollector(const TNote* note) : m_note(note) {}

    void person(TIndividual* p)
    {
        // insert() reports true just for a new entry, so a partner in two families gets one row. A
        // missing partner comes in as null and is skipped.
        if (p && m_persons.insert(p).second)
            m_rows.push_back({getname(p), p});
    }
    void source(TSource* s)
    {
        if (s && m_sources.insert(s).second)
            m_rows.push_back({labelled(kTextSource, s->Name()), s});
    }
    void other(int label, const QString& text, TRecord* record) { m_rows.push_back({labelled(label, text), record}); }

    // The sources of the citations holding the note.
    void citations(const TSourceCits* cits)
    {
        if (cits)
            for (TSourceCit* cit : *cits)
                if (cit->HasNote(m_note))
                    source(cit->source());
    }
    bool eventsHold(const TRecordWithEvents& record) const
    {
        for (int i = 0; i < record.EventCount(); ++i)
            if (record.GetEvent(i)->HasNote(m_note))
                return true;
        return false;
    }
    void eventCitations(const TRecordWithEvents& record)
    {
        citations(record.SourceCits());
        for (int i = 0; i < record.EventCount(); ++i)
            citations(record.GetEvent(i)->SourceCits());
    }
    std::vector<TNoteUserRow> sorted()
    {
        // Stable, so rows with equal text keep the order in which they were collected.
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [](const TNoteUserRow& a, const TNoteUserRow& b) { return lessIgnoringCase(a.text, b.text); });
        // The rows are moved out, so this is the last call on a collector.
        return std::move(m_rows);
    }

private:
    const TNote* m_note;
    std::vector<TNoteUserRow> m_rows;
    std::unordered_set<const TIndividual*> m_persons;
    std::unordered_set<const TSource*> m_sources;
};

bool namesHold(const TIndividual& person, const TNote* note)
{
    for (int i = 0; i < person.NameCount(); ++i)
        if (person.NameGet(i)->HasNote(note))
            return true;
    return false;
}

bool dropFromCitations(const TSourceCits* cits, TNote* note)
{
    bool changed = false;
    if (cits)
        for (TSourceCit* cit : *cits)
            if (cit->HasNote(note)) {
                cit->DropNote(note);
                changed = true;
            }
    return changed;
}

bool dropFromEvents(TRecordWithEvents& record, TNote* note)
{
    bool changed = false;
    for (int i = 0; i < record.EventCount(); ++i) {
        TEvent* event = record.GetEvent(i);
        changed = event->HasNote(note) || changed;
        event->DropNote(note);
        // The call stands left of the "or", so it runs even when an earlier event has already set
        // changed.
        changed = dropFromCitations(event->SourceCits(), note) || changed;
    }
    return changed;
}

} // namespace

QString NoteSearchPattern(const QString& typed)
{
    QString pattern = UpperCaseEx(typed.trimmed());
    if (pattern.isEmpty())
        return pattern;
    // "smith" becomes "*SMITH*", and "smith*" gets just the leading star. A lone "*" both starts
    // and ends with one and stays as it is.
    if (!pattern.startsWith(u'*'))
        pattern.prepend(u'*');
    if (!pattern.endsWith(u'*'))
        pattern.append(u'*');
    return pattern;
}

std::vector<TNoteEntry> ListNotes(const TFamTree& tree, const QString& pattern)
{
    std::vector<TNoteEntry> entries;
    entries.reserve(std::size_t(tree.Notes->count()));
    for (TNote* note : *tree.Notes) {
        // A note without lines passes for an empty pattern alone, as any_of over no lines is
        // false.
        const bool matches = pattern.isEmpty()
                             || std::any_of(note->Text.begin(), note->Text.end(),
                                            [&pattern](const QString& line) { return WildCardMatch(line, pattern); });
        // The row shows the first line even when a later line matched, so the searched text need
        // not be visible in it.
        if (matches)
            entries.push_back({note->Text.isEmpty() ? QString() : note->Text.first(), note});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TNoteEntry& a, const TNoteEntry& b) { return lessIgnoringCase(a.text, b.text); });
    return entries;
}

std::vector<TNoteUserRow> NoteUsers(const TFamTree& tree, const TNote* note)
{
    UserCollector users(note);
    if (!note)
        return users.sorted();
    for (TIndividual* person : *tree.INDIviduals) {
        if (person->HasNote(note) || namesHold(*person, note) || users.eventsHold(*person))
            users.person(person);
        // Done whether or not the person was listed: a note on a citation lists the cited source,
        // not the person citing it.
        users.eventCitations(*person);
    }
    for (TFamily* family : *tree.FAMilies) {
        // A family has no row of its own; its partners stand for it.
        if (family->HasNote(note) || users.eventsHold(*family)) {
            users.person(family->Husband);
            users.person(family->Wife);
        }
        if (!family->HasNote(note))
            users.eventCitations(*family);
    }
    for (TLocation* place : *tree.Locations)
        if (place->HasNote(note))
            users.other(kTextLocation, place->name(), place);
    for (TRepository* repository : *tree.REPOsitories)
        if (repository->HasNote(note))
            users.other(kTextRepository, repository->name, repository);
    for (TSource* source : *tree.SOURces)
        if (source->HasNote(note))
            users.source(source);
    for (TTask* task : *tree.TASKs)
        if (task->HasNote(note))
            users.other(kTextTask, task->title, task);
    return users.sorted();
}

bool CanAddNoteTo(const TRecord* record, const TNote* note)
{
    // Casting a null record gives null, so the answer is then false.
    const auto* holder = dynamic_cast<const TRecordWithNotes*>(record);
    return holder && !holder->HasNote(note);
}

bool UnlinkNote(TFamTree& tree, TRecord* record, TNote* note)
{
    auto* holder = dynamic_cast<TRecordWithNotes*>(record);
    if (!holder || !note)
        return false;
    // Asked before the drop, since afterwards the link is gone and the change could not be told.
    bool changed = holder->HasNote(note);
    holder->DropNote(note);
    if (auto* person = dynamic_cast<TIndividual*>(record)) {
        changed = dropFromEvents(*person, note) || changed;
        bool names = false;
        for (int i = 0; i < person->NameCount(); ++i) {
            TName* name = person->NameGet(i);
            names = name->HasNote(note) || names;
            name->DropNote(note);
        }
        changed = names || changed;
        // The partners' rows stood for the family, so its links go too. Unlinking one partner
        // therefore also removes the row the other had through this family alone.
        for (int i = 0; i < person->MarriageCount(); ++i) {
            TFamily* family = person->GetMarriage(i);
            changed = family->HasNote(note) || changed;
            family->DropNote(note);
            changed = dropFromEvents(*family, note) || changed;
        }
    } else if (auto* source = dynamic_cast<TSource*>(record)) {
        // A source row can stem from a citation on some other record, so the citations of the tree
        // are walked and those of this source picked out.
        ForEachSourceCit(tree, [&](TSourceCit& cit) {
            if (cit.source() == source && cit.HasNote(note)) {
                cit.DropNote(note);
                changed = true;
            }
        });
    }
    if (changed)
        TreeTouch();
    return changed;
}

} // namespace tuvo
