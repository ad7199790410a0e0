/*
 * Gives the window registry the callbacks through which it opens a chart window for an output and
 * runs the list wizard, and adds the option dialogs to the same registry.
 */
#include "chartwindow/ChartWindowRegistration.h"

#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/options/OptionDialogs.h"
#include "chartwindow/wizard/ListWizardForm.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

void RegisterChartWindow(WindowRegistry& windows, EngineHost* host)
{
    // The callback keeps the host pointer and a reference to the registry, so both must outlive
    // it.
    windows.setGraphFactory([host, &windows](std::unique_ptr<TGraphOutput> output) -> ChartWindowPort* {
        auto* window = new TGraphForm(std::move(output), host);
        window->windows = &windows;
        // The window frees itself on closing; the returned pointer is valid only until then.
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    RegisterOptionDialogs(windows.chartDialogs());
    windows.chartDialogs().listWizard = [&windows](QWidget* parent, int category) {
        TListWizardForm wizard(&windows, parent);
        return wizard.NewOutput(category);
    };
}

} // namespace tuvo
