#pragma once

#include <QString>
#include <QtGlobal>

// Qt prints warnings on ordinary runs that say nothing to the user: the runtime folder
// variable is missing (Qt then uses a private folder of its own), the offscreen platform
// can neither pass size hints on nor raise a window, and the web channel notes that the
// online map's published object cannot push property changes to its page (which reads them
// once). The programs drop exactly these and let every other message through to the
// handler that was there before.
namespace tuvo {

// True for the notices above.
bool IsQtStartupNoise(QtMsgType type, const QString& message);

// Installs the filter in front of the current message handler; once per process.
void InstallQtNoiseFilter();

} // namespace tuvo
