#include "layout/pdf/PdfGraphic.h"

#include "layout/pdf/PoolThreadDrawing.h"

#include <QPainter>

namespace tuvo {

void BitmapGraphic::drawStretched(TBitmap32& target) const
{
    if (target.isEmpty() || bitmap_->isEmpty())
        return;
    DrawOnPoolThread([&] {
        QImage device = target.paintDevice();
        QPainter painter(&device);
        painter.drawImage(QRectF(0, 0, target.width(), target.height()), bitmap_->toImage());
    });
}

void PainterGraphic::drawStretched(TBitmap32& target) const
{
    if (target.isEmpty() || !draw_)
        return;
    DrawOnPoolThread([&] {
        QImage device = target.paintDevice();
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing);
        draw_(painter, QRectF(0, 0, target.width(), target.height()));
    });
}

} // namespace tuvo
