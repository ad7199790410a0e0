#include "editors/EditorRegistration.h"

#include "editors/EditEventForm.h"
#include "editors/EditNameForm.h"
#include "editors/IndiForm.h"
#include "editors/IndiNewOrSelectForm.h"
#include "editors/NoteCommands.h"
#include "editors/merge/MergeAutoForm.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

void RegisterEditors(WindowRegistry& windows, EngineHost* host)
{
    SetNoteEditorWindows(&windows);
    windows.setFactory(TWindowKind::EditEventForm, [&windows] { return new TEditEventForm(windows); });
    windows.setFactory(TWindowKind::EditNameForm, [&windows] { return new TEditNameForm(&windows); });
    windows.setFactory(TWindowKind::IndiForm, [&windows] { return new TIndiForm(windows); });
    windows.setFactory(TWindowKind::MergeAutoForm, [&windows, host] { return new TMergeAutoForm(windows, host); });
    // A picker already in force (a test's scripted one) stays.
    static TIndiSelect picker;
    if (!personPicker())
        installPersonPicker(&picker);
}

} // namespace tuvo
