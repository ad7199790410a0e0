#pragma once

#include "layout/export/FileShadow.h"
#include "layout/pdf/PrintPDF.h"

#include <QByteArray>

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// The soft shadows of the boxes a file writer is about to write, made on worker threads
// while it writes the boxes before them. The workers draw the frames' silhouettes of the boxes
// ahead; the writer's thread tells each box's shadow by them, and lays out the texts of a box
// whose texts show in its silhouette (they are measured there), which a worker then draws into
// the box's mask; the workers blur and encode each distinct shadow (and prepare the boxes'
// frame pictures), and the writer takes the finished picture, and the name of a mask drawn by a
// worker, when it comes to the box: the file is written in the same order, and to the same
// bytes, as without workers.
//
//     TShadowsAhead ahead(TShadowFormat::Pdf, measure, pdf.Compress, known);
//     ahead.expect(boxesOfThePage, RemoveEmptyLines);
//     for (box : boxesOfThePage) RenderPDF(pdf, *box, measure, RemoveEmptyLines, &ahead);
class QThreadPool;

namespace tuvo {

class TRenderFrame;

// How many threads make the pictures of an export beside the writer's own: by default one
// less than the processor's cores, at most 7; with none the writer makes them itself.
int ExportWorkerThreads();
// A fixed number (tests, measurements); a negative number restores the default.
void SetExportWorkerThreads(int threads);

enum class TShadowFormat {
    Pdf, // a soft mask of the shadow's opacity (TPrintPDF::SoftMask), rows predicted
    Svg, // a JPEG picture of the shadow's density, white where it is dense
};

// A shadow finished in a file's form: its pixel size and bytes (empty: none could be made).
struct TShadowPicture {
    int width = 0;
    int height = 0;
    bool compressed = false; // PDF: the bytes are compressed
    QByteArray bytes;        // SVG: the JPEG file as Base64 in MIME lines (MimeBase64)
};

// The name a file keeps a box's shadow under: boxes of one name share one picture.
QByteArray ShadowName(TShadowFormat format, const TFileShadowMask& mask, const TRenderFrame& frame);
// The finished picture of a blurred shadow's alpha, blended with the opacity alpha; on any thread.
TShadowPicture EncodeShadow(TShadowFormat format, TGrayBitmap8 shadow, float alpha, bool compress);
// The shadow of the mask made and finished on the calling thread.
TShadowPicture MakeShadowPicture(TShadowFormat format, const TFileShadowMask& mask, const TRenderFrame& frame,
                                 bool compress);

class TShadowsAhead {
public:
    // known tells whether the file holds a picture of that name already (it is not made again).
    TShadowsAhead(TShadowFormat format, TMeasureCanvas* measure, bool compress,
                  std::function<bool(const QByteArray&)> known);
    // Waits for the pictures still being made.
    ~TShadowsAhead();
    TShadowsAhead(const TShadowsAhead&) = delete;
    TShadowsAhead& operator=(const TShadowsAhead&) = delete;

    // The boxes written next, in writing order, after those expected so far.
    void expect(const std::vector<TRep*>& reps, bool RemoveEmptyLines);
    // The shadow mask of the box (as MakeFileShadowMask gives it): made ahead for an expected
    // box, whose predecessors not yet asked for are passed over; made now for any other.
    std::optional<TFileShadowMask> mask(TRep& Rep, const TRenderFrame& frame, bool RemoveEmptyLines);
    // The finished picture of the mask under its name: the one made ahead, or made now.
    TShadowPicture picture(const TFileShadowMask& mask, const TRenderFrame& frame, const QByteArray& name);
    // PDF: the drawing of a frame picture of that name and pixel size prepared ahead, if one was
    // (TPrintPDF::DrawingsAhead).
    std::optional<TPrintPDF::PreparedDrawing> drawing(const QString& name, QSize size);

private:
    // A box's shadow whose mask a worker draws (its texts show): the mask's digest, and the
    // picture made from it at once, as a picture of a new name it mostly is.
    struct DrawnShadow {
        QByteArray digest;
        TShadowPicture picture;
    };
    struct Box {
        TRep* rep = nullptr;
        bool RemoveEmptyLines = false;
        std::optional<TFileShadowMask> mask; // made when the box is drawn ahead
        std::future<DrawnShadow> drawn;      // when a worker draws its mask
    };
    // Draws the silhouettes of the boxes ahead and starts the pictures of new names, while
    // few pictures are waiting.
    void fill();
    void start(const TFileShadowMask& mask, const TRenderFrame& frame, const QByteArray& name);
    void startDrawn(Box& box, const TRenderFrame& frame, QThreadPool& pool);
    // The name of the box's drawn mask, its picture kept under it when the name is new.
    void takeDrawn(Box& box, const TRenderFrame& frame);
    void startDrawing(const TRenderFrame& frame, const TRep& rep, QThreadPool& pool);

    TShadowFormat format_;
    TMeasureCanvas* measure_;
    bool compress_;
    std::function<bool(const QByteArray&)> known_;
    std::deque<Box> boxes_; // expected and not yet asked for, in writing order
    std::size_t drawn_ = 0;  // how many of them have their mask
    std::size_t framed_ = 0; // how many of them have had their frame's silhouette started
    std::unordered_map<QByteArray, std::shared_future<TShadowPicture>> pictures_; // by name
    std::size_t drawing_ = 0; // boxes whose masks are being drawn by workers
    std::vector<std::future<DrawnShadow>> passedOver_; // drawings of boxes never asked for
    // PDF frame pictures being prepared, by name and pixel size, and the sizes in points of those
    // the writer will have written, by name.
    std::unordered_map<QString, std::shared_future<TPrintPDF::PreparedDrawing>> drawings_;
    std::unordered_map<QString, std::vector<std::pair<float, float>>> drawingsWritten_;
};

} // namespace tuvo
