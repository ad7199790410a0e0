#include "editors/EditorRegistration.h"

#include "editors/event/EditEventForm.h"
#include "editors/person/EditNameForm.h"
#include "editors/person/IndiForm.h"
#include "editors/pickers/IndiNewOrSelectForm.h"
#include "editors/NoteCommands.h"
#include "editors/merge/MergeAutoForm.h"
#include "editors/merge/MergeForm.h"
#include "editors/valueindex/NamesForm.h"
#include "settings/ui/WindowOwnership.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

void RegisterEditors(WindowRegistry& windows, EngineHost* host)
{
    SetNoteEditorWindows(&windows);
    windows.setFactory(TWindowKind::EditEventForm, [&windows] { return new TEditEventForm(windows); });
    windows.setFactory(TWindowKind::EditNameForm, [&windows] { return new TEditNameForm(&windows); });
    windows.setFactory(TWindowKind::IndiForm, [&windows] { return new TIndiForm(windows); });
    // The value indexes follow the order of their modes.
    for (int mode = valueindex::emLastnames; mode <= valueindex::emMarriageTypes; ++mode)
        windows.setFactory(TWindowKind(int(TWindowKind::LastNamesForm) + mode - 1), [&windows, mode] {
            auto* form = new TNamesForm(&windows);
            // Owned before it first shows: owning a shown window hides and maps it again, and
            // a window manager can miss the second mapping, leaving the index never shown.
            OwnWindow(form);
            form->SetMode(valueindex::TEditMode(mode));
            return form;
        });
    windows.setFactory(TWindowKind::MergeForm, [&windows] { return new TMergeForm(&windows); });
    windows.setFactory(TWindowKind::MergeAutoForm, [&windows, host] { return new TMergeAutoForm(windows, host); });
    // A picker already in force (a test's scripted one) stays.
    static TIndiSelect picker;
    if (!personPicker())
        installPersonPicker(&picker);
}

} // namespace tuvo
