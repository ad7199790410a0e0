#pragma once

#include "layout/draw/Canvas.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>

// Pictures turned into pixels for drawing: stretched to a box's size, colourised, and only
// the part that can be seen, so a page-sized box at high zoom costs no more than the
// window. The results are kept in one cache bounded in bytes, so a repaint neither
// rescales nor recolours.
namespace tuvo {

struct TLayoutPicture;

// The picture stretched over a target of targetSize pixels, of which only part (in target
// coordinates, within the target) is returned; colourised when colours are given.
// Premultiplied ARGB; null when part is empty or too large to allocate.
QImage RenderPicturePart(const TLayoutPicture& picture, QSize targetSize, const QRect& part,
                         const std::optional<PictureColours>& colours);
// The same through the cache.
QImage ScaledPicturePart(const TLayoutPicture& picture, QSize targetSize, const QRect& part,
                         const std::optional<PictureColours>& colours);
// RenderPicturePart's drawing, uncoloured, over what device holds (transparent, for the same
// pixels), device being of part's size: for a caller that reuses its memory. Every picture is
// drawn on a thread of Qt's global pool (DrawOnPoolThread), so it has the same pixels whichever
// thread asks for it.
void DrawPicturePart(const TLayoutPicture& picture, QSize targetSize, const QRect& part, QImage& device);

// The most the cache holds, in bytes of pixels; the least recently used go first.
inline constexpr qsizetype kScaledPictureCacheBytes = 64 * 1024 * 1024;
// The largest picture part made at once (pixels); larger ones are not drawn.
inline constexpr qint64 kMaxPicturePartPixels = qint64(64) * 1024 * 1024;
void ClearScaledPictureCache();
int ScaledPictureCacheCount();

} // namespace tuvo
