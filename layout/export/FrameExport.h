#pragma once

#include "layout/pdf/PrintPDF.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QThreadPool;

// One box (fill or gradient, border, background picture) written into an exported
// document: as PDF drawing operations, as RTF paragraph formatting, as SVG elements and as
// the opening tag of an absolutely positioned HTML block. Positions and sizes are
// millimetres, (x, y) the top-left corner.
namespace tuvo {

class PdfGraphic;
class TPrintPDF;
class TRenderFrame;
class TSvgPictures;
struct TLayoutPicture;

// Draws the box on the current PDF page; dpmm is points per millimetre (72 / 25.4).
void RenderFramePDF(const TRenderFrame& frame, TPrintPDF& pdf, double dpmm, double x, double y, double dx,
                    double dy);
// The paragraph and border control words of the box; positioned boxes are absolute
// frames. Colours are looked up by their six-digit text in colortable (index + 1, 0 when
// missing). A raster picture is written as a PNG picture group.
void RenderFrameRTF(const TRenderFrame& frame, QIODevice& out, bool positioned, float x, float y, float dx,
                    float dy, float leftmargin, const QStringList& colortable);
// The box's SVG elements in user units of 1/96 inch, then CR LF. Gradients follow the
// box's angle; pictures are embedded as PNG (transparent or vector pictures) or JPEG
// (opaque photographs): in the box's own element, or with the document's pictures once per
// distinct raster.
void RenderFrameSVG(const TRenderFrame& frame, QIODevice& out, double x, double y, double dx, double dy,
                    TSvgPictures* pictures = nullptr);
// Starts encoding the picture of a box's picture frame, as an SVG file with the document's
// pictures embeds it, on the pool: RenderFrameSVG then takes it rather than encoding it
// itself, to the same bytes. Only on the thread that writes the file.
void EncodeSvgPictureAhead(const TRenderFrame& frame, double x, double y, double dx, double dy,
                           QThreadPool& pool);
// Waits for the pictures started ahead and forgets those not taken.
void FinishSvgPicturesAhead();
// The opening tag of the box's block at the node's position and size, left open.
void RenderFrameHTML(const TRenderFrame& frame, QIODevice& out, double posx, double posy, double dx,
                     double dy);

// The drawing of a box's picture frame as RenderFramePDF places it at dpmm points per mm: its
// object name, its size in points and pixels and how it is prepared (on any thread); none for a
// frame that places no drawing.
struct TPdfFrameDrawing {
    QString name;
    float width = 0, height = 0; // points, as DrawGraphic is given them
    QSize size;
    std::function<TPrintPDF::PreparedDrawing(bool compress)> prepare;
};
std::optional<TPdfFrameDrawing> PdfFrameDrawing(const TRenderFrame& frame, double dpmm, double x, double y,
                                                double dx, double dy);
// A picture as the PDF writer places it: rasters as bitmaps, vector pictures as drawings.
std::unique_ptr<PdfGraphic> PictureGraphic(const TLayoutPicture& picture);
// The name under which the PDF writer keeps a box's picture: the reference, and for a
// colourised picture its colours, so that boxes alike share one image.
QString PictureObjectName(const TRenderFrame& frame);

} // namespace tuvo
