// What the person editor takes when a note, medium, source or value of another window is
// dropped on the person's or the partnership's side, and the moves within a media list.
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

#include <QCoreApplication>
#include <QDataStream>
#include <QDropEvent>
#include <QIODevice>
#include <QMimeData>
#include <QTabWidget>

namespace tuvo {

namespace {

// The row of an item dragged within a media list, with the program and the list it came from.
const QString kMediaRowMimeType = QStringLiteral("application/x-tuvo-media-row");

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

// ---- the media list ----

TRecordMediaList::TRecordMediaList(QWidget* parent) : TWexoListBox(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

QMimeData* TRecordMediaList::rowDragData(int row) const
{
    QListWidgetItem* dragged = item(row);
    if (!dragged)
        return nullptr;
    auto* medium = static_cast<TMultimedia*>(dragged->data(kMediumRole).value<void*>());
    QMimeData* data = MakeDragData({TDragTag::Medium, medium, QString(), 0});
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << qint64(QCoreApplication::applicationPid()) << quint64(quintptr(this)) << qint32(row);
    data->setData(kMediaRowMimeType, payload);
    return data;
}

QMimeData* TRecordMediaList::mimeData(const QList<QListWidgetItem*>& items) const
{
    return items.isEmpty() ? nullptr : rowDragData(row(items.front()));
}

int TRecordMediaList::draggedRow(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kMediaRowMimeType))
        return -1;
    QDataStream in(data->data(kMediaRowMimeType));
    qint64 process = 0;
    quint64 list = 0;
    qint32 row = -1;
    in >> process >> list >> row;
    const bool mine = process == QCoreApplication::applicationPid() && list == quint64(quintptr(this));
    return in.status() == QDataStream::Ok && mine && row < count() ? row : -1;
}

bool TRecordMediaList::takes(const QMimeData* data) const
{
    return draggedRow(data) >= 0 || (m_canDrop && m_canDrop(data));
}

void TRecordMediaList::dragEnterEvent(QDragEnterEvent* event)
{
    if (takes(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TRecordMediaList::dragMoveEvent(QDragMoveEvent* event)
{
    if (takes(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TRecordMediaList::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const int from = draggedRow(data);
    if (from >= 0) {
        const QListWidgetItem* target = itemAt(event->position().toPoint());
        // The list refills itself on the move; Qt must not take the item out as well.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit rowMoved(from, target ? row(target) : -1);
        return;
    }
    if (m_canDrop && m_canDrop(data)) {
        takeAsCopy(event);
        emit externalDrop(data);
        return;
    }
    event->ignore();
}

// ---- the drops of the other windows ----

bool TPersonRecordPages::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (canDrop(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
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
    const TDragItem item = *DroppedItem(data);
    writeBack();
    const RecordServices& services = recordServices();
    switch (item.tag) {
    case TDragTag::Note: {
        m_pager->setCurrentWidget(NotesPage);
        auto* note = static_cast<TNote*>(item.record);
        if (!m_record->HasNote(note)) {
            m_record->AddNote(note);
            showAgain();
            RebuildNotes();
            if (services.rebuildNotes)
                services.rebuildNotes();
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
            if (services.mediaListChange)
                services.mediaListChange();
            if (services.rebuildMedia)
                services.rebuildMedia();
        }
        break;
    }
    case TDragTag::Source: {
        m_pager->setCurrentWidget(SourcesPage);
        auto* source = static_cast<TSource*>(item.record);
        auto* cit = new TSourceCit();
        cit->SetSource(source);
        m_record->AddSourceCit(cit);
        RebuildSources();
        AnnounceChanged(source);
        break;
    }
    case TDragTag::NameValue: {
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
        const int entry = NextEntryNumber(m_record);
        m_record->AddTypedEvent(TEventCode(item.code), item.text.trimmed());
        if (m_record->EventCount() > count)
            m_record->GetEvent(count)->entrynum = entry;
        showAgain();
        RebuildEvents();
        break;
    }
    case TDragTag::Place:
    case TDragTag::Repository:
        break;
    }
}

} // namespace tuvo
