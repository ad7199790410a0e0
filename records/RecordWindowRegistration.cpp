/*
 * Connects the record windows to the rest of the program through two tables: factories in the
 * window registry, which create a window on demand, and function members of the record services,
 * which other code calls without knowing the window classes.
 */
#include "records/RecordWindowRegistration.h"

#include "model/Multimedia.h"
#include "records/map/MapRegistration.h"
#include "records/media/MediaAddWizard.h"
#include "records/media/MediaRoutines.h"
#include "records/media/MediumViewerOpening.h"
#include "records/notes/NotesForm.h"
#include "records/places/PlacesRegistration.h"
#include "records/sources/EditRepositoryForm.h"
#include "records/sources/SourceEditorRegistration.h"
#include "records/sources/SourcesForm.h"
#include "records/tasks/TaskRegistration.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>

namespace tuvo {

namespace {

KeptRegistry registeredWindows;

} // namespace

WindowRegistry* RecordWindows()
{
    return registeredWindows.get();
}

void RegisterRecordWindows(WindowRegistry& windows)
{
    // The registry is kept before anything else, because the services set below may look up open
    // windows through RecordWindows().
    registeredWindows.keep(&windows);
    RecordServices& services = recordServices();

    // Medium viewers
    SetMediumViewerWindows(&windows);
    services.EditMedium = [](TMultimedia* medium, QAbstractItemView* list) { EditMedium(medium, list); };
    services.viewNewMedium = [](TMultimedia* medium) {
        // Without a viewer or a main window nothing is posted.
        if (QWidget* viewer = CreateMediumViewer(medium))
            if (MainWindowPort* port = mainWindowPort())
                port->PostMessageBringToFront(viewer);
    };

    // The media window and adding media
    RegisterMediaWindow(windows);
    // The active window is asked for at each call, so the dialog's parent is the window in use
    // then.
    services.AddMedia = [](TRecordWithMMandNotes* linkTo) { return AddMedia(linkTo, QApplication::activeWindow()); };

    // Sources and repositories
    RegisterSourceEditor(windows);
    windows.setFactory(TWindowKind::SourcesForm, [] { return new TSourcesForm(); });
    services.editRepository = [](TRepository* repository) { DoEditRepository(repository); };

    // Notes
    windows.setFactory(TWindowKind::NotesForm, [] { return new TNotesForm(); });
    // Captures no registry: OpenRecordWindow looks it up at each call and gives nullptr when the
    // registry or the notes window is gone, which makes the rebuild do nothing.
    services.rebuildNotes = [] {
        if (auto* notes = OpenRecordWindow<TNotesForm>(TWindowKind::NotesForm))
            notes->Rebuild();
    };

    // Places
    RegisterPlacesWindow(windows);

    // Research tasks
    RegisterTaskWindows(windows);
    // The map
    RegisterMapWindow(windows);
}

} // namespace tuvo
