#pragma once

#include "layout/template/LayoutTypes.h"

#include <QString>

#include <vector>

class QElapsedTimer;

// The ribbon commands that start an output, with the kind each one starts, and the form of
// the timing lines in a chart window's log.
namespace tuvo {

struct TOutputCommand {
    const char* action;
    TGraphType kind;
};
const std::vector<TOutputCommand>& outputCommands();

class TGraphOutput;

// The layouts a new output starts with: the built-in standard layout of its family, then
// the default chart or report layout of the settings where it is not "Standard" (a book:
// each section by its own family). A default that cannot be loaded leaves the standard one.
void LoadDefaultLayouts(TGraphOutput& output);

// The seconds since the clock started as a plain decimal number and "s".
QString LogSeconds(const QElapsedTimer& clock);

} // namespace tuvo
