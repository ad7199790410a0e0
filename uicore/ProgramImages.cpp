#include "uicore/ProgramImages.h"

#include "controls/ProgramImages.h"

namespace tuvo {

namespace {
const TProgramImageLists* g_installed = nullptr;

const TProgramImageLists& standIn()
{
    // The lists fill themselves on first use, so the stand-in costs nothing until a window
    // draws from it.
    static TProgramImageLists* lists = [] {
        auto* made = new TProgramImageLists;
        LoadIconImages(*made);
        return made;
    }();
    return *lists;
}
} // namespace

const TProgramImageLists& programImageLists()
{
    return g_installed ? *g_installed : standIn();
}

void installProgramImageLists(const TProgramImageLists* lists)
{
    g_installed = lists;
}

} // namespace tuvo
