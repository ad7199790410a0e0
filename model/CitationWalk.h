#pragma once

#include <functional>

namespace tuvo {

class TFamTree;
class TSourceCit;

// Every citation of the tree: of persons, of their names with every romanized and phonetic
// variant, of their associations, of the events of persons and families and their places, of
// families, places, sources' holders and notes. What re-points citations from one source to
// another walks here, so that none is missed.
void ForEachSourceCit(TFamTree& tree, const std::function<void(TSourceCit&)>& visit);

} // namespace tuvo
