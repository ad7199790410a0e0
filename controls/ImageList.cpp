#include "controls/ImageList.h"

#include "controls/ButtonGlyph.h"

namespace tuvo {

TImageList::TImageList(QSize imageSize, QObject* parent) : QObject(parent), m_imageSize(imageSize) {}

int TImageList::add(const QImage& image)
{
    QImage picture = image;
    if (picture.size() != m_imageSize)
        picture = picture.scaled(m_imageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!picture.hasAlphaChannel() && !picture.isNull())
        picture = maskedByColor(picture, picture.pixelColor(0, picture.height() - 1).rgb());
    m_images.append(QPixmap::fromImage(picture));
    return count() - 1;
}

QPixmap TImageList::pixmap(int index) const
{
    return holds(index) ? m_images.at(index) : QPixmap();
}

} // namespace tuvo
