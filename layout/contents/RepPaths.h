#pragma once

#include "model/ChartNodes.h"

#include <QString>

// Small shared steps of the reps' field paths.
namespace tuvo {

class TRep;

// The box at a written index (from 1; empty or not a number is 1) of a list of boxes;
// nullptr for a missing list or an index of 0, below or beyond the list.
TRep* BoxAt(const TRepList* list, const QString& index);
// A quoted step ("\"text\""): the text between the quotes.
QString LiteralText(const QString& field);
bool IsLiteral(const QString& field);

} // namespace tuvo
