#pragma once

#include <QByteArray>

#include <cstdint>

// A zlib stream (RFC 1950/1951) of rows of pixels, each row as PNG's filter byte 2 ("up")
// and its differences to the row above, as a PDF FlateDecode stream with /Predictor 12
// decodes them. Made for soft and flat pictures (shadows, drawn frames), whose rows mostly
// repeat the row above (a row of zeros) or change by one step across most of their width:
// every run of equal bytes (of pixels alike, for more bytes per pixel) is a literal and
// copies of the bytes before, in one block with codes made for it, so that the work follows
// the runs. Any inflater reads it; a photograph compresses better with zlib.
// zlib itself cannot be handed runs: with its run-length strategy it still visits and
// checksums every byte, which made a Glow ancestor chart of 615 boxes cost 7.4 G instructions
// to write as PDF against 5.2 G with this encoder.
namespace tuvo {

// bytes holds height rows of width pixels of pixelBytes (1 to 4) bytes each, without padding.
QByteArray DeflateUpRows(const std::uint8_t* bytes, int width, int height, int pixelBytes = 1);

} // namespace tuvo
