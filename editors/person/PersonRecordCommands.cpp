// The commands of the person editor's Facts/Events, Sources and Notes pages (the Media page's
// are the shared page's).
#include "editors/person/PersonRecordPages.h"
#include "model/RecordChanges.h"
#include "model/Source.h"

#include "controls/WexoListBox.h"
#include "editors/event/EditEventForm.h"
#include "editors/NoteCommands.h"
#include "editors/PersonEditorLink.h"
#include "editors/person/TaskAdvisorBar.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/SourceCit.h"
#include "settings/ProgramSettings.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QTabWidget>

namespace tuvo {

namespace {

// Gives null when the window found is not an event editor, so callers test the result before using
// it.
TEditEventForm* openEventEditor(const WindowRegistry& windows)
{
    return qobject_cast<TEditEventForm*>(windows.window(TWindowKind::EditEventForm));
}

} // namespace

void TPersonRecordPages::writeBack()
{
    m_editor.writeBack();
}

// Writes the window's input back and tells whether the event is still in the record. The
// write-back can delete the event, so the pointer is only compared here. After false, callers must
// not touch it again; the list has then been rebuilt without it.
bool TPersonRecordPages::writeBackKeeps(const TEvent* event)
{
    writeBack();
    // A slot emptied in the window takes its event with it.
    for (int i = 0; i < m_record->EventCount(); ++i)
        if (m_record->GetEvent(i) == event)
            return true;
    RebuildEvents();
    return false;
}

void TPersonRecordPages::showAgain()
{
    m_editor.showPersonAgain();
}

void TPersonRecordPages::openEvent(TEvent* event, TRecordWithEvents* owner, bool canModifyCode, bool isNew)
{
    DoEditEvent(m_windows, event, dynamic_cast<TIndividual*>(owner) != nullptr, canModifyCode, ownerCaption(owner),
                owner, isNew);
}

// ---- events ----

void TPersonRecordPages::AddEventClick()
{
    if (!m_record)
        return;
    writeBack();
    // Made unstamped: it enters the record, and marks the tree, only when something is
    // entered.
    TEvent* event = nullptr;
    {
        const TUnstampedRecords unstamped;
        event = new TEvent(evEVEN);
    }
    // The number is taken after the write-back, so that events which the input added to the record
    // are counted.
    event->entrynum = NextEntryNumber(m_record);
    openEvent(event, m_record, true, true);
}

void TPersonRecordPages::EditEventClick()
{
    TEvent* event = selectedEvent();
    if (!event || !writeBackKeeps(event))
        return;
    if (event->code == evWITN) {
        // A witness line stands for the event attended: open that one, with its owner.
        TWitnessRecord* link = event->FindWitnessRec();
        auto* owner = link ? dynamic_cast<TRecordWithEvents*>(link->witnessedrec) : nullptr;
        // A link without its owner or its event opens nothing; the witness line itself is not
        // edited as an event.
        if (owner && event->witnessed())
            openEvent(event->witnessed(), owner, true, false);
        return;
    }
    openEvent(event, m_record, true, false);
}

void TPersonRecordPages::DeleteEventClick()
{
    TEvent* event = selectedEvent();
    if (!event || !m_record || !writeBackKeeps(event))
        return;
    TEditEventForm* editor = openEventEditor(m_windows);
    // An editor showing this event is closed before the event is deleted, as it would otherwise
    // keep a pointer to freed memory.
    if (editor && editor->currentEvent == event) {
        editor->close();
        editor = nullptr;
    }
    // Taken out of the record first, so that the record does not list an event that is already
    // deleted.
    m_record->RemoveEvent(event);
    delete event;
    // The open event editor may list this person as an attendee of its event.
    if (personSide())
        if ((editor = openEventEditor(m_windows)))
            editor->BuildWitnesses();
    showAgain();
    RebuildEvents();
}

// Opens the primary event of a fixed slot, or a new one if the record has none. The slot decides
// the kind of event, so the code cannot be modified in either case.
void TPersonRecordPages::editSlotEvent(int eventCode)
{
    if (!m_record || eventCode <= 0)
        return;
    // Written back before the search, since the input may itself create or remove the primary
    // event.
    writeBack();
    const auto code = TEventCode(eventCode);
    if (TEvent* primary = m_record->FindPrimary(code)) {
        openEvent(primary, m_record, false, false);
        return;
    }
    TEvent* event = nullptr;
    {
        const TUnstampedRecords unstamped;
        event = new TEvent(code);
    }
    event->entrynum = NextEntryNumber(m_record);
    openEvent(event, m_record, false, true);
}

void TPersonRecordPages::MakeEventPrimaryClick()
{
    TEvent* event = selectedEvent();
    // A witness line stands for an event of another record, so it cannot become primary in this
    // one.
    if (!event || event->code == evWITN || !m_record || !writeBackKeeps(event))
        return;
    MakePrimary(m_record, event);
    // The choice is saved with the file, so the tree has changed.
    TreeTouch();
    showAgain();
    RebuildEvents();
}

void TPersonRecordPages::GotoWitnessedClick()
{
    TEvent* event = selectedEvent();
    if (!event || event->code != evWITN)
        return;
    TWitnessRecord* link = event->FindWitnessRec();
    if (!link)
        return;
    if (auto* witnessed = dynamic_cast<TIndividual*>(link->witnessedrec)) {
        m_editor.showPerson(witnessed);
    } else if (auto* partnership = dynamic_cast<TFamily*>(link->witnessedrec)) {
        // A partnership is shown through one of its spouses: the husband, or the wife if there is
        // no husband. With neither, nothing happens.
        if (TIndividual* partner = partnership->Husband ? partnership->Husband : partnership->Wife)
            m_editor.showPerson(partner, partnership);
    }
}

void TPersonRecordPages::AddTaskClick()
{
    if (!m_record)
        return;
    const TEvent* event = selectedEvent();
    // The code is copied before the write-back, which can delete the selected event. Zero means
    // that no event was selected.
    const int code = event ? int(event->code) : 0;
    writeBack();
    AddTaskFor(person(), family(), code);
}

// ---- citations ----

void TPersonRecordPages::removeCitation(const TCitationLine& removed)
{
    TSourceCit* cit = removed.ref.SourceCit;
    // Fetched now because the citation may be deleted below, while its source is still needed for
    // the announcement at the end.
    TSource* source = cit->source();
    writeBack();
    TRecordWithMMandNotesAndSources* holder = removed.ref.rec;
    // Settled before anything is dropped, as it decides who disposes of the citation: the record
    // if it is in its own list, otherwise this method.
    bool heldByRecord = false;
    for (int i = 0; i < holder->SourceCitsCount() && !heldByRecord; ++i)
        heldByRecord = holder->SourceCit(i) == cit;
    // Only persons have names. Each name is asked to let go of the citation, so that none still
    // points to it once it is deleted.
    if (auto* shown = dynamic_cast<TIndividual*>(holder))
        for (int n = 0; n < shown->NameCount(); ++n)
            shown->NameDropSourceCit(n, cit);
    if (heldByRecord) {
        holder->DropSourceCit(cit);
    } else {
        // A name's citation: the names gave it back, and nothing else holds it.
        delete cit;
        holder->Touch();
    }
    // An open event editor may be showing the removed citation, so its list is built again.
    if (TEditEventForm* editor = openEventEditor(m_windows))
        editor->BuildSourceCits();
    showAgain();
    RebuildSources();
    AnnounceChanged(source);
}

} // namespace tuvo
