/*
 * Turns the repository and source lists into the sorted two-level node list of the sources window,
 * and gives a record its shown text and its sort key. BuildSourceTree sorts the repositories
 * first, files each source under its repository or among the loose ones, then sorts each group by
 * the same keys. SourceNodeLess applies those keys to two single records.
 */
#include "records/sources/SourceTree.h"

#include "model/FamTree.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/StringTools.h"
#include "settings/Language.h"
#include "uicore/SharedNumbers.h"

#include <algorithm>
#include <unordered_map>

namespace tuvo {

namespace {

// Sorting compares every key many times: each node's key is made once. The sort is stable:
// records without a name (empty key) come first, in their order in the file.
template <typename Record>
void sortByKey(std::vector<Record*>& records)
{
    std::vector<std::pair<QString, Record*>> keyed;
    keyed.reserve(records.size());
    for (Record* record : records)
        keyed.emplace_back(SourceNodeKey(record), record);
    // Only the keys are compared. Comparing whole pairs would break ties by pointer value and lose
    // the file order that the stable sort keeps.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return QStringView(a.first).compare(b.first) < 0; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        records[i] = keyed[i].second;
}

bool untitled(const TSource& source)
{
    // Blanks count as nothing, and only the first title entry is looked at; a first call number is
    // enough to make a source titled.
    return source.Abbr.trimmed().isEmpty()
           && (source.title.isEmpty() || source.title.first().trimmed().isEmpty())
           && !(source.CallNumbers && source.CallNumbers->Items(0));
}

} // namespace

QString SourceNodeText(const TRecord* record)
{
    if (const auto* repository = dynamic_cast<const TRepository*>(record))
        return repository->name.isEmpty() ? getLNG(kTextUntitledRepository) : repository->name;
    if (const auto* source = dynamic_cast<const TSource*>(record)) {
        const QString name = source->Name();
        return name.trimmed().isEmpty() ? getLNG(kTextNoTitle) : name;
    }
    return {};
}

QString SourceNodeKey(const TRecord* record)
{
    if (const auto* repository = dynamic_cast<const TRepository*>(record))
        return UpperCaseEx(repository->name);
    if (const auto* source = dynamic_cast<const TSource*>(record))
        return untitled(*source) ? QString() : UpperCaseEx(source->Name().trimmed());
    return {};
}

bool SourceNodeLess(const TRecord* a, const TRecord* b)
{
    const bool aRepository = dynamic_cast<const TRepository*>(a) != nullptr;
    const bool bRepository = dynamic_cast<const TRepository*>(b) != nullptr;
    if (aRepository != bRepository)
        return aRepository;
    // Both keys are temporaries that live until the end of this statement, so the views on them
    // stay valid during the comparison.
    return QStringView(SourceNodeKey(a)).compare(SourceNodeKey(b)) < 0;
}

std::vector<TSourceTreeNode> BuildSourceTree(const TFamTree& tree)
{
    std::vector<TRepository*> repositories(tree.REPOsitories->begin(), tree.REPOsitories->end());
    sortByKey(repositories);
    std::unordered_map<const TRepository*, std::size_t> nodeOf;
    std::vector<TSourceTreeNode> nodes;
    nodes.reserve(repositories.size());
    for (TRepository* repository : repositories) {
        // Positions stay right because the repositories are already sorted and nodes is only
        // appended to afterwards.
        nodeOf.emplace(repository, nodes.size());
        nodes.push_back({repository, {}});
    }
    std::vector<TSource*> loose;
    for (TSource* source : *tree.SOURces) {
        // A source whose repository is not in the tree's list becomes a loose one, so it still
        // gets a node.
        const auto node = source->Repository ? nodeOf.find(source->Repository) : nodeOf.end();
        if (node != nodeOf.end())
            nodes[node->second].sources.push_back(source);
        else
            loose.push_back(source);
    }
    for (TSourceTreeNode& node : nodes)
        sortByKey(node.sources);
    sortByKey(loose);
    for (TSource* source : loose)
        nodes.push_back({source, {}});
    return nodes;
}

} // namespace tuvo
