/*
 * Cuts a glyph strip into pictures per button state and works out where picture and caption sit in
 * a button. SetGlyph() and SetNumGlyphs() set the strip and its frame count, empty the picture
 * cache and then call OnChange. CreateButtonGlyph() fills that cache one state at a time, taking
 * its pixels from frame(), which also settles transparency. CalcButtonLayout() holds no state: it
 * takes plain sizes, such as those from FrameSize() and measureButtonCaption(), and returns
 * positions.
 */
#include "controls/ButtonGlyph.h"

#include <QFontMetrics>
#include <QPainter>

namespace tuvo {

// The comparison ignores alpha, in the image and in the given colour alike. scanLine() detaches
// the result, so the caller's image stays unchanged even when it is ARGB32 already.
QImage maskedByColor(const QImage& image, QRgb transparent)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent & 0x00FFFFFF;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) == key)
                line[x] = 0;
        }
    }
    return result;
}

void TButtonGlyph::SetGlyph(const QImage& strip)
{
    DropImages();
    m_original = strip;
    if (!strip.isNull() && !strip.hasAlphaChannel())
        m_transparentColor = strip.pixel(0, strip.height() - 1);
    // A 48 × 16 strip gives 3 frames; an 80 × 16 strip gives 5, which is too many, and counts as
    // one picture. A width that is no exact multiple, such as 40 × 16, leaves the earlier count in
    // force.
    if (!strip.isNull() && strip.height() > 0 && strip.width() % strip.height() == 0) {
        const int frames = strip.width() / strip.height();
        m_numGlyphs = frames < 5 ? frames : 1;
    }
    // Runs last, so a listener that asks for a picture at once gets it from the new strip and
    // count.
    changed();
}

void TButtonGlyph::SetNumGlyphs(int count)
{
    // FrameSize() divides by the count, so it must never become 0.
    if (count <= 0 || count > 4 || count == m_numGlyphs)
        return;
    m_numGlyphs = count;
    // The frame borders move with the count, so pictures cut for the old one are wrong now.
    DropImages();
    changed();
}

QSize TButtonGlyph::FrameSize() const
{
    if (m_original.isNull())
        return {0, 0};
    return {m_original.width() / m_numGlyphs, m_original.height()};
}

void TButtonGlyph::DropImages()
{
    m_images = {};
}

void TButtonGlyph::changed()
{
    if (OnChange)
        OnChange();
}

QImage TButtonGlyph::frame(int index) const
{
    const QSize size = FrameSize();
    // A state the strip has no frame for uses the first one: bsExclusive (3) in a two-frame strip
    // reads frame 0.
    if (index >= m_numGlyphs)
        index = 0;
    QImage picture = m_original.copy(index * size.width(), 0, size.width(), size.height());
    if (picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_ARGB32);
    return maskedByColor(picture, m_transparentColor);
}

QPixmap TButtonGlyph::CreateButtonGlyph(TButtonState state, const QPalette& palette)
{
    // Strips with fewer than three frames have no pressed picture.
    if (state == TButtonState::bsDown && m_numGlyphs < 3)
        state = TButtonState::bsUp;
    // Taken after the fallback above, so a pressed button without its own picture shares the bsUp
    // entry. The palette is not part of the key: after a palette change, DropImages() has to run
    // before a disabled picture takes the new colours.
    const int slot = int(state);
    if (!m_images[slot].isNull())
        return m_images[slot];
    if (m_original.isNull())
        return {};
    const QSize size = FrameSize();
    if (size.isEmpty())
        return {};

    QImage picture;
    if (state != TButtonState::bsDisabled) {
        picture = frame(slot);
    } else if (m_numGlyphs == 1) {
        // Emboss the picture's shape: every opaque pixel that is not white.
        const QImage source = frame(0);
        QImage shape(size, QImage::Format_ARGB32);
        shape.fill(Qt::transparent);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QRgb pixel = source.pixel(x, y);
                if (qAlpha(pixel) > 0 && (pixel & 0x00FFFFFF) != 0x00FFFFFF)
                    shape.setPixel(x, y, 0xFF000000);
            }
        }
        picture = QImage(size, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // Paints the shape in one colour, shifted by `at`. Targets outside the picture are
        // dropped, so a shape pixel on the right or bottom edge gets no highlight.
        auto stamp = [&](const QColor& color, QPoint at) {
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QPoint target(x + at.x(), y + at.y());
                    if (qAlpha(shape.pixel(x, y)) != 0 && picture.rect().contains(target))
                        picture.setPixel(target, color.rgba());
                }
            }
        };
        // The highlight goes first so that the shadow covers it where they overlap; the other
        // order would eat into the shape.
        stamp(palette.color(QPalette::Light), {1, 1});
        stamp(palette.color(QPalette::Dark), {0, 0});
    } else {
        // The strip brings its own disabled picture in white and grey; take the colours
        // of the current scheme instead.
        picture = frame(1);
        const QRgb highlight = palette.color(QPalette::Light).rgb();
        const QRgb shadow = palette.color(QPalette::Dark).rgb();
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                // Only exact white and exact 0x808080 are exchanged; other colours stay as drawn,
                // and transparent pixels must be skipped because their colour bits could match
                // too.
                if (qAlpha(line[x]) == 0)
                    continue;
                const QRgb colour = line[x] & 0x00FFFFFF;
                if (colour == 0x00FFFFFF)
                    line[x] = highlight | 0xFF000000;
                else if (colour == 0x00808080)
                    line[x] = shadow | 0xFF000000;
            }
        }
    }
    m_images[slot] = QPixmap::fromImage(picture);
    return m_images[slot];
}

ButtonLayoutResult CalcButtonLayout(const ButtonLayoutInput& in)
{
    TButtonLayout layout = in.layout;
    // Mirroring swaps left and right only; top and bottom layouts are the same in both directions.
    if (in.rightToLeft) {
        if (layout == TButtonLayout::blGlyphLeft)
            layout = TButtonLayout::blGlyphRight;
        else if (layout == TButtonLayout::blGlyphRight)
            layout = TButtonLayout::blGlyphLeft;
    }
    const bool horizontal = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
    const QSize client = in.client.size();
    const QSize glyph = in.glyph;
    const QSize text = in.text;
    QPoint glyphPos;
    QPoint textPos;

    // Centres both parts on the axis across the layout, rounding an odd remainder up: a 16 pixel
    // glyph in a height of 25 starts at (25 - 16 + 1) / 2 = 5. The switch below sets the other
    // coordinate.
    if (horizontal) {
        glyphPos.setY((client.height() - glyph.height() + 1) / 2);
        textPos.setY((client.height() - text.height() + 1) / 2);
    } else {
        glyphPos.setX((client.width() - glyph.width() + 1) / 2);
        textPos.setX((client.width() - text.width() + 1) / 2);
    }

    int spacing = in.spacing;
    int margin = in.margin;
    // A single part needs no gap. Zeroing it before the next test also turns automatic spacing
    // off, so a lone picture is centred instead of being placed at a third of the free room.
    if (text.width() == 0 || glyph.width() == 0)
        spacing = 0;
    const bool automaticSpacing = in.anyNegativeSpacingIsAutomatic ? spacing < 0 : spacing == -1;
    const int clientExtent = horizontal ? client.width() : client.height();
    const int glyphExtent = horizontal ? glyph.width() : glyph.height();
    const int textExtent = horizontal ? text.width() : text.height();
    if (margin == -1) {
        if (automaticSpacing) {
            // Equal room before, between and after: 100 wide with a glyph of 16 and a text of 48
            // leaves 36, so margin and spacing are 12 each.
            margin = (clientExtent - glyphExtent - textExtent) / 3;
            spacing = margin;
        } else {
            // The same sizes with a spacing of 4 give (100 - 16 - 4 - 48 + 1) / 2 = 16, so the
            // text starts at 36 and ends 16 short of the edge.
            margin = (clientExtent - glyphExtent - spacing - textExtent + 1) / 2;
        }
    } else if (automaticSpacing) {
        // With the margin fixed at 8, (100 - 8 - 16 - 48) / 2 = 14 goes between the parts and 14
        // is left after the text.
        spacing = (clientExtent - margin - glyphExtent - textExtent) / 2;
    }

    switch (layout) {
    case TButtonLayout::blGlyphLeft:
        glyphPos.setX(margin);
        textPos.setX(glyphPos.x() + glyph.width() + spacing);
        break;
    case TButtonLayout::blGlyphRight:
        // Here the margin counts from the far edge and the text is placed back from the picture,
        // as in blGlyphBottom.
        glyphPos.setX(client.width() - margin - glyph.width());
        textPos.setX(glyphPos.x() - spacing - text.width());
        break;
    case TButtonLayout::blGlyphTop:
        glyphPos.setY(margin);
        textPos.setY(glyphPos.y() + glyph.height() + spacing);
        break;
    case TButtonLayout::blGlyphBottom:
        glyphPos.setY(client.height() - margin - glyph.height());
        textPos.setY(glyphPos.y() - spacing - text.height());
        break;
    }

    const QPoint origin = in.client.topLeft() + in.pressedOffset;
    return {glyphPos + origin, QRect(textPos + origin, text)};
}

QSize measureButtonCaption(const QFontMetrics& metrics, const QString& caption, int width, int textFlags)
{
    if (caption.isEmpty())
        return {0, 0};
    // The great height lets a wrapped caption take the lines it needs, and qMax keeps the wrapping
    // width positive for a button with no room.
    return metrics
        .boundingRect(QRect(0, 0, qMax(width, 1), 0x7FFF), textFlags | Qt::AlignLeft | Qt::AlignTop, caption)
        .size();
}

void DrawButtonText(QPainter& painter, const QRect& bounds, const QString& caption, int textFlags,
                    bool enabled, const QPalette& palette)
{
    if (caption.isEmpty())
        return;
    painter.save();
    const int flags = textFlags | Qt::AlignCenter;
    if (!enabled) {
        painter.setPen(palette.color(QPalette::Light));
        painter.drawText(bounds.translated(1, 1), flags, caption);
        painter.setPen(palette.color(QPalette::Dark));
    } else {
        painter.setPen(palette.color(QPalette::ButtonText));
    }
    painter.drawText(bounds, flags, caption);
    painter.restore();
}

} // namespace tuvo
