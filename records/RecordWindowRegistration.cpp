#include "records/RecordWindowRegistration.h"

#include "records/notes/NotesForm.h"
#include "records/sources/EditRepositoryForm.h"
#include "records/sources/SourcesForm.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

namespace {

WindowRegistry* registeredWindows = nullptr;

} // namespace

WindowRegistry* RecordWindows()
{
    return registeredWindows;
}

void RegisterRecordWindows(WindowRegistry& windows)
{
    registeredWindows = &windows;
    RecordServices& services = recordServices();

    windows.setFactory(TWindowKind::SourcesForm, [] { return new TSourcesForm(); });
    services.editRepository = [](TRepository* repository) { DoEditRepository(repository); };

    windows.setFactory(TWindowKind::NotesForm, [] { return new TNotesForm(); });
    services.rebuildNotes = [&windows] {
        if (auto* notes = qobject_cast<TNotesForm*>(windows.window(TWindowKind::NotesForm)))
            notes->Rebuild();
    };
}

} // namespace tuvo
