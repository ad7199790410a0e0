#pragma once

#include "tools/cli/GedcomFacts.h"

#include <QHash>
#include <QString>
#include <QTextStream>

#include <array>
#include <vector>

// Compares a GEDCOM file with the file written from it, fact by fact: records matched by
// the writer's id map (or by id), each record's facts as multisets (the order of sibling
// lines does not count, their number does). Pointers are named by the record of the
// original file they point to, so that a renumbered record still compares equal, and a
// pointer to a note stands for the note's text, so that a note kept in a record of its
// own equals the same note written inline.
namespace tuvo::cli {

// Every difference falls into one kind. The first ones are what writing may change
// without losing anything; Lost and Added are the rest.
enum class DiffKind {
    Chan,   // the change date (CHAN and its lines)
    Rin,    // the automated record id
    Uid,    // _UID, UID
    Header, // HEAD with its lines, and TRLR
    // An unknown tag the reader kept as note text ("TAG value"), and a note on a family or
    // association link or on an event's place kept as a note of the record or event above.
    UnknownToNote,
    Dangling, // a pointer to a record the original does not have, and its lines
    // The same fact spelled as the writer spells it: date, SEX and FORM case, blanks in dates and
    // at the slashes of names, "Y" on an event, a coordinate's digits, an age's units ("76",
    // "3 months", "> 42y" for "76y", "3m", ">42y"), an alias text as an alias name, a name
    // line without a name, a child's relation on the family's CHIL line written on the
    // child's link to the family, PEDI case; and added lines that only spell out what the
    // original says: name pieces the name holds, PEDI birth, "TYPE aka" of a further name
    // without type, a link whose other end the original gave (FAMS for a family's HUSB).
    Canonical,
    // A line without value and without lines below it ("2 NICK", "2 TYPE"): it carries
    // nothing, and the readers may drop it. Lines at level 1 name events that happened.
    EmptyLine,
    Lost,  // in the original only
    Added, // in the written file only
};
inline constexpr int kDiffKinds = int(DiffKind::Added) + 1;

const char* DiffKindName(DiffKind kind);
inline bool IsAllowed(DiffKind kind)
{
    return kind != DiffKind::Lost && kind != DiffKind::Added;
}

// Ids with their at-signs: the original's id -> the written file's id.
using GedcomIdMap = QHash<QString, QString>;

// Reads the map `gedcom write --id-map` writes: one line per record, the old id and the
// new one, separated by a tab or blanks. False, with *error, for a file that cannot be
// read or a line that is not two ids.
bool ReadGedcomIdMap(const QString& path, GedcomIdMap* map, QString* error);

struct FactDiff {
    bool lost = true; // in the original only ("-"); else in the written file only ("+")
    DiffKind kind = DiffKind::Lost;
    QString path;
    QString value; // as shown: pointers by the original's id
};

struct RecordDiff {
    QString original; // "INDI @I1@"; empty for a record only the written file has
    QString written;  // "INDI @I3@"; empty for a record the written file lacks
    std::vector<FactDiff> diffs;
};

struct FactComparison {
    std::vector<RecordDiff> records; // only records with differences, in file order
    std::array<int, kDiffKinds> counts{};
    int recordsCompared = 0;
    int outsideAllowed() const { return counts[int(DiffKind::Lost)] + counts[int(DiffKind::Added)]; }
};

// map nullptr: records are matched by their ids.
FactComparison CompareGedcomFacts(const GedcomFactFile& original, const GedcomFactFile& written,
                                  const GedcomIdMap* map);

// Every record with differences ("-" lost, "+" added; allowed ones named by their kind),
// then the counts per kind and, for the differences outside the allowed kinds, per record
// tag and path.
void PrintFactComparison(const FactComparison& comparison, QTextStream& out);

} // namespace tuvo::cli
