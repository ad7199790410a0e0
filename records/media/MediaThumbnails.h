#pragma once

#include "model/EventCodes.h"

#include <QImage>
#include <QPixmap>

#include <array>
#include <vector>

class QAbstractItemView;

// The small previews of media in the media lists' icon view: a picture shrunk into a white
// box keeping its proportions, averaged from four times the size, and cached in the medium
// so that only its first display reads the file.
namespace tuvo {

class TMultimedia;

// Every media list asks for previews of this size.
inline constexpr int kThumbnailSize = 48;

// A new width x height preview of the medium's picture, or a null image when the medium
// has no picture to show (a web address, a file that is missing or no picture). The first
// preview is cached in the medium and answers every later call, also after the file is gone.
QImage Thumbnail(TMultimedia& medium, int width, int height);

// Makes the missing previews of the media at once, decoding several files side by side;
// Thumbnail then answers from their caches.
void PrepareThumbnails(const std::vector<TMultimedia*>& media, int width, int height);

// Box down-sampling: each target pixel is the truncated average of a block of pixw source
// columns by pixh source rows (pixh at most 10). Both images are 24-bit (RGB888); the
// source holds at least pixw x target width columns and pixh x target height rows.
void StretchInt(const QImage& source, QImage& target, int pixw, int pixh);

// The picture of a medium's kind, at the given size, as the media lists show it.
QPixmap MediumKindIcon(TMediaFormStyle style, int size);

// Shows the list's items as 48 x 48 previews of their media (the medium each item carries
// under kMediumRole): the picture, else the kind's icon centred on white. Items without a
// medium get no picture.
void BuildThumbnails(QAbstractItemView* list);

} // namespace tuvo
