#include "layout/draw/PictureRaster.h"

#include "layout/pdf/Bitmap32.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/FramePicture.h"

#include <QCache>
#include <QHashFunctions>
#include <QPainter>
#include <QSvgRenderer>

namespace tuvo {

namespace {

struct PartKey {
    quint64 id;
    QSize size;
    QRect part;
    bool colourised;
    PictureColours colours;
    bool operator==(const PartKey&) const = default;
};

size_t qHash(const PartKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.id, key.size.width(), key.size.height(), key.part.x(), key.part.y(),
                      key.part.width(), key.part.height(), key.colourised, key.colours.red, key.colours.green,
                      key.colours.blue);
}

QCache<PartKey, QImage>& partCache()
{
    static QCache<PartKey, QImage> cache(kScaledPictureCacheBytes);
    return cache;
}

} // namespace

QImage RenderPicturePart(const TLayoutPicture& picture, QSize targetSize, const QRect& part,
                         const std::optional<PictureColours>& colours)
{
    if (part.isEmpty() || picture.isEmpty() || qint64(part.width()) * part.height() > kMaxPicturePartPixels)
        return {};
    TBitmap32 bitmap(part.width(), part.height());
    {
        QImage device = bitmap.paintDevice();
        QPainter painter(&device);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF target(-part.x(), -part.y(), targetSize.width(), targetSize.height());
        if (picture.isVector()) {
            QSvgRenderer renderer(picture.svg);
            renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
            renderer.render(&painter, target);
        } else {
            painter.drawImage(target, picture.image);
        }
    }
    if (colours)
        Colorize(bitmap, colours->red, colours->green, colours->blue);
    return bitmap.toImage();
}

QImage ScaledPicturePart(const TLayoutPicture& picture, QSize targetSize, const QRect& part,
                         const std::optional<PictureColours>& colours)
{
    const PartKey key{picture.id, targetSize, part, colours.has_value(), colours.value_or(PictureColours())};
    auto& cache = partCache();
    if (const QImage* found = cache.object(key))
        return *found;
    QImage image = RenderPicturePart(picture, targetSize, part, colours);
    if (!image.isNull() && picture.id != 0)
        cache.insert(key, new QImage(image), image.sizeInBytes());
    return image;
}

void ClearScaledPictureCache()
{
    partCache().clear();
}

int ScaledPictureCacheCount()
{
    return int(partCache().count());
}

} // namespace tuvo
