/*
 * Connects the source editor to the rest of the program: a factory in the window registry and two
 * handlers in the record services, through which the sources window opens the editor without
 * including its class.
 */
#include "records/sources/SourceEditorRegistration.h"

#include "records/sources/EditSourceForm.h"
#include "records/sources/NewOrSelectForms.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

void RegisterSourceEditor(WindowRegistry& windows)
{
    TEditSourceForm::SetWindows(&windows);
    windows.setFactory(TWindowKind::EditSourceForm, [] { return new TEditSourceForm; });
    RecordServices& services = recordServices();
    services.editSource = [](TSource* source, TSourceCit* citation) {
        TEditSourceForm::DoEditSource(source, citation);
    };
    services.chooseSource = [](QWidget* parent) { return ChooseSource(parent); };
}

} // namespace tuvo
