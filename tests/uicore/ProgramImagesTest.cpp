#include "controls/ProgramImages.h"
#include "controls/IconSet.h"
#include "uicore/ProgramImages.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(ProgramImagesReach, TheInstalledListsElseAStandIn)
{
    const TProgramImageLists& standIn = programImageLists();
    EXPECT_EQ(standIn.Images16x16N.count(), IconSet::kNumberedIcons);
    EXPECT_FALSE(standIn.Images16x16N.pixmap(16).isNull());

    TProgramImageLists own;
    installProgramImageLists(&own);
    EXPECT_EQ(&programImageLists(), &own);
    // Uninstalls own before it goes out of scope, since the installed lists are held by address.
    installProgramImageLists(nullptr);
    EXPECT_EQ(&programImageLists(), &standIn);
}

} // namespace
} // namespace tuvo
