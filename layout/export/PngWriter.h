#pragma once

#include <QByteArray>

class QImage;

// A PNG writer for the pictures embedded in exported files: every row filtered by its
// neighbour above and deflated by the run encoder of the PDF writer (DeflateUpRows). A chart
// embeds many large, smooth pictures (decorative frames at each size), which the general
// image writer's filter search and compression make slowly; the pixels a reader decodes are
// the same.
namespace tuvo {

// 8-bit RGBA (straight, not premultiplied) when the image has an alpha channel, else 8-bit
// RGB; empty for a null image.
QByteArray FastPng(const QImage& image);

} // namespace tuvo
