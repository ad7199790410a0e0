#pragma once

#include <QStringList>

// The nine decorative frames built into the program, "CFRAME00" to "CFRAME08": SVG
// drawings in pure red (becomes the box's fill colour), green (white), blue (line colour)
// and black, each pixel's red, green and blue adding up to at most 255 so that
// colourising never clips.
namespace tuvo {

// Their names, in order.
QStringList BuiltInFrameNames();
// Loads them into the list of built-in frames; one that cannot be read is left out, with a
// diagnostic. Start-up, tuvo-cli and the tests call it once.
void RegisterBuiltInFrames();

} // namespace tuvo
