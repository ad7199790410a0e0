#pragma once

#include "uicore/MainWindowPort.h"
#include "uicore/WindowRegistry.h"

#include <QPointer>

class QObject;
class QString;
class QWidget;

namespace tuvo {

class TRecord;

// The main window's record commands: the shared record windows opened or brought to the
// front, persons created, edited and deleted, the research-task checks, the current medium
// viewer's commands and the map window's. The main window hands in the port it answers
// (command states, showing a record, the map page), the registry of its single windows and
// the object its ribbon's actions are found under; the commands keep which medium viewer
// was last active.
class TRecordCommands {
public:
    TRecordCommands(MainWindowPort& port, WindowRegistry& windows, QObject& actionRoot);

    // Opens the shared window of the kind or brings it to the front.
    void OpenRecordWindow(TWindowKind kind);
    // The media window (with an open tree) and the duplicate search.
    void EditMediaExecute();
    void EditFindDuplicatesExecute();
    void EditNewIndiExecute();
    void EditEditIndiExecute();
    void EditDeleteIndiExecute();
    // Runs every research-task check over the tree and says how many tasks were added;
    // that count, or -1 without a tree (nothing is shown then).
    int EditTaskCheckNowExecute();
    void EditTaskSettingsExecute();
    void MediaSlideSetupExecute();
    // Runs the current medium viewer's own command of that name.
    void MediaCommandExecute(const QString& viewerAction);
    void MediatoMapExecute();
    // The map window's map type (0 to 5) and zoom commands; nothing without a map window.
    void MapTypeExecute(int maptype);
    void MapZoomExecute(int direction); // 1 in, -1 out, 0 fit
    void MapExportToFileExecute();
    // The map gallery's context menu on an item (from 0): that map type becomes the default.
    void MapSetStandardExecute(int galleryIndex);
    // Stores the default map type and checks its map type command only.
    void SetDefaultMapType(int maptype);

    // The medium viewer the Medium commands act on: the active one, else the focused one,
    // else the last active one; nullptr for none.
    QWidget* CurrentMedium();
    // A medium viewer became the active window: it stays the Medium commands' target while
    // the ribbon has the focus.
    void mediumActivated(QWidget* viewer) { m_lastActiveMedium = viewer; }

private:
    void EnableMenus(bool rebuildGalleries) { m_port.EnableMenus(rebuildGalleries); }
    void ShowObject(TRecord* record) { m_port.ShowObject(record); }
    void PostMessageBringToFront(QWidget* window) { m_port.PostMessageBringToFront(window); }
    void ShowMapPage() { m_port.ShowMapPage(); }

    MainWindowPort& m_port;
    WindowRegistry& m_windows;
    QObject& m_actionRoot;
    QPointer<QWidget> m_lastActiveMedium;
};

} // namespace tuvo
