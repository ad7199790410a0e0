/*
 * Opens the format dialogs modally on a chart window and connects the window's own format commands
 * to them. The two conditional dialogs have to be filled with gatherAndBuild before exec, while
 * the others are run as constructed. The gradient dialog only returns a choice, which is then
 * written to the selection here.
 */
#include "chartwindow/format/FormatDialogs.h"

#include "chartwindow/GraphForm.h"
#include "chartwindow/format/FontConditionalForm.h"
#include "chartwindow/format/FrameConditionalForm.h"
#include "chartwindow/format/LinesAndDistancesForms.h"
#include "chartwindow/format/ParagraphForm.h"
#include "chartwindow/format/ShadowAndGradientForms.h"

#include <QAction>

#include <cmath>

namespace tuvo {

bool ShowFrameConditionalDialog(TGraphForm& window, QWidget* parent)
{
    TFormatFrameConditionalForm dialog(window, parent);
    dialog.gatherAndBuild();
    return dialog.exec() == QDialog::Accepted;
}

bool ShowFontConditionalDialog(TGraphForm& window, QWidget* parent)
{
    TFormatConditionalForm dialog(window, parent);
    // Gathering runs through the dialog's overrides, so it has to wait until the object is fully
    // constructed.
    dialog.gatherAndBuild();
    // The result only tells how the dialog was closed; edits made in it are already in the chart.
    return dialog.exec() == QDialog::Accepted;
}

void ShowParagraphDialog(TGraphForm& window, QWidget* parent)
{
    TFormatParagraphForm dialog(window, parent);
    dialog.exec();
}

void ShowGradientDetails(TGraphForm& window, QWidget* parent)
{
    const TSelectionValues values = window.selectionValues();
    // The dialog takes whole degrees, so an angle of 44.6 is offered as 45.
    const auto chosen = AskGradient(parent, values.FillColor, values.GradientColor,
                                    int(std::lround(values.GradientAngle)));
    // Without a choice the selection keeps its fill and its unrounded angle.
    if (!chosen)
        return;
    window.SetFrameFillColor(chosen->color1);
    window.SetFrameGradient(chosen->color2, chosen->angle);
}

// ---- the chart window's own format commands -----------------------------------------------

void TGraphForm::createFormatDialogActions()
{
    auto* shadow = new QAction(this);
    shadow->setObjectName(QStringLiteral("FrameShadowDetail"));
    shadow->setData(3694);
    addAction(shadow);
    m_actions.append(shadow);
    connect(shadow, &QAction::triggered, this, &TGraphForm::FrameShadowDetailExecute);
    // This action and the next are looked up by name, not created here, so they must exist before
    // this runs.
    connect(action(QStringLiteral("EditLines")), &QAction::triggered, this, &TGraphForm::EditLinesExecute);
    connect(action(QStringLiteral("EditDistances")), &QAction::triggered, this, &TGraphForm::EditDistancesExecute);
}

void TGraphForm::FrameShadowDetailExecute()
{
    TGraphShadowForm dialog(*this, selection().sel_frames(), false, this);
    dialog.exec();
}

void TGraphForm::EditLinesExecute()
{
    // With no target output the command does nothing.
    if (TGraphOutput* target = TargetOutput()) {
        TGraphLinesForm dialog(*this, *target->rendersettings, this);
        dialog.exec();
    }
}

void TGraphForm::EditDistancesExecute()
{
    if (TGraphOutput* target = TargetOutput()) {
        TGraphDistancesForm dialog(*this, *target->rendersettings, this);
        dialog.exec();
    }
}

} // namespace tuvo
