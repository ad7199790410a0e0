#pragma once

#include <QString>

// Formulas evaluated against a rep: conditions of conditional fonts and frames, formula
// items of content blocks. A condition holds unless its value is exactly "FALSE", so an
// empty value, a number or "TRUE" all hold.
namespace tuvo {

class TRep;
class TRenderContent;
class TRenderContents;
class TRenderFont;
class TRenderFrame;

// The formula's value as text, with the rep's field paths and methods as its identifiers and
// functions; without a rep, with none. Parsed formulas are kept by their text.
QString evaluate(const TRep* rep, const QString& expression);
bool ConditionHolds(const TRep* rep, const QString& condition);
// Frees the kept formulas.
void ClearFormulaCache();
int FormulaCacheSize();

// The first conditional font whose condition holds, else the basic font. For an overflow
// rep the conditions are evaluated against its first rep.
const TRenderFont* RenderFont(const TRenderContent& item, const TRep* rep);
const TRenderFrame* Frame(const TRenderContents& block, const TRep* rep);
// Whether the chart window draws the item as selected.
bool Selected(const TRenderContent& item, const TRep* rep);

} // namespace tuvo
