#pragma once

#include "layout/template/LayoutTypes.h"

#include <QIcon>
#include <QString>

class QAction;
class QMenu;
class QWidget;

// What the commands of the chart pages (the Layout page with its panels, the Format page)
// need of the main window and its ribbon. The commands read and set the states of the
// ribbon's commands and galleries and fill its panels, but never lay the ribbon out.
namespace tuvo {

class ChartWindowPort;
class TRibbonGroup;
class TWexoRibbonGallery;

// The ribbon as the chart pages' commands see it: its parts by name, its menus, and what
// follows when they made some of its parts anew.
class ChartPagesRibbon {
public:
    virtual ~ChartPagesRibbon() = default;

    // The ribbon's commands, galleries, groups and other controls by name; nullptr for a
    // name it does not hold.
    virtual QAction* action(const QString& name) const = 0;
    virtual TWexoRibbonGallery* gallery(const QString& name) const = 0;
    virtual TRibbonGroup* group(const QString& name) const = 0;
    virtual QWidget* control(const QString& name) const = 0;
    // The application menu, and a new drop-down menu in the ribbon's look.
    virtual QMenu* applicationMenu() const = 0;
    virtual QMenu* createMenu() = 0;
    // A panel's buttons were made anew: the group is measured again.
    virtual void groupRebuilt(TRibbonGroup* group) = 0;
    // Generated parts changed together: the ribbon holds its layout from begin to end, and
    // fits its pages again after the end.
    virtual void beginChange() = 0;
    virtual void endChange() = 0;
    // A line of the developer's diagnostics (rebuild timings).
    virtual void appendDiagnostic(const QString& line) = 0;
};

// The main window as the chart pages' commands see it.
class ChartPagesHost {
public:
    virtual ~ChartPagesHost() = default;

    // The window that owns the generated commands and menus, and that dialogs open over.
    virtual QWidget* pagesWindow() = 0;
    virtual ChartPagesRibbon& pagesRibbon() = 0;
    // The chart window the pages act on, or nullptr.
    virtual ChartWindowPort* currentChart() = 0;
    // The command states recomputed once the current event has been handled.
    virtual void statesChanged() = 0;
    // The command states recomputed at once, and the page of that name made the active one
    // when it has a tab.
    virtual void activatePage(const QString& name) = 0;
    // The small picture of an output kind (a book's chapter entries).
    virtual QIcon outputIcon(TGraphType kind) = 0;
};

} // namespace tuvo
