#pragma once

#include <QString>

// Font keys name a face and style in one text: the family, then "-Bold", "-BoldItalic" or
// "-Italic" ("Arial", "Arial-Bold", "Times New Roman-BoldItalic"). The PDF writer lists its
// fonts by key and the measurer measures by key, so both pick the same face.
namespace tuvo {

struct FontKey {
    QString family;
    bool bold = false;
    bool italic = false;
};

QString fontKey(const QString& family, bool bold, bool italic);
FontKey parseFontKey(const QString& key);

// The PDF standard font a key stands for ("Arial-Bold" -> "Helvetica-Bold"), or null.
const char* standardBaseFont(const QString& key);

// True when a character is written as a byte of Windows-1252 in a run's base font; every
// other character (U+0001 too, and everything beyond the BMP) goes to an encoded variant.
bool isAnsiChar(char32_t c);

} // namespace tuvo
