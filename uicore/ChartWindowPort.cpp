/*
 * Turns the model's change notices into a rebuild, a new selection or the closing of a chart
 * window, waking the idle scheduler after a rebuild or selection.
 */
#include "uicore/ChartWindowPort.h"

#include "uicore/IdleScheduler.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

void ChartWindowPort::recordChanged(const TRecordChange& change)
{
    switch (change.kind) {
    case TRecordKind::Person:
        // Removal ends here and never reaches the rebuild below; other changes to a person fall
        // through to it.
        if (change.change == TChange::Removing) {
            if (QWidget* window = widget())
                closeAndFree(window);
            return;
        }
        [[fallthrough]];
    case TRecordKind::Family:
    case TRecordKind::Place:
        // The removal notice of a family or place starts no rebuild.
        if (change.change == TChange::Removing)
            return;
        ApplyChanges();
        wakeIdleScheduler();
        break;
    default:
        break;
    }
}

void ChartWindowPort::manyRecordsChanged()
{
    ApplyChanges();
    wakeIdleScheduler();
}

void ChartWindowPort::currentPersonChanged(TIndividual* person)
{
    SelectIndi(person);
    wakeIdleScheduler();
}

} // namespace tuvo
