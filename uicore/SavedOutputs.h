#pragma once

#include <QString>

#include <functional>

// The saved outputs (favourite charts, reports and books) of the open family file, as the
// shell handles them: loaded from beside the family file, stored, emptied, and told when a
// person leaves the tree. The outputs' own library fills the slots at start-up; an empty
// slot does nothing.
namespace tuvo {

class TIndividual;

struct SavedOutputs {
    // Empties the list and reads the file (a missing or unreadable file leaves it empty).
    std::function<void(const QString& file)> loadBeside;
    std::function<bool(const QString& file)> store;
    std::function<void()> clear;
    // Takes the person out of every saved output (book sections too); an output left
    // without start persons goes.
    std::function<void(const TIndividual* person)> removePerson;
    // The person's place in every saved output passes to another person (a merge).
    std::function<void(const TIndividual* from, const TIndividual* to)> replacePerson;
};

// The file beside a family file that holds its saved outputs: the family file's name
// with its extension (from the last dot of the name) replaced by ".TuvoBookmarks".
QString ExtractBookmarkName(const QString& filename);

} // namespace tuvo
