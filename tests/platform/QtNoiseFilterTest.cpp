/*
 * Feeds IsQtStartupNoise pairs of message type and text and compares its verdict with the table.
 * Genuine notices come first, followed by near misses that differ in one respect, so a filter that
 * matches too loosely fails here as surely as one that matches too little.
 */
#include "platform/QtNoiseFilter.h"
#include "tests/support/TestSupport.h"

namespace tuvo {
namespace {

// The verdict depends on type and text together: the runtime directory notice is noise as a
// warning but must stay when it arrives as critical.
TEST(QtNoiseFilter, DropsOnlyTheStartupNotices)
{
    struct Case {
        QtMsgType type;
        const char* message;
        // True means the message may be dropped. For the property notice this takes the
        // MapPageBridge object and a name followed by two quotes; an empty name, a single quote or
        // a name with a space in it gives false.
        bool noise;
    } cases[] = {
        {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-ann'", true},
        {QtWarningMsg, "This plugin does not support propagateSizeHints()", true},
        {QtWarningMsg, "This plugin does not support raise()", true},
        {QtWarningMsg,
         "Property 'BoundsNorth'' of object 'tuvo::MapPageBridge' has no notify signal, is not bindable and "
         "is not constant, value updates in HTML will be broken!",
         true},
        // The same notice for another object, or a name that is no property's, stays.
        {QtWarningMsg,
         "Property 'value'' of object 'tuvo::OtherObject' has no notify signal, is not bindable and is not "
         "constant, value updates in HTML will be broken!",
         false},
        {QtWarningMsg,
         "Property ''' of object 'tuvo::MapPageBridge' has no notify signal, is not bindable and is not "
         "constant, value updates in HTML will be broken!",
         false},
        {QtWarningMsg,
         "Property '' of object 'tuvo::MapPageBridge' has no notify signal, is not bindable and is not "
         "constant, value updates in HTML will be broken!",
         false},
        {QtWarningMsg,
         "Property 'a b'' of object 'tuvo::MapPageBridge' has no notify signal, is not bindable and is not "
         "constant, value updates in HTML will be broken!",
         false},
        // The same words as another kind of message, or a neighbour of them, stay.
        {QtCriticalMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-ann'", false},
        {QtDebugMsg, "This plugin does not support propagateSizeHints()", false},
        {QtWarningMsg, "QStandardPaths: wrong permissions on runtime directory /run/user/1000", false},
        {QtWarningMsg, "This plugin does not support setParent!", false},
        {QtWarningMsg, "QFont::setPointSizeF: Point size <= 0 (0.000000), must be greater than 0", false},
        {QtWarningMsg, "", false},
    };
    // EXPECT keeps the loop going after a mismatch, so one run reports each wrong row by its
    // message. The row with the empty message has an empty label.
    for (const Case& c : cases)
        EXPECT_EQ(IsQtStartupNoise(c.type, QString::fromLatin1(c.message)), c.noise) << c.message;
}

} // namespace
} // namespace tuvo
