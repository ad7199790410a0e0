/*
 * Loads, saves and manages the layouts of the output in the chart window. Loading from a file or
 * from a resource runs through one function that brackets the exchange with the window's
 * setting-up state and then rebuilds the chart. Loading and saving act on the target output, which
 * in a book can be a section instead of the shown book. The gallery goes by the shown output
 * itself.
 */
#include "chartwindow/layouts/ChartLayoutCommands.h"

#include "charts/layouts/LayoutFiles.h"
#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "chartwindow/layouts/LayoutsForm.h"
#include "chartwindow/layouts/SaveLayoutForm.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QDir>
#include <QWidget>

namespace tuvo {

void TChartLayoutCommands::LoadLayoutFromFile(const QString& name)
{
    loadLayout(name, true);
}

void TChartLayoutCommands::LoadLayoutFromResource(const QString& name)
{
    loadLayout(name, false);
}

void TChartLayoutCommands::loadLayout(const QString& name, bool fromFile)
{
    // Both checks stand before any change of state, so a refused or deferred load leaves the
    // window as it was.
    if (!m_window.shownOutput() || m_window.deferWhileBusy(true))
        return;
    TWaitCursor wait;
    // Each way out below has to switch this off again, the early return for a missing target
    // included.
    m_window.setSettingUp(true);
    // The selected elements belong to the layout that goes.
    m_window.ClearSelection();
    TGraphOutput* target = m_window.TargetOutput();
    if (!target) {
        m_window.setSettingUp(false);
        return; // a book itself loads no layout
    }
    const QString title = m_window.layoutWindow()->windowTitle();
    if (fromFile) {
        // The graph type is part of the lookup, so the same layout name can lead to different
        // files for different chart types.
        const QString file = LayoutFileName(LayoutFolder(), name, target->graphtype);
        if (!target->LoadLayoutFromXMLFile(file))
            uiServices().messageBox(getLNG(30302).arg(QDir::toNativeSeparators(file)), title,
                                    MB_OK | MB_ICONEXCLAMATION);
    } else if (!target->LoadLayoutFromXMLResource(LayoutResourceName(name, target->graphtype))) {
        uiServices().messageBox(getLNG(30302).arg(name), title, MB_OK | MB_ICONEXCLAMATION);
    }
    target->LayoutName = name;
    target->LayoutModified = false;
    m_window.SetHandMode(false);
    // The chart is rebuilt while the setting-up state still holds; the page view gets the focus
    // after it ends.
    m_window.RunBuilder();
    m_window.setSettingUp(false);
    m_window.focusPageView();
}

void TChartLayoutCommands::SaveLayoutExecute()
{
    TGraphOutput* target = m_window.TargetOutput();
    if (!target)
        return; // a book page that lies in no section
    // A reference, not a copy: the paper and type set below, and the pointer given to the dialog,
    // reach the target's own settings.
    TRenderSettings& layout = *target->rendersettings;
    TGraphOutput* output = m_window.shownOutput();
    if (target != output) {
        // A section takes the book's paper where it has none of its own.
        const TRenderSettings& bookLayout = *output->rendersettings;
        // One missing side replaces both, so 210 by 0 takes the book's width and height together
        // and the sides do not mix two papers.
        if (layout.PaperWidth == 0 || layout.PaperHeight == 0) {
            layout.PaperWidth = bookLayout.PaperWidth;
            layout.PaperHeight = bookLayout.PaperHeight;
        }
        layout.graphtype = target->graphtype;
    }
    TSaveLayoutForm dialog(m_window.layoutWindow());
    dialog.rendersettings = &layout;
    dialog.layoutname = target->LayoutName;
    dialog.layoutsection = GraphTypeName(target->graphtype);
    dialog.exec();
    // The dialog's name decides, not the result of exec: an empty one leaves the target's name and
    // modified mark alone.
    if (dialog.layoutname.isEmpty())
        return;
    target->LayoutName = dialog.layoutname;
    target->LayoutModified = false;
    m_window.PageCheck();
}

void TChartLayoutCommands::ManageLayoutsExecute()
{
    QWidget* chart = m_window.layoutWindow();
    // window() returns the chart itself when it is a top-level window; the gallery then gets no
    // parent. A chart inside another window passes that window on.
    TLayoutsForm gallery(chart->window() != chart ? chart->window() : nullptr);
    const TGraphOutput* output = m_window.shownOutput();
    // With no output shown the gallery still opens, with an empty family and section.
    gallery.FileExtension = output ? LayoutFamilyOf(output->graphtype) : QString();
    gallery.Section = output ? GraphTypeName(output->graphtype) : QString();
    gallery.GraphForm = chart;
    gallery.exec();
}

} // namespace tuvo
