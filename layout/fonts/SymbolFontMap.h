#pragma once

#include <QString>
#include <QStringView>

// The Windows symbol fonts that layouts name for prefixes and suffixes (Wingdings, Wingdings 2
// and 3, Webdings, Symbol) address their pictures by one-byte codes: a burial mark is the
// letter "o" in Wingdings. A machine without those faces would show the letter. Every code
// of these fonts has a Unicode character of the same look and meaning (Unicode 7.0 encoded
// the Wingdings and Webdings repertoire), so the text can be measured, drawn and written as
// those characters in any face that has them.
namespace tuvo {

enum class SymbolFont { None, Symbol, Wingdings, Wingdings2, Wingdings3, Webdings };

// The symbol font a family name stands for, compared without regard to case; None for
// every other family.
SymbolFont symbolFontOf(QStringView family);

// What a code stands for when a code has no character of its own look: a dotted square,
// visible and never taken for a letter.
inline constexpr char32_t kSymbolStandIn = 0x2B1A;

// The character a code of the font stands for: codes 0x20 to 0xFF, and the same codes at
// U+F020 to U+F0FF (the private-use form text from Windows carries). Other characters, and
// everything for SymbolFont::None, stay as they are.
char32_t symbolToUnicode(SymbolFont font, char32_t c);

// The text with every code turned into its character. A character beyond the BMP takes
// two code units, so the result can be longer than the text.
QString symbolTextToUnicode(SymbolFont font, QStringView text);

} // namespace tuvo
