// The source, note and media pages of the event editor.
#include "editors/event/EditEventForm.h"

#include "editors/AttachmentPages.h"
#include "editors/ListButtons.h"
#include "editors/PersonEditorLink.h"
#include "model/Event.h"
#include "settings/Language.h"
#include "controls/ProgramImages.h"
#include "uicore/ProgramImages.h"

#include <QTabWidget>

namespace tuvo {

// Makes the three pages and ties them to the form through callbacks. The record callbacks read
// currentEvent each time they run, so a change of event needs no new wiring, only a refill. The
// notes page has to be set up before the media page, which takes over some of its callbacks.
void TEditEventForm::buildAttachmentPages()
{
    SourcesPage = new TRecordCitationsPage(this);
    SourcesPage->record = [this] { return currentEvent; };
    // A citation or a medium makes a new event worth keeping: it is attached first.
    SourcesPage->beforeAdd = [this] { SaveData(true); };
    SourcesPage->beforeOpen = [this] { SaveData(false); };
    // These members only point at the page's own list and buttons, so the rest of the form can
    // reach them directly.
    SourceCits = SourcesPage->List;
    AddSource = SourcesPage->AddSource;
    EditSource = SourcesPage->EditSource;
    DeleteSource = SourcesPage->DeleteSource;

    NotesPage = new TRecordNotesPage(this);
    NotesPage->record = [this] { return currentEvent; };
    NotesPage->sortedByText = true;
    NotesPage->selectFirst = true;
    // The person editor writes back before the event is saved. This asks ownerShown(), whereas the
    // change callbacks ask personEditor().
    NotesPage->beforeAdd = [this] {
        if (PersonEditorLink* editor = ownerShown())
            editor->writeBack();
        SaveData(false);
    };
    // Counterpart of afterChange. Both look the editor up when they run, since it may have been
    // opened or closed in the meantime, and do nothing when there is none.
    NotesPage->beforeChange = [this] {
        if (PersonEditorLink* editor = personEditor())
            editor->writeBack();
    };
    NotesPage->afterChange = [this] {
        if (PersonEditorLink* editor = personEditor())
            editor->showPersonAgain();
    };
    NotesPage->addCaption = NotesPage->editCaption = [this] { return windowTitle(); };
    Notes = NotesPage->List;
    ButtonAddNote = NotesPage->ButtonAddNote;
    ButtonEditNote = NotesPage->ButtonEditNote;
    ButtonDeleteNote = NotesPage->ButtonDeleteNote;

    MediaPage = new TRecordMediaPage(this);
    MediaPage->record = [this] { return currentEvent; };
    MediaPage->kindPictures = true;
    MediaPage->beforeAdd = [this] { SaveData(true); };
    // Copies of the functions as they stand now: assigning new ones to the notes page later would
    // not reach the media page.
    MediaPage->beforeChange = MediaPage->beforeOpen = NotesPage->beforeChange;
    MediaPage->afterChange = MediaPage->afterOpen = NotesPage->afterChange;
    Documents = MediaPage->List;
    ButtonAddMedium = MediaPage->SourceMediaAdd;
    ButtonEditMedium = MediaPage->SourceMediaEdit;
    ButtonDeleteMedium = MediaPage->SourceMediaDelete;
    MenuMedia = MediaPage->Menu;

    // The pages serve as the tab sheets themselves, so PageControl can be asked for their index
    // with these pointers.
    SheetSources = SourcesPage;
    SheetNotes = NotesPage;
    SheetMedia = MediaPage;
}

void TEditEventForm::translateLists()
{
    // The list's type is spelled out because the three pointers have different classes, from which
    // no common element type can be deduced.
    for (TAttachmentPage* page : std::initializer_list<TAttachmentPage*>{SourcesPage, NotesPage, MediaPage})
        page->retranslate();
}

// A page whose tab is hidden is not refilled and keeps its former rows, so showing the tab again
// calls for a refill. The other two lists follow the same rule.
void TEditEventForm::BuildNotes()
{
    if (currentEvent && PageControl->isTabVisible(PageControl->indexOf(SheetNotes)))
        NotesPage->refill();
}

void TEditEventForm::BuildSourceCits()
{
    if (currentEvent && PageControl->isTabVisible(PageControl->indexOf(SheetSources)))
        SourcesPage->refill();
}

// Marks on the tab whether the event has attendants; without an event it shows the picture for
// none. It reads the count only when called, so it has to run again after attendants were added or
// removed.
void TEditEventForm::ShowAttendeesPicture()
{
    const bool any = currentEvent && currentEvent->AttendantsCount() > 0;
    PageControl->setTabIcon(PageControl->indexOf(SheetWitnesses),
                            QIcon(programImageLists().Images16x16N.pixmap(any ? ppAttendees : ppAttendeesNone)));
}

void TEditEventForm::BuildMedia()
{
    if (currentEvent && PageControl->isTabVisible(PageControl->indexOf(SheetMedia)))
        MediaPage->refill();
}

} // namespace tuvo
