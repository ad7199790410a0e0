/*
 * Writes one frame's background (fill, gradient, picture, border) as PDF operations, RTF control
 * words, SVG elements or an HTML opening tag. In PDF and SVG a gradient wins over a picture and a
 * picture over a plain fill, with the picture first fitted to its box. SVG pictures pass through a
 * form giving their pixel size, colours and file type, which is looked up among kept encodings,
 * then among those started on worker threads, and otherwise encoded on the spot. Both lists are
 * unlocked statics, so one thread must make all SVG calls. EncodeSvgPictureAhead comes before the
 * matching RenderFrameSVG, and FinishSvgPicturesAhead must run before the pictures are destroyed.
 */
#include "layout/export/FrameExport.h"

#include "layout/export/ExportText.h"
#include "layout/export/PngWriter.h"
#include "layout/export/SvgPictures.h"

#include "layout/draw/PictureRaster.h"
#include "layout/pdf/PdfGraphic.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "layout/template/FramePicture.h"
#include "layout/template/RenderSettings.h"
#include "platform/NumberText.h"
#include "platform/TextRoutines.h"

#include <QBuffer>
#include <QIODevice>
#include <QPainter>
#include <QSvgRenderer>

#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <memory>
#include <optional>

namespace tuvo {

namespace {


// 1440 twips to the inch, so 10 mm is 566.9 twips.
constexpr double kTwipsPerMm = 1440 / 25.4;
constexpr double kSvgUnitsPerMm = 96 / 25.4;

// Fifteen significant digits, used for gradient coordinates and HTML lengths; the SVG boxes go
// through SvgNumber instead.
QByteArray number(double value)
{
    return NumberText::formatSignificant(value, 15).toLatin1();
}

// RTF takes whole numbers, so the length is rounded, ties to the even twip: 12 mm is 680.3 and
// becomes 680.
QByteArray twips(double mm)
{
    return QByteArray::number(qlonglong(RoundHalfEven(mm * kTwipsPerMm)));
}

// The text has no leading #; the SVG and HTML writers add it, and the RTF colour lookup needs it
// without.
QByteArray html(TColor color)
{
    return ColorToHtml(color).toLatin1();
}

// The box fitted to the picture's proportions, in whole millimetres.
struct Box {
    double x, y, dx, dy;
};
// Keeps the box's centre and shrinks one side. A square picture in a 100 x 50 box at (0, 0) gives
// x 25 and width 50, with y and height as they were. The side that was not shrunk is not rounded.
Box fitToPicture(const TRenderFrame& frame, Box box)
{
    const TLayoutPicture* picture = frame.Apicmeta.get();
    // The height is the divisor of the box's proportion below, so a box of zero height is returned
    // as it is.
    if (!frame.KeepAspectRatio || !picture || picture->isEmpty() || box.dy == 0)
        return box;
    const double pw = picture->ownSize().width();
    const double ph = picture->ownSize().height();
    // The box is wider than the picture: the height stays and the width follows from it. Otherwise
    // the width stays and the height follows.
    if (box.dx / box.dy > pw / ph) {
        const double width = pw * (box.dy / ph);
        box.x = double(RoundHalfEven(box.x + box.dx / 2 - width / 2));
        box.dx = double(RoundHalfEven(width));
    } else {
        const double height = ph * (box.dx / pw);
        box.y = double(RoundHalfEven(box.y + box.dy / 2 - height / 2));
        box.dy = double(RoundHalfEven(height));
    }
    return box;
}

// The element is left open so that the caller can add fill and stroke; svgStroke or a literal
// stroke="none" closes it.
QByteArray svgRect(const Box& box)
{
    return "<rect x=\"" + SvgNumber(box.x) + "\" y=\"" + SvgNumber(box.y) + "\" width=\"" + SvgNumber(box.dx)
           + "\" height=\"" + SvgNumber(box.dy) + '"';
}

// Ends the element, so it must be the last piece appended. Line widths are held in tenths of a
// millimetre: 5 is drawn 0.5 mm wide.
QByteArray svgStroke(const TRenderFrame& frame)
{
    return " stroke=\"#" + html(frame.linecolor) + "\" stroke-width=\"" + SvgNumber(frame.linewidth / 10.0)
           + "\"/>";
}

// How a picture is embedded in an SVG file: the raster's size and colours, PNG or JPEG.
struct SvgPictureForm {
    quint64 id = 0;
    QSize size;
    std::optional<PictureColours> colours;
    bool png = false;
    // Equality over all fields decides whether an encoding can be reused. A field added here joins
    // that comparison by itself, but the text key in svgImage has to be extended by hand.
    bool operator==(const SvgPictureForm&) const = default;
};

// The picture's pixels for an SVG file: a raster at its own size, a vector picture at two
// pixels per user unit of the box; colourised when the box asks for it.
SvgPictureForm svgPictureForm(const TRenderFrame& frame, const Box& box, bool documentPictures)
{
    // Callers have already checked that the frame has a picture that is not empty.
    const TLayoutPicture& picture = *frame.Apicmeta;
    SvgPictureForm form;
    form.id = picture.id;
    // A raster's form does not depend on the box, so one encoding serves boxes of different sizes.
    form.size = picture.image.size();
    if (picture.isVector()) {
        // A vector picture is stretched over its box as it is; drawn for the document's
        // pictures at a size rounded up in steps of an eighth of an octave, one raster serves
        // the boxes of nearby sizes, shrunk by at most a tenth.
        const auto pixels = [documentPictures](double mm) {
            // The lower bound keeps one pixel for a side that fitting rounded down to 0 mm. A 50
            // mm side is 377.95 and becomes 378 pixels; for the document's pictures the next step
            // up is 2 to the power 8.625, giving 395, which serves all sides from 363 to 394
            // pixels.
            double v = std::clamp(std::ceil(2 * mm * kSvgUnitsPerMm), 1.0, 16384.0);
            if (documentPictures)
                v = std::min(std::ceil(std::exp2(std::ceil(std::log2(v) * 8) / 8)), 16384.0);
            return int(v);
        };
        form.size = QSize(pixels(box.dx), pixels(box.dy));
    }
    // The same three colours in the same order as RenderFramePDF passes, so a colourised picture
    // gets the same colours in both formats.
    if (frame.colorize)
        form.colours = PictureColours{frame.fillcolor, 0xFFFFFF, frame.linecolor};
    // Transparent parts stay transparent: PNG keeps them; opaque photographs stay JPEG.
    form.png = picture.transparent();
    return form;
}

// The picture's file as Base64 in MIME lines, as the SVG file takes it.
QByteArray encodeNow(const TLayoutPicture& picture, const SvgPictureForm& form)
{
    // The part asked for is the whole picture at the form's size. This function runs on worker
    // threads as well as on the writer's, so it must not touch the two static lists.
    const QImage image = RenderPicturePart(picture, form.size, QRect(QPoint(), form.size), form.colours);
    // An empty result means failure to the callers, which then write no image element.
    if (image.isNull())
        return {};
    if (form.png)
        return MimeBase64(FastPng(image));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the image is brought to an opaque format first.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG"))
        return {};
    return MimeBase64(data);
}

// The pictures encoded on worker threads for the writer, which takes them in encodedPicture.
struct SvgPictureAhead {
    SvgPictureForm form;
    // A future yields its value once, so an entry is removed as soon as its result is taken.
    std::future<QByteArray> encoded;
};

// Touched by the writer's thread alone: a worker holds its own task and delivers through the
// future, so the list needs no lock.
std::deque<SvgPictureAhead>& svgPicturesAhead()
{
    static std::deque<SvgPictureAhead> ahead;
    return ahead;
}

// A chart shows one portrait or decorative frame in many boxes of one size: each picture,
// size and set of colours is encoded once and kept (the most recent few, by bytes).
struct KeptPicture {
    SvgPictureForm form;
    QByteArray data;
};

// Newest first by time of encoding; a hit does not move an entry forward. The list outlives a
// single file, as FinishSvgPicturesAhead leaves it alone.
std::deque<KeptPicture>& keptPictures()
{
    static std::deque<KeptPicture> kept;
    return kept;
}

// The pointer leads into the list and lasts until encodedPicture trims that entry, so the caller
// copies the data at once.
const KeptPicture* keptPicture(const SvgPictureForm& form)
{
    const auto& kept = keptPictures();
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const KeptPicture& entry) { return entry.form == form; });
    return found != kept.end() ? &*found : nullptr;
}

// Looks among the kept encodings, then among those started ahead, and encodes on this thread as
// the last resort. The result is empty when encoding fails.
QByteArray encodedPicture(const TLayoutPicture& picture, const SvgPictureForm& form)
{
    auto& kept = keptPictures();
    constexpr qsizetype kKeptBytes = 32 * 1024 * 1024;
    // Id 0 identifies no picture: two different ones could have equal forms, so such a picture is
    // neither looked up nor kept.
    const bool cacheable = picture.id != 0;
    if (cacheable)
        for (const KeptPicture& entry : kept)
            if (entry.form == form)
                return entry.data;
    QByteArray data;
    auto& ahead = svgPicturesAhead();
    const auto encoding = std::find_if(ahead.begin(), ahead.end(),
                                       [&](const SvgPictureAhead& entry) { return cacheable && entry.form == form; });
    if (encoding != ahead.end()) {
        // Blocks until the worker has finished this picture. Further boxes of the same form are
        // normally served from the kept list, which the result enters below.
        data = encoding->encoded.get();
        ahead.erase(encoding);
    } else {
        data = encodeNow(picture, form);
    }
    // Failures are not kept, so the next box with this form tries again.
    if (data.isEmpty())
        return {};
    // A single encoding above the limit must stay out: placed at the front, it would pass the
    // limit at once and the trimming below would empty the whole list.
    if (cacheable && data.size() <= kKeptBytes) {
        kept.push_front({form, data});
        qsizetype bytes = 0;
        // Adds up sizes from the newest and cuts at the first entry that passes 32 MB, or at the
        // seventeenth. With 10, 10, 10 and 5 MB the sum reaches 35 at the fourth, which is dropped
        // with all behind it. The erase invalidates the iterator, hence the break.
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            bytes += it->data.size();
            if (bytes > kKeptBytes || it - kept.begin() >= 16) {
                kept.erase(it, kept.end());
                break;
            }
        }
    }
    return data;
}

// The picture's element for an SVG file. With the document's pictures, each distinct raster
// is embedded once and the boxes refer to it.
QByteArray svgImage(const TRenderFrame& frame, const Box& box, TSvgPictures* pictures)
{
    const TLayoutPicture& picture = *frame.Apicmeta;
    // Rounded sizes apply when pictures is given. EncodeSvgPictureAhead assumes that case, so its
    // work is of use to a vector picture mainly when the writer passes pictures too.
    const SvgPictureForm form = svgPictureForm(frame, box, pictures != nullptr);
    const QSize size = form.size;
    const std::optional<PictureColours>& colours = form.colours;
    const bool png = form.png;
    // Stays empty when the picture cannot be shared, and this is what later selects a
    // self-contained image element.
    QByteArray key;
    if (pictures && picture.id != 0) {
        // Names the raster, not the box: picture 7 at 395 x 300 gives "frame 7 395x300 png". Boxes
        // of different sizes thus share a definition, and placement adapts it to each.
        key = "frame " + QByteArray::number(picture.id) + ' ' + QByteArray::number(size.width()) + 'x'
              + QByteArray::number(size.height()) + (png ? " png" : " jpeg");
        if (colours)
            key += ' ' + html(colours->red) + html(colours->green) + html(colours->blue);
        if (const TSvgPictures::Definition* kept = pictures->find(key))
            return "<use xlink:href=\"#" + kept->id + '"'
                   + TSvgPictures::placement(*kept, box.x, box.y, box.dx, box.dy) + " />";
    }
    const QByteArray data = encodedPicture(picture, form);
    // Leaves before the definition is added; otherwise later boxes would refer to an id that was
    // never written.
    if (data.isEmpty())
        return {};
    // The box already has the proportions wanted, so the image is stretched to fill it exactly.
    // This tail ends the element in both forms below.
    const QByteArray source = "preserveAspectRatio=\"none meet\" xlink:href=\"data:image/"
                              + QByteArray(png ? "png" : "jpeg") + ";base64," + data + "\" />";
    if (key.isEmpty())
        return "<image x=\"" + SvgNumber(box.x) + "\" y=\"" + SvgNumber(box.y) + "\" width=\""
               + SvgNumber(box.dx) + "\" height=\"" + SvgNumber(box.dy) + "\" " + source;
    // The definition sits at the origin in the size of the first box that uses it. Its text must
    // reach the file, because later boxes with this key write a bare reference.
    const TSvgPictures::Definition& kept = pictures->add(key, "picture", box.dx, box.dy);
    return "<defs><image id=\"" + kept.id + "\" x=\"0\" y=\"0\" width=\"" + SvgNumber(box.dx) + "\" height=\""
           + SvgNumber(box.dy) + "\" " + source + "</defs><use xlink:href=\"#" + kept.id + '"'
           + TSvgPictures::placement(kept, box.x, box.y, box.dx, box.dy) + " />";
}

// The gradient's end points in user units: along (-sin a, cos a) through the box's centre,
// reaching its corners, as the screen and PDF draw it.
QByteArray svgGradient(const TRenderFrame& frame, const Box& box, const QByteArray& id)
{
    // At angle 0 the direction is (0, 1), so fillcolor is at the top and gradientcolor at the
    // bottom; at 90 it is (-1, 0), running from the right edge to the left.
    const double a = std::fmod(double(frame.gradientangle), 360) * M_PI / 180;
    const double dx = -std::sin(a), dy = std::cos(a);
    const double w = box.dx * kSvgUnitsPerMm, h = box.dy * kSvgUnitsPerMm;
    const double cx = box.x * kSvgUnitsPerMm + w / 2, cy = box.y * kSvgUnitsPerMm + h / 2;
    // Half the box's extent along the gradient's direction: h / 2 at angle 0, w / 2 at 90, and (w
    // + h) / 2 times 0.707 at 45, where the ends lie level with two opposite corners.
    const double half = (std::fabs(dx) * w + std::fabs(dy) * h) / 2;
    return "<linearGradient gradientUnits=\"userSpaceOnUse\" x1=\"" + number(cx - dx * half) + "\" y1=\""
           + number(cy - dy * half) + "\" x2=\"" + number(cx + dx * half) + "\" y2=\""
           + number(cy + dy * half) + "\" id=\"" + id + "\">" + "<stop offset=\"0\" stop-color=\"#"
           + html(frame.fillcolor) + "\" />" + "<stop offset=\"1\" stop-color=\"#" + html(frame.gradientcolor)
           + "\" />" + "</linearGradient>";
}

QByteArray rtfColorIndex(const QStringList& colortable, TColor color)
{
    // The match is exact and case-sensitive, so the table must hold colours in the form
    // ColorToHtml gives. A missing colour gives -1 + 1 = 0.
    return QByteArray::number(colortable.indexOf(ColorToHtml(color)) + 1);
}

// A raster picture as an RTF PNG picture group; nothing for other pictures.
QByteArray rtfPicture(const TLayoutPicture* picture)
{
    if (!picture || picture->isVector() || picture->image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture->image.save(&buffer, "PNG"))
        return {};
    // A picture 200 pixels wide gets a goal of 3000 twips. The products are formed in 64 bits so
    // that large sizes do not overflow.
    const QSize size = picture->image.size();
    // The picture's own size at 96 pixels per inch: 15 twips per pixel.
    return "{\\pict\\pngblip\\picw" + QByteArray::number(size.width()) + "\\pich"
           + QByteArray::number(size.height()) + "\\picwgoal" + QByteArray::number(qint64(size.width()) * 15)
           + "\\pichgoal" + QByteArray::number(qint64(size.height()) * 15) + ' ' + png.toHex().toUpper()
           + '}';
}

} // namespace

QString PictureObjectName(const TRenderFrame& frame)
{
    // The size is not part of the name. RenderFramePDF and PdfFrameDrawing both take the name from
    // here, which keeps a drawing prepared ahead under the name used when it is placed.
    QString name = frame.apicfile;
    if (frame.colorize)
        name += u'\\' + ColorToHtml(frame.fillcolor) + u'-' + ColorToHtml(frame.linecolor);
    return name;
}

std::unique_ptr<PdfGraphic> PictureGraphic(const TLayoutPicture& picture)
{
    if (picture.isVector()) {
        // The drawing function holds its own reference to the SVG bytes, so it can still run after
        // the picture is gone.
        const QByteArray svg = picture.svg;
        const QSizeF size = picture.ownSize();
        return std::make_unique<PainterGraphic>(
            PdfGraphic::Kind::Metafile, QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))),
            [svg](QPainter& painter, const QRectF& target) {
                // A renderer is made for each call, so calls share nothing but the bytes. The
                // aspect ratio is ignored because the target is already the fitted box.
                QSvgRenderer renderer(svg);
                renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
                renderer.render(&painter, target);
            });
    }
    return std::make_unique<BitmapGraphic>(TBitmap32::fromImage(picture.image));
}

std::optional<TPdfFrameDrawing> PdfFrameDrawing(const TRenderFrame& frame, double dpmm, double x, double y,
                                                double dx, double dy)
{
    // These tests follow the picture branch of RenderFramePDF, where gradients come first; raster
    // pictures are left out as well.
    if (!frame.fill || frame.gradient || !frame.picture || !frame.Apicmeta || frame.Apicmeta->isEmpty()
        || !frame.Apicmeta->isVector())
        return std::nullopt;
    const Box fitted = fitToPicture(frame, Box{x, y, dx, dy});
    // Multiplied in double and then narrowed, just as p does in RenderFramePDF, so both arrive at
    // identical float sizes.
    const float width = float(fitted.dx * dpmm), height = float(fitted.dy * dpmm);
    std::shared_ptr<const PdfGraphic> graphic = PictureGraphic(*frame.Apicmeta);
    TPdfFrameDrawing drawing{PictureObjectName(frame), width, height,
                             TPrintPDF::DrawingSize(*graphic, width, height), {}};
    // Everything is captured by value and the graphic is shared, so the function does not refer
    // back to the frame. Shared ownership also makes it copyable, as std::function demands.
    drawing.prepare = [graphic, width, height, colorize = frame.colorize, fill = frame.fillcolor,
                       line = frame.linecolor](bool compress) {
        return TPrintPDF::PrepareDrawing(*graphic, width, height, colorize, fill, 0xFFFFFF, line, compress);
    };
    return drawing;
}

void RenderFramePDF(const TRenderFrame& frame, TPrintPDF& pdf, double dpmm, double x, double y, double dx,
                    double dy)
{
    if (!frame.line && !frame.fill)
        return;
    const auto p = [dpmm](double v) { return float(v * dpmm); };
    const float width = p(frame.linewidth / 10.0);
    const auto rectangle = [&](const Box& b, TColor line, TColor fill) {
        pdf.DrawRectangle(p(b.x), p(b.y), p(b.x + b.dx), p(b.y + b.dy), line, fill);
    };
    const Box box{x, y, dx, dy};
    if (!frame.fill) {
        pdf.LineWidth = width;
        rectangle(box, frame.linecolor, clNone);
    } else if (frame.gradient) {
        // The gradient goes first so that the border lies on top of it.
        pdf.DrawGradient(p(x), p(y), p(x + dx), p(y + dy), frame.fillcolor, frame.gradientcolor,
                         double(frame.gradientangle));
        pdf.LineWidth = width;
        if (frame.line)
            rectangle(box, frame.linecolor, clNone);
    } else if (frame.picture) {
        // The border below follows the fitted box, so it hugs the picture. Without a picture the
        // fit returns the box unchanged and the border surrounds that.
        const Box fitted = fitToPicture(frame, box);
        if (frame.Apicmeta && !frame.Apicmeta->isEmpty()) {
            const auto graphic = PictureGraphic(*frame.Apicmeta);
            pdf.DrawGraphic(p(fitted.x), p(fitted.y), p(fitted.dx), p(fitted.dy), graphic.get(),
                            PictureObjectName(frame), frame.colorize, frame.fillcolor, 0xFFFFFF,
                            frame.linecolor);
        }
        pdf.LineWidth = width;
        if (frame.line)
            rectangle(fitted, frame.linecolor, clNone);
    } else {
        pdf.LineWidth = frame.line ? width : 0;
        rectangle(box, frame.linecolor, frame.fillcolor);
    }
}

void RenderFrameRTF(const TRenderFrame& frame, QIODevice& out, bool positioned, float x, float, float dx,
                    float, float leftmargin, const QStringList& colortable)
{
    QByteArray text = "\\sb" + twips(frame.FPaddingTop) + "\\sa" + twips(frame.FPaddingBottom);
    if (positioned) {
        // Width and position are those of the text inside the padding, measured from the margin: x
        // 30 with left padding 2 and left margin 20 gives 12 mm, or 680 twips.
        text += "\\phmrg\\fi0\\li0\\ri0\\nowrap\\absw"
                + twips(double(dx) - frame.FPaddingLeft - frame.FPaddingRight) + "\\posx"
                + twips(double(x) + frame.FPaddingLeft - leftmargin);
    } else {
        // A box starting left of the margin gets no indent rather than a negative one.
        const double indent = x > leftmargin ? double(x) - leftmargin : 0;
        // A hanging indent: with Indent 5, left padding 2 and x 5 mm beyond the margin, the lines
        // start at 12 mm and the first one 5 mm earlier, at 7 mm.
        text += "\\fi" + twips(-frame.Indent) + "\\li" + twips(frame.FPaddingLeft + frame.Indent + indent)
                + "\\ri" + twips(frame.FPaddingRight);
    }
    // A gradient frame is shaded in its first colour alone, as gradientcolor is not written.
    if (frame.fill)
        text += " \\shading0\\cbpat" + rtfColorIndex(colortable, frame.fillcolor) + ' ';
    if (frame.line) {
        const QByteArray border = "\\brdrs\\brdrcf" + rtfColorIndex(colortable, frame.linecolor) + "\\brdrw"
                                  + twips(frame.linewidth / 10.0);
        // Each side repeats the same line style after its own spacing. The border between
        // paragraphs takes the mean of the top and bottom padding.
        text += "\\brdrt\\brsp" + twips(frame.FPaddingTop) + border + "\\brdrb\\brsp"
                + twips(frame.FPaddingBottom) + border + "\\brdrl\\brsp" + twips(frame.FPaddingLeft) + border
                + "\\brdrr\\brsp" + twips(frame.FPaddingRight) + border + "\\brdrbtw\\brsp"
                + twips((frame.FPaddingTop + frame.FPaddingBottom) / 2.0) + border + ' ';
    }
    // Not tied to fill here, unlike in PDF and SVG. The group follows the formatting words, so it
    // falls inside the paragraph they describe.
    if (frame.picture)
        text += rtfPicture(frame.Apicmeta.get());
    out.write(text);
}

void RenderFrameSVG(const TRenderFrame& frame, QIODevice& out, double x, double y, double dx, double dy,
                    TSvgPictures* pictures)
{
    // Sides under a thousandth of a millimetre are skipped; EncodeSvgPictureAhead uses the same
    // limit so as not to encode for them.
    if ((!frame.line && !frame.fill) || dx < 0.001 || dy < 0.001)
        return;
    const Box box{x, y, dx, dy};
    QByteArray text;
    if (!frame.fill) {
        text = svgRect(box) + " fill=\"none\"" + svgStroke(frame);
    } else if (frame.gradient) {
        // The write position serves as a unique number, since it grows with each frame written.
        // This needs a random-access device: a sequential QIODevice reports position 0.
        const QByteArray id = "gradient" + QByteArray::number(out.pos());
        text = svgGradient(frame, box, id) + svgRect(box) + " fill=\"url(#" + id + ")\""
               + (frame.line ? svgStroke(frame) : QByteArray(" stroke=\"none\"/>"));
    } else if (frame.picture) {
        const Box fitted = fitToPicture(frame, box);
        // The text stays empty if encoding fails; the border is still added, and without one just
        // the line end is written.
        if (frame.Apicmeta && !frame.Apicmeta->isEmpty())
            text = svgImage(frame, fitted, pictures);
        if (frame.line)
            text += svgRect(fitted) + " fill=\"none\"" + svgStroke(frame);
    } else {
        text = svgRect(box) + " fill=\"#" + html(frame.fillcolor) + '"'
               + (frame.line ? svgStroke(frame) : QByteArray(" stroke=\"none\"/>"));
    }
    out.write(text + "\r\n");
}

void RenderFrameHTML(const TRenderFrame& frame, QIODevice& out, double posx, double posy, double dx,
                     double dy)
{
    const auto mm = [](double v) { return number(v) + "mm"; };
    // The style attribute stays open while the colours are appended; the final write closes it and
    // the tag, and the closing div is left to the caller. Gradient and picture are not expressed
    // here.
    QByteArray text = "<div style=\"position:absolute; left:" + mm(posx) + "; top:" + mm(posy)
                      + "; width:" + mm(dx) + "; height:" + mm(dy) + "; ";
    if (frame.fill)
        text += "background-color:#" + html(frame.fillcolor) + ';';
    if (frame.line)
        text += "border:" + mm(frame.linewidth / 10.0) + " solid #" + html(frame.linecolor) + ';';
    out.write(text + "\">");
}

void EncodeSvgPictureAhead(const TRenderFrame& frame, double x, double y, double dx, double dy,
                           QThreadPool& pool)
{
    // Repeats the conditions under which RenderFrameSVG gets to a picture. Id 0 is refused too,
    // because encodedPicture would never match it and the work would be lost.
    if (!frame.fill || frame.gradient || !frame.picture || dx < 0.001 || dy < 0.001 || !frame.Apicmeta
        || frame.Apicmeta->isEmpty() || frame.Apicmeta->id == 0)
        return;
    // Must yield the very form svgImage computes for this box, so the fit and the rounding have to
    // stay the same in both places.
    const SvgPictureForm form = svgPictureForm(frame, fitToPicture(frame, Box{x, y, dx, dy}), true);
    auto& ahead = svgPicturesAhead();
    if (std::any_of(ahead.begin(), ahead.end(), [&](const SvgPictureAhead& entry) { return entry.form == form; }))
        return;
    // A picture kept from before is held for the box as it is: the kept ones are few, and the
    // pictures of the boxes between could push it out before the writer gets to this box.
    if (const KeptPicture* kept = keptPicture(form)) {
        // An already fulfilled promise gives a future that returns at once, so encodedPicture
        // handles it like a worker's result.
        std::promise<QByteArray> ready;
        ready.set_value(kept->data);
        ahead.push_back({form, ready.get_future()});
        return;
    }
    // The task is move-only while the pool's function must be copyable, hence the shared pointer.
    // It captures a bare picture pointer, so the picture must live until the task has run.
    auto task = std::make_shared<std::packaged_task<QByteArray()>>(
        [picture = frame.Apicmeta.get(), form] { return encodeNow(*picture, form); });
    ahead.push_back({form, task->get_future()});
    pool.start([task] { (*task)(); });
}

void FinishSvgPicturesAhead()
{
    // Destroying a future of a packaged task does not wait for it, so without this a worker could
    // still be reading a picture its owner is about to free.
    for (SvgPictureAhead& entry : svgPicturesAhead())
        entry.encoded.wait();
    // Results nobody took are dropped, not moved to the kept list.
    svgPicturesAhead().clear();
}

} // namespace tuvo
