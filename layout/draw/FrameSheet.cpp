#include "layout/draw/FrameSheet.h"

#include "layout/draw/FrameDrawing.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/template/BuiltInFrames.h"
#include "layout/template/RenderSettings.h"

namespace tuvo {

QImage DrawFrameSheet(TColor fill, TColor line)
{
    const QStringList names = BuiltInFrameNames();
    struct Box {
        int x, width, height;
    };
    const Box boxes[] = {{10, 240, 90}, {270, 110, 110}, {400, 70, 110}};
    QImage sheet(480, 10 + int(names.size()) * kFrameSheetRowHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainterCanvas canvas(&sheet);
        for (int y = 0; y < sheet.height(); y += 10)
            for (int x = 0; x < sheet.width(); x += 10)
                canvas.fillRect(QRect(x, y, 10, 10), ((x + y) / 10) % 2 ? 0xE0E0E0 : 0xFFFFFF);
        for (qsizetype row = 0; row < names.size(); ++row) {
            TRenderFrame frame;
            frame.fill = true;
            frame.picture = true;
            frame.colorize = true;
            frame.fillcolor = fill;
            frame.linecolor = line;
            frame.SetPicFile(u'*' + names[row]);
            for (const Box& box : boxes)
                RenderFrame(frame, canvas,
                            {0, 0, double(box.x), 10.0 + double(row) * kFrameSheetRowHeight,
                             double(box.width), double(box.height), 1, 1, 1},
                            false, {}, coLeft);
        }
    }
    return sheet;
}

} // namespace tuvo
