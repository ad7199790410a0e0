#include "records/RecordWindowRegistration.h"

#include "model/Multimedia.h"
#include "records/media/MediaAddWizard.h"
#include "records/media/MediaRoutines.h"
#include "records/media/MediumViewerOpening.h"
#include "records/sources/SourceEditorRegistration.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"

#include <QApplication>

namespace tuvo {

void RegisterRecordWindows(WindowRegistry& windows)
{
    RecordServices& services = recordServices();

    // Medium viewers
    SetMediumViewerWindows(&windows);
    services.EditMedium = [](TMultimedia* medium, QAbstractItemView* list) { EditMedium(medium, list); };
    services.viewNewMedium = [](TMultimedia* medium) {
        if (QWidget* viewer = CreateMediumViewer(medium))
            if (MainWindowPort* port = mainWindowPort())
                port->PostMessageBringToFront(viewer);
    };

    // The media window and adding media
    RegisterMediaWindow(windows);
    services.AddMedia = [](TRecordWithMMandNotes* linkTo) { return AddMedia(linkTo, QApplication::activeWindow()); };

    // Sources
    RegisterSourceEditor(windows);
}

} // namespace tuvo
