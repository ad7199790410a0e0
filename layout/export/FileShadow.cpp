#include "layout/export/FileShadow.h"

#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RenderContents.h"
#include "layout/contents/Rep.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/RenderSettings.h"
#include "platform/Delphi.h"

#include <QPainter>

#include <cmath>

namespace tuvo {

using delphi::Round;

std::optional<TFileShadow> MakeFileShadow(TRep& Rep, const TRenderFrame& frame, TMeasureCanvas* measure,
                                          bool RemoveEmptyLines)
{
    if (!(Rep.dx > 0) || !(Rep.dy > 0))
        return std::nullopt;
    const double dpmm = measure ? measure->dpmm() : TMeasureCanvas::kMeasuringDpi / 25.4;
    double s = 3 * dpmm;
    // A huge box keeps its shadow within the pixel budget at a lower resolution.
    if (Rep.dx * s * Rep.dy * s > kMaxFileShadowPixels)
        s = std::sqrt(kMaxFileShadowPixels / (Rep.dx * Rep.dy));
    const int maskW = int(Round(Rep.dx * s)), maskH = int(Round(Rep.dy * s));
    if (maskW <= 0 || maskH <= 0)
        return std::nullopt;
    TBitmap32 mask(maskW, maskH);
    mask.fill(0xFFFFFF);
    {
        QImage device = mask.paintDevice();
        QPainter painter(&device);
        QPainterCanvas canvas(&painter, QRect(0, 0, maskW, maskH));
        const double zoom = s / dpmm;
        RenderFrameMask(frame, canvas, Rep.dx, Rep.dy, dpmm, dpmm, zoom);
        const TDevicePlace place{dpmm, dpmm, zoom, int(Round(-Rep.posx * s)), int(Round(-Rep.posy * s))};
        RenderDisplayList(canvas, measure, place, Rep, RemoveEmptyLines, false, true);
    }
    const double blur = std::trunc(frame.shadowgaussmm * s);
    const float f = float(blur / s * 2); // the white frame around the box, in mm
    TFileShadow result;
    result.shadow = CreateShadowRGBA(maskW, maskH, int(Round(s * f)), mask, float(s * frame.shadowgaussmm));
    result.x = Rep.posx + frame.shadowxmm - f;
    result.y = Rep.posy + frame.shadowymm - f;
    result.width = Rep.dx + 2 * f;
    result.height = Rep.dy + 2 * f;
    return result;
}

} // namespace tuvo
