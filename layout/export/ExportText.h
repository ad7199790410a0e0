#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The small text writers the exported documents share. The 8-bit "system" code page of
// these files is Windows-1252.
namespace tuvo {

// The text in Windows-1252 (a character it cannot hold as '?'); nothing for an empty text.
void writestringANSI(QIODevice& out, const QString& s);
void writestringUTF8(QIODevice& out, const QString& s);
// The text for an RTF body: "\", "{" and "}" escaped; a character Windows-1252 cannot hold
// as "\u", its UTF-16 unit as a signed 16-bit number (as RTF reads it), and "?".
QByteArray EncodeRTF(const QString& s);
void writestringRTF(QIODevice& out, const QString& s);
// "<", ">" and "&" as entities, in UTF-8; a character XML cannot hold (a control
// character, a lone surrogate, U+FFFE, U+FFFF) becomes U+FFFD.
QByteArray EncodeHTMLentities(const QString& s);
// An attribute value for double quotes: the entities above and "&quot;".
QByteArray EncodeXMLattribute(const QString& s);
// Base64 in MIME lines of 76 characters, each full line followed by CR LF.
QByteArray MimeBase64(const QByteArray& data);
// An SVG length: mm as user units of 1/96 inch, up to 15 significant digits.
QByteArray SvgNumber(double mm);

} // namespace tuvo
