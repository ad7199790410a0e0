#pragma once

#include <QByteArray>
#include <QImage>

// The two preview pictures a saved layout carries (48 and 96 pixels square), drawn from a
// small sample: a report's first page without persons, or a chart of a child and its
// parents. The sample is drawn once on a 192-pixel picture fitted to the sample's shape;
// the previews are its 4 x 4 and 2 x 2 averages, transparent around the fitted rectangle.
// No widget is involved, so the command-line tool makes the same pictures as the dialog.
namespace tuvo {

class TRenderSettings;

// left and top inclusive, right and bottom exclusive; empty when right <= left.
struct TPreviewRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const TPreviewRect&) const = default;
};

// A w x h picture fitted into a square of side size and centred: equal bands at the short
// sides. Nothing fits for a side of 0 or less (an empty rectangle).
TPreviewRect CalcRectangle(double w, double h, int size);

// The 192-pixel rendering of a layout and where it sits in each preview.
struct TPreviewRendering {
    QImage bitmap;
    TPreviewRect r48, r96;
};

// Draws the layout's sample. A chart's sample persons live in a tree of their own, never in
// the open one. A failure while building or drawing leaves what was drawn until then; a
// layout that is neither a chart nor a report draws nothing and gives empty rectangles.
TPreviewRendering RenderLayoutSample(const TRenderSettings& layout);

// A preview of side x side pixels: each pixel inside r is, per colour channel, the sum of
// (value div factor²) over the factor x factor bitmap pixels at
// (factor (x - r.left) + i, factor (y - r.top) + j), with full alpha; pixels outside r are
// transparent black, and so is any bitmap pixel the block would read beyond the bitmap.
// factor is 2 for the 96-pixel preview and 4 for the 48-pixel one.
QImage AveragePreview(const QImage& bitmap, const TPreviewRect& r, int side, int factor);

struct TLayoutPreviews {
    QImage preview48, preview96;
    // PNG files, as layout files keep them.
    QByteArray png48() const;
    QByteArray png96() const;
};

TLayoutPreviews CreatePreviewsFromBitmap(const TPreviewRendering& rendering);
// RenderLayoutSample, then CreatePreviewsFromBitmap.
TLayoutPreviews MakePreviews(const TRenderSettings& layout);

} // namespace tuvo
