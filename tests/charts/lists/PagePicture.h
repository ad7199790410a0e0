#pragma once

#include "charts/output/GraphOutput.h"
#include "layout/draw/QPainterCanvas.h"

#include <QImage>

// A page of an output drawn as the screen shows it at 96 dpi, white where nothing is drawn.
namespace tuvo::test {

inline QImage drawPage(TGraphOutput& output, int page)
{
    output.PreparePage(page);
    const double dpmm = 96 / 25.4;
    QImage image(std::max(1, int(output.width * dpmm)), std::max(1, int(output.height * dpmm)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainterCanvas canvas(&image);
    output.destcanvas = &canvas;
    output.destpage = page;
    output.destHorzDpmm = output.destVertDpmm = dpmm;
    output.Render(1, false, false);
    output.destcanvas = nullptr;
    return image;
}

inline bool allWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace tuvo::test
