#pragma once

#include <QString>

#include <utility>
#include <vector>

// The passes that run after the last record of a file: ids become links, repositories
// the file holds twice are folded together, same-named ones get distinct names, citations
// written inside notes move to the records using those notes, and the file's submitter
// and home person are settled. Each pass is timed for the benchmark.
namespace tuvo {

class TGedcomReader;
class TRepository;

void PassesAfterReading(TGedcomReader& f);

// Seconds of each pass of the last reading, in the order they ran.
struct AfterReadingTimes {
    std::vector<std::pair<QString, double>> passes;
};
const AfterReadingTimes& LastAfterReadingTimes();

// Folds the tree's repositories that share a name and a postal address (the earlier one
// stays, sources and tasks follow it, its notes are joined) and gives the rest of each
// same-named group the suffixes " (2)", " (3)" ... skipping names that exist. Names are
// compared exactly, so names in any script stay apart.
void MakeRepositoriesUnique();

// Gives each citation met below a pointer to a note to that note (the citation resolved
// first); logs those whose note the file does not have. Consumes f.CompatNOTESOURCE.
void AttachCitationsOfNotePointers(TGedcomReader& f);

} // namespace tuvo
