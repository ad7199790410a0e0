#pragma once

#include <QByteArray>

#include <vector>

// A font program cut down to the glyphs a document shows, for embedding in a PDF. A face
// that stands in for a few characters (one CJK face is some 16 MB) would otherwise make
// every document that uses it that large.
namespace tuvo {

// The program (a single face) with only the given glyphs and the tables a PDF reader needs.
// Glyph numbers (and a CID-keyed face's CIDs) stay as they were, since the text addresses
// glyphs by them. Empty when the program cannot be cut; the caller then embeds it whole.
QByteArray subsetFontProgram(const QByteArray& program, const std::vector<unsigned>& glyphs);

} // namespace tuvo
