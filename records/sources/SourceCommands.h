#pragma once

#include <functional>
#include <vector>

// Deleting and merging sources. Callers ask the user first; these ask nothing, except where
// said.
namespace tuvo {

class TFamTree;
class TSource;

// Deletes the source with every citation of it; the main window hears of the change while
// the source is still whole.
void DoDeleteSource(TSource* src);
// Deletes a source whose citations went elsewhere: it leaves the tree's list and is freed.
void DoDeleteUnusedSource(TSource* src);

// Merges the second and later sources of the list into the first, which is kept: every
// citation of the others cites it afterwards, and it takes over what they hold (notes,
// media, recorded events, call numbers, UIDs and reference numbers), filling its empty fields
// from theirs. What differs and has no field left (another repository with its call numbers,
// an abbreviation, agency, title, author, publication or text) goes into a note on it. The
// others are deleted. Fewer than two sources change nothing.
void DoSourceMerge(std::vector<TSource*> list);

// How many sources "merge all with same name" would merge away: those whose display name
// equals exactly that of an earlier source of the tree's list. Sources without a name of
// their own (no abbreviation, title or call number) never count as having the same name.
int SameNameMergeCount(const TFamTree& tree);
// Merges every group of sources with exactly the same display name into the first of the
// group in the tree's list; progress gets percentages. Returns the number merged away.
int MergeAllWithSameName(TFamTree& tree, const std::function<void(int percent)>& progress = {});

} // namespace tuvo
