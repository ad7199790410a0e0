#pragma once

#include "uicore/WindowRegistry.h"

#include <QList>
#include <QPageSize>
#include <QStringList>

#include <bitset>
#include <functional>

class QAction;

// Everything the main window's command states are derived from, gathered at one moment.
// The windows are reached through their ports; nothing here is changed by the states.
namespace tuvo {

class ChartWindowPort;
class MapWindowPort;
class MediumViewerPort;
class TBookmarks;
class TGraphOutput;
class TFamTree;

struct TActionContext {
    const TFamTree* tree = nullptr;
    // The chart window the commands act on, the current medium viewer, the map window
    // (each nullptr when there is none).
    ChartWindowPort* chart = nullptr;
    MediumViewerPort* viewer = nullptr;
    MapWindowPort* map = nullptr;
    bool mapShown = false; // the map window exists and is visible

    QStringList recentFiles; // most recent first
    int defaultMapType = 0;
    const TBookmarks* bookmarks = nullptr; // the saved outputs of the open tree
    int pluginActions = 0;                 // commands the plug-ins added

    // The update check: whether it has data, and how many important updates it found.
    bool updateDataAvailable = false;
    int importantUpdates = 0;

    // The window kinds a library registered, and whether chart windows can be made: a
    // command whose window cannot be made stays disabled.
    std::bitset<std::size_t(TWindowKind::Count)> windowKinds;
    bool chartWindows = false;

    // The main window's command of that name as it stands (nullptr when it has none): the
    // Format page's panels are rebuilt only when a command's state really changes.
    std::function<const QAction*(const QString&)> mainAction;
    // The chart's output and the output of the page it shows (a book's section there); the
    // family the layout gallery lists ("TuvoChartLayout", "TuvoReportLayout", empty before the
    // first listing, "-refresh needed-" to list again); the printer the charts lay out for
    // and the one the paper-size menu was made for.
    const TGraphOutput* output = nullptr;
    const TGraphOutput* section = nullptr;
    QString layoutGallerySection;
    QString printerName;
    QString lastPrinterDevice;
    // Read only when the printer differs from lastPrinterDevice: its papers and the current one.
    QList<QPageSize> printerPapers;
    QPageSize printerPaper;
    // The caller asks for the generated parts to be made anew.
    bool fullRebuild = false;
};

} // namespace tuvo
