#pragma once

#include <QString>

// The file name of the quick Word export: the window caption as a file name.
namespace tuvo {

// The text without the characters file names may not hold: " * / : < > ? \ |. Every other
// character stays.
QString RemoveSpecialChars(const QString& text);

// caption + ".RTF" without those characters, shortened before the extension to what the
// file system takes in one name.
QString QuickWordFileName(const QString& caption);

} // namespace tuvo
