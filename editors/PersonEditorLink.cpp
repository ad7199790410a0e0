/*
 * Reaches the person editor through the window registry by casting its IndiForm window to
 * PersonEditorLink, and tells whether that editor shows a given record.
 */
#include "editors/PersonEditorLink.h"

#include "model/Family.h"
#include "model/Individual.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

bool ShowsOwner(const PersonEditorLink& editor, const TRecord* owner)
{
    const TIndividual* shown = editor.shownPerson();
    if (!shown || !owner)
        return false;
    if (static_cast<const TRecord*>(shown) == owner)
        return true;
    // An owner that is no family casts to nullptr and counts as not shown.
    const auto* family = dynamic_cast<const TFamily*>(owner);
    return family && (family->Husband == shown || family->Wife == shown);
}

PersonEditorLink* OpenPersonEditor(const WindowRegistry& windows)
{
    return dynamic_cast<PersonEditorLink*>(windows.window(TWindowKind::IndiForm));
}

PersonEditorLink* PersonEditor(WindowRegistry& windows)
{
    return dynamic_cast<PersonEditorLink*>(windows.open(TWindowKind::IndiForm));
}

} // namespace tuvo
