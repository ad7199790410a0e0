#include "charts/print/OutputRendering.h"

#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "charts/print/GreekedTextCanvas.h"
#include "layout/draw/QPainterCanvas.h"

namespace tuvo {

void RenderOutputPage(TGraphOutput& output, QPainter& painter, int render_page, const QRect& visible,
                      QPoint offset, double horzdpmm, double vertdpmm, double zoom, bool showselection,
                      bool hideshadows)
{
    QPainterCanvas painterCanvas(&painter, visible.translated(offset));
    GreekedTextCanvas canvas(painterCanvas);
    output.destcanvas = &canvas;
    output.destHorzDpmm = horzdpmm;
    output.destVertDpmm = vertdpmm;
    output.minx = visible.left() / zoom / horzdpmm - 5;
    output.maxx = (double(visible.left()) + visible.width()) / zoom / horzdpmm + 5;
    output.miny = visible.top() / zoom / vertdpmm - 5;
    output.maxy = (double(visible.top()) + visible.height()) / zoom / vertdpmm + 5;
    output.offx = offset.x();
    output.offy = offset.y();
    output.destpage = IsTreeGraph(output) ? 1 : render_page;
    output.Render(zoom, showselection, hideshadows);
    output.destcanvas = nullptr;
}

} // namespace tuvo
