#include "controls/IconSet.h"

#include "controls/ImageList.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <memory>
#include <optional>

// The resource is compiled into a static library: registering it explicitly keeps it
// whatever the linker decides to drop.
static void initIconResource()
{
    Q_INIT_RESOURCE(icons);
}

namespace tuvo {
namespace {

QString mapKey(int size, const QString& key)
{
    return QString::number(size) + u':' + key;
}

QString readResourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

const IconSet& IconSet::builtIn()
{
    ::initIconResource();
    static const IconSet set =
        fromMap(readResourceText(QStringLiteral(":/icons/iconmap.tsv")), QStringLiteral(":/icons"));
    return set;
}

IconSet IconSet::fromMap(const QString& mapText, const QString& folder)
{
    IconSet set;
    set.m_folder = folder;
    const QStringList lines = mapText.split(u'\n');
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        if (cells.size() < 3)
            continue;
        const QString& size = cells.at(0);
        const QStringList sizes =
            size == u"*" ? QStringList{QStringLiteral("16"), QStringLiteral("32")} : QStringList{size};
        for (const QString& s : sizes) {
            const QString key = s + u':' + cells.at(1);
            set.m_icons.insert(key, cells.at(2).trimmed());
            set.m_what.insert(key, cells.size() > 3 ? cells.at(3).trimmed() : QString());
        }
    }
    return set;
}

// A Breeze icon is kept at the sizes Breeze draws it in (16, 22, 32); each list takes the
// nearest drawing so that its lines fall on whole pixels wherever Breeze allows.
QString IconSet::resolve(int size, const QString& icon) const
{
    if (icon.isEmpty())
        return {};
    if (icon.startsWith(u"own/"))
        return m_folder + u'/' + icon + QStringLiteral(".svg");
    const int slash = icon.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    const QString context = icon.left(slash);
    const QString name = icon.mid(slash + 1);
    const int order16[] = {16, 22, 32};
    const int order32[] = {32, 22, 16};
    for (int candidate : size >= 24 ? order32 : order16) {
        const QString file = m_folder + u'/' + context + u'/' + QString::number(candidate) + u'/' + name
                             + QStringLiteral(".svg");
        if (QFile::exists(file))
            return file;
    }
    return {};
}

QString IconSet::fileFor(int size, int number) const
{
    return fileFor(size, QString::number(number));
}

QString IconSet::fileFor(int size, const QString& name) const
{
    return resolve(size, m_icons.value(mapKey(size, name)));
}

QList<int> IconSet::numbers(int size) const
{
    QList<int> result;
    const QString prefix = QString::number(size) + u':';
    for (auto it = m_icons.cbegin(); it != m_icons.cend(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        bool isNumber = false;
        const int number = it.key().mid(prefix.size()).toInt(&isNumber);
        if (isNumber)
            result.append(number);
    }
    std::sort(result.begin(), result.end());
    return result;
}

QStringList IconSet::names() const
{
    QStringList result;
    for (auto it = m_icons.cbegin(); it != m_icons.cend(); ++it) {
        const QString key = it.key().section(u':', 1);
        bool isNumber = false;
        key.toInt(&isNumber);
        if (!isNumber && !result.contains(key))
            result.append(key);
    }
    result.sort();
    return result;
}

QString IconSet::what(int size, const QString& key) const
{
    return m_what.value(mapKey(size, key));
}

namespace {

// The drawing at size x size pixels (times scale), transparent where empty; null when the
// file cannot be drawn.
QImage renderSvg(const QString& file, int size, qreal scale)
{
    if (file.isEmpty())
        return {};
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return {};
    const int pixels = qRound(size * scale);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    image.setDevicePixelRatio(scale);
    return image;
}

QImage inLook(const QImage& normal, IconSet::Look look)
{
    switch (look) {
    case IconSet::Look::Normal:
        return normal;
    case IconSet::Look::Disabled:
        return disabledLook(normal);
    case IconSet::Look::Hover:
        return hoverLook(normal);
    }
    return normal;
}

// A command's icon that draws each look when it is first shown: most commands are never
// shown disabled or under the pointer, and a look is six pictures (the 16- and 32-pixel
// drawings at three scales). Each look is an icon of its own holding only that look's
// pictures, so the pictures chosen for a size are the ones one icon with every look gives.
class ActionIconEngine final : public QIconEngine {
public:
    struct Drawings {
        std::array<QString, 2> files; // the 16- and the 32-pixel drawing
        std::array<std::optional<QIcon>, 3> looks; // by IconSet::Look
    };

    explicit ActionIconEngine(std::shared_ptr<Drawings> drawings)
        : m_drawings(std::move(drawings))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return lookIcon(mode).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        return lookIcon(mode).pixmap(size / scale, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }
    // The picture at scale 1 that fits the size best (the smallest at least as large, else
    // the largest), shrunk into the size: what an icon of added pictures answers.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize best;
        const qint64 wanted = qint64(size.width()) * size.height();
        for (int i = 0; i < 2; ++i) {
            if (m_drawings->files[i].isEmpty())
                continue;
            const QSize candidate(16 << i, 16 << i);
            const qint64 area = qint64(candidate.width()) * candidate.height();
            const qint64 bestArea = qint64(best.width()) * best.height();
            if (best.isEmpty() || (bestArea < wanted && area > bestArea) || (area >= wanted && area < bestArea))
                best = candidate;
        }
        if (!best.isEmpty() && (best.width() > size.width() || best.height() > size.height()))
            best.scale(size, Qt::KeepAspectRatio);
        return best;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return lookIcon(mode).availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new ActionIconEngine(m_drawings); }
    QString key() const override { return QStringLiteral("TuvoActionIcon"); }
    bool isNull() override { return m_drawings->files[0].isEmpty() && m_drawings->files[1].isEmpty(); }

private:
    // Selected has no look of its own: it is made from the normal pictures, as before.
    QIcon& lookIcon(QIcon::Mode mode)
    {
        const IconSet::Look look = mode == QIcon::Disabled ? IconSet::Look::Disabled
                                   : mode == QIcon::Active ? IconSet::Look::Hover
                                                           : IconSet::Look::Normal;
        const QIcon::Mode iconMode = look == IconSet::Look::Disabled ? QIcon::Disabled
                                     : look == IconSet::Look::Hover  ? QIcon::Active
                                                                     : QIcon::Normal;
        std::optional<QIcon>& icon = m_drawings->looks[size_t(look)];
        if (!icon) {
            icon.emplace();
            for (int i = 0; i < 2; ++i)
                for (qreal scale : {1.0, 1.5, 2.0}) {
                    const QImage normal = renderSvg(m_drawings->files[i], 16 << i, scale);
                    if (!normal.isNull())
                        icon->addPixmap(QPixmap::fromImage(inLook(normal, look)), iconMode);
                }
        }
        return *icon;
    }

    std::shared_ptr<Drawings> m_drawings;
};

} // namespace

QImage IconSet::renderFile(const QString& file, int size, Look look, qreal scale) const
{
    const QImage normal = renderSvg(file, size, scale);
    return normal.isNull() ? normal : inLook(normal, look);
}

QImage IconSet::render(int size, int number, Look look, qreal scale) const
{
    return renderFile(fileFor(size, number), size, look, scale);
}

QImage IconSet::render(int size, const QString& name, Look look, qreal scale) const
{
    return renderFile(fileFor(size, name), size, look, scale);
}

QIcon IconSet::actionIcon(const QString& name) const
{
    auto drawings = std::make_shared<ActionIconEngine::Drawings>();
    drawings->files = {fileFor(16, name), fileFor(32, name)};
    if (drawings->files[0].isEmpty() && drawings->files[1].isEmpty())
        return {};
    return QIcon(new ActionIconEngine(std::move(drawings)));
}

void IconSet::fillImageList(TImageList& list, Look look) const
{
    list.clear();
    const int size = list.imageSize().height();
    QImage empty(list.imageSize(), QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    for (int number = 0; number < kNumberedIcons; ++number) {
        const QImage image = render(size, number, look);
        list.add(image.isNull() ? empty : image);
    }
}

namespace {

template <typename Recolour> QImage recoloured(const QImage& image, Recolour recolour)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = recolour(line[x]);
    }
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

} // namespace

// Disabled: grey, at under half strength, as the platform's disabled pictures look on a
// light background.
QImage disabledLook(const QImage& image)
{
    return recoloured(image, [](QRgb c) {
        const int light = 128 + qGray(c) / 2;
        return qRgba(light, light, light, qAlpha(c) * 45 / 100);
    });
}

// Hover: a little lighter, so the picture answers the pointer without changing its colours.
QImage hoverLook(const QImage& image)
{
    auto lift = [](int v) { return v + (255 - v) / 5; };
    return recoloured(
        image, [&](QRgb c) { return qRgba(lift(qRed(c)), lift(qGreen(c)), lift(qBlue(c)), qAlpha(c)); });
}

} // namespace tuvo
