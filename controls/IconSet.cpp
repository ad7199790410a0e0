#include "controls/IconSet.h"

#include "controls/ImageList.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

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

QImage IconSet::renderFile(const QString& file, int size, Look look, qreal scale) const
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
    switch (look) {
    case Look::Normal:
        return image;
    case Look::Disabled:
        return disabledLook(image);
    case Look::Hover:
        return hoverLook(image);
    }
    return image;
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
    QIcon icon;
    for (int size : {16, 32}) {
        for (qreal scale : {1.0, 1.5, 2.0}) {
            const QImage normal = render(size, name, Look::Normal, scale);
            if (normal.isNull())
                continue;
            icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
            icon.addPixmap(QPixmap::fromImage(disabledLook(normal)), QIcon::Disabled);
            icon.addPixmap(QPixmap::fromImage(hoverLook(normal)), QIcon::Active);
        }
    }
    return icon;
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
