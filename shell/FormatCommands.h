#pragma once

#include "platform/Color.h"
#include "shell/ChartPagesHost.h"

#include <optional>

// The Format page's commands: each looks its preset up in the tables and hands it to the
// current chart window; without a chart window they change nothing.
namespace tuvo {

class TCommandRunner;

class TFormatCommands {
public:
    TFormatCommands(ChartPagesHost& host, TCommandRunner& commands);

    // Binds the page's commands, colour palettes and font boxes of the ribbon.
    void bind();

private:
    ChartPagesRibbon& ribbon() const { return m_host.pagesRibbon(); }
    // The colour dialog over the main window; the colour chosen is remembered as the one the
    // dialog showed last.
    std::optional<TColor> chooseColor(TColor initial);

    ChartPagesHost& m_host;
    TCommandRunner& m_commands;
    // The colour the colour dialog showed last (the shadow colour starts from it).
    TColor m_lastDialogColor;
};

} // namespace tuvo
