#pragma once

#include "platform/Color.h"

#include <QByteArray>

// How numbers and colours are spelled inside PDF files.
namespace tuvo {

// A number as the PDF writer writes it: taken to a 32-bit float, rounded to nine
// significant digits, then written with exactly four decimals, "." as separator and
// never in exponent form (612 -> "612.0000", -0.00001 -> "0.0000"). Callers check that
// the value is finite (pdfNumberIsFinite): a value that is not gives "0.0000".
QByteArray FloatToPDF(double value);
// FloatToPDF's text appended to the text.
void AppendFloatToPDF(QByteArray& text, double value);
// True when FloatToPDF can write the value, that is when it stays finite as a 32-bit float.
bool pdfNumberIsFinite(double value);

// Red, green and blue of a colour 0x00BBGGRR as three FloatToPDF numbers of 0 to 1,
// separated by single blanks: pure red is "1.0000 0.0000 0.0000".
QByteArray ColorToPDF(TColor color);

} // namespace tuvo
