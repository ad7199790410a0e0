/*
 * Runs the wizard in an inner scope, so that it is destroyed before the viewer it opened is
 * brought to the front, and links the viewer's medium to the record when there is one.
 */
#include "records/media/MediaAddWizard.h"

#include "model/Record.h"
#include "records/media/MediaAddWizardForm.h"
#include "uicore/RecordWindow.h"

namespace tuvo {

QWidget* AddMedia(TRecordWithMMandNotes* linkTo, QWidget* parent)
{
    QWidget* viewer = nullptr;
    {
        TMediaAddWizardForm wizard(linkTo, parent);
        wizard.exec();
        viewer = wizard.newform;
    }
    if (viewer) {
        if (auto* window = dynamic_cast<RecordWindow*>(viewer); window && linkTo && window->shownMedium())
            linkTo->AddMedium(window->shownMedium());
        viewer->raise();
        viewer->activateWindow();
    }
    return viewer;
}

} // namespace tuvo
