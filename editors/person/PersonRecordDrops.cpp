// What the person editor takes when a note, medium, source or value of another window is
// dropped on the person's or the partnership's side.
#include "editors/person/PersonRecordPages.h"
#include "model/RecordChanges.h"
#include "model/Source.h"

#include "editors/PersonEditorLink.h"
#include "model/Event.h"
#include "model/Individual.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/SourceCit.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>

namespace tuvo {

namespace {

// Whether a value index holds values of events of that code.
bool isValueIndexEvent(int code)
{
    switch (TEventCode(code)) {
    case evOCCU:
    case evRELI:
    case evNATI:
    case evEDUC:
    case evTITL:
        return true;
    default:
        return false;
    }
}

// The dragging window keeps what it lent: a drop here never moves it away there.
void takeAsCopy(QDropEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace

// ---- the drops of the other windows ----

bool TPersonRecordPages::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves
        // both.
        auto* drag = static_cast<QDropEvent*>(event);
        if (canDrop(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // True ends the handling here, so the watched widget does not answer the drag a second
        // time in its own way.
        return true;
    }
    case QEvent::Drop: {
        auto* dropped = static_cast<QDropEvent*>(event);
        if (!canDrop(dropped->mimeData())) {
            dropped->ignore();
            return true;
        }
        takeAsCopy(dropped);
        drop(dropped->mimeData());
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Decides for the drag and for the drop alike. The drop relies on it: records are not null, values
// are not blank, and names or event values arrive only on the person's side.
bool TPersonRecordPages::canDrop(const QMimeData* data) const
{
    if (!m_record)
        return false;
    const std::optional<TDragItem> item = DroppedItem(data);
    if (!item)
        return false;
    switch (item->tag) {
    case TDragTag::Note:
    case TDragTag::Medium:
    case TDragTag::Source:
        return item->record != nullptr;
    case TDragTag::NameValue:
        return personSide() && !item->text.trimmed().isEmpty();
    case TDragTag::EventValue:
        return personSide() && !item->text.trimmed().isEmpty() && isValueIndexEvent(item->code);
    case TDragTag::Place:
    case TDragTag::Repository:
        break;
    }
    return false;
}

void TPersonRecordPages::drop(const QMimeData* data)
{
    if (!canDrop(data))
        return;
    // Dereferenced without a test because canDrop has just found an item in the same data.
    const TDragItem item = *DroppedItem(data);
    // Pending input enters the record first, so the checks for duplicates and the entry number
    // below see its present state.
    writeBack();
    const RecordServices& services = recordServices();
    switch (item.tag) {
    case TDragTag::Note: {
        m_pager->setCurrentWidget(NotesPage);
        auto* note = static_cast<TNote*>(item.record);
        // A note that the record already has only brings its page to the front; it is not attached
        // twice.
        if (!m_record->HasNote(note)) {
            m_notes->attach(note);
            showAgain();
        }
        break;
    }
    case TDragTag::Medium: {
        m_pager->setCurrentWidget(MediaPage);
        auto* medium = static_cast<TMultimedia*>(item.record);
        if (!m_record->HasMedium(medium)) {
            m_record->AddMedium(medium);
            showAgain();
            RebuildMedia(medium);
            // These services are optional, so each is tested before it is called.
            if (services.mediaListChange)
                services.mediaListChange();
            if (services.rebuildMedia)
                services.rebuildMedia();
        }
        break;
    }
    case TDragTag::Source:
        m_pager->setCurrentWidget(SourcesPage);
        m_citations->attach(static_cast<TSource*>(item.record));
        break;
    case TDragTag::NameValue: {
        // The cast holds because canDrop lets a name value through only on the person's side.
        auto* shown = static_cast<TIndividual*>(m_record);
        if (item.code == kGivenNamesValue)
            shown->AddFirstName(item.text.trimmed());
        else
            shown->AddLastName(item.text.trimmed());
        showAgain();
        break;
    }
    case TDragTag::EventValue: {
        m_pager->setCurrentWidget(EventsPage);
        const int count = m_record->EventCount();
        // Taken before the event is added, so that the new event does not count towards its own
        // number.
        const int entry = NextEntryNumber(m_record);
        m_record->AddTypedEvent(TEventCode(item.code), item.text.trimmed());
        // The call may add nothing, hence the comparison. A new event stands at the old count:
        // with 3 events before, it is GetEvent(3).
        if (m_record->EventCount() > count)
            m_record->GetEvent(count)->entrynum = entry;
        showAgain();
        RebuildEvents();
        break;
    }
    // canDrop has already refused these two, so they do not get this far.
    case TDragTag::Place:
    case TDragTag::Repository:
        break;
    }
}

} // namespace tuvo
