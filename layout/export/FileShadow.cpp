#include "layout/export/FileShadow.h"

#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RenderContents.h"
#include "layout/contents/Rep.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/RenderSettings.h"
#include "platform/Delphi.h"

#include <QHashFunctions>
#include <QPainter>

#include <cmath>

namespace tuvo {

using delphi::Round;

namespace {

// The blur in whole pixels at the mask's scale, as the shadow is made.
double blurPixels(const TRenderFrame& frame, double scale)
{
    return std::trunc(frame.shadowgaussmm * scale);
}

QByteArray maskKey(const TBitmap32& mask, const TRenderFrame& frame, double scale)
{
    // Two digests of different seeds: 128 bits, so that two different masks of one file
    // never meet under one key.
    const std::size_t bytes = std::size_t(mask.width()) * std::size_t(mask.height()) * 4;
    const auto digest = [&](std::size_t seed) {
        return QByteArray::number(quint64(qHashBits(mask.bits(), bytes, seed)), 16);
    };
    return QByteArray::number(mask.width()) + 'x' + QByteArray::number(mask.height()) + ' ' + digest(1) + '-'
           + digest(2) + ' ' + QByteArray::number(scale, 'g', 17) + ' '
           + QByteArray::number(double(frame.shadowgaussmm), 'g', 9);
}

} // namespace

std::optional<TFileShadowMask> MakeFileShadowMask(TRep& Rep, const TRenderFrame& frame,
                                                  TMeasureCanvas* measure, bool RemoveEmptyLines)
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
    TFileShadowMask result;
    result.mask = TBitmap32(maskW, maskH);
    result.mask.fill(0xFFFFFF);
    {
        QImage device = result.mask.paintDevice();
        QPainter painter(&device);
        QPainterCanvas canvas(&painter, QRect(0, 0, maskW, maskH));
        const double zoom = s / dpmm;
        RenderFrameMask(frame, canvas, Rep.dx, Rep.dy, dpmm, dpmm, zoom);
        const TDevicePlace place{dpmm, dpmm, zoom, int(Round(-Rep.posx * s)), int(Round(-Rep.posy * s))};
        RenderDisplayList(canvas, measure, place, Rep, RemoveEmptyLines, false, true);
    }
    result.scale = s;
    const float f = float(blurPixels(frame, s) / s * 2); // the white frame around the box, in mm
    result.margin = f;
    result.x = Rep.posx + frame.shadowxmm - f;
    result.y = Rep.posy + frame.shadowymm - f;
    result.width = Rep.dx + 2 * f;
    result.height = Rep.dy + 2 * f;
    result.key = maskKey(result.mask, frame, s);
    return result;
}

TFileShadow BlurFileShadow(const TFileShadowMask& mask, const TRenderFrame& frame)
{
    TFileShadow result;
    result.shadow =
        CreateShadowAlpha(mask.mask.width(), mask.mask.height(), int(Round(mask.scale * mask.margin)),
                          mask.mask, float(mask.scale * frame.shadowgaussmm));
    result.x = mask.x;
    result.y = mask.y;
    result.width = mask.width;
    result.height = mask.height;
    return result;
}

std::optional<TFileShadow> MakeFileShadow(TRep& Rep, const TRenderFrame& frame, TMeasureCanvas* measure,
                                          bool RemoveEmptyLines)
{
    const auto mask = MakeFileShadowMask(Rep, frame, measure, RemoveEmptyLines);
    if (!mask)
        return std::nullopt;
    return BlurFileShadow(*mask, frame);
}

} // namespace tuvo
