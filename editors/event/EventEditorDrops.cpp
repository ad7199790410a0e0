// What the event editor takes when a place, note, medium or source of another window is
// dropped on it.
#include "editors/event/EditEventForm.h"

#include "controls/WexoSmartEdit.h"
#include "editors/AttachmentPages.h"
#include "editors/PersonEditorLink.h"
#include "model/Event.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "uicore/DragTags.h"

#include <QDropEvent>
#include <QTabWidget>

namespace tuvo {

namespace {

// Tells whether a drag holds something usable, without changing anything: a place needs a text, a
// note, medium or source needs its record. The drag moves and Drop ask the same question, so what
// the cursor shows agrees with what Drop lets in.
bool takesDrop(const QMimeData* data)
{
    const std::optional<TDragItem> item = DroppedItem(data);
    if (!item)
        return false;
    switch (item->tag) {
    case TDragTag::Place:
        return !item->text.isEmpty();
    case TDragTag::Note:
    case TDragTag::Medium:
    case TDragTag::Source:
        return item->record != nullptr;
    case TDragTag::Repository:
    case TDragTag::NameValue:
    case TDragTag::EventValue:
        break;
    }
    return false;
}

} // namespace

// Handles drags for the widgets this filter watches. Data that DroppedItem cannot read is left to
// the widget, so its ordinary text drops go on working. A readable item is consumed even when it
// is refused, otherwise the widget could take it in by itself.
bool TEditEventForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Enter and move events derive from QDropEvent, so one cast serves for the three.
        auto* drag = static_cast<QDropEvent*>(event);
        if (!DroppedItem(drag->mimeData()))
            break;
        if (event->type() == QEvent::Drop)
            dropEvent(drag);
        else if (currentEvent && takesDrop(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Unless the enter event is accepted, Qt sends the form neither the moves nor the drop.
void TEditEventForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (currentEvent && takesDrop(event->mimeData()))
        event->acceptProposedAction();
}

void TEditEventForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (currentEvent && takesDrop(event->mimeData()))
        event->acceptProposedAction();
}

void TEditEventForm::dropEvent(QDropEvent* event)
{
    if (Drop(event->mimeData()))
        event->acceptProposedAction();
}

// Puts the item into the live event and turns to the page where it lands. True means that the item
// was of a usable kind, not that the event changed: a note the event already has also gives true.
bool TEditEventForm::Drop(const QMimeData* data)
{
    if (!currentEvent || !takesDrop(data))
        return false;
    const TDragItem item = *DroppedItem(data);
    PersonEditorLink* editor = personEditor();
    // The person editor writes its fields back before the event changes and shows its person again
    // at the end. Without such an editor both steps fall away.
    if (editor)
        editor->writeBack();
    switch (item.tag) {
    case TDragTag::Place:
        PageControl->setCurrentWidget(SheetDates);
        Location->setText(item.text);
        // Runs the exit handling directly, without waiting for the focus to leave the field.
        LocationExit();
        break;
    case TDragTag::Note: {
        auto* note = static_cast<TNote*>(item.record);
        if (!currentEvent->HasNote(note)) {
            PageControl->setCurrentWidget(SheetNotes);
            NotesPage->attach(note);
        }
        break;
    }
    case TDragTag::Medium: {
        auto* medium = static_cast<TMultimedia*>(item.record);
        if (!currentEvent->HasMedium(medium) && PageControl->isTabVisible(PageControl->indexOf(SheetMedia))) {
            // A new event holding a medium belongs to its owner at once.
            SaveData(true);
            PageControl->setCurrentWidget(SheetMedia);
            MediaPage->attach(medium);
        }
        break;
    }
    case TDragTag::Source: {
        // The event is saved with true before the citation is added, as for a medium. There is no
        // check for a source already cited, so one source can be cited more than once.
        SaveData(true);
        PageControl->setCurrentWidget(SheetSources);
        SourcesPage->attach(static_cast<TSource*>(item.record));
        break;
    }
    case TDragTag::Repository:
    case TDragTag::NameValue:
    case TDragTag::EventValue:
        break;
    }
    if (editor)
        editor->showPersonAgain();
    return true;
}

} // namespace tuvo
