#include "layout/draw/PictureRaster.h"

#include "layout/pdf/Bitmap32.h"
#include "layout/pdf/PoolThreadDrawing.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/FramePicture.h"

#include <QCache>
#include <QHashFunctions>
#include <QPainter>
#include <QSvgRenderer>

#include <deque>
#include <memory>
#include <utility>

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

// The parsed documents of the vector pictures drawn last, by picture id: a chart draws one
// frame in boxes of many sizes, and parsing it again for each box would cost more than the
// drawing. Per thread, as the renderers are not shared (the threads that draw pictures are those
// of Qt's global pool, DrawOnPoolThread).
QSvgRenderer& rendererOf(const TLayoutPicture& picture, std::unique_ptr<QSvgRenderer>& unkept)
{
    constexpr std::size_t kKept = 8;
    thread_local std::deque<std::pair<quint64, std::unique_ptr<QSvgRenderer>>> kept;
    if (picture.id == 0) {
        unkept = std::make_unique<QSvgRenderer>(picture.svg);
        return *unkept;
    }
    for (auto& [id, renderer] : kept)
        if (id == picture.id)
            return *renderer;
    kept.emplace_front(picture.id, std::make_unique<QSvgRenderer>(picture.svg));
    if (kept.size() > kKept)
        kept.pop_back();
    return *kept.front().second;
}

} // namespace

void DrawPicturePart(const TLayoutPicture& picture, QSize targetSize, const QRect& part, QImage& device)
{
    // The same pixels on the screen, on the writer's thread and on every export worker.
    DrawOnPoolThread([&] {
        QPainter painter(&device);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF target(-part.x(), -part.y(), targetSize.width(), targetSize.height());
        if (picture.isVector()) {
            std::unique_ptr<QSvgRenderer> unkept;
            QSvgRenderer& renderer = rendererOf(picture, unkept);
            renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
            renderer.render(&painter, target);
        } else {
            painter.drawImage(target, picture.image);
        }
    });
}

QImage RenderPicturePart(const TLayoutPicture& picture, QSize targetSize, const QRect& part,
                         const std::optional<PictureColours>& colours)
{
    if (part.isEmpty() || picture.isEmpty() || qint64(part.width()) * part.height() > kMaxPicturePartPixels)
        return {};
    const auto draw = [&](QImage& device) { DrawPicturePart(picture, targetSize, part, device); };
    if (!colours) {
        // Drawn straight into the picture handed back: the same pixels without a copy.
        QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {};
        image.fill(Qt::transparent);
        draw(image);
        return image;
    }
    TBitmap32 bitmap(part.width(), part.height());
    {
        QImage device = bitmap.paintDevice();
        draw(device);
    }
    Colorize(bitmap, colours->red, colours->green, colours->blue);
    return std::move(bitmap).intoImage();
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
