#include "layout/export/FileShadow.h"

#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RenderContents.h"
#include "layout/contents/Rep.h"
#include "layout/draw/DeferredCanvas.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/FramePicture.h"
#include "layout/template/RenderSettings.h"
#include "platform/TextRoutines.h"

#include <QHashFunctions>
#include <QPainter>

#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace tuvo {


namespace {

// The blur in whole pixels at the mask's scale, as the shadow is made.
double blurPixels(const TRenderFrame& frame, double scale)
{
    return std::trunc(frame.shadowgaussmm * scale);
}

// The pixels' part of a mask's key: its size and two digests of different seeds, 128 bits,
// so that two different masks of one file never meet under one key. A row like the one
// above (the inside of a frame) enters by its number alone, which tells the same. A density
// (one byte per pixel) is told apart from a mask by its prefix.
template <typename Bitmap>
QByteArray pixelDigest(const Bitmap& mask, std::size_t bytesPerPixel, const char* prefix = "")
{
    const std::size_t rowBytes = std::size_t(mask.width()) * bytesPerPixel;
    std::size_t first = 1, second = 2;
    for (int y = 0; y < mask.height(); ++y) {
        const std::uint8_t* row = mask.row(y);
        if (y > 0 && std::memcmp(row, mask.row(y - 1), rowBytes) == 0) {
            const qint64 repeated = -1 - qint64(y);
            first = qHashBits(&repeated, sizeof repeated, first);
            second = qHashBits(&repeated, sizeof repeated, second);
            continue;
        }
        first = qHashBits(row, rowBytes, first);
        second = qHashBits(row, rowBytes, second);
    }
    return prefix + QByteArray::number(mask.width()) + 'x' + QByteArray::number(mask.height()) + ' '
           + QByteArray::number(quint64(first), 16) + '-' + QByteArray::number(quint64(second), 16);
}

QByteArray pixelDigest(const TBitmap32& mask)
{
    return pixelDigest(mask, 4);
}

QByteArray densityDigest(const TGrayBitmap8& density)
{
    return pixelDigest(density, 1, "d");
}

QByteArray maskKey(const QByteArray& digest, const TRenderFrame& frame, double scale)
{
    return digest + ' ' + QByteArray::number(scale, 'g', 17) + ' '
           + QByteArray::number(double(frame.shadowgaussmm), 'g', 9);
}

// Everything a frame's silhouette depends on, in the numbers it is drawn with.
struct FrameMaskKey {
    int width = 0, height = 0; // the mask
    int right = 0, bottom = 0; // the box's edges in it
    bool line = false, fill = false, picture = false;
    quint64 pictureId = 0;
    double borderWidth = 0; // the border's width in pixels before rounding
    bool operator==(const FrameMaskKey&) const = default;
};

// What is kept of a frame's silhouette: the digest of its pixels, and per row the widest run
// of opaque black pixels (first column and one past the last), where a text drawn in black
// changes nothing.
struct FrameMask {
    FrameMaskKey key;
    QByteArray digest;
    std::vector<std::pair<int, int>> black;
    // The density the silhouette casts (ShadowDensity), kept while the frame is among the
    // most recently used: the shadow of a box it tells is made from it.
    std::shared_ptr<const TGrayBitmap8> density;
};

// How many of the most recently used silhouettes keep their density: the boxes whose shadows
// are started right after their masks are told need only the newest.
constexpr std::size_t kDensitiesKept = 4;

// A frame's silhouette being drawn on a worker thread for the thread that asked for it.
struct FrameMaskAhead {
    FrameMaskKey key;
    std::future<FrameMask> drawn;
};

// The mask last drawn on this thread, and the digest of what it holds (empty: unknown). Boxes
// of many sizes are drawn in one memory, without fresh pages for each.
struct MaskMemory {
    TBitmap32 bitmap;
    std::vector<std::uint32_t> picture; // the frame picture's pixels while they are drawn
    QByteArray digest;
    std::deque<FrameMask> frames; // most recently used first
    std::deque<FrameMaskAhead> ahead; // asked for by this thread, in the order asked
};

MaskMemory& maskMemory()
{
    thread_local MaskMemory memory;
    return memory;
}

// How a box's mask is drawn: its size, the resolution and the box's place in it.
struct MaskPlan {
    double dpmm = 0, scale = 0, zoom = 0;
    int width = 0, height = 0;
    TDevicePlace place;
};

std::optional<MaskPlan> maskPlan(const TRep& Rep, TMeasureCanvas* measure)
{
    if (!(Rep.dx > 0) || !(Rep.dy > 0))
        return std::nullopt;
    MaskPlan plan;
    plan.dpmm = measure ? measure->dpmm() : TMeasureCanvas::kMeasuringDpi / 25.4;
    double s = 3 * plan.dpmm;
    // A huge box keeps its shadow within the pixel budget at a lower resolution.
    if (Rep.dx * s * Rep.dy * s > kMaxFileShadowPixels)
        s = std::sqrt(kMaxFileShadowPixels / (Rep.dx * Rep.dy));
    plan.scale = s;
    plan.width = int(RoundHalfEven(Rep.dx * s));
    plan.height = int(RoundHalfEven(Rep.dy * s));
    if (plan.width <= 0 || plan.height <= 0)
        return std::nullopt;
    plan.zoom = s / plan.dpmm;
    plan.place = TDevicePlace{plan.dpmm, plan.dpmm, plan.zoom, int(RoundHalfEven(-Rep.posx * s)),
                              int(RoundHalfEven(-Rep.posy * s))};
    return plan;
}

void drawFrame(MaskMemory& memory, const MaskPlan& plan, double dx, double dy, const TRenderFrame& frame)
{
    memory.bitmap.reshape(plan.width, plan.height);
    RenderFrameMask(frame, memory.bitmap, dx, dy, plan.dpmm, plan.zoom, memory.picture);
}

// Draws the texts on the mask's pixels, through draw(canvas).
template <typename Draw>
void drawOnMask(TBitmap32& bitmap, const MaskPlan& plan, const Draw& draw)
{
    QImage device = bitmap.paintDevice();
    QPainter painter(&device);
    QPainterCanvas canvas(&painter, QRect(0, 0, plan.width, plan.height));
    draw(canvas);
}

void drawTexts(TBitmap32& bitmap, const MaskPlan& plan, TRep& Rep, TMeasureCanvas* measure,
               bool RemoveEmptyLines)
{
    drawOnMask(bitmap, plan, [&](Canvas& canvas) {
        RenderDisplayList(canvas, measure, plan.place, Rep, RemoveEmptyLines, false, true);
    });
}

// The mask of a frame's density: opaque grey 255 - density.
void maskOfDensity(const TGrayBitmap8& density, TBitmap32& bitmap)
{
    bitmap.reshape(density.width(), density.height());
    for (int y = 0; y < density.height(); ++y) {
        const std::uint8_t* from = density.row(y);
        auto* to = reinterpret_cast<std::uint32_t*>(bitmap.row(y));
        for (int x = 0; x < density.width(); ++x) {
            const std::uint32_t grey = 255u - from[x];
            to[x] = 0xFF000000u | grey | grey << 8 | grey << 16;
        }
    }
}

// Per row the widest run of full density: where the silhouette is opaque black.
std::vector<std::pair<int, int>> blackRuns(const TGrayBitmap8& density)
{
    std::vector<std::pair<int, int>> runs(std::size_t(density.height()), {0, 0});
    const int width = density.width();
    for (int y = 0; y < density.height(); ++y) {
        const std::uint8_t* row = density.row(y);
        auto& widest = runs[std::size_t(y)];
        // The inside of a frame repeats its rows.
        if (y > 0 && std::memcmp(row, density.row(y - 1), std::size_t(width)) == 0) {
            widest = runs[std::size_t(y) - 1];
            continue;
        }
        for (int x = 0; x < width;) {
            while (x < width && row[x] != 255)
                ++x;
            const int start = x;
            while (x < width && row[x] == 255)
                ++x;
            if (x - start > widest.second - widest.first)
                widest = {start, x};
        }
    }
    return runs;
}

// Whether every part of the rectangles within the mask lies on the frame's black.
bool allOnBlack(const FrameMask& frame, const FrameMaskKey& key, const std::vector<QRect>& rects)
{
    const QRect bounds(0, 0, key.width, key.height);
    for (const QRect& rect : rects) {
        const QRect inside = rect & bounds;
        if (inside.isEmpty())
            continue;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto [first, end] = frame.black[std::size_t(y)];
            if (inside.left() < first || inside.right() >= end)
                return false;
        }
    }
    return true;
}

// The frame's silhouette drawn in the calling thread's memory, as the density it casts.
FrameMask drawnFrameMask(const FrameMaskKey& key, const MaskPlan& plan, double dx, double dy,
                         const TRenderFrame& frame)
{
    MaskMemory& memory = maskMemory();
    auto density = std::make_shared<const TGrayBitmap8>(RenderFrameDensity(
        frame, plan.width, plan.height, dx, dy, plan.dpmm, plan.zoom, memory.picture, memory.bitmap));
    memory.digest.clear(); // the bitmap may have served as scratch
    return {key, densityDigest(*density), blackRuns(*density), std::move(density)};
}

// The frame's silhouette as a mask in the thread's memory: the mask of the density kept, which
// is opaque grey (255 - density), or the frame drawn anew.
void frameInto(MaskMemory& memory, const MaskPlan& plan, const TRep& Rep, const TRenderFrame& frame,
               const FrameMask& kept)
{
    if (memory.digest == kept.digest)
        return;
    memory.digest = kept.digest;
    if (!kept.density) {
        drawFrame(memory, plan, Rep.dx, Rep.dy, frame);
        return;
    }
    maskOfDensity(*kept.density, memory.bitmap);
}

// The drawing of a mask whose texts show, for another thread: the texts laid out here, drawn
// there over the frame's silhouette (from its density when kept, else drawn there), as
// frameInto and drawTexts draw them here.
std::function<TDrawnShadowMask()> deferredMask(const MaskPlan& plan, TRep& Rep, const TRenderFrame& frame,
                                               TMeasureCanvas* measure, bool RemoveEmptyLines,
                                               std::shared_ptr<const TGrayBitmap8> density, int margin)
{
    auto texts = std::make_shared<DeferredCanvas>(QRect(0, 0, plan.width, plan.height));
    RenderDisplayList(*texts, measure, plan.place, Rep, RemoveEmptyLines, false, true);
    // The frame stays as it is while the file is written.
    return [plan, dx = Rep.dx, dy = Rep.dy, &frame, density = std::move(density), texts, margin] {
        TBitmap32 bitmap;
        if (density) {
            maskOfDensity(*density, bitmap);
        } else {
            // The frame picture's pixels in the memory this worker keeps for them.
            bitmap.reshape(plan.width, plan.height);
            RenderFrameMask(frame, bitmap, dx, dy, plan.dpmm, plan.zoom, maskMemory().picture);
        }
        drawOnMask(bitmap, plan, [&](Canvas& canvas) { texts->replay(canvas); });
        return TDrawnShadowMask{pixelDigest(bitmap), ShadowPlane(bitmap.width(), bitmap.height(), margin, bitmap)};
    };
}

bool isKeptFrame(const MaskMemory& memory, const FrameMaskKey& key)
{
    return std::any_of(memory.frames.begin(), memory.frames.end(),
                       [&](const FrameMask& frame) { return frame.key == key; });
}

// The kept silhouette of the frame; when it is not kept, the one drawn ahead for this thread,
// else drawn into the thread's memory.
const FrameMask& frameMaskOf(const FrameMaskKey& key, const MaskPlan& plan, const TRep& Rep,
                             const TRenderFrame& frame)
{
    MaskMemory& memory = maskMemory();
    auto& frames = memory.frames;
    const auto kept =
        std::find_if(frames.begin(), frames.end(), [&](const FrameMask& mask) { return mask.key == key; });
    if (kept != frames.end() && kept == frames.begin())
        return frames.front();
    if (kept != frames.end()) {
        FrameMask found = std::move(*kept);
        frames.erase(kept);
        frames.push_front(std::move(found));
    } else if (const auto ahead =
                   std::find_if(memory.ahead.begin(), memory.ahead.end(),
                                [&](const FrameMaskAhead& drawing) { return drawing.key == key; });
               ahead != memory.ahead.end()) {
        frames.push_front(ahead->drawn.get());
        memory.ahead.erase(ahead);
    } else {
        frames.push_front(drawnFrameMask(key, plan, Rep.dx, Rep.dy, frame));
    }
    if (frames.size() > std::size_t(kFrameMaskCacheCount))
        frames.pop_back();
    // The one moved past the newest gives its density up (those further back have already).
    if (frames.size() > kDensitiesKept)
        frames[kDensitiesKept].density.reset();
    return frames.front();
}

// What the frame's silhouette depends on in the box's mask; none when it is not kept (a
// box too large for whole pixels, a picture without an identity).
std::optional<FrameMaskKey> frameMaskKey(const MaskPlan& plan, const TRep& Rep, const TRenderFrame& frame)
{
    // The box's edges as the frame's silhouette rounds them; a picture without an identity
    // cannot be told from another, and its silhouette is drawn for each box.
    const double right = Rep.dx * plan.dpmm * plan.zoom, bottom = Rep.dy * plan.dpmm * plan.zoom;
    const TLayoutPicture* picture = frame.picture && frame.fill ? frame.Apicmeta.get() : nullptr;
    if (!(std::abs(right) < 1e9 && std::abs(bottom) < 1e9) || (picture && picture->id == 0))
        return std::nullopt;
    return FrameMaskKey{plan.width,
                        plan.height,
                        int(RoundHalfEven(right)),
                        int(RoundHalfEven(bottom)),
                        frame.line,
                        frame.fill,
                        picture != nullptr,
                        picture ? picture->id : 0,
                        frame.fill ? 0.0 : frame.linewidth / 10 * plan.dpmm * plan.zoom};
}

} // namespace

void ClearFrameMaskCache()
{
    FinishFrameMasksAhead();
    maskMemory() = {};
}

void DrawFrameMaskAhead(const TRep& Rep, const TRenderFrame& frame, TMeasureCanvas* measure, QThreadPool& pool)
{
    const auto plan = maskPlan(Rep, measure);
    const auto key = plan ? frameMaskKey(*plan, Rep, frame) : std::nullopt;
    if (!key)
        return;
    MaskMemory& memory = maskMemory();
    if (isKeptFrame(memory, *key) || std::any_of(memory.ahead.begin(), memory.ahead.end(),
                                            [&](const FrameMaskAhead& drawing) { return drawing.key == *key; }))
        return;
    // The worker draws in memory of its own, from the box's size and the frame, which stay as
    // they are while the file is written.
    auto task = std::make_shared<std::packaged_task<FrameMask()>>(
        [key = *key, plan = *plan, dx = Rep.dx, dy = Rep.dy, &frame] {
            return drawnFrameMask(key, plan, dx, dy, frame);
        });
    memory.ahead.push_back({*key, task->get_future()});
    pool.start([task] { (*task)(); });
}

void FinishFrameMasksAhead()
{
    MaskMemory& memory = maskMemory();
    for (FrameMaskAhead& drawing : memory.ahead)
        drawing.drawn.wait();
    memory.ahead.clear();
}

void ReleaseFileShadowMemory()
{
    MaskMemory& memory = maskMemory();
    memory.bitmap = {};
    memory.picture = {};
    memory.digest.clear();
}

int FrameMaskCacheCount()
{
    return int(maskMemory().frames.size());
}

namespace {

std::optional<TFileShadowMask> makeMask(TRep& Rep, const TRenderFrame& frame, TMeasureCanvas* measure,
                                        bool RemoveEmptyLines, bool deferTexts)
{
    const auto plan = maskPlan(Rep, measure);
    if (!plan)
        return std::nullopt;
    const double s = plan->scale;
    TFileShadowMask result;
    result.rep = &Rep;
    result.frame = &frame;
    result.measure = measure;
    result.RemoveEmptyLines = RemoveEmptyLines;
    result.scale = s;
    const float f = float(blurPixels(frame, s) / s * 2); // the white frame around the box, in mm
    result.margin = f;
    result.x = Rep.posx + frame.shadowxmm - f;
    result.y = Rep.posy + frame.shadowymm - f;
    result.width = Rep.dx + 2 * f;
    result.height = Rep.dy + 2 * f;

    MaskMemory& memory = maskMemory();
    if (const auto key = frameMaskKey(*plan, Rep, frame)) {
        const FrameMask& kept = frameMaskOf(*key, *plan, Rep, frame);
        const auto extents = DisplayListMaskExtents(measure, plan->place, Rep, RemoveEmptyLines);
        if (extents && allOnBlack(kept, *key, *extents)) {
            result.textShows = false;
            result.silhouette = kept.density;
            result.digest = kept.digest;
            result.key = maskKey(result.digest, frame, s);
            return result;
        }
        if (deferTexts && extents) {
            result.draw = deferredMask(*plan, Rep, frame, measure, RemoveEmptyLines, kept.density,
                                       ShadowBlurOf(result, frame).margin);
            return result;
        }
        frameInto(memory, *plan, Rep, frame, kept);
    } else {
        drawFrame(memory, *plan, Rep.dx, Rep.dy, frame);
    }
    drawTexts(memory.bitmap, *plan, Rep, measure, RemoveEmptyLines);
    memory.digest = pixelDigest(memory.bitmap);
    result.digest = memory.digest;
    result.key = maskKey(result.digest, frame, s);
    return result;
}

} // namespace

std::optional<TFileShadowMask> MakeFileShadowMask(TRep& Rep, const TRenderFrame& frame,
                                                  TMeasureCanvas* measure, bool RemoveEmptyLines)
{
    return makeMask(Rep, frame, measure, RemoveEmptyLines, false);
}

std::optional<TFileShadowMask> MakeFileShadowMaskDeferred(TRep& Rep, const TRenderFrame& frame,
                                                          TMeasureCanvas* measure, bool RemoveEmptyLines)
{
    return makeMask(Rep, frame, measure, RemoveEmptyLines, true);
}

void SetFileShadowMaskDigest(TFileShadowMask& mask, const TRenderFrame& frame, QByteArray digest)
{
    mask.digest = std::move(digest);
    mask.key = maskKey(mask.digest, frame, mask.scale);
    mask.draw = nullptr;
}

const TBitmap32& FileShadowMaskPixels(const TFileShadowMask& mask)
{
    MaskMemory& memory = maskMemory();
    if (memory.digest.isEmpty() || memory.digest != mask.digest) {
        const auto plan = mask.rep ? maskPlan(*mask.rep, mask.measure) : std::nullopt;
        if (!plan || !mask.frame) {
            memory.bitmap.reshape(0, 0);
            memory.digest.clear();
            return memory.bitmap;
        }
        drawFrame(memory, *plan, mask.rep->dx, mask.rep->dy, *mask.frame);
        if (mask.textShows)
            drawTexts(memory.bitmap, *plan, *mask.rep, mask.measure, mask.RemoveEmptyLines);
        memory.digest = mask.digest;
    }
    return memory.bitmap;
}

TShadowBlur ShadowBlurOf(const TFileShadowMask& mask, const TRenderFrame& frame)
{
    return {int(RoundHalfEven(mask.scale * mask.margin)), float(mask.scale * frame.shadowgaussmm)};
}

TGrayBitmap8 FileShadowPlane(const TFileShadowMask& mask, int margin)
{
    if (mask.silhouette)
        return ShadowPlaneOfDensity(*mask.silhouette, margin);
    const TBitmap32& pixels = FileShadowMaskPixels(mask);
    return ShadowPlane(pixels.width(), pixels.height(), margin, pixels);
}

TFileShadow BlurFileShadow(const TFileShadowMask& mask, const TRenderFrame& frame)
{
    TFileShadow result;
    const TShadowBlur blur = ShadowBlurOf(mask, frame);
    result.shadow = FileShadowPlane(mask, blur.margin);
    BlurShadowPlane(result.shadow, blur.radius);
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
