#pragma once

namespace tuvo {

class TFamTree;
class TNote;

// How many holders in the tree have the note: records, names, citations and media, each
// once. Unlike the note's usage, names count too, so that a note is not taken for unused
// while a name still points at it.
int NoteHolderCount(TFamTree& tree, const TNote* note);

} // namespace tuvo
