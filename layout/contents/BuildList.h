#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Content building: one content block and one rep become runs of text and pictures in their
// fonts, measured in millimetres but not yet placed.
namespace tuvo {

class TMeasureCanvas;
class TRenderContents;
class TRenderList;
class TRep;

// One active [ALL] repetition.
struct TBuildListLoop {
    std::int32_t startitem = 0; // where the next cycle starts again
    std::int32_t cycle = 1;     // the current element, from 1
    std::int32_t count = 0;     // the number of elements
    QString infostr;            // this level's part of the path, up to its "[ALL]" and one more character
};

inline constexpr int maxloopdepth = 8;

struct TBuildListLoops {
    std::int32_t depth = 0;
    std::array<TBuildListLoop, maxloopdepth + 1> stack; // levels 1 to maxloopdepth; 0 unused
};

// Appends the block's runs for the rep to list. Without a canvas nothing is measured (text
// runs are 1 x 1 mm). dpmm of 0 counts as 1. RemoveEmptyLines gives empty line-break runs
// no height. An item with more than maxloopdepth [ALL] levels gives no runs and a layout
// diagnostic; the rest of the block is built.
void BuildList(TRenderContents& block, TMeasureCanvas* canvas, const TRep* rep, double horzdpmm,
               double vertdpmm, TRenderList& list, bool RemoveEmptyLines);

// At least two characters, beginning with "@": a picture reference "@file@".
bool isPicture(const QString& s);
// firstline: fromstr up to the first carriage return; fromstr: what follows, without a line
// feed right after the carriage return.
void StripFirstLine(QString& fromstr, QString& firstline);
// Removes the first pair of "_" markers; the characters between them (counted from 1) are
// u_start to u_end. A single underscore is no marker: it stays, and nothing is underlined.
// Pictures stay as they are.
void CalcUnderLinePositions(QString& s, std::int32_t& u_start, std::int32_t& u_end);

} // namespace tuvo
