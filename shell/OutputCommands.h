#pragma once

#include <QString>

class QElapsedTimer;

// How a new output gets its layouts, and the form of the timing lines in a chart window's
// log. (The commands that start an output are in the ribbon's tables.)
namespace tuvo {

class TGraphOutput;

// The layouts a new output starts with: the built-in standard layout of its family, then
// the default chart or report layout of the settings where it is not "Standard" (a book:
// each section by its own family). A default that cannot be loaded leaves the standard one.
void LoadDefaultLayouts(TGraphOutput& output);

// The seconds since the clock started as a plain decimal number and "s".
QString LogSeconds(const QElapsedTimer& clock);

} // namespace tuvo
