#include "platform/QtNoiseFilter.h"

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

} // namespace

bool IsQtStartupNoise(QtMsgType type, const QString& message)
{
    if (type != QtWarningMsg)
        return false;
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))
           || message == QLatin1String("This plugin does not support propagateSizeHints()")
           || message == QLatin1String("This plugin does not support raise()");
}

void InstallQtNoiseFilter()
{
    static const bool installed = [] {
        previousHandler() = qInstallMessageHandler(filterMessage);
        return true;
    }();
    (void)installed;
}

} // namespace tuvo
