#include "uicore/RecordWindow.h"

#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "uicore/WindowRegistry.h"

#include <QMetaObject>
#include <QWidget>

#include <utility>

namespace tuvo {

void RecordWindow::recordChanged(const TRecordChange& change)
{
    // Of a record gone only a deleted person matters here (the lists drop it); whoever held
    // another record let go of it while it was being removed.
    if (change.change == TChange::Removed && change.kind != TRecordKind::Person)
        return;
    switch (change.kind) {
    case TRecordKind::Medium:
        if (change.medium && shownMedium() == change.medium) {
            if (auto* window = dynamic_cast<QWidget*>(this)) {
                closeAndFree(window);
                return;
            }
        }
        mediaChanged(change.medium);
        break;
    case TRecordKind::Note:
        if (change.record)
            noteChanged(static_cast<TNote*>(change.record));
        break;
    case TRecordKind::Source:
        if (change.record)
            sourceChanged(static_cast<TSource*>(change.record));
        break;
    case TRecordKind::Repository:
        if (change.record)
            repositoryChanged(static_cast<TRepository*>(change.record));
        break;
    case TRecordKind::Person:
    case TRecordKind::Family:
        if (change.change == TChange::Removing)
            personRemoving(change.record, change.replacement);
        else if (change.change == TChange::Removed && change.kind == TRecordKind::Person)
            personDeleted();
        else if (change.change == TChange::Changed && change.record)
            personChanged(change.record);
        break;
    default:
        break;
    }
}

void RecordWindow::manyRecordsChanged()
{
    personDeleted();
    mediaChanged(nullptr);
}

void RecordWindow::currentPersonChanged(TIndividual* /*person*/)
{
    dataUpdate();
}

void RecordWindow::refillOnceChangeIsDone(std::function<void()> refill)
{
    auto* window = dynamic_cast<QObject*>(this);
    if (!window || m_refillQueued)
        return;
    m_refillQueued = true;
    // Queued on the window itself: a window closed meanwhile takes the call with it.
    QMetaObject::invokeMethod(
        window,
        [this, refill = std::move(refill)] {
            m_refillQueued = false;
            refill();
        },
        Qt::QueuedConnection);
}

} // namespace tuvo
