#pragma once

#include <QString>

#include <functional>

// The saved outputs (favourite charts, reports and books) of the open family file, as the
// shell handles them: loaded from beside the family file, stored, emptied, and told when a
// person leaves the tree. `SavedOutputsOf` fills the slots from the bookmarks list; tests
// fill them with fakes, and an empty slot does nothing.
namespace tuvo {

class TBookmarks;
class TIndividual;

struct SavedOutputs {
    // Empties the list and reads the file (a missing or unreadable file leaves it empty).
    std::function<void(const QString& file)> loadBeside;
    // Adds the outputs of the file to the list (a merged family file's).
    std::function<void(const QString& file)> addBeside;
    // Writes the list to the file; false with the reason in *error.
    std::function<bool(const QString& file, QString* error)> store;
    std::function<void()> clear;
    // Takes the person out of every saved output (book sections too); an output left
    // without start persons goes.
    std::function<void(const TIndividual* person)> removePerson;
    // The person's place in every saved output passes to another person (a merge).
    std::function<void(const TIndividual* from, const TIndividual* to)> replacePerson;
};

// The slots acting on a bookmarks list, which must outlive them.
SavedOutputs SavedOutputsOf(TBookmarks& bookmarks);

} // namespace tuvo
