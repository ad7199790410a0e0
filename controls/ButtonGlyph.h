#pragma once

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <array>
#include <functional>

class QPainter;
class QFontMetrics;

// The picture-and-caption machinery that the push buttons and speed buttons share: a
// glyph strip (the pictures of the button states side by side), the pictures built from
// it per state, and where picture and caption go in a button.
namespace tuvo {

// Also the frame index of each state in a strip.
enum class TButtonState { bsUp = 0, bsDisabled = 1, bsDown = 2, bsExclusive = 3 };

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// The image with every pixel of the given colour made fully transparent.
QImage maskedByColor(const QImage& image, QRgb transparent);

class TButtonGlyph {
public:
    // Strips without an alpha channel are transparent where they have the colour of their
    // bottom-left pixel; strips with one keep their alpha. A strip whose width is an exact
    // multiple (1 to 4) of its height sets the number of frames.
    void SetGlyph(const QImage& strip);
    const QImage& Glyph() const { return m_original; }

    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int count); // 1 to 4; 0, larger and unchanged values are ignored

    QRgb TransparentColor() const { return m_transparentColor; }
    QSize FrameSize() const;
    bool IsEmpty() const { return m_original.isNull(); }

    // The picture of a state, built once and kept until the strip, the frame count or the
    // system colours change. Null for an empty strip.
    QPixmap CreateButtonGlyph(TButtonState state, const QPalette& palette);
    void DropImages();

    std::function<void()> OnChange;

private:
    QImage frame(int index) const;
    void changed();

    QImage m_original;
    std::array<QPixmap, 4> m_images;
    QRgb m_transparentColor = qRgb(0x80, 0x80, 0x00); // olive until a strip says otherwise
    int m_numGlyphs = 1;
};

struct ButtonLayoutInput {
    QRect client;
    QSize glyph; // 0 × 0 without a picture
    QSize text;  // 0 × 0 without a caption
    TButtonLayout layout = TButtonLayout::blGlyphLeft;
    int margin = -1; // −1 centres the picture and caption as a group
    int spacing = 4; // pixels between picture and caption
    bool rightToLeft = false;
    // Push buttons treat every negative spacing as automatic; speed buttons only −1.
    bool anyNegativeSpacingIsAutomatic = true;
    QPoint pressedOffset; // added to both picture and caption
};

struct ButtonLayoutResult {
    QPoint glyphPos;
    QRect textBounds;
};

ButtonLayoutResult CalcButtonLayout(const ButtonLayoutInput& input);

// The size a caption takes in a button of the given width: one line, or word-wrapped.
QSize measureButtonCaption(const QFontMetrics& metrics, const QString& caption, int width, int textFlags);

// Draws a caption centred in its bounds; a disabled caption is embossed (highlight one
// pixel down and right, then the shadow colour in place).
void DrawButtonText(QPainter& painter, const QRect& bounds, const QString& caption, int textFlags,
                    bool enabled, const QPalette& palette);

} // namespace tuvo
