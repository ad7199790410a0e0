#include "shell/ShellOpen.h"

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
} // namespace

TUrlOpener& shellOpener()
{
    static TUrlOpener opener = desktopOpener();
    return opener;
}

void ShellOpen(const QUrl& url)
{
    if (shellOpener())
        shellOpener()(url);
}

void resetShellOpener()
{
    shellOpener() = desktopOpener();
}

} // namespace tuvo
