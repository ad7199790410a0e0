#pragma once

#include "layout/pdf/Bitmap32.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

// The soft shadow of a box for a file (PDF, SVG): the box's shape and its text in black,
// blurred, as a grey picture to lay over a rectangle of the shadow colour.
namespace tuvo {

class TMeasureCanvas;
class TRenderFrame;
class TRep;

// The pixels of a box's mask drawn on another thread: their digest and the plane of the shadow
// before the blur (within its white frame).
struct TDrawnShadowMask {
    QByteArray digest;
    TGrayBitmap8 plane;
};

// The box's silhouette before the blur, and where its shadow lies. Its pixels are drawn when
// asked for (FileShadowMaskPixels): a file that holds the shadow under the key already needs
// none.
struct TFileShadowMask {
    double scale = 0;    // pixels per mm
    double margin = 0;   // the white frame around the box, in mm
    double x = 0, y = 0; // the shadow's place on the page, mm, with the margin
    double width = 0, height = 0;
    // What the shadow looks like, apart from its place: the mask's size, a digest of its
    // pixels and the blur. Boxes alike (one size, one frame, texts inside the frame's opaque
    // part) cast the same shadow, which a file keeps once under this key.
    QByteArray key;
    QByteArray digest; // the pixels' part of the key
    // Whether the texts show in the mask; false where they all lie on the frame's black and
    // the frame's silhouette alone is the mask.
    bool textShows = true;
    // Where the texts do not show: the density the frame's silhouette casts, as drawn once to
    // tell the key, when it is still kept; the shadow is made from it without drawing again.
    std::shared_ptr<const TGrayBitmap8> silhouette;
    // Where the texts show and the pixels are left to another thread
    // (MakeFileShadowMaskDeferred): draws them, on any thread, and gives their digest and plane;
    // digest and key are empty until SetFileShadowMaskDigest.
    std::function<TDrawnShadowMask()> draw;
    // The box, for drawing the pixels.
    TRep* rep = nullptr;
    const TRenderFrame* frame = nullptr;
    TMeasureCanvas* measure = nullptr;
    bool RemoveEmptyLines = false;
};

struct TFileShadow {
    TGrayBitmap8 shadow; // the blurred shadow's alpha: 255 where it is dense
    double x = 0, y = 0; // mm on the page
    double width = 0, height = 0;
};

// The largest shadow mask made for a file; a larger box gets a coarser shadow.
inline constexpr double kMaxFileShadowPixels = 4.0 * 1024 * 1024;

// Measured at three times the measuring resolution (less for huge boxes); nothing for a
// box without size. What a frame's silhouette is at a pixel size (its digest and where it is
// black) is kept for the most recently used: a box whose texts all fall on the frame's black
// takes that key without drawing anything. The key and the pixels are those the box's own
// drawing gives, byte for byte.
std::optional<TFileShadowMask> MakeFileShadowMask(TRep& Rep, const TRenderFrame& frame,
                                                  TMeasureCanvas* measure, bool RemoveEmptyLines);
// The same, except that where the texts show, their pixels are not drawn here: the texts are
// laid out here (where the measuring is) and the mask is left to the draw function, which makes
// the pixels MakeFileShadowMask would have made. Boxes with pictures among their texts are drawn
// here.
std::optional<TFileShadowMask> MakeFileShadowMaskDeferred(TRep& Rep, const TRenderFrame& frame,
                                                          TMeasureCanvas* measure, bool RemoveEmptyLines);
// Completes a deferred mask with the digest its drawing gave.
void SetFileShadowMaskDigest(TFileShadowMask& mask, const TRenderFrame& frame, QByteArray digest);
// Starts drawing the silhouette of the box's frame on the pool, when this thread does not keep
// it yet: MakeFileShadowMask on this thread then takes that drawing rather than drawing
// itself, to the same key and pixels. The box and its frame must stay until it is taken or
// FinishFrameMasksAhead returns.
void DrawFrameMaskAhead(const TRep& Rep, const TRenderFrame& frame, TMeasureCanvas* measure, QThreadPool& pool);
// Waits for the silhouettes this thread started and forgets those it did not take.
void FinishFrameMasksAhead();
// How many frame silhouettes are kept.
inline constexpr int kFrameMaskCacheCount = 256;
void ClearFrameMaskCache();
// Gives back the memory the masks are drawn in (kept from box to box), once a file is written.
void ReleaseFileShadowMemory();
int FrameMaskCacheCount();
// The mask's pixels, the box's shape and its texts in black on white, in memory of this
// thread: valid until the next call of this or of MakeFileShadowMask.
const TBitmap32& FileShadowMaskPixels(const TFileShadowMask& mask);
// How a mask's pixels are blurred: the white frame around them and the radius, in pixels.
struct TShadowBlur {
    int margin = 0;
    float radius = 0;
};
TShadowBlur ShadowBlurOf(const TFileShadowMask& mask, const TRenderFrame& frame);
// The plane of the mask's shadow before the blur, within a white frame of margin pixels: from
// the silhouette kept with the mask, else from its pixels (FileShadowMaskPixels).
TGrayBitmap8 FileShadowPlane(const TFileShadowMask& mask, int margin);
TFileShadow BlurFileShadow(const TFileShadowMask& mask, const TRenderFrame& frame);
std::optional<TFileShadow> MakeFileShadow(TRep& Rep, const TRenderFrame& frame, TMeasureCanvas* measure,
                                          bool RemoveEmptyLines);

} // namespace tuvo
