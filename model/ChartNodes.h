#pragma once

#include <memory>
#include <vector>

// The back-pointers from records to the chart nodes that show them. The nodes belong to
// their charts (the layout engine); a record keeps only the list, created with the first
// node and freed with the last.
namespace tuvo {

class TRep;

using TRepList = std::vector<TRep*>;

void RepListAdd(std::unique_ptr<TRepList>& list, TRep* node);
void RepListRemove(std::unique_ptr<TRepList>& list, const TRep* node);
// The n-th node (from 1), in list order, of those standing in parentList; nullptr when
// there are fewer, for n < 1 and without list.
TRep* RepListGetInList(const TRepList* list, int n, const void* parentList);

// Which output list a node stands in (its `parentlist`). The layout engine installs the
// reader with its node types; without one no node stands in any list.
using TRepParentListReader = const void* (*)(const TRep* node);
void setRepParentListReader(TRepParentListReader reader);

} // namespace tuvo
