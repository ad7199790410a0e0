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
// Whether the desktop has a program for files of a MIME type (xdg-mime unless replaced).
using TProgramCheck = std::function<bool(const QString& mimeType)>;
TProgramCheck& desktopProgramCheck();
// Puts the desktop's opener and check back.
void resetShellOpener();

} // namespace tuvo
