#pragma once

#include <QByteArray>

// Grey pictures as JPEG files, written straight through libjpeg: the settings and the bytes
// of Qt's JPEG writer at its defaults (quality 75, baseline, standard Huffman tables, 96 dots
// per inch), for a fraction of its work. The rows go to the encoder as they are, with no
// conversion and no copy per row, and a shadow is mostly flat blocks.
namespace tuvo {

class TGrayBitmap8;

// The JPEG file of the picture; empty for an empty picture or when the encoder fails.
QByteArray GreyJpeg(const TGrayBitmap8& grey);

} // namespace tuvo
