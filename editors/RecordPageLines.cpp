/*
 * Builds the text lines for a record's notes, citations and media, and handles the numbering and
 * primary mark of its events. Each line pairs its text with a reference to the holder and the
 * item, so a list can act on the item without searching for it. The three builders return an empty
 * vector for a null record.
 */
#include "editors/RecordPageLines.h"

#include "model/Event.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/SourceCit.h"
#include "settings/LanguageOrder.h"

#include <QCollator>

#include <algorithm>

namespace tuvo {

namespace {

// Sorts by the collation of the program's language; lines with equal text keep their stored order.
// Line must be named at the call, since it cannot be deduced from the iterator type.
template <class Line>
void sortRangeByText(typename std::vector<Line>::iterator first, typename std::vector<Line>::iterator last)
{
    const QCollator order = LanguageCollator();
    std::stable_sort(first, last, [&](const Line& a, const Line& b) {
        return order.compare(a.text, b.text) < 0;
    });
}

// Uses the record unchecked, so callers must rule out nullptr first.
template <class Visit>
void forEachEvent(const TRecordWithEvents* record, Visit visit)
{
    for (int i = 0; i < record->EventCount(); ++i)
        visit(record->GetEvent(i));
}

} // namespace

QString EventItemPrefix(const QString& of, const TEvent* event)
{
    return of + u' ' + GetDescription(event) + QStringLiteral(": ");
}

QString MediumCaption(const TMultimedia* medium)
{
    return medium->title.isEmpty() ? medium->filename : medium->title;
}

std::vector<TNoteLine> NoteLines(TRecordWithEvents* record, const QString& of)
{
    std::vector<TNoteLine> lines;
    if (!record)
        return lines;
    for (int i = 0; i < record->NotesCount(); ++i)
        lines.push_back({record->Note(i)->shorttext(), {record, record->Note(i)}});
    // Only the record's own notes are in the vector yet; sorting any later would mix the events'
    // notes in among them.
    sortRangeByText<TNoteLine>(lines.begin(), lines.end());
    forEachEvent(record, [&](TEvent* event) {
        for (int i = 0; i < event->NotesCount(); ++i)
            lines.push_back({EventItemPrefix(of, event) + event->Note(i)->shorttext(), {event, event->Note(i)}});
    });
    return lines;
}

std::vector<TCitationLine> CitationLines(TRecordWithEvents* record, const QString& of)
{
    std::vector<TCitationLine> lines;
    if (!record)
        return lines;
    for (int i = 0; i < record->SourceCitsCount(); ++i)
        lines.push_back({record->SourceCit(i)->shorttext(), {record, record->SourceCit(i)}});
    sortRangeByText<TCitationLine>(lines.begin(), lines.end());
    forEachEvent(record, [&](TEvent* event) {
        for (int i = 0; i < event->SourceCitsCount(); ++i)
            lines.push_back(
                {EventItemPrefix(of, event) + event->SourceCit(i)->shorttext(), {event, event->SourceCit(i)}});
    });
    // Only a person has names to cite. The name's index n goes into the line, since the reference
    // itself names just the person and the citation.
    if (auto* person = dynamic_cast<TIndividual*>(record))
        for (int n = 0; n < person->NameCount(); ++n)
            for (int i = 0; i < person->NameSourceCitsCount(n); ++i) {
                TSourceCit* cit = person->NameSourceCit(n, i);
                lines.push_back({cit->shorttext(), {person, cit}, n});
            }
    return lines;
}

std::vector<TMediumLine> MediumLines(TRecordWithEvents* record, const QString& of)
{
    std::vector<TMediumLine> lines;
    if (!record)
        return lines;
    for (int i = 0; i < record->MediaCount(); ++i) {
        TMultimedia* medium = record->Medium(i);
        lines.push_back({MediumCaption(medium), {record, medium}, record, true});
    }
    forEachEvent(record, [&](TEvent* event) {
        for (int i = 0; i < event->MediaCount(); ++i) {
            TMultimedia* medium = event->Medium(i);
            lines.push_back({EventItemPrefix(of, event) + MediumCaption(medium), {event, medium}, event, false});
        }
    });
    return lines;
}

// Entry numbers 1, 4 and 2 give 5, so gaps are not filled; a record without events gives 1.
int NextEntryNumber(const TRecordWithEvents* record)
{
    int highest = 0;
    forEachEvent(record, [&](const TEvent* event) { highest = std::max(highest, int(event->entrynum)); });
    return highest + 1;
}

bool CanMakePrimary(const TRecordWithEvents* record, const TEvent* event)
{
    if (!record || !event || event->isprimary || event->code == evWITN)
        return false;
    bool other = false;
    forEachEvent(record, [&](const TEvent* e) { other = other || (e != event && e->code == event->code); });
    return other;
}

// Clears the mark on the other events of that code and leaves other codes alone. The event must
// belong to the record, or its code ends up with no primary event.
void MakePrimary(TRecordWithEvents* record, TEvent* event)
{
    forEachEvent(record, [&](TEvent* e) {
        if (e->code == event->code)
            e->isprimary = e == event;
    });
}

} // namespace tuvo
