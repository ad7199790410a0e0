#pragma once

#include "platform/TextMeasurer.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

// The device a box's contents are measured on. Every output measures at one fixed
// resolution, so that screen, printer, PDF and tests break lines alike. Like a device
// canvas it keeps a current font (name, size, styles) between measurements: content
// building relies on what the previous measurement left set.
namespace tuvo {

class FontService;

// Text widths and cumulative widths are kept by font and text. Both caches change no
// result; the switch turns them (and the formula cache) off, for comparing.
void setContentCachesEnabled(bool enabled);
bool contentCachesEnabled();

class TMeasureCanvas {
public:
    // Measures through the measurer, which stands for a device of dpi dots per inch.
    explicit TMeasureCanvas(const TextMeasurer& measurer, double dpi = kMeasuringDpi);
    // The font service's metrics at the measuring resolution.
    static std::unique_ptr<TMeasureCanvas> forFontService(FontService& service);
    ~TMeasureCanvas();
    TMeasureCanvas(const TMeasureCanvas&) = delete;
    TMeasureCanvas& operator=(const TMeasureCanvas&) = delete;

    static constexpr double kMeasuringDpi = 96.0;
    // Dots per millimetre.
    double dpmm() const { return dpi_ / 25.4; }

    void SetFontName(const QString& name) { font_.name = name; }
    void SetFontSize(double size) { font_.pointSize = size; }
    // The style byte of runs: bit 0 bold, 1 italic, 2 underline, 3 strike-out.
    void SetFontStyle(std::uint8_t style) { font_.style = FontStyles::fromInt(style & 0x0F); }
    const FontSpec& Font() const { return font_; }

    // In whole device pixels, in the current font.
    int TextWidth(QStringView text);
    int TextHeight(QStringView text) const { return measurer_.textHeight(font_, text); }
    int Ascent() const { return measurer_.ascent(font_); }
    bool IsSymbolic() const { return measurer_.isSymbolic(font_); }
    // The text as the current font draws it (see TextMeasurer::shownText).
    QString ShownText(QStringView text) const { return measurer_.shownText(font_, text); }
    // The face the current font is measured with.
    TextMeasurer::MeasuredFace MeasuredFace() const { return measurer_.measuredFace(font_); }
    // The widths of every leading part of the text (see TextMeasurer::prefixWidths).
    const std::vector<int>& PrefixWidths(const QString& text);

private:
    struct Key {
        QString name;
        double size;
        int style;
        QString text;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed)
    {
        return qHashMulti(seed, key.name, key.size, key.style, key.text);
    }
    Key keyOf(QStringView text) const;

    std::unique_ptr<TextMeasurer> owned_;
    const TextMeasurer& measurer_;
    double dpi_;
    FontSpec font_;
    QHash<Key, int> widths_;
    QHash<Key, std::vector<int>> prefixWidths_;
    std::vector<int> scratch_;
};

// What ExTextSize measures, in device pixels: the text's width, the line height (of "Xg"),
// the ascent, and the width of one space (whole pixels).
struct TTextSize {
    double width = 0;
    double height = 0;
    double ascent = 0;
    int space = 0;
};

// Measures at three times the size and divides by three, which keeps the precision of
// small fonts on a 96 dpi device. Sets the canvas font to the name, threefold size and
// styles and leaves it so; a symbolic face switches the name to "Arial" before the space
// is measured. All zero without a canvas.
TTextSize ExTextSize(TMeasureCanvas* canvas, const QString& fname, int fsize, std::uint8_t fstyles,
                     const QString& s);

} // namespace tuvo
