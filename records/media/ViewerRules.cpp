/*
 * Computes what a medium viewer needs for zooming, decoding, captions, map positions, slide show
 * steps and face tags. Each function works from its arguments alone and keeps no state, so they
 * can be called in any order. Sizes that are empty or unknown are caught before they are divided
 * by.
 */
#include "records/media/ViewerRules.h"

#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "platform/TextRoutines.h"

#include <QFontMetrics>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tuvo {

// A tiny factor also ends at 1: 0.004 rounds to 0 per cent, and a picture at factor 0 would
// vanish.
double ViewerScale(double wanted)
{
    const std::int64_t percent = RoundHalfEven(static_cast<long double>(wanted) * 100);
    return percent == 0 ? 1.0 : double(percent) / 100;
}

bool CanZoomIn(int pictureWidth, double scale)
{
    return pictureWidth < 1500 && scale < 8;
}

bool CanZoomOut(int pictureWidth, double scale)
{
    return pictureWidth > 50 && scale > 0.125;
}

double FitScale(QSize natural, QSize room, QSize screen, bool fullScreen)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        natural = screen;
    if (natural.width() <= 0 || natural.height() <= 0)
        return 1;
    // The smaller ratio keeps the whole content visible. It may exceed 1, so small content is
    // enlarged.
    if (fullScreen)
        return std::min(double(screen.width()) / natural.width(), double(screen.height()) / natural.height());
    // 3000 x 1000 in a room of 800 x 600 is halved twice, to 750 x 250, and gives 0.25.
    double scale = 1;
    // A room of nothing would halve for ever; stop where the content is a pixel wide.
    while ((natural.width() * scale > room.width() || natural.height() * scale > room.height())
           && natural.width() * scale > 1 && natural.height() * scale > 1)
        scale /= 2;
    return scale;
}

QSize PictureDecodeSize(QSize natural, QSize shown, qint64 maxPixels)
{
    if (natural.isEmpty())
        return {};
    // For 4000 x 3000 shown at 1000 x 600, expanding gives 1000 x 750, so neither side is decoded
    // smaller than shown. With at most 187,500 pixels the square root of a quarter then halves
    // each side, to 500 x 375.
    QSize size = natural;
    if (shown.width() < natural.width() && shown.height() < natural.height())
        size = natural.scaled(shown, Qt::KeepAspectRatioByExpanding);
    const double pixels = double(size.width()) * size.height();
    if (maxPixels > 0 && pixels > double(maxPixels)) {
        const double shrink = std::sqrt(double(maxPixels) / pixels);
        size = QSize(int(size.width() * shrink), int(size.height() * shrink));
    }
    return size.boundedTo(natural).expandedTo(QSize(1, 1));
}

// Fractions of a second are cut off: 3,725,000 ms gives "1:2:5", and 500 ms gives "0:0".
QString PlayLengthText(qint64 milliseconds)
{
    if (milliseconds <= 0)
        return {};
    const qint64 seconds = milliseconds / 1000;
    const qint64 hours = seconds / 3600;
    QString text;
    if (hours > 0)
        text = QString::number(hours) + u':';
    return text + QString::number(seconds / 60 % 60) + u':' + QString::number(seconds % 60);
}

QString ShortenedFileName(const QString& name, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    int split = -1;
    for (QChar separator : {QChar(u'\\'), QChar(u'/'), QChar(u':')})
        split = std::max(split, int(name.lastIndexOf(separator)));
    // Without a separator there is nothing to shorten, so the name comes back whole even when too
    // wide. The tail from the separator on is likewise never cut.
    if (split < 0)
        return name;
    QString head = name.left(split);
    const QString tail = QStringLiteral("...") + name.mid(split);
    while (!head.isEmpty() && metrics.horizontalAdvance(head + tail) > width)
        head.chop(1);
    return head + tail;
}

double MapCoordinate(const QString& value, const QString& reference, QChar negativeReference)
{
    bool ok = false;
    // The C locale reads "." as the decimal separator whatever the user's language.
    const double number = QLocale::c().toDouble(value.trimmed(), &ok);
    if (!ok)
        return kUnknownCoordinate;
    return reference.startsWith(negativeReference, Qt::CaseInsensitive) ? -number : number;
}

TMultimedia* SlideShowStep(const std::vector<TMultimedia*>& items, int position, int direction, int styleSet,
                           TMultimedia* current)
{
    const int count = int(items.size());
    if (position < 0 || position >= count)
        return current;
    // Adding count keeps the index from going negative: a step back from 0 among 5 items gives 4.
    // The check above guarantees that count is not 0 here. Null items are passed over.
    for (int i = (position + direction + count) % count; i != position; i = (i + direction + count) % count) {
        TMultimedia* medium = items[std::size_t(i)];
        if (medium && (styleSet & (1 << getFormatstyle(medium->format))))
            return medium;
    }
    return current;
}

QRect TagRectangle(double x, double y, double dx, double dy, QSize natural, double scale)
{
    const auto scaled = [scale](double fraction, int extent) {
        return int(RoundHalfEven(static_cast<long double>(extent) * fraction * scale));
    };
    return {scaled(x, natural.width()), scaled(y, natural.height()), scaled(dx, natural.width()),
            scaled(dy, natural.height())};
}

// Doubling keeps a quote in the name from ending the argument: Ann "Nan" becomes NAMEMATCH("Ann
// ""Nan""").
QString NameMatchCondition(const QString& name)
{
    return QStringLiteral("NAMEMATCH(\"") + QString(name).replace(u'"', QStringLiteral("\"\""))
           + QStringLiteral("\")");
}

} // namespace tuvo
