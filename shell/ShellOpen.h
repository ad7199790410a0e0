#pragma once

#include <QUrl>

#include <functional>

// Opens the program's own documents (the manuals) with the desktop's program for them. Addresses
// from records and from the update feed go through the address opener instead. Tests put a
// recording opener in its place.
namespace tuvo {

using TUrlOpener = std::function<void(const QUrl& url)>;
// The opener in force: QDesktopServices unless replaced.
TUrlOpener& shellOpener();
void ShellOpen(const QUrl& url);
void resetShellOpener();

} // namespace tuvo
