#pragma once

#include "layout/template/LayoutTypes.h"
#include "model/EventCodes.h"

#include <QRect>
#include <QString>

#include <vector>

class QWidget;

// What every window asks of the main window: opening a record's editor, the title and the
// command states. (Record changes are announced to the windows by the model, see
// model/RecordChanges.h.) The shell implements it and installs it at start-up; window tests
// install a recording fake.
namespace tuvo {

class ChartWindowPort;
class TBookmarks;
class TGraphOutput;
class TIndividual;
class TRecord;

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // Opens the editor of the record's kind (a family: its husband, else its wife).
    virtual void ShowObject(TRecord* record) = 0;
    // The person with that hexadecimal UID, else the source with it; nothing for neither.
    virtual void ShowObjectByUID(const QString& uidhex) = 0;
    // Opens the record's editor once the current event has been handled (a click in a
    // window that the editor may replace); nothing when the record is gone by then.
    virtual void PostShowObject(TRecord* record) = 0;
    // Brings the window to the front once the current event has been handled.
    virtual void PostMessageBringToFront(QWidget* window) = 0;

    virtual void SetTitle() = 0;
    // Recomputes the state of every command; true also rebuilds the layout galleries.
    virtual void EnableMenus(bool rebuildGalleries) = 0;
    // A chart window's selection changed by the mouse: the ribbon shows its "Format" page
    // when anything is selected, else its "Layout" page, and arranges its groups again.
    virtual void ShowSelectionPage(bool anySelected) { (void)anySelected; }
    // The map window has been shown: the command states are computed again and the ribbon
    // shows its "Map" page.
    virtual void ShowMapPage() { EnableMenus(false); }
    // The main window's client area below the ribbon, in screen coordinates: where the map
    // window goes when it is maximized. Empty when there is no such area.
    virtual QRect AreaBelowRibbon() const { return {}; }

    // The chart windows: taking a new one in, and the one the commands act on (the active
    // one, else the last active one still open, else none).
    virtual void AddGraphForm(ChartWindowPort* window) = 0;
    virtual ChartWindowPort* CurrentGraph() = 0;

    // The saved outputs (favourites) of the open tree.
    virtual TBookmarks& bookmarks() = 0;
    // Asks for what a new output of the kind needs (start person, second person, a list of
    // persons, event kinds) for the book (nullptr for none); false when the user cancelled or
    // chose nothing, persons then empty. An empty list of a multi-person kind means every person.
    virtual bool SelectOutputParameters(TGraphType kind, std::vector<TIndividual*>& persons,
                                        TEventCodeSet& events, TGraphOutput* book) = 0;
};

// The main window in force; nullptr until the shell (or a test) installs one.
MainWindowPort* mainWindowPort();
void installMainWindowPort(MainWindowPort* port);

} // namespace tuvo
