#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

// The field paths through which layouts, lists, conditions and formulas read records:
// steps separated by ".", each a field name with an optional index in square brackets
// (PARENTS[2].HUSB.LASTNAME, NOTES[ALL].TEXT). Entries count from 1; a missing or
// non-numeric index counts as 1; an index below 1 or beyond the list answers the empty
// text (or 0 when counting). Three step forms mean the same in every class: "<NEWLINE>"
// answers itself, "\"=formula\"" is evaluated with the object as the source of identifiers
// and functions, and any other quoted step is a literal.
namespace tuvo {

// The fields a chart or list numbers itself (Kekule numbers, running numbers, ...), which
// it offers in the catalogues of the records it shows.
enum TOptionalField : std::uint8_t {
    ofGeneration,
    ofKekule,
    ofSaragossa,
    ofIndiNo,
    ofFamNo,
    ofLocNo,
    ofPartnership,
    ofParents,
    ofPartner,
    ofPartnerNo
};

class TOptionalFields {
public:
    constexpr TOptionalFields() = default;
    constexpr TOptionalFields(std::initializer_list<TOptionalField> fields)
    {
        for (TOptionalField f : fields)
            m_bits = std::uint16_t(m_bits | 1u << f);
    }
    constexpr bool contains(TOptionalField f) const { return (m_bits >> f & 1u) != 0; }
    constexpr TOptionalFields operator+(TOptionalFields o) const { return bits(m_bits | o.m_bits); }
    constexpr TOptionalFields operator-(TOptionalFields o) const { return bits(m_bits & ~o.m_bits); }
    constexpr bool operator==(const TOptionalFields&) const = default;

private:
    static constexpr TOptionalFields bits(unsigned value)
    {
        TOptionalFields s;
        s.m_bits = std::uint16_t(value);
        return s;
    }
    std::uint16_t m_bits = 0;
};

class TParserTree;
class TRecordWithNotes;
class TRecordWithMMandNotes;
class TRecordWithMMandNotesAndSources;
struct TEvalHooks;

struct TInfoPath {
    QString field;
    QString index;
    QString rest;
};

// Cuts at the first "." outside square brackets, so an index may hold a dot
// (LOCATIONUSE[St. Louis].NAME). A path that begins with a double quote is one field.
TInfoPath SplitInfo(const QString& path);

inline const QString kNewLineStep = QStringLiteral("<NEWLINE>");

bool IsAllIndex(const QString& index);
bool IsAddIndex(const QString& index);
// The index as a number: 1 when empty or not a number.
int InfoIndexNumber(const QString& index);
// The 0-based position the index names in a list of count entries, or -1.
int InfoListPosition(const QString& index, int count);

// The answer of a common step, or nothing for a field the class answers itself. Formula
// steps are evaluated only with hooks; without, they are literals like any quoted step.
std::optional<QString> CommonInfoStep(const QString& field, const TEvalHooks* hooks);
// The formula of a "\"=...\"" step, evaluated; its value as text ("#ERROR ..." on failure).
QString EvaluateFormulaStep(const QString& field, const TEvalHooks& hooks);

// Counting through a list field: the number of entries for ALL, or for a last step
// without index; otherwise what the entry at the index counts for the rest (0 when the
// entry does not exist).
int CountThroughList(const TInfoPath& step, int count, const std::function<int(int position)>& countEntry);

// The NOTES field that every record with notes answers alike.
QString NotesGetInfo(const TRecordWithNotes& record, const TInfoPath& step);
int NotesGetInfoCount(const TRecordWithNotes& record, const TInfoPath& step);
// ADD, or an index that names no note: a new note (it joins the tree) is attached first.
// True when the record's notes changed, so the caller touches the record as editors do.
bool NotesSetInfo(TRecordWithNotes& record, const TInfoPath& step, const QString& value);

// SOURCES: the citation at the index answers the rest; the rest INDEX gives the index text
// itself when the citation exists, or, with indexAlways, in any case.
QString SourcesGetInfo(const TRecordWithMMandNotesAndSources& record, const TInfoPath& step,
                       bool indexAlways = false);
// The number of citations for ALL; otherwise what the citation at the index (the first
// without index) counts for the rest, 0 when there is none.
int SourcesGetInfoCount(const TRecordWithMMandNotesAndSources& record, const TInfoPath& step);
// ADD, or an index that names no citation: a new citation is attached first. True when the
// record's citations changed.
bool SourcesSetInfo(TRecordWithMMandNotesAndSources& record, const TInfoPath& step, const QString& value);
// PICTURES[n] answers with the n-th picture among the media, PICTURE with the first.
QString PicturesGetInfo(const TRecordWithMMandNotes& record, const TInfoPath& step);

// Text lists answer their lines, each followed by a line break.
QString LinesInfo(const QStringList& lines);

} // namespace tuvo
