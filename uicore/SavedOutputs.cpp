#include "uicore/SavedOutputs.h"

#include <algorithm>


namespace tuvo {

QString ExtractBookmarkName(const QString& filename)
{
    // Only a dot in the name itself starts an extension, not one in a folder's name.
    const qsizetype slash = std::max(filename.lastIndexOf(u'/'), filename.lastIndexOf(u'\\'));
    const qsizetype dot = filename.lastIndexOf(u'.');
    const QString stem = dot > slash ? filename.left(dot) : filename;
    return stem + QStringLiteral(".TuvoBookmarks");
}

} // namespace tuvo
