#include "settings/ui/ImageListGlyphs.h"

#include "controls/ButtonGlyph.h"
#include "controls/ImageList.h"
#include "controls/WexoSpeedButton.h"

#include <QLabel>
#include <QPainter>

namespace tuvo {

int glyphCountFromImageLists(int index, const TImageList* normal, const TImageList* disabled,
                             const TImageList* hover, const TImageList* pressed)
{
    if (!normal || !normal->holds(index))
        return 0;
    int count = 1;
    for (const TImageList* list : {disabled, hover, pressed}) {
        if (!list || !list->holds(index))
            break;
        ++count;
    }
    return count;
}

QImage GetGlyphFromImageLists(int index, const TImageList* normal, const TImageList* disabled,
                              const TImageList* hover, const TImageList* pressed)
{
    const int count = glyphCountFromImageLists(index, normal, disabled, hover, pressed);
    if (count == 0)
        return {};
    const QSize size = normal->imageSize();
    QImage strip(size.width() * count, size.height(), QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    const TImageList* lists[] = {normal, disabled, hover, pressed};
    for (int i = 0; i < count; ++i)
        painter.drawPixmap(i * size.width(), 0, lists[i]->pixmap(index));
    painter.end();
    return maskedByColor(strip, qRgb(255, 255, 255));
}

void SetImageFromImageLists(QLabel* image, int index, const TImageList* normal, const TImageList* disabled,
                            const TImageList* hover, const TImageList* pressed)
{
    if (!image)
        return;
    const QImage strip = GetGlyphFromImageLists(index, normal, disabled, hover, pressed);
    if (strip.isNull())
        image->clear();
    else
        image->setPixmap(QPixmap::fromImage(strip));
}

void SetSpeedButtonGlyphFromImageLists(TWexoSpeedButton* button, int index, const TImageList* normal,
                                       const TImageList* disabled, const TImageList* hover,
                                       const TImageList* pressed)
{
    const QImage strip = GetGlyphFromImageLists(index, normal, disabled, hover, pressed);
    if (!button || strip.isNull())
        return;
    button->SetGlyph(strip);
    button->SetNumGlyphs(glyphCountFromImageLists(index, normal, disabled, hover, pressed));
}

void SetIconFromImageLists(QWidget* /*window*/, int /*index*/, const TImageList* /*images*/) {}

} // namespace tuvo
