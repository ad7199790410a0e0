#pragma once

#include <QString>

#include <vector>

// The tree of the sources window: every repository with the sources it holds, then the
// sources without repository, each level sorted as the window shows it.
namespace tuvo {

class TFamTree;
class TRecord;
class TRepository;
class TSource;

// What a node shows: a repository its name ("untitled repository" without one), a source its
// display name ("no title" without one).
QString SourceNodeText(const TRecord* record);

// The key a node sorts by: a repository's name, a source's display name without the blanks
// around it, both upper-cased with the program's case table and compared ordinally. Empty
// for a record without a name (a repository without one, a source without abbreviation,
// title or call number), so that untitled records come first, whatever "no title" reads in
// the language shown.
QString SourceNodeKey(const TRecord* record);

// Repositories before sources; within a kind by SourceNodeKey.
bool SourceNodeLess(const TRecord* a, const TRecord* b);

struct TSourceTreeNode {
    TRecord* record = nullptr; // a TRepository or a TSource
    std::vector<TSource*> sources; // a repository's sources, sorted
};

// The root level sorted, each repository's sources sorted below it; ties keep list order.
std::vector<TSourceTreeNode> BuildSourceTree(const TFamTree& tree);

} // namespace tuvo
