#include "editors/EditorRegistration.h"

#include "editors/NoteCommands.h"

namespace tuvo {

void RegisterEditors(WindowRegistry& windows, EngineHost* /*host*/)
{
    SetNoteEditorWindows(&windows);
}

} // namespace tuvo
