/*
 * Draws the program's gallery pictures with QPainter and hands them, along with the numbered
 * icons, to the image lists as work to be done on first use. A request starts at a lambda stored
 * by LoadIconImages(), goes through outputGalleryStrip() or mapGalleryStrip() to drawStrip(), and
 * from there to one picture function per cell. The picture functions work in a 100-unit square, so
 * one drawing serves thumbnails of different sizes. The map pictures also read the coast lines of
 * one shared world map, which is loaded when first needed and then kept.
 */
#include "controls/ProgramImages.h"

#include "controls/IconSet.h"
#include "model/GISclasses.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace tuvo {
namespace {

const QColor kInk(0x23, 0x26, 0x29);
const QColor kLine(0x7f, 0x8c, 0x8d);
const QColor kPaper(0xfc, 0xfc, 0xfc);
const QColor kBlue(0x1d, 0x99, 0xf3);
const QColor kLight(0xde, 0xe6, 0xee);
const QColor kGreen(0x27, 0xae, 0x60);

using DrawFn = std::function<void(QPainter&, int index)>;

// Pictures drawn on a 100-unit square, laid out in rows of `columns`.
QImage drawStrip(int count, int columns, int size, const DrawFn& draw)
{
    // Rounds up so that a partly filled last row still gets its space: 8 pictures in 4 columns
    // give 11 / 4 = 2 rows, 7 in 7 give 13 / 7 = 1. columns must not be 0.
    const int rows = (count + columns - 1) / columns;
    QImage strip(columns * size, rows * size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so this fill is what makes the undrawn parts
    // transparent.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        // Saving and restoring keeps the transform, pen and clip of one picture from reaching the
        // next. Translating before scaling keeps the offset in pixels: with size 100 and 4
        // columns, picture 5 starts at (100, 100). Nothing clips to the cell, so a picture has to
        // stay within 0 to 100 or it spills into its neighbours.
        painter.save();
        painter.translate((i % columns) * size, (i / columns) * size);
        painter.scale(size / 100.0, size / 100.0);
        draw(painter, i);
        painter.restore();
    }
    return strip;
}

// Like personBox() and connect(), this changes the painter's pen or brush and does not restore it,
// so a caller must set its own again before drawing further lines.
void sheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kLine, 1.2));
    p.setBrush(kPaper);
    p.drawRect(r);
}

void personBox(QPainter& p, QPointF centre, qreal w, qreal h, const QColor& fill)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h), 1.5, 1.5);
}

// Draws an elbow line that turns at half height, so the lines from one parent to a row of boxes
// share a crossbar. From (50, 34) to (22, 66) it bends at (50, 50) and (22, 50).
void connect(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(kLine, 1.2));
    const qreal midY = (from.y() + to.y()) / 2;
    p.drawPolyline(QPolygonF({from, QPointF(from.x(), midY), QPointF(to.x(), midY), to}));
}

// A tree of generations: row 0 holds one box, each further row doubles (ancestors) or
// spreads out (descendants); rows run up or down from the start box.
void generations(QPainter& p, const QRectF& area, int rows, bool up, const QColor& start)
{
    const qreal rowHeight = area.height() / rows;
    for (int r = 0; r < rows; ++r) {
        const int boxes = 1 << r;
        const qreal y = up ? area.bottom() - (r + 0.5) * rowHeight : area.top() + (r + 0.5) * rowHeight;
        // Caps the width at 24 and otherwise leaves a gap of 3 between neighbours. In an area 84
        // wide, rows of 1 and 2 boxes get 24, a row of 4 gets 18 and a row of 8 gets 7.5. Too many
        // rows for the area would make the width negative.
        const qreal w = std::min(24.0, area.width() / boxes - 3);
        for (int b = 0; b < boxes; ++b) {
            const QPointF centre(area.left() + (b + 0.5) * area.width() / boxes, y);
            if (r > 0) {
                // Integer division pairs the boxes: 4 and 5 both belong to box 2 of the row
                // before. In an area from 8 to 92 their centres are 55.25 and 65.75, and the
                // parent sits midway at 60.5. The first row has no parent, and boxes / 2 would be
                // 0 there, hence the check on r.
                const QPointF parent(area.left() + (b / 2 + 0.5) * area.width() / (boxes / 2),
                                     up ? y + rowHeight : y - rowHeight);
                // The 5 is half the box height of 10 passed to personBox() below, so the line runs
                // from edge to edge. Change both together.
                connect(p, QPointF(parent.x(), parent.y() + (up ? -5 : 5)),
                        QPointF(centre.x(), y + (up ? 5 : -5)));
            }
            personBox(p, centre, w, 10, r == 0 ? start : kLight);
        }
    }
}

void chartPicture(QPainter& p, int index)
{
    sheet(p, QRectF(4, 4, 92, 92));
    const QRectF area(8, 10, 84, 80);
    switch (index) {
    case 0: // ancestors
        generations(p, area, 4, true, kBlue);
        break;
    case 1: // ancestors, a page each
        generations(p, QRectF(14, 26, 72, 60), 3, true, kBlue);
        p.setPen(QPen(kLine, 2));
        p.drawLine(QPointF(20, 14), QPointF(80, 14));
        break;
    case 2: // descendants
        generations(p, area, 4, false, kBlue);
        break;
    case 3: // hourglass
        // The two areas overlap by 4 units so that the start boxes meet in the middle: their
        // centres lie at about 44.7 and 55.3, and with a height of 10 they almost touch.
        generations(p, QRectF(8, 8, 84, 44), 3, true, kBlue);
        generations(p, QRectF(8, 48, 84, 44), 3, false, kBlue);
        break;
    case 4: // parents and children
        personBox(p, {32, 28}, 26, 12, kLight);
        personBox(p, {68, 28}, 26, 12, kLight);
        for (int c = 0; c < 3; ++c) {
            // The line leaves midway between the parents at their lower edge (28 + 6 = 34) and
            // ends at the child's upper edge (72 - 6 = 66). The children stand at x = 22, 50 and
            // 78.
            connect(p, {50, 34}, {22 + c * 28.0, 66});
            personBox(p, {22 + c * 28.0, 72}, 22, 12, c == 1 ? kBlue : kLight);
        }
        break;
    case 5: // all relatives
        generations(p, QRectF(8, 8, 84, 44), 3, true, kBlue);
        generations(p, QRectF(8, 48, 84, 44), 3, false, kBlue);
        personBox(p, {18, 50}, 14, 8, kLight);
        personBox(p, {82, 50}, 14, 8, kLight);
        break;
    case 6: // cousins: two branches from one couple
        personBox(p, {50, 20}, 26, 12, kLight);
        for (int side = 0; side < 2; ++side) {
            const qreal x = side ? 72 : 28;
            connect(p, {50, 26}, {x, 44});
            personBox(p, {x, 50}, 22, 12, kLight);
            connect(p, {x, 56}, {x, 74});
            personBox(p, {x, 80}, 22, 12, kBlue);
        }
        break;
    // In the strip of eight charts this is picture 7.
    default: // a chart of boxes in rows
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                personBox(p, {24 + c * 26.0, 20 + r * 20.0}, 20, 10, r == 0 && c == 1 ? kBlue : kLight);
        break;
    }
}

void reportPicture(QPainter& p, int index)
{
    sheet(p, QRectF(14, 4, 72, 92));
    p.setPen(QPen(kBlue, 3));
    p.drawLine(QPointF(22, 14), QPointF(22 + 20 + (index % 4) * 8, 14));
    // Each report kind has its own line pattern: indents, columns, numbers or small boxes.
    const int pattern = index % 4;
    // With four pictures to a row, the column of the strip selects the pattern and the row selects
    // the variant. Picture 6, for example, has pattern 2 and variant 1.
    const int variant = index / 4;
    for (int line = 0; line < 9; ++line) {
        const qreal y = 26 + line * 7.5;
        qreal left = 22;
        if (pattern == 1)
            left += (line % 3) * 6;          // an outline
        if (pattern == 2 && line % 3 == 0) { // sheets of boxes
            personBox(p, {30, y}, 12, 5, kLight);
            left = 40;
        }
        // Set again on each pass, because personBox() above leaves its ink pen behind.
        p.setPen(QPen(kLine, 1.6));
        if (pattern == 3) { // two columns
            p.drawLine(QPointF(22, y), QPointF(46, y));
            p.drawLine(QPointF(52, y), QPointF(78, y));
            continue;
        }
        const qreal right = 78 - ((line * 7 + variant * 5) % 17);
        // Odd variants start the line with a short dark mark 4 units long, and the text follows
        // after a gap of 3.
        if (variant % 2 == 1) {
            p.setPen(QPen(kInk, 1.6));
            p.drawLine(QPointF(left, y), QPointF(left + 4, y));
            p.setPen(QPen(kLine, 1.6));
            left += 7;
        }
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

void bookPicture(QPainter& p, int index)
{
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(QColor(0x2c, 0x6e, 0xb5));
    p.drawRoundedRect(QRectF(18, 6, 66, 88), 3, 3);
    p.setBrush(kPaper);
    p.drawRect(QRectF(78, 10, 6, 80));
    p.setBrush(QColor(0x1b, 0x4f, 0x86));
    p.drawRect(QRectF(18, 6, 8, 88));
    const QRectF area(32, 22, 42, 50);
    // The save and restore limit the missing outline to the label; the label extends 3 units
    // beyond the area so that the drawing gets a margin.
    p.save();
    p.setBrush(kPaper);
    p.setPen(Qt::NoPen);
    p.drawRect(area.adjusted(-3, -3, 3, 3));
    p.restore();
    if (index == 0)
        generations(p, area, 3, true, kBlue);
    else if (index == 1)
        generations(p, area, 3, false, kBlue);
    else
        for (int line = 0; line < 6; ++line) {
            p.setPen(QPen(kLine, 1.6));
            p.drawLine(QPointF(area.left(), area.top() + 4 + line * 8),
                       QPointF(area.right() - (line % 3) * 6, area.top() + 4 + line * 8));
        }
}

// The six map kinds drawn from the world map's coast lines over Europe, each in the
// colours of its kind; the seventh picture is the mark put on the default kind.
void mapPicture(QPainter& p, int index, const TGIS& world)
{
    // This picture has no background, so everything outside the disc and its tick stays
    // transparent and it can lie over a map picture.
    if (index == 6) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(4, 4, 34, 34));
        p.setPen(QPen(kPaper, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(12, 21), QPointF(19, 28), QPointF(31, 13)}));
        return;
    }
    struct Look {
        QColor water, land, lines;
    };
    static const Look looks[] = {
        {QColor(0xa9, 0xcb, 0xe6), QColor(0xf2, 0xe9, 0xcf), QColor()},                 // standard
        {QColor(0xff, 0xff, 0xff), QColor(0xe6, 0xe6, 0xe6), QColor(0x9a, 0x9a, 0x9a)}, // grid
        {QColor(0xaa, 0xd3, 0xdf), QColor(0xf7, 0xf4, 0xee), QColor(0xf0, 0x9a, 0x3e)}, // road map
        {QColor(0x9c, 0xc3, 0xe0), QColor(0xb5, 0xd2, 0x9a), QColor(0x8a, 0x6e, 0x4b)}, // topographic
        {QColor(0x10, 0x2a, 0x4c), QColor(0x4a, 0x6b, 0x3a), QColor()},                 // satellite
        {QColor(0x10, 0x2a, 0x4c), QColor(0x4a, 0x6b, 0x3a), QColor(0xfd, 0xe0, 0x6c)}, // hybrid
    };
    // The index must be 0 to 5 here. The mark, 6, has already returned, and a higher number would
    // read past the table.
    const Look& look = looks[index];
    const QRectF frame(4, 4, 92, 92);
    p.save();
    p.setClipRect(frame);
    p.fillRect(frame, look.water);
    const double west = -12, east = 36, north = 64, south = 34;
    // Maps longitude and latitude linearly onto the frame, with north at the top: 12 degrees east,
    // 49 degrees north lands at (50, 50), the centre.
    auto at = [&](double lon, double lat) {
        return QPointF(frame.left() + (lon - west) / (east - west) * frame.width(),
                       frame.top() + (north - lat) / (north - south) * frame.height());
    };
    // The shoreline levels (land, lakes, islands in lakes, ponds) end their layer names in
    // 1 to 4; drawn in that order, odd levels are land.
    std::vector<std::pair<int, const TGISLayer*>> levels;
    for (int l = 0; l < world.Layers().Count(); ++l) {
        const TGISLayer* layer = world.Layers().GetLayer(l);
        const QString name = layer->LayerName;
        // digitValue() gives -1 for a character that is no digit. Such layers, and those without a
        // name, sort before level 1 and take the water colour, since -1 % 2 is -1 and not 1.
        levels.push_back({name.isEmpty() ? 0 : name.back().digitValue(), layer});
    }
    // Higher levels are painted over lower ones, so the order is what keeps a lake visible on its
    // land and an island visible in its lake. The stable sort keeps layers of equal level in the
    // map's own order.
    std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [level, layer] : levels) {
        const QColor fill = level % 2 == 1 ? look.land : look.water;
        for (int c = 0; c < layer->curves.Count(); ++c) {
            const TCoastLine* curve = layer->curves.GetItem(c);
            // An open curve encloses no area, and drawPolygon() would join its ends and fill a
            // false shape.
            if (!curve->closed())
                continue;
            // Land reaching over the date line is stored beyond +-180 degrees: each curve is
            // drawn 360 degrees to either side as well, as the map window does.
            for (double offset : {-360.0, 0.0, 360.0}) {
                QPolygonF polygon;
                for (const TLatLon& pt : curve->Points())
                    polygon << at(pt.lon + offset, pt.lat);
                // Skips copies that lie wholly outside the picture; the clip rectangle trims those
                // that reach in only partly.
                if (!polygon.boundingRect().intersects(frame))
                    continue;
                p.setPen(Qt::NoPen);
                p.setBrush(fill);
                p.drawPolygon(polygon);
            }
        }
    }
    // The kinds with a default-constructed, and so invalid, line colour get no lines.
    if (look.lines.isValid()) {
        p.setPen(QPen(look.lines, 1.5));
        // Picture kinds 1 and 5 get a grid every 10 degrees: meridians from -10 to 30 and
        // parallels at 35, 45 and 55.
        if (index == 1 || index == 5) {
            for (double lon = -10; lon <= 35; lon += 10)
                p.drawLine(at(lon, north), at(lon, south));
            for (double lat = 35; lat <= 60; lat += 10)
                p.drawLine(at(west, lat), at(east, lat));
        } else {
            // Roads and contour lines: a few strokes between cities.
            const QPointF a = at(2, 48.8), b = at(13.4, 52.5), c = at(12.5, 41.9), d = at(-3.7, 40.4);
            p.drawPolyline(QPolygonF({d, a, b}));
            p.drawPolyline(QPolygonF({a, c}));
        }
    }
    // Ends the clipping before the border is drawn. The pen is centred on the frame's edge, so the
    // clip would cut off its outer half.
    p.restore();
    p.setPen(QPen(kLine, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
}

const TGIS& worldMap()
{
    // A function-local static is set up once, on the first call, so pictures drawn later reuse the
    // loaded map and the returned reference stays valid while the program runs.
    static const TGIS world = [] {
        TGIS loaded;
        loaded.LoadTinyRes(QStringLiteral("MAP")); // without it, the map pictures show water only
        return loaded;
    }();
    return world;
}

} // namespace

// These numbers must agree with the counts passed to drawStrip() in outputGalleryStrip(). A value
// outside the enum gives 0 here and a null image there.
int outputGalleryCount(TOutputGalleryKind kind)
{
    switch (kind) {
    case TOutputGalleryKind::Charts:
        return 8;
    case TOutputGalleryKind::Reports:
        return 16;
    case TOutputGalleryKind::Books:
        return 3;
    }
    return 0;
}

QImage outputGalleryStrip(TOutputGalleryKind kind, int size)
{
    switch (kind) {
    case TOutputGalleryKind::Charts:
        return drawStrip(8, 4, size, chartPicture);
    case TOutputGalleryKind::Reports:
        return drawStrip(16, 4, size, reportPicture);
    case TOutputGalleryKind::Books:
        return drawStrip(3, 3, size, bookPicture);
    }
    return {};
}

QImage mapGalleryStrip(int size)
{
    const TGIS& world = worldMap();
    // The lambda may capture the map by reference because drawStrip() calls it before returning.
    return drawStrip(7, 7, size, [&](QPainter& p, int i) { mapPicture(p, i, world); });
}

void LoadIconImages(TProgramImageLists& lists)
{
    // Every list is drawn when a window first shows it: the large gallery pictures and the
    // disabled looks are often never shown at all.
    const std::pair<TImageList*, IconSet::Look> numbered[] = {
        {&lists.Images32x32N, IconSet::Look::Normal},
        {&lists.Images32x32D, IconSet::Look::Disabled},
        {&lists.Images16x16N, IconSet::Look::Normal},
        {&lists.Images16x16D, IconSet::Look::Disabled},
    };
    // The callback captures the look by value, since the local table is gone by the time a list is
    // first used. The loop over the strips does the same.
    for (const auto& [list, look] : numbered)
        list->fillOnFirstUse([look](TImageList& filled) { IconSet::builtIn().fillImageList(filled, look); });
    lists.BoxGalleryImages.clear();
    using StripFn = std::function<QImage()>;
    using K = TOutputGalleryKind;
    // Each size here equals the cell size its list is declared with in TProgramImageLists, so the
    // two have to be changed together.
    const std::pair<TImageList*, StripFn> strips[] = {
        {&lists.MapGalleryImages, [] { return mapGalleryStrip(48); }},
        {&lists.ChartGalleryImages, [] { return outputGalleryStrip(K::Charts, 100); }},
        {&lists.ChartGalleryImagesLarge, [] { return outputGalleryStrip(K::Charts, 256); }},
        {&lists.ReportGalleryImages, [] { return outputGalleryStrip(K::Reports, 64); }},
        {&lists.ReportGalleryImagesLarge, [] { return outputGalleryStrip(K::Reports, 256); }},
        {&lists.BookGalleryImages, [] { return outputGalleryStrip(K::Books, 100); }},
        {&lists.BookGalleryImagesLarge, [] { return outputGalleryStrip(K::Books, 256); }},
    };
    for (const auto& [list, strip] : strips)
        list->fillOnFirstUse([strip](TImageList& filled) { filled.addStrip(strip()); });
}

QCursor programCursor(int number)
{
    switch (number) {
    case 1:
        return QCursor(Qt::OpenHandCursor);
    case 2:
        return QCursor(Qt::ClosedHandCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace tuvo
