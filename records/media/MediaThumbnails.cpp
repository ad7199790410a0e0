#include "records/media/MediaThumbnails.h"

#include "controls/IconSet.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "uicore/RecordServices.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>
#include <vector>

namespace tuvo {

namespace {

// Previews are drawn at four times their size and averaged down, which smooths them as a
// halftone stretch would.
constexpr int kOversampling = 4;
// A picture whose decoded pixels would need more is not read (a preview of a damaged or
// hostile file must not exhaust the memory).
constexpr int kThumbnailAllocationLimitMB = 256;

// The cache holds the pixels as a bottom-up bitmap of blue, green and red bytes, each row
// padded to a multiple of four bytes.
int cacheStride(int width)
{
    return (width * 3 + 3) & ~3;
}

QByteArray toCache(const QImage& image)
{
    const int stride = cacheStride(image.width());
    QByteArray bytes(qsizetype(stride) * image.height(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        const uchar* in = image.constScanLine(y);
        auto* out = reinterpret_cast<uchar*>(bytes.data()) + qsizetype(image.height() - 1 - y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    return bytes;
}

// The cached pixels as a width x height picture; null when the cache is empty or was made
// for a smaller size.
QImage fromCache(const QByteArray& bytes, int width, int height)
{
    const int stride = cacheStride(width);
    if (bytes.isEmpty() || bytes.size() < qsizetype(stride) * height)
        return {};
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        const auto* in =
            reinterpret_cast<const uchar*>(bytes.constData()) + qsizetype(height - 1 - y) * stride;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    return image;
}

// Where a picture of that size lies in the box: the full width or the full height,
// keeping its proportions, centred; edges rounded half to even.
QRect fittedRect(QSize picture, QSize box)
{
    const double W = box.width();
    const double H = box.height();
    const double pw = picture.width();
    const double ph = picture.height();
    if (pw <= 0 || ph <= 0)
        return QRect(QPoint(0, 0), box);
    if (W / H < pw / ph) {
        const double s = W / pw * ph;
        const int top = int(std::nearbyint((H - s) / 2));
        const int bottom = int(std::nearbyint(s + top));
        return QRect(0, top, box.width(), bottom - top);
    }
    const double s = H / ph * pw;
    const int left = int(std::nearbyint((W - s) / 2));
    const int right = int(std::nearbyint(s + left));
    return QRect(left, 0, right - left, box.height());
}

// The picture of the file drawn into a white box of that size; null when the file is no
// readable picture. Large pictures are decoded at about the size they are drawn at.
QImage drawnPicture(const QString& file, QSize box)
{
    QImageReader reader(file);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kThumbnailAllocationLimitMB);
    QImage picture;
    QSize size = reader.size();
    if (!size.isValid()) {
        if (!reader.read(&picture))
            return {};
        size = picture.size();
    }
    const QRect target = fittedRect(size, box);
    if (picture.isNull()) {
        if (!target.isEmpty() && target.width() < size.width() && target.height() < size.height())
            reader.setScaledSize(target.size());
        if (!reader.read(&picture))
            return {};
    }
    QImage canvas(box, QImage::Format_RGB888);
    canvas.fill(Qt::white);
    if (!target.isEmpty()) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    }
    return canvas;
}

const char* const kKindIcons[] = {"MediumPicture", "MediumSound", "MediumDocument", "MediumVideo",
                                  "MediumWebAddress"};

} // namespace

void StretchInt(const QImage& source, QImage& target, int pixw, int pixh)
{
    if (source.height() == 0 || pixw <= 0 || pixh <= 0 || source.format() != QImage::Format_RGB888
        || target.format() != QImage::Format_RGB888 || source.width() < pixw * target.width()
        || source.height() < pixh * target.height())
        return;
    const int block = pixw * pixh;
    for (int y = 0; y < target.height(); ++y) {
        uchar* out = target.scanLine(y);
        for (int x = 0; x < target.width(); ++x) {
            int sums[3] = {0, 0, 0};
            for (int row = 0; row < pixh; ++row) {
                const uchar* in = source.constScanLine(y * pixh + row) + 3 * x * pixw;
                for (int column = 0; column < 3 * pixw; column += 3) {
                    sums[0] += in[column];
                    sums[1] += in[column + 1];
                    sums[2] += in[column + 2];
                }
            }
            for (int byte = 0; byte < 3; ++byte)
                out[3 * x + byte] = uchar(sums[byte] / block);
        }
    }
}

namespace {

// A new preview of the picture file, or null. Touches nothing shared: previews of several
// files are made side by side.
QImage makePreview(const QString& file, int width, int height)
{
    const QImage large = drawnPicture(file, QSize(width, height) * kOversampling);
    if (large.isNull())
        return {};
    QImage result(width, height, QImage::Format_RGB888);
    StretchInt(large, result, kOversampling, kOversampling);
    return result;
}

bool wantsPreview(const TMultimedia& medium, int width, int height)
{
    return medium.format != QLatin1String("URL") && fromCache(medium.thumbnail, width, height).isNull();
}

} // namespace

QImage Thumbnail(TMultimedia& medium, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage cached = fromCache(medium.thumbnail, width, height);
    if (!cached.isNull())
        return cached;
    if (medium.format == QLatin1String("URL"))
        return {};
    QImage result = makePreview(ResolveMediaFile(medium.filename), width, height);
    if (!result.isNull())
        medium.thumbnail = toCache(result);
    return result;
}

void PrepareThumbnails(const std::vector<TMultimedia*>& media, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    struct Job {
        TMultimedia* medium;
        QString file;
        QImage preview;
    };
    // Files are resolved and caches written here; only the decoding runs on other threads.
    std::vector<Job> jobs;
    for (TMultimedia* medium : media)
        if (medium && wantsPreview(*medium, width, height))
            jobs.push_back({medium, ResolveMediaFile(medium->filename), {}});
    QtConcurrent::blockingMap(jobs, [width, height](Job& job) { job.preview = makePreview(job.file, width, height); });
    for (const Job& job : jobs)
        if (!job.preview.isNull())
            job.medium->thumbnail = toCache(job.preview);
}

QPixmap MediumKindIcon(TMediaFormStyle style, int size)
{
    const int kind = int(style) < int(std::size(kKindIcons)) ? int(style) : int(mfsOLE);
    return QPixmap::fromImage(IconSet::builtIn().render(size, QLatin1String(kKindIcons[kind])));
}

void BuildThumbnails(QAbstractItemView* list)
{
    QAbstractItemModel* model = list ? list->model() : nullptr;
    if (!model)
        return;
    list->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
    std::vector<TMultimedia*> media;
    for (int row = 0; row < model->rowCount(); ++row)
        media.push_back(static_cast<TMultimedia*>(model->index(row, 0).data(kMediumRole).value<void*>()));
    PrepareThumbnails(media, kThumbnailSize, kThumbnailSize);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        auto* medium = static_cast<TMultimedia*>(index.data(kMediumRole).value<void*>());
        if (!medium) {
            model->setData(index, QVariant(), Qt::DecorationRole);
            continue;
        }
        QImage picture = Thumbnail(*medium, kThumbnailSize, kThumbnailSize);
        if (picture.isNull()) {
            picture = QImage(kThumbnailSize, kThumbnailSize, QImage::Format_RGB888);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            const int icon = 32;
            painter.drawPixmap((kThumbnailSize - icon) / 2, (kThumbnailSize - icon) / 2,
                               MediumKindIcon(getFormatstyle(medium->format), icon));
        }
        model->setData(index, QIcon(QPixmap::fromImage(picture)), Qt::DecorationRole);
    }
}

} // namespace tuvo
