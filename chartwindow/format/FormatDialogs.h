#pragma once

class QWidget;

// The format dialogs as the main window's commands open them on a chart window.
namespace tuvo {

class TGraphForm;

// The conditional box and text dialogs; true when closed with OK.
bool ShowFrameConditionalDialog(TGraphForm& window, QWidget* parent);
bool ShowFontConditionalDialog(TGraphForm& window, QWidget* parent);
void ShowParagraphDialog(TGraphForm& window, QWidget* parent);
// The gradient dialog on the selection's fill and gradient; on OK both go to the selection.
void ShowGradientDetails(TGraphForm& window, QWidget* parent);

} // namespace tuvo
