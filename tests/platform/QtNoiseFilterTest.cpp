#include "platform/QtNoiseFilter.h"
#include "tests/support/TestSupport.h"

namespace tuvo {
namespace {

TEST(QtNoiseFilter, DropsOnlyTheStartupNotices)
{
    struct Case {
        QtMsgType type;
        const char* message;
        bool noise;
    } cases[] = {
        {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-ann'", true},
        {QtWarningMsg, "This plugin does not support propagateSizeHints()", true},
        {QtWarningMsg, "This plugin does not support raise()", true},
        // The same words as another kind of message, or a neighbour of them, stay.
        {QtCriticalMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-ann'", false},
        {QtDebugMsg, "This plugin does not support propagateSizeHints()", false},
        {QtWarningMsg, "QStandardPaths: wrong permissions on runtime directory /run/user/1000", false},
        {QtWarningMsg, "This plugin does not support setParent!", false},
        {QtWarningMsg, "QFont::setPointSizeF: Point size <= 0 (0.000000), must be greater than 0", false},
        {QtWarningMsg, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsQtStartupNoise(c.type, QString::fromLatin1(c.message)), c.noise) << c.message;
}

} // namespace
} // namespace tuvo
