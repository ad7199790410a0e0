#pragma once

#include "model/Age.h"
#include "model/EventCodes.h"
#include "model/RecordChanges.h"
#include "uicore/RecordWindow.h"

#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// The event editor: one event or attribute of a person or a family, written into the live
// event when the window closes (there is no Cancel). At most one is open; opening another
// event closes, and so saves, the open one.
namespace tuvo {

class TWindowFrame;

class PersonEditorLink;
class TEventAttendeesPage;
class TRecordCitationsPage;
class TRecordMediaPage;
class TRecordNotesPage;
class TEvent;
class TRecordWithEvents;
class TWexoListBox;
class TWexoSmartEdit;
class WindowRegistry;

class TEditEventForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TEditEventForm(WindowRegistry& windows, QWidget* parent = nullptr);
    ~TEditEventForm() override;

    // Shows the event of the owner _addto. A new event (_add) belongs to the editor until it
    // is attached to the owner; canmodifycode enables the code list.
    void SetEvent(TEvent* e, bool canmodifycode, const QString& _cap, TRecordWithEvents* _addto, bool _add);

    // Writes the window into the event; createifempty attaches a new event even when it
    // is still empty.
    void SaveData(bool createifempty);
    void BuildNotes();
    void BuildSourceCits();
    void BuildMedia();
    void BuildWitnesses();
    // The attendee page's tab picture, persons or nobody.
    void ShowAttendeesPicture();
    // The age placeholders and the conversion buttons, from the date and the birth dates.
    void TestAgeCalc();

    // RecordWindow
    void noteChanged(TNote* note) override;
    void mediaChanged(TMultimedia* medium) override;
    void sourceChanged(TSource* source) override;
    TRecord* shownRecord() const override;
    void writeBack() override;
    void personRemoving(TRecord* record, TIndividual* replacement) override;

    TEvent* currentEvent = nullptr;
    TEventCode evcode = evNONE;
    QString evtype;
    TRecordWithEvents* addto = nullptr;
    bool add = false;
    QString cap;
    TAgeRelation age1relation = rel_exact;
    TAgeRelation age2relation = rel_exact;

    struct TAgeRow {
        QToolButton* label = nullptr; // shows the relation, opens the relation menu
        QLineEdit* years = nullptr;
        QLineEdit* months = nullptr;
        QLineEdit* days = nullptr;
        QLabel* unitLabels[3] = {};
        QToolButton* dateToAge = nullptr;
        QToolButton* ageToDate = nullptr;
        QWidget* row = nullptr;
    };

    QLabel* TitleLabel = nullptr;
    QComboBox* EventCode = nullptr;
    TWexoSmartEdit* EventType = nullptr;
    QToolButton* ButtonGotoPerson = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* SheetDates = nullptr;
    QWidget* PhoneAndWeb = nullptr;
    QWidget* SheetWitnesses = nullptr;
    QWidget* SheetSources = nullptr;
    QWidget* SheetNotes = nullptr;
    QWidget* SheetMedia = nullptr;

    QLineEdit* Date = nullptr;
    QToolButton* DateButton = nullptr;
    TAgeRow Age1, Age2;
    QMenu* PopupMenu1 = nullptr;
    QComboBox* LDSTemple = nullptr;
    TWexoSmartEdit* Location = nullptr;
    QToolButton* LocationButton = nullptr;
    QLineEdit* Agency = nullptr;
    TWexoSmartEdit* Cause = nullptr;
    QPlainTextEdit* Address = nullptr;
    QCheckBox* Confidential = nullptr;

    QLineEdit* Phone1 = nullptr;
    QLineEdit* Phone2 = nullptr;
    QLineEdit* Phone3 = nullptr;
    QLineEdit* eMail = nullptr;
    QToolButton* ButtonRunEMail = nullptr;
    QLineEdit* WebURL = nullptr;
    QToolButton* ButtonRunBrowser = nullptr;

    TEventAttendeesPage* Witnesses = nullptr;
    TRecordCitationsPage* SourcesPage = nullptr;
    TRecordNotesPage* NotesPage = nullptr;
    TRecordMediaPage* MediaPage = nullptr;

    // The lists and buttons of the three pages above.
    TWexoListBox* SourceCits = nullptr;
    QToolButton* AddSource = nullptr;
    QToolButton* EditSource = nullptr;
    QToolButton* DeleteSource = nullptr;
    TWexoListBox* Notes = nullptr;
    QToolButton* ButtonAddNote = nullptr;
    QToolButton* ButtonEditNote = nullptr;
    QToolButton* ButtonDeleteNote = nullptr;
    QListWidget* Documents = nullptr;
    QToolButton* ButtonAddMedium = nullptr;
    QToolButton* ButtonEditMedium = nullptr;
    QToolButton* ButtonDeleteMedium = nullptr;
    QMenu* MenuMedia = nullptr;
    QPushButton* OK = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool familyOwner() const;
    void buildHeader();
    QWidget* buildDataPage();
    QWidget* buildPhonePage();
    QWidget* buildAttendeePage();
    void buildAttachmentPages();
    TAgeRow buildAgeRow(int row);
    void translate();
    void translateLists();
    void BuildCodeList();
    void FillTemples();
    void FillFields();
    void EventCodeChange();
    void AnyChange();
    void UpdateAgeRows();
    void DateExit();
    void DateButtonClick();
    void showDateColour(const QString& text);
    void LocationExit();
    void LocationButtonClick();
    void RelationMenu(int row);
    void DateToAge(int row);
    void AgeToDate(int row);
    void RunEMail();
    void RunBrowser();
    void GotoPerson();

    bool Drop(const QMimeData* data);

    PersonEditorLink* personEditor() const;
    // The person editor when it shows the owner.
    PersonEditorLink* ownerShown() const;
    void showOwnerAgain();
    void attach();
    void freeNewEvent();
    void recordRemoved(const void* record) override;
    void treeClosing() override;
    void closeUnsaved();

    WindowRegistry& m_windows;
    std::unique_ptr<TEvent> m_newEvent; // a new event until it is attached
    QString m_shownDate;                // the date text as opened, to tell a real edit
    QString m_checkedDate;              // the date text last read or asked about
    bool m_loading = false;
    bool m_closing = false;
    bool m_inDateExit = false;
    TWindowFrame* m_frame = nullptr;
    QFormLayout* m_dataForm = nullptr;
};

// Opens the event editor on an event of a person or family (nothing when e is nullptr),
// closing the open one first. With _add the editor takes the new event over and attaches
// it to _addto once it holds something. indi: the owner is a person (kept for callers).
TEditEventForm* DoEditEvent(WindowRegistry& windows, TEvent* e, bool indi, bool canmodifycode,
                            const QString& _cap, TRecordWithEvents* _addto, bool _add);

} // namespace tuvo
