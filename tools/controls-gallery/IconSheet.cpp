/*
 * Paints the built-in icon set into one image. The keys are gathered first, numbers in order and
 * then names, because their count fixes the height of the sheet; then each key is rendered in both
 * sizes and labelled in its cell.
 */
#include "tools/controls-gallery/Gallery.h"

#include "controls/IconSet.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace tuvo::gallery {

// One cell per icon: the 16- and the 32-pixel picture side by side, the number (or the
// command's name) and what the map says it shows, so the whole set can be judged at once.
QImage iconContactSheet(qreal scale)
{
    const IconSet& icons = IconSet::builtIn();
    QStringList keys;
    QList<int> numbers = icons.numbers(16);
    // Adds the numbers that exist only at size 32, so that an icon present in both sizes gets one
    // cell.
    for (int n : icons.numbers(32))
        if (!numbers.contains(n))
            numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    for (int n : numbers)
        keys.append(QString::number(n));
    keys += icons.names();

    constexpr int kCellWidth = 190;
    constexpr int kCellHeight = 44;
    constexpr int kColumns = 8;
    // Rounds up, so a partly filled last row still gets its space: 17 keys give (17 + 7) / 8 = 3
    // rows.
    const int rows = (int(keys.size()) + kColumns - 1) / kColumns;
    QImage sheet(QSize(kColumns * kCellWidth, rows * kCellHeight) * scale,
                 QImage::Format_ARGB32_Premultiplied);
    // From here on coordinates are logical: at scale 2 the sheet is 3040 pixels wide but is still
    // painted as 1520.
    sheet.setDevicePixelRatio(scale);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (int i = 0; i < keys.size(); ++i) {
        const QString& key = keys.at(i);
        const QPoint origin((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight);
        painter.setPen(QColor(0xdd, 0xdd, 0xdd));
        // A one-pixel outline extends one pixel beyond the rectangle's size, hence the 1 taken
        // off.
        painter.drawRect(QRect(origin, QSize(kCellWidth - 1, kCellHeight - 1)));
        bool isNumber = false;
        // The conversion tells the two kinds of key apart; a name made only of digits would be
        // looked up as a number.
        const int number = key.toInt(&isNumber);
        const QImage small = isNumber ? icons.render(16, number, IconSet::Look::Normal, scale)
                                      : icons.render(16, key, IconSet::Look::Normal, scale);
        const QImage large = isNumber ? icons.render(32, number, IconSet::Look::Normal, scale)
                                      : icons.render(32, key, IconSet::Look::Normal, scale);
        painter.drawImage(origin + QPoint(4, 14), small);
        painter.drawImage(origin + QPoint(24, 6), large);
        painter.setPen(Qt::black);
        // The description for size 16 wins; the one for 32 fills in when it is empty.
        const QString what = icons.what(16, key).isEmpty() ? icons.what(32, key) : icons.what(16, key);
        painter.drawText(QRect(origin + QPoint(60, 4), QSize(kCellWidth - 64, 16)), Qt::AlignLeft,
                         metrics.elidedText(key, Qt::ElideRight, kCellWidth - 64));
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.drawText(QRect(origin + QPoint(60, 20), QSize(kCellWidth - 64, 16)), Qt::AlignLeft,
                         metrics.elidedText(what, Qt::ElideRight, kCellWidth - 64));
    }
    return sheet;
}

} // namespace tuvo::gallery
