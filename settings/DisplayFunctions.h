#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

// Small display helpers shared by many windows.
namespace tuvo {

// "2000 Bytes", "2 kB", "2000 kB", "2 MB", "2 GB": decimal units, rounded to a whole
// number, a half to the even neighbour.
QString FormatFileSize(std::int64_t bytes);

// Replaces the first placeholder in s by value; without a placeholder appends " " + value.
void ReplaceStr(QString& s, const QString& placeholder, const QString& value);

// The currency symbol of the locale ("$" when it has none) and its number of decimals
// (the default locale unless given).
QString GetSystemDefaultCurrency(const QLocale& locale = QLocale());
int GetSystemDefaultCurrencyDecimals(const QLocale& locale = QLocale());

// The size limits of a window or control, 0 meaning none.
struct SizeConstraints {
    int maxHeight = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int minWidth = 0;
    bool operator==(const SizeConstraints&) const = default;
};

// A length designed for 96 pixels per inch, at the given resolution (nearest whole number).
int ScaleToScreen(int value, int pixelsPerInch);
// Each limit scaled so; at 96 pixels per inch nothing changes.
SizeConstraints ScaleConstraints(const SizeConstraints& constraints, int pixelsPerInch);

} // namespace tuvo
