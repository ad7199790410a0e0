#pragma once

namespace tuvo {

struct TProgramImageLists;

// The main window's picture lists (the numbered 16- and 32-pixel icons in their normal and
// disabled looks, the gallery pictures), reachable from every window below the shell. The
// main window installs its own lists; until it does (and in window tests) a built-in set
// filled from the program's icon set stands in, so a window always finds its pictures.
const TProgramImageLists& programImageLists();
// nullptr puts the stand-in back.
void installProgramImageLists(const TProgramImageLists* lists);

} // namespace tuvo
