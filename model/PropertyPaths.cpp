/*
 * Resolves dotted property paths on records. SplitInfo cuts off the first step, the list helpers
 * turn its index into a position, and the remaining path is handed to the note, citation or
 * picture found there, which may split it again. Quoted text and formulas are answered by
 * CommonInfoStep before a record looks at its own fields. Reading something absent gives an empty
 * text, while setting it on a note or citation list creates the entry.
 */
#include "model/PropertyPaths.h"

#include "formula/ParserTree.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Record.h"
#include "model/SourceCit.h"

#include <QStringList>

namespace tuvo {

// Dots inside brackets do not end the step: SOURCE[A.B].TEXT gives field SOURCE, index A.B and
// rest TEXT. A path that starts with a quote stays whole, so dots in a literal or formula are not
// taken as separators.
TInfoPath SplitInfo(const QString& path)
{
    TInfoPath result;
    if (path.startsWith(QLatin1Char('"'))) {
        result.field = path;
        return result;
    }
    qsizetype dot = -1;
    int depth = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && depth > 0)
            --depth;
        else if (c == QLatin1Char('.') && depth == 0) {
            dot = i;
            break;
        }
    }
    result.field = dot < 0 ? path : path.left(dot);
    if (dot >= 0)
        result.rest = path.mid(dot + 1);
    const qsizetype open = result.field.indexOf(QLatin1Char('['));
    // An unclosed bracket is cut off with all that follows and leaves the index empty: NOTE[2.TEXT
    // gives only the field NOTE.
    if (open >= 0) {
        const qsizetype close = result.field.indexOf(QLatin1Char(']'), open);
        if (close >= 0)
            result.index = result.field.mid(open + 1, close - open - 1);
        result.field.truncate(open);
    }
    return result;
}

bool IsAllIndex(const QString& index)
{
    return index == QLatin1String("ALL");
}

bool IsAddIndex(const QString& index)
{
    return index == QLatin1String("ADD");
}

// Text that is no number counts as 1, so an empty index means the first entry, and so do ALL and
// ADD where a caller does not handle them first.
int InfoIndexNumber(const QString& index)
{
    bool ok = false;
    const int n = index.trimmed().toInt(&ok);
    return ok ? n : 1;
}

// Turns the index counted from 1 into a position counted from 0. With three entries, "3" gives 2,
// while "0" and "4" give -1; an empty list gives -1 for every index.
int InfoListPosition(const QString& index, int count)
{
    const int n = InfoIndexNumber(index);
    return n >= 1 && n <= count ? n - 1 : -1;
}

QString EvaluateFormulaStep(const QString& field, const TEvalHooks& hooks)
{
    // "\"=" ... "\"": from the third character up to, not including, the last.
    const QString code = field.size() > 3 ? field.mid(2, field.size() - 3) : QString();
    TParserTree tree(code);
    tree.Evaluate(hooks);
    return tree.GetValueStr();
}

// No value means the step is the record's own business, which differs from an empty text as an
// answer. Without hooks a formula is not evaluated but returned as a literal, equals sign
// included.
std::optional<QString> CommonInfoStep(const QString& field, const TEvalHooks* hooks)
{
    if (field == kNewLineStep)
        return field;
    if (!field.startsWith(QLatin1Char('"')))
        return std::nullopt;
    if (hooks && field.startsWith(QLatin1String("\"=")))
        return EvaluateFormulaStep(field, *hooks);
    return field.size() >= 2 ? field.mid(1, field.size() - 2) : QString();
}

int CountThroughList(const TInfoPath& step, int count, const std::function<int(int position)>& countEntry)
{
    // A last step without index asks for the size of the list; with a rest it goes into the first
    // entry. Given three notes, NOTE counts 3 and NOTE.TEXT asks the first note.
    if (IsAllIndex(step.index) || (step.index.isEmpty() && step.rest.isEmpty()))
        return count;
    const int position = InfoListPosition(step.index, count);
    return position < 0 ? 0 : countEntry(position);
}

QString NotesGetInfo(const TRecordWithNotes& record, const TInfoPath& step)
{
    const TNote* note = record.Note(InfoListPosition(step.index, record.NotesCount()));
    return note ? note->GetInfo(step.rest) : QString();
}

int NotesGetInfoCount(const TRecordWithNotes& record, const TInfoPath& step)
{
    return CountThroughList(step, record.NotesCount(),
                            [&](int position) { return record.Note(position)->GetInfoCount(step.rest); });
}

bool NotesSetInfo(TRecordWithNotes& record, const TInfoPath& step, const QString& value)
{
    TNote* note =
        IsAddIndex(step.index) ? nullptr : record.Note(InfoListPosition(step.index, record.NotesCount()));
    // An index past the end adds a note just as ADD does: with two notes, index 5 creates the
    // third.
    if (!note) {
        note = new TNote();
        record.AddNote(note);
        note->SetInfo(step.rest, value);
        return true;
    }
    const QString before = note->GetInfo(step.rest);
    note->SetInfo(step.rest, value);
    // Compares what the note gives back, not the value passed in: a note ignores fields it does
    // not know and returns its text with line ends added, so the value itself would be a poor
    // measure of change.
    return note->GetInfo(step.rest) != before;
}

QString SourcesGetInfo(const TRecordWithMMandNotesAndSources& record, const TInfoPath& step, bool indexAlways)
{
    const TSourceCit* cit = record.SourceCit(InfoListPosition(step.index, record.SourceCitsCount()));
    // INDEX gives back the index as written in the path; indexAlways does so even when no citation
    // stands there.
    if (step.rest == QLatin1String("INDEX"))
        return cit || indexAlways ? step.index : QString();
    return cit ? cit->GetInfo(step.rest) : QString();
}

int SourcesGetInfoCount(const TRecordWithMMandNotesAndSources& record, const TInfoPath& step)
{
    // Unlike CountThroughList, a bare step without index goes to the first citation and not to the
    // size of the list.
    if (IsAllIndex(step.index))
        return record.SourceCitsCount();
    const TSourceCit* cit = record.SourceCit(InfoListPosition(step.index, record.SourceCitsCount()));
    return cit ? cit->GetInfoCount(step.rest) : 0;
}

bool SourcesSetInfo(TRecordWithMMandNotesAndSources& record, const TInfoPath& step, const QString& value)
{
    TSourceCit* cit = IsAddIndex(step.index)
                          ? nullptr
                          : record.SourceCit(InfoListPosition(step.index, record.SourceCitsCount()));
    if (!cit) {
        cit = new TSourceCit();
        record.AddSourceCit(cit);
        cit->SetInfo(step.rest, value);
        return true;
    }
    const QString before = cit->GetInfo(step.rest);
    cit->SetInfo(step.rest, value);
    return cit->GetInfo(step.rest) != before;
}

QString PicturesGetInfo(const TRecordWithMMandNotes& record, const TInfoPath& step)
{
    // The field PICTURE means the first picture whatever its index says; other fields go by the
    // index.
    const int position =
        step.field == QLatin1String("PICTURE") ? 0 : InfoListPosition(step.index, record.PictureCount());
    const TMultimedia* picture = position < 0 ? nullptr : record.Picture(position);
    return picture ? picture->GetInfo(step.rest) : QString();
}

// The last line gets its line end too: a and b give a, CR LF, b, CR LF. No lines give an empty
// text.
QString LinesInfo(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

// ---- TNote -------------------------------------------------------------------------------

QString TNote::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    TEvalHooks hooks;
    // Identifiers in a formula are read as paths on this same note.
    hooks.info = [this](const QString& identifier) { return GetInfo(identifier); };
    hooks.perform = [](TParserTree&) {}; // notes offer no script functions
    if (auto common = CommonInfoStep(step.field, &hooks))
        return *common;
    if (step.field == QLatin1String("TEXT"))
        return LinesInfo(Text);
    return QString();
}

int TNote::GetInfoCount(const QString&) const
{
    return 1;
}

void TNote::SetInfo(const QString& path, const QString& value)
{
    // Other fields are passed over silently, which NotesSetInfo notices by comparing before and
    // after.
    if (SplitInfo(path).field == QLatin1String("TEXT"))
        Text = TextToLines(value);
}

} // namespace tuvo
