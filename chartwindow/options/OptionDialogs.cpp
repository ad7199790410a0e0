/*
 * Runs the option dialogs modally, for the callbacks handed to the main window's dialog table and
 * for the commands of the chart window itself.
 */
#include "chartwindow/options/OptionDialogs.h"

#include "chartwindow/GraphForm.h"
#include "chartwindow/options/BookmarkForms.h"
#include "chartwindow/options/GraphGenerationLimitsForm.h"
#include "uicore/ChartDialogs.h"
#include "uicore/MainWindowPort.h"

namespace tuvo {

void RegisterOptionDialogs(TChartDialogs& dialogs)
{
    dialogs.editBookmarks = [](QWidget* parent, int category) {
        // Any category other than 1 or 2 opens the charts.
        TBookmarksForm form(category == 1 ? bmReports : category == 2 ? bmBooks : bmCharts, parent);
        form.exec();
    };
    dialogs.newOutputLimits = [](QWidget* parent, TGraphType kind, TEventCodeSet& events,
                                 std::optional<std::vector<TIndividual*>>& persons, TGraphOutput* book) {
        TGraphGenerationLimitsForm form(kind, events, book, parent);
        // Cancel leaves here before events and persons are written, so the caller's values stay as
        // they were.
        if (form.exec() != QDialog::Accepted)
            return false;
        events = form.grapheventcodes;
        persons = form.graphlist;
        return true;
    };
}

// ---- the chart window's commands ------------------------------------------------------------

void TGraphForm::EditGenerationLimitsExecute()
{
    // The form edits this window's output in place, so the result of exec is not needed.
    TGraphGenerationLimitsForm form(this, this);
    form.exec();
}

void TGraphForm::AddBookmarkExecute()
{
    // The form takes the output by reference, so without one there is nothing to open.
    if (!m_output)
        return;
    // A book window saves the whole book.
    TBookmarkAddForm form(*m_output, this);
    form.exec();
}

} // namespace tuvo
