#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Spreadsheet-style format strings of TEXT(): up to four sections (positive; negative;
// zero; text), number patterns ("#,##0.00", "0%", "0.0E+00"), date patterns
// ("dd.mm.yyyy", "hh:mm") and literal text. Separators and day and month names come from
// the given locale; "." and "/" in date patterns are written as they are.
namespace tuvo {

// The number written by the format; nothing when the format has more than four sections.
// Nothing also, with *outOfRange set, when a date pattern meets a number that is no date of
// the years 1 to 9999 or the text would grow beyond kMaxTextLength.
std::optional<QString> FormatByPattern(double number, const QString& format, const QLocale& locale,
                                       bool* outOfRange = nullptr);

} // namespace tuvo
