/*
 * Keeps equally sized pixmaps that callers address by index, and can put off making them until
 * they are wanted. A stored filler waits in m_filler; the reads, add() and addMaskedEx() go
 * through fillIfWaiting() first, which runs it once, so its pictures take their indexes before
 * another is appended. A picture of another size is scaled by add() but cropped by addMaskedEx().
 * Replacing appends the new picture, copies it over the old one and removes the appended one.
 */
#include "controls/ImageList.h"

#include "controls/ButtonGlyph.h"

#include <utility>

namespace tuvo {

TImageList::TImageList(QSize imageSize, QObject* parent) : QObject(parent), m_imageSize(imageSize) {}

int TImageList::count() const
{
    fillIfWaiting();
    return int(m_images.size());
}

void TImageList::clear()
{
    // The waiting filler goes too, or the next count() would fill the emptied list again.
    m_filler = nullptr;
    m_images.clear();
}

void TImageList::fillOnFirstUse(std::function<void(TImageList&)> filler)
{
    // clear() also drops m_filler, so it has to run before the new filler is stored.
    clear();
    m_filler = std::move(filler);
}

void TImageList::fillIfWaiting() const
{
    if (!m_filler)
        return;
    // Taken out first: the filler's own add() calls must not fill again.
    const auto filler = std::exchange(m_filler, nullptr);
    filler(const_cast<TImageList&>(*this));
}

int TImageList::add(const QImage& image)
{
    fillIfWaiting();
    // A null image skips both steps below but still takes an index, so the numbers of later
    // pictures do not shift.
    QImage picture = image;
    if (!picture.isNull() && picture.size() != m_imageSize)
        picture = picture.scaled(m_imageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!picture.hasAlphaChannel() && !picture.isNull())
        picture = maskedByColor(picture, picture.pixelColor(0, picture.height() - 1).rgb());
    m_images.append(QPixmap::fromImage(picture));
    return count() - 1;
}

QPixmap TImageList::pixmap(int index) const
{
    fillIfWaiting();
    return holds(index) ? m_images.at(index) : QPixmap();
}

int TImageList::addStrip(const QImage& strip)
{
    const int w = m_imageSize.width();
    const int h = m_imageSize.height();
    if (strip.isNull() || w <= 0 || h <= 0)
        return 0;
    // With 16 x 16 pictures a 40 x 32 strip gives two rows of two, so 4 pictures, and its last 8
    // pixel columns are dropped.
    int added = 0;
    for (int row = 0; row + h <= strip.height(); row += h) {
        for (int left = 0; left + w <= strip.width(); left += w) {
            add(strip.copy(left, row, w, h));
            ++added;
        }
    }
    return added;
}

int TImageList::addMaskedEx(const QImage& image, const QColor& maskColor)
{
    fillIfWaiting();
    if (image.width() < m_imageSize.width() || image.height() < m_imageSize.height())
        throw TImageListError("Invalid Image Size");
    QImage picture = image.convertToFormat(QImage::Format_ARGB32);
    if (maskColor.isValid())
        picture = maskedByColor(picture, maskColor.rgb());
    if (picture.size() != m_imageSize)
        picture = picture.copy(QRect(QPoint(0, 0), m_imageSize));
    m_images.append(QPixmap::fromImage(picture));
    return count() - 1;
}

void TImageList::replaceMaskedEx(int index, const QImage& image, const QColor& maskColor)
{
    if (image.width() < m_imageSize.width() || image.height() < m_imageSize.height())
        throw TImageListError("Invalid Image Size");
    const int temporary = addMaskedEx(image, maskColor);
    if (temporary < 0)
        throw TImageListError("Unable to Replace Image");
    // With 5 pictures the appended one gets index 5, so a caller's index of 5 would pass holds();
    // comparing it with temporary rejects it.
    const bool replaced = holds(index) && index != temporary;
    if (replaced)
        m_images[index] = m_images.at(temporary);
    // The appended picture goes again whether or not the replacement worked.
    deleteEx(temporary);
    if (!replaced)
        throw TImageListError("Unable to Replace Image");
}

void TImageList::deleteEx(int index)
{
    if (index >= count())
        throw TImageListError("ImageList.Delete: Index out of bounds");
    if (index >= 0)
        m_images.removeAt(index);
}

} // namespace tuvo
