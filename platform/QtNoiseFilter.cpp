/*
 * Puts a filter in front of Qt's message output that swallows a few known warnings and hands the
 * rest on unchanged. InstallQtNoiseFilter() keeps the handler it displaces in previousHandler(), a
 * static that filterMessage() reads when it passes a message on.
 */
#include "platform/QtNoiseFilter.h"

#include <algorithm>

namespace tuvo {

namespace {

QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (IsQtStartupNoise(type, message))
        return;
    if (QtMessageHandler previous = previousHandler())
        previous(type, context, message);
}

// The online map's page reads the properties of the object published to it once, when it
// starts, and writes them back; values pushed to the page later are never wanted there.
bool isMapPagePropertyNotice(const QString& message)
{
    static const QLatin1String start("Property '");
    static const QLatin1String end("'' of object 'tuvo::MapPageBridge' has no notify signal, is not bindable "
                                   "and is not constant, value updates in HTML will be broken!");
    // The length test demands a name of at least one character and keeps the slice below within
    // bounds.
    if (message.size() <= start.size() + end.size() || !message.startsWith(start) || !message.endsWith(end))
        return false;
    const QStringView name =
        QStringView(message).sliced(start.size(), message.size() - start.size() - end.size());
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

bool IsQtStartupNoise(QtMsgType type, const QString& message)
{
    if (type != QtWarningMsg)
        return false;
    // Matched by its beginning only, since Qt goes on to name the folder it uses instead.
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))
           || message == QLatin1String("This plugin does not support propagateSizeHints()")
           || message == QLatin1String("This plugin does not support raise()")
           || isMapPagePropertyNotice(message);
}

void InstallQtNoiseFilter()
{
    // A static's initializer runs once, even with several threads; a second installation would
    // make the filter its own previous handler and recurse without end.
    static const bool installed = [] {
        previousHandler() = qInstallMessageHandler(filterMessage);
        return true;
    }();
    (void)installed;
}

} // namespace tuvo
