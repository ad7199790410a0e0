/*
 * Turns a print choice into a sequence of pages, and a sheet's millimetre geometry into
 * device-pixel rectangles. RangeOf bounds the choice by the last page and PrintPageOrder spreads
 * that range over the copies. PlaceSheet stands apart from both and works out one sheet from its
 * arguments alone.
 */
#include "charts/print/PrintPlan.h"

#include "platform/TextRoutines.h"

#include <algorithm>

namespace tuvo {

namespace {

int roundToInt(double value)
{
    return int(RoundHalfEven(value));
}

} // namespace

TPrintRange RangeOf(const TPrintChoice& choice, int lastPage)
{
    TPrintRange range;
    range.copies = choice.copies;
    range.collate = choice.collate;
    // The upper bound is raised to 1 because std::clamp needs ordered bounds. With lastPage 0 this
    // gives first 1 and last 0, which PrintPageOrder answers with an empty list.
    range.first = choice.all ? 1 : std::clamp(choice.from, 1, std::max(lastPage, 1));
    range.last = choice.all || choice.to <= 0 ? lastPage : std::min(choice.to, lastPage);
    return range;
}

std::vector<int> PrintPageOrder(const TPrintRange& range)
{
    std::vector<int> order;
    if (range.copies < 1 || range.last < range.first)
        return order;
    // One of the two counts is 1: pages 1..2 in 2 copies give 1 2 1 2 collated and 1 1 2 2
    // uncollated.
    const int sorted = range.collate ? range.copies : 1;
    const int unsorted = range.collate ? 1 : range.copies;
    order.reserve(std::size_t(range.last - range.first + 1) * std::size_t(range.copies));
    for (int set = 0; set < sorted; ++set)
        for (int page = range.first; page <= range.last; ++page)
            for (int copy = 0; copy < unsorted; ++copy)
                order.push_back(page);
    return order;
}

TSheetPlacement PlaceSheet(const TSheetGeometry& g, double x, double y, double x1, double y1)
{
    TSheetPlacement sheet;
    const int left = roundToInt(g.leftMargin * g.horzdpmm - g.physicalOffsetX);
    const int top = roundToInt(g.topMargin * g.vertdpmm - g.physicalOffsetY);
    const int right = roundToInt((g.leftMargin + g.printWidth) * g.horzdpmm - g.physicalOffsetX);
    const int bottom = roundToInt((g.topMargin + g.printHeight) * g.vertdpmm - g.physicalOffsetY);
    // QRect's corner points are inclusive: edges 10 and 110 must end at 109 to be 100 wide.
    sheet.clip = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    sheet.visible = QRect(roundToInt(x * g.horzdpmm), roundToInt(y * g.vertdpmm), g.pageWidth, g.pageHeight);
    sheet.offset = QPoint(roundToInt(-g.physicalOffsetX) - roundToInt((x - x1) * g.horzdpmm),
                          roundToInt(-g.physicalOffsetY) - roundToInt((y - y1) * g.vertdpmm));
    return sheet;
}

} // namespace tuvo
