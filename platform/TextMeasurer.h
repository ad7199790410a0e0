#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// How wide and high a text is in a given font. The model fits texts into widths through
// this interface; the layout engine implements it with real font metrics, tests with
// FixedWidthMeasurer.
namespace tuvo {

enum class FontStyle : unsigned char {
    Bold = 0x01,
    Italic = 0x02,
    Underline = 0x04,
    StrikeOut = 0x08,
};
Q_DECLARE_FLAGS(FontStyles, FontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles)

struct FontSpec {
    QString name;          // family name, such as "Arial"
    double pointSize = 10; // in points
    FontStyles style;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // In whole pixels of the device the measurer stands for, as a canvas measures.
    virtual int textWidth(const FontSpec& font, QStringView text) const = 0;
    virtual int textHeight(const FontSpec& font, QStringView text) const = 0;
    // From the top of a line to its baseline. A measurer without metrics of its own puts the
    // baseline at three quarters of the line.
    virtual int ascent(const FontSpec& font) const { return textHeight(font, u"Xg") * 3 / 4; }
    // A face addressed by one-byte codes (a Windows symbol font).
    virtual bool isSymbolic(const FontSpec&) const { return false; }
    // The text as the font draws it. A symbol font that is shown in a face of another family
    // draws its codes (single code units) as the characters they stand for.
    virtual QString shownText(const FontSpec&, QStringView text) const { return text.toString(); }
    // The font file a font is measured with, so that drawing can use that very face; the family
    // and style as the face names them. Empty file when the measurer has no font files.
    struct MeasuredFace {
        QString file;
        int index = 0;
        QString family;
        QString style;
        bool showsSymbolCodes = false; // a symbol font drawn as characters in this face
        // Every name the face's family goes by, the most particular first, and its OS/2 width class
        // (5 normal, 4 semi-condensed, 3 condensed), so that a file can name the very face.
        QStringList families;
        int widthClass = 5;
    };
    virtual MeasuredFace measuredFace(const FontSpec&) const { return {}; }
    // Entry i: the width of the text's first i + 1 code units, as textWidth measures that
    // part on its own. Line breaking asks for every cut of a text at once; measurers that
    // add up advances answer in one pass.
    virtual std::vector<int> prefixWidths(const FontSpec& font, QStringView text) const
    {
        std::vector<int> widths(std::size_t(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i)
            widths[std::size_t(i)] = textWidth(font, text.first(i + 1));
        return widths;
    }
};

// Every UTF-16 code unit is charWidth pixels wide and every text lineHeight high,
// whatever the font: widths in tests can be worked out by hand.
class FixedWidthMeasurer final : public TextMeasurer {
public:
    explicit FixedWidthMeasurer(int charWidth = 8, int lineHeight = 16)
        : charWidth_(charWidth), lineHeight_(lineHeight)
    {
    }
    int textWidth(const FontSpec&, QStringView text) const override { return int(text.size()) * charWidth_; }
    int textHeight(const FontSpec&, QStringView) const override { return lineHeight_; }
    std::vector<int> prefixWidths(const FontSpec&, QStringView text) const override
    {
        std::vector<int> widths(std::size_t(text.size()));
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] = int(i + 1) * charWidth_;
        return widths;
    }

private:
    int charWidth_;
    int lineHeight_;
};

} // namespace tuvo
