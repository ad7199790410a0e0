#pragma once

#include "layout/template/LayoutTypes.h"
#include "model/EventCodes.h"

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The chart window library's dialogs that the main window opens on its own: the output
// wizard, the editor of the saved outputs and the generation-limits dialog for a new event
// list. The chart window library fills them in at start-up; a dialog that is not there is
// not offered (its command does nothing).
namespace tuvo {

class ChartWindowPort;
class TGraphOutput;
class TIndividual;

struct TChartDialogs {
    // The output wizard of a category (0 charts, 1 reports, 2 books), run modally; the chart
    // window it built (not yet shown or listed), or nullptr.
    std::function<ChartWindowPort*(QWidget* parent, int category)> listWizard;
    // The editor of the saved outputs of a category (0 charts, 1 reports, 2 books), modal.
    std::function<void(QWidget* parent, int category)> editBookmarks;
    // The generation-limits dialog for a new output of the kind (an event list) that will
    // belong to the book (nullptr for none), modal. It starts from `events`; on OK it returns
    // true with the chosen event kinds in `events` and the chosen persons in `persons`
    // (left empty when the dialog chose none).
    std::function<bool(QWidget* parent, TGraphType kind, TEventCodeSet& events,
                       std::optional<std::vector<TIndividual*>>& persons, TGraphOutput* book)>
        newOutputLimits;
};

} // namespace tuvo
