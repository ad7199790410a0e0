#pragma once

#include "controls/ImageList.h"

#include <QCursor>
#include <QImage>

// The main window's picture lists: the numbered icons at 16 and 32 pixels (normal and
// disabled) and the pictures of the ribbon's galleries, which are drawn by code: the map
// kinds from the built-in world map, chart, report and book thumbnails as small box trees
// and list pages. Every other window draws its glyphs from these lists by number.
namespace tuvo {

struct TProgramImageLists {
    TImageList Images32x32N{QSize(32, 32)};
    TImageList Images32x32D{QSize(32, 32)};
    TImageList Images16x16N{QSize(16, 16)};
    TImageList Images16x16D{QSize(16, 16)};
    TImageList BoxGalleryImages{QSize(48, 48)}; // the box style presets fill it
    TImageList MapGalleryImages{QSize(48, 48)};
    TImageList ChartGalleryImages{QSize(100, 100)};
    TImageList ChartGalleryImagesLarge{QSize(256, 256)};
    TImageList ReportGalleryImages{QSize(64, 64)};
    TImageList ReportGalleryImagesLarge{QSize(256, 256)};
    TImageList BookGalleryImages{QSize(100, 100)};
    TImageList BookGalleryImagesLarge{QSize(256, 256)};
};

// Clears and fills every list, in the order of the struct.
void LoadIconImages(TProgramImageLists& lists);

// The gallery strips, pictures side by side in rows as the lists cut them: the map strip
// is one row of seven (six map kinds, then the mark of the default kind), charts 4 x 2,
// reports 4 x 4, books 3 x 1.
enum class TOutputGalleryKind { Charts, Reports, Books };
QImage mapGalleryStrip(int size);
QImage outputGalleryStrip(TOutputGalleryKind kind, int size);
int outputGalleryCount(TOutputGalleryKind kind);

// Cursor number 1 ("HAND1") is the open hand, 2 ("HAND2") the closed hand that drags;
// any other number the arrow.
QCursor programCursor(int number);

} // namespace tuvo
