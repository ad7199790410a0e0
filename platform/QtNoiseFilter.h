#pragma once

#include <QString>
#include <QtGlobal>

// Qt prints two warnings on every ordinary start that say nothing to the user: the runtime
// folder variable is missing (Qt then uses a private folder of its own), and the offscreen
// platform cannot pass size hints on. The programs drop exactly these two and let every
// other message through to the handler that was there before.
namespace tuvo {

// True for the two notices above.
bool IsQtStartupNoise(QtMsgType type, const QString& message);

// Installs the filter in front of the current message handler; once per process.
void InstallQtNoiseFilter();

} // namespace tuvo
