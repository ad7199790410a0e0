#include "layout/export/ShadowsAhead.h"

#include "layout/contents/Conditions.h"
#include "layout/contents/Rep.h"
#include "layout/export/ExportText.h"
#include "layout/export/FrameExport.h"
#include "layout/export/GreyJpeg.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/CSS.h"
#include "layout/template/RenderSettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace tuvo {

namespace {

std::atomic<int> g_workerThreads{-1};

// The pool of the export workers, owned by the application; null without one.
QThreadPool* workerPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool && QCoreApplication::instance())
        pool = new QThreadPool(QCoreApplication::instance());
    if (pool)
        pool->setMaxThreadCount(std::max(1, ExportWorkerThreads()));
    return pool;
}

// Pictures started and not yet taken, at most: enough to keep every worker busy while the
// writer draws the next silhouettes, few enough that their masks take little memory.
int picturesAhead()
{
    return 2 * ExportWorkerThreads() + 2;
}

// Boxes drawn ahead at most (whose shadows are mostly shared and start no picture).
constexpr std::size_t kBoxesAhead = 256;

// Boxes whose frames' silhouettes and frame pictures are started beyond those
// drawn: enough that the workers make them while the writer tells the shadows of the boxes
// before.
std::size_t framesAhead()
{
    return std::size_t(8 * ExportWorkerThreads() + 8);
}

// The points per mm of the PDF contents.
constexpr double kPdfPointsPerMm = float(72 / 25.4);

QString drawingKey(const QString& name, QSize size)
{
    return name + u'\n' + QString::number(size.width()) + u'x' + QString::number(size.height());
}

} // namespace

int ExportWorkerThreads()
{
    const int fixed = g_workerThreads.load();
    if (fixed >= 0)
        return fixed;
    // Asked for every box a file writes: the processors are counted once (a system call).
    static const int byProcessors = std::clamp(QThread::idealThreadCount() - 1, 0, 7);
    return byProcessors;
}

void SetExportWorkerThreads(int threads)
{
    g_workerThreads.store(threads < 0 ? -1 : threads);
}

QByteArray ShadowName(TShadowFormat format, const TFileShadowMask& mask, const TRenderFrame& frame)
{
    if (format == TShadowFormat::Svg)
        return "shadow " + mask.key;
    // In PDF the colour and the opacity are part of the picture.
    return "*shadow " + mask.key + ' ' + ColorToHtml(frame.shadowcolor).toLatin1() + ' '
           + QByteArray::number(double(frame.shadowalpha), 'g', 9);
}

TShadowPicture EncodeShadow(TShadowFormat format, TGrayBitmap8 shadow, float alpha, bool compress)
{
    if (format == TShadowFormat::Pdf) {
        // Dark where the shadow is dense, as the masked rectangle expects.
        InvertGrey(shadow);
        TPrintPDF::SoftMask mask = TPrintPDF::PrepareSoftMask(shadow, alpha, compress);
        return {mask.width, mask.height, mask.compressed, std::move(mask.payload)};
    }
    // The platform encoder's default settings.
    const QByteArray jpeg = GreyJpeg(shadow);
    if (jpeg.isEmpty())
        return {};
    return {shadow.width(), shadow.height(), false, MimeBase64(jpeg)};
}

TShadowPicture MakeShadowPicture(TShadowFormat format, const TFileShadowMask& mask, const TRenderFrame& frame,
                                 bool compress)
{
    return EncodeShadow(format, BlurFileShadow(mask, frame).shadow, frame.shadowalpha, compress);
}

TShadowsAhead::TShadowsAhead(TShadowFormat format, TMeasureCanvas* measure, bool compress,
                             std::function<bool(const QByteArray&)> known)
    : format_(format), measure_(measure), compress_(compress), known_(std::move(known))
{
}

TShadowsAhead::~TShadowsAhead()
{
    // The workers own what they work on; they are only not left running past the export.
    for (auto& [name, picture] : pictures_)
        picture.wait();
    for (Box& box : boxes_)
        if (box.drawn.valid())
            box.drawn.wait();
    for (auto& drawn : passedOver_)
        drawn.wait();
    for (auto& [key, drawing] : drawings_)
        drawing.wait();
    FinishFrameMasksAhead();
    if (format_ == TShadowFormat::Svg)
        FinishSvgPicturesAhead();
}

void TShadowsAhead::expect(const std::vector<TRep*>& reps, bool RemoveEmptyLines)
{
    for (TRep* rep : reps)
        if (rep)
            boxes_.push_back({rep, RemoveEmptyLines, std::nullopt, {}});
}

void TShadowsAhead::start(const TFileShadowMask& mask, const TRenderFrame& frame, const QByteArray& name)
{
    const TShadowBlur blur = ShadowBlurOf(mask, frame);
    const float alpha = frame.shadowalpha;
    QThreadPool* pool = ExportWorkerThreads() > 0 ? workerPool() : nullptr;
    if (!pool) {
        std::promise<TShadowPicture> made;
        made.set_value(MakeShadowPicture(format_, mask, frame, compress_));
        pictures_.emplace(name, made.get_future().share());
        return;
    }
    std::shared_ptr<std::packaged_task<TShadowPicture()>> task;
    if (mask.textShows) {
        // The plane to blur is made here, from the mask with its texts in this thread's
        // memory; the worker owns it.
        const TBitmap32& pixels = FileShadowMaskPixels(mask);
        task = std::make_shared<std::packaged_task<TShadowPicture()>>(
            [format = format_, compress = compress_, radius = blur.radius, alpha,
             plane = ShadowPlane(pixels.width(), pixels.height(), blur.margin, pixels)]() mutable {
                BlurShadowPlane(plane, radius);
                return EncodeShadow(format, std::move(plane), alpha, compress);
            });
    } else {
        // The frame's silhouette alone is the mask: the worker takes the density kept from its
        // drawing, or draws it in its own memory.
        task = std::make_shared<std::packaged_task<TShadowPicture()>>(
            [format = format_, compress = compress_, blur, alpha, mask] {
                TGrayBitmap8 plane = FileShadowPlane(mask, blur.margin);
                BlurShadowPlane(plane, blur.radius);
                return EncodeShadow(format, std::move(plane), alpha, compress);
            });
    }
    pictures_.emplace(name, task->get_future().share());
    pool->start([task] { (*task)(); });
}

void TShadowsAhead::startDrawn(Box& box, const TRenderFrame& frame, QThreadPool& pool)
{
    const float radius = ShadowBlurOf(*box.mask, frame).radius;
    auto task = std::make_shared<std::packaged_task<DrawnShadow()>>(
        [draw = std::move(box.mask->draw), format = format_, compress = compress_, radius,
         alpha = frame.shadowalpha] {
            TDrawnShadowMask drawn = draw();
            BlurShadowPlane(drawn.plane, radius);
            return DrawnShadow{std::move(drawn.digest), EncodeShadow(format, std::move(drawn.plane), alpha, compress)};
        });
    box.mask->draw = nullptr;
    box.drawn = task->get_future();
    ++drawing_;
    pool.start([task] { (*task)(); });
}

void TShadowsAhead::takeDrawn(Box& box, const TRenderFrame& frame)
{
    DrawnShadow drawn = box.drawn.get();
    --drawing_;
    SetFileShadowMaskDigest(*box.mask, frame, std::move(drawn.digest));
    const QByteArray name = ShadowName(format_, *box.mask, frame);
    // Asked for in writing order: the file knows every name written before.
    if (pictures_.contains(name) || known_(name))
        return;
    std::promise<TShadowPicture> made;
    made.set_value(std::move(drawn.picture));
    pictures_.emplace(name, made.get_future().share());
}

void TShadowsAhead::startDrawing(const TRenderFrame& frame, const TRep& rep, QThreadPool& pool)
{
    auto drawing = PdfFrameDrawing(frame, kPdfPointsPerMm, rep.posx, rep.posy, rep.dx, rep.dy);
    if (!drawing)
        return;
    // The writer reuses an image of the name at least as large as the box's (DrawGraphic): only
    // the drawings it writes are prepared, found as it finds them, box by box in writing order.
    std::vector<std::pair<float, float>>& written = drawingsWritten_[drawing->name];
    if (std::any_of(written.begin(), written.end(), [&](const std::pair<float, float>& image) {
            return image.first >= drawing->width && image.second >= drawing->height;
        }))
        return;
    written.emplace_back(drawing->width, drawing->height);
    const QString key = drawingKey(drawing->name, drawing->size);
    if (drawings_.contains(key))
        return;
    auto task = std::make_shared<std::packaged_task<TPrintPDF::PreparedDrawing()>>(
        [prepare = std::move(drawing->prepare), compress = compress_] { return prepare(compress); });
    drawings_.emplace(key, task->get_future().share());
    pool.start([task] { (*task)(); });
}

std::optional<TPrintPDF::PreparedDrawing> TShadowsAhead::drawing(const QString& name, QSize size)
{
    const auto ahead = drawings_.find(drawingKey(name, size));
    if (ahead == drawings_.end())
        return std::nullopt;
    TPrintPDF::PreparedDrawing prepared = ahead->second.get();
    drawings_.erase(ahead);
    return prepared;
}

void TShadowsAhead::fill()
{
    QThreadPool* pool = ExportWorkerThreads() > 0 ? workerPool() : nullptr;
    if (pool) {
        const std::size_t end = std::min({boxes_.size(), kBoxesAhead, drawn_ + framesAhead()});
        for (framed_ = std::max(framed_, drawn_); framed_ < end; ++framed_) {
            TRep& rep = *boxes_[framed_].rep;
            const TRenderFrame* frame = rep.contents ? Frame(*rep.contents, rep.RecordRep()) : nullptr;
            if (frame && frame->shadow)
                DrawFrameMaskAhead(rep, *frame, measure_, *pool);
            if (frame && format_ == TShadowFormat::Svg)
                EncodeSvgPictureAhead(*frame, rep.posx, rep.posy, rep.dx, rep.dy, *pool);
            if (frame && format_ == TShadowFormat::Pdf)
                startDrawing(*frame, rep, *pool);
        }
    }
    const auto waiting = std::size_t(picturesAhead());
    while (drawn_ < boxes_.size() && drawn_ < kBoxesAhead && pictures_.size() + drawing_ < waiting) {
        Box& box = boxes_[drawn_++];
        const TRenderFrame* frame =
            box.rep->contents ? Frame(*box.rep->contents, box.rep->RecordRep()) : nullptr;
        if (!frame || !frame->shadow)
            continue;
        box.mask = pool ? MakeFileShadowMaskDeferred(*box.rep, *frame, measure_, box.RemoveEmptyLines)
                        : MakeFileShadowMask(*box.rep, *frame, measure_, box.RemoveEmptyLines);
        if (!box.mask)
            continue;
        if (box.mask->draw) {
            // Its texts show: the worker draws the mask too, and the name comes with it.
            startDrawn(box, *frame, *pool);
            continue;
        }
        const QByteArray name = ShadowName(format_, *box.mask, *frame);
        if (!pictures_.contains(name) && !known_(name))
            start(*box.mask, *frame, name);
        // The picture started has what it needs; a box waiting keeps no pixels.
        box.mask->silhouette.reset();
    }
}

std::optional<TFileShadowMask> TShadowsAhead::mask(TRep& Rep, const TRenderFrame& frame,
                                                   bool RemoveEmptyLines)
{
    const auto expected = std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& box) {
        return box.rep == &Rep && box.RemoveEmptyLines == RemoveEmptyLines;
    });
    if (expected == boxes_.end())
        return MakeFileShadowMask(Rep, frame, measure_, RemoveEmptyLines);
    fill();
    const auto index = std::size_t(expected - boxes_.begin());
    std::optional<TFileShadowMask> made;
    if (index < drawn_) {
        if (expected->drawn.valid())
            takeDrawn(*expected, frame);
        made = std::move(expected->mask);
    } else {
        made = MakeFileShadowMask(Rep, frame, measure_, RemoveEmptyLines);
    }
    // The boxes passed over are not written; their drawings are only waited for.
    for (auto box = boxes_.begin(); box != expected; ++box)
        if (box->drawn.valid()) {
            passedOver_.push_back(std::move(box->drawn));
            --drawing_;
        }
    boxes_.erase(boxes_.begin(), expected + 1);
    drawn_ = index < drawn_ ? drawn_ - index - 1 : 0;
    framed_ = index < framed_ ? framed_ - index - 1 : 0;
    return made;
}

TShadowPicture TShadowsAhead::picture(const TFileShadowMask& mask, const TRenderFrame& frame,
                                      const QByteArray& name)
{
    const auto ahead = pictures_.find(name);
    if (ahead == pictures_.end())
        return MakeShadowPicture(format_, mask, frame, compress_);
    TShadowPicture made = ahead->second.get();
    pictures_.erase(ahead);
    fill();
    return made;
}

} // namespace tuvo
