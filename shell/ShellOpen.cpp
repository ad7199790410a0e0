/*
 * Holds two replaceable functions, one opening addresses and one checking for a program, each set
 * to the desktop's version on first use. Both are handed out by reference, so assigning to one
 * changes what later calls use.
 */
#include "shell/ShellOpen.h"

#include "platform/DesktopIntegration.h"

#include <QDesktopServices>

namespace tuvo {

namespace {
TUrlOpener desktopOpener()
{
    return [](const QUrl& url) {
        // Whole addresses only: nothing relative to the working folder, nothing read as an option.
        if (!url.isRelative() && !url.toString().startsWith(QLatin1Char('-')))
            QDesktopServices::openUrl(url);
    };
}
TProgramCheck desktopCheck()
{
    return [](const QString& mimeType) { return desktopHasProgramFor(mimeType, runProcess); };
}

} // namespace

TProgramCheck& desktopProgramCheck()
{
    static TProgramCheck check = desktopCheck();
    return check;
}

TUrlOpener& shellOpener()
{
    static TUrlOpener opener = desktopOpener();
    return opener;
}

void ShellOpen(const QUrl& url)
{
    // Calling an empty std::function would throw, so with no opener set nothing is opened.
    if (shellOpener())
        shellOpener()(url);
}

void resetShellOpener()
{
    shellOpener() = desktopOpener();
    desktopProgramCheck() = desktopCheck();
}

} // namespace tuvo
