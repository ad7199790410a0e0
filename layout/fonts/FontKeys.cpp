#include "layout/fonts/FontKeys.h"

#include "platform/CodePages.h"

namespace tuvo {

namespace {

struct StandardFont {
    const char* key;
    const char* baseFont;
};

// The faces that PDF viewers always have, by the key of the face that stands for them.
constexpr StandardFont kStandardFonts[] = {
    {"Arial", "Helvetica"},
    {"Arial-Bold", "Helvetica-Bold"},
    {"Arial-BoldItalic", "Helvetica-BoldOblique"},
    {"Arial-Italic", "Helvetica-Oblique"},
    {"Times New Roman", "Times-Roman"},
    {"Times New Roman-Bold", "Times-Bold"},
    {"Times New Roman-BoldItalic", "Times-BoldItalic"},
    {"Times New Roman-Italic", "Times-Italic"},
    {"Courier New", "Courier"},
    {"Courier New-Bold", "Courier-Bold"},
    {"Courier New-BoldItalic", "Courier-BoldOblique"},
    {"Courier New-Italic", "Courier-Oblique"},
    {"Symbol", "Symbol"},
    // The key keeps its old spelling; the standard font's name is "ZapfDingbats".
    {"ZapfDingBats", "ZapfDingbats"},
};

} // namespace

QString fontKey(const QString& family, bool bold, bool italic)
{
    if (bold && italic)
        return family + QLatin1String("-BoldItalic");
    if (bold)
        return family + QLatin1String("-Bold");
    if (italic)
        return family + QLatin1String("-Italic");
    return family;
}

FontKey parseFontKey(const QString& key)
{
    // The style is read from the end, so that a family with a hyphen in its name survives.
    for (const auto& [suffix, bold, italic] :
         {std::tuple{"-BoldItalic", true, true}, std::tuple{"-Bold", true, false},
          std::tuple{"-Italic", false, true}}) {
        if (key.endsWith(QLatin1String(suffix)) && key.size() > qsizetype(qstrlen(suffix)))
            return {key.chopped(qsizetype(qstrlen(suffix))), bold, italic};
    }
    return {key, false, false};
}

const char* standardBaseFont(const QString& key)
{
    for (const StandardFont& font : kStandardFonts) {
        if (key == QLatin1String(font.key))
            return font.baseFont;
    }
    return nullptr;
}

bool isAnsiChar(char32_t c)
{
    // Byte 1 marks "no byte" in the converted run, so U+0001 cannot be written as itself.
    return c != 1 && c < 0x10000 && codepages::encodeChar(CodePage::Windows1252, char16_t(c)) >= 0
           && !QChar::isSurrogate(c);
}

} // namespace tuvo
