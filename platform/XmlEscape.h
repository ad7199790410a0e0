#pragma once

#include <QFlags>
#include <QString>
#include <QStringView>

// One escaper for every XML and HTML text the program writes. "&", "<" and ">" always become
// references; each kind of file adds what its own readers need.
namespace tuvo {

enum class XmlEscape : unsigned {
    Quote = 0x1,     // '"' as "&quot;"
    Return = 0x2,    // CR as "&#13;"
    LineFeed = 0x4,  // LF as "&#10;"
    Tab = 0x8,       // TAB as "&#9;"
    Backslash = 0x10 // '\' as "&#92;"
};
Q_DECLARE_FLAGS(XmlEscapes, XmlEscape)
Q_DECLARE_OPERATORS_FOR_FLAGS(XmlEscapes)

// What becomes of the characters XML 1.0 cannot hold: control characters other than TAB, LF
// and CR, lone surrogates, U+FFFE and U+FFFF.
enum class XmlUnfit {
    Keep,    // texts only our own reader takes back
    Replace, // U+FFFD in their place
    Drop,    // left out
};

QString EscapeXml(QStringView text, XmlEscapes escapes, XmlUnfit unfit);

// The text with every character XML 1.0 cannot hold replaced by U+FFFD; nothing escaped.
QString XmlCharactersOnly(QStringView text);

} // namespace tuvo
