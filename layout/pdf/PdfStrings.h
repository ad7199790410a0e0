#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Strings inside PDF files.
namespace tuvo {

// The bytes of a literal string, to stand between "(" and ")": a byte below 32 becomes a
// backslash and three octal digits, "(", ")" and "\" get a backslash; all other bytes,
// those of 128 and above included, stay.
QByteArray PDFescape(QByteArrayView bytes);

// A text string of the document information: the bytes FE FF, then each UTF-16 code unit
// high byte first, escaped with PDFescape.
QByteArray UTF16PDF(const QString& text);

// A name object's text after the "/": bytes outside "!" to "~", the delimiters and "#"
// written as "#" and two hexadecimal digits, so any PostScript or glyph name gives a
// valid name. An empty text stays empty.
QByteArray pdfName(QByteArrayView bytes);

} // namespace tuvo
