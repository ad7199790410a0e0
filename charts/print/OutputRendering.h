#pragma once

#include <QPoint>
#include <QRect>

class QPainter;

// Draws a page of an output on any painter: the page view, a printer sheet, a picture.
namespace tuvo {

class TGraphOutput;

// The page's visible part (device pixels relative to the page's origin, which lies at
// offset) at the device's dots per mm and the zoom. A tree is one page: render_page only
// chooses the page of the other outputs, which must be prepared already.
void RenderOutputPage(TGraphOutput& output, QPainter& painter, int render_page, const QRect& visible,
                      QPoint offset, double horzdpmm, double vertdpmm, double zoom, bool showselection,
                      bool hideshadows);

} // namespace tuvo
