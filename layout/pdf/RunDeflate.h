#pragma once

#include <QByteArray>

#include <cstdint>

// A zlib stream (RFC 1950/1951) of rows of one byte per pixel, each row as PNG's filter
// byte 2 ("up") and its differences to the row above, as a PDF FlateDecode stream with
// /Predictor 12 decodes them. Made for soft pictures such as shadows, whose rows mostly
// repeat the row above (a row of zeros) or change by one step across most of their width:
// every run of equal bytes is one literal and copies of distance 1, in one block with codes
// made for it, so that the work follows the runs and not the pixels. Any inflater reads it.
namespace tuvo {

// bytes holds height rows of width bytes each, without padding.
QByteArray DeflateUpRows(const std::uint8_t* bytes, int width, int height);

} // namespace tuvo
