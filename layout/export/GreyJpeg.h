#pragma once

#include <QByteArray>

// Grey pictures as JPEG files, written straight through libjpeg: the settings and the bytes
// of Qt's JPEG writer at its defaults (quality 75, baseline, standard Huffman tables, 96 dots
// per inch), for a fraction of its work: the rows go to the encoder eight at a time as the
// samples it transforms, without the conversion of every row by Qt's writer and by the
// encoder's own input stage.
namespace tuvo {

class TGrayBitmap8;

// The JPEG file of the picture; empty for an empty picture or when the encoder fails.
QByteArray GreyJpeg(const TGrayBitmap8& grey);

} // namespace tuvo
