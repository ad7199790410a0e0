#pragma once

#include "editors/person/IndiFormSlots.h"
#include "editors/PersonEditorLink.h"
#include "model/RecordChanges.h"
#include "uicore/RecordWindow.h"

#include <QWidget>

#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// The person editor: the shown person's names, sex and event slots, the parents, the
// partnerships with their own slots, the children, and the pages of events, citations, notes
// and media of the person and of the selected partnership. There is no Save button: the
// fields go into the live records whenever the user leaves one, another person is shown,
// the window loses the focus or closes, the language changes, and before every command; the
// model's setters decide whether anything really changed. One is open at a time, in the
// window registry.
namespace tuvo {

class TWindowFrame;

class TChildrenPanel;
class TFamily;
class TIndividual;
class TMarriageStatusButton;
class TParentsStrip;
class TPartnersPanel;
class TPersonRecordPages;
class TPortraitButton;
class TRichEditLine;
class TTaskAdvisorBar;
class TWexoSmartEdit;
class WindowRegistry;

class TIndiForm : public QWidget,
                  public RecordWindow,
                  public PersonEditorLink {
    Q_OBJECT
public:
    explicit TIndiForm(WindowRegistry& windows, QWidget* parent = nullptr);
    ~TIndiForm() override;
    void setVisible(bool visible) override;

    // Shows a person (nullptr clears and hides the window), with that partnership selected
    // (nullptr: the first). Another person shown before is written back first.
    void SetIndividual(TIndividual* indi, TFamily* selectfamily = nullptr);
    // Writes the fields back into the shown person and the selected partnership.
    void GetIndividual();
    TIndividual* currentindi() const { return m_indi; }
    // The selected partnership, or nullptr.
    TFamily* currentMarr() const { return m_marr; }
    void RebuildNotes();
    void RebuildSources();
    void RebuildMedia();

    // Shows the selected partnership: its slots, lists and children.
    void SetMarriage(TFamily* family);
    // Colours the slot dates that do not fit together; with getInfoFirst the person is
    // written back first.
    void DateCheck(bool getInfoFirst);

    // RecordWindow
    void noteChanged(TNote* note) override;
    void mediaChanged(TMultimedia* medium) override;
    void sourceChanged(TSource* source) override;
    void personDeleted() override;
    void personRemoving(TRecord* record, TIndividual* replacement) override;
    void forgetTask(TTask* task) override;
    TRecord* shownRecord() const override;
    void showRecord(TRecord* record) override;
    void writeBack() override { GetIndividual(); }

    // PersonEditorLink
    TIndividual* shownPerson() const override { return m_indi; }
    void showPersonAgain() override;
    void showPerson(TIndividual* person, TFamily* partnership) override;

    // The rows of the Data pages (person 1-8, family 1-4) and how many person rows are laid out.
    TEventSlot& IndiEventEditor(int n) { return IndiSlots->slot(n - 1); }
    TEventSlot& FamEventEditor(int n) { return FamSlots->slot(n - 1); }
    int NumIndiEventEditors = 4;
    int NumFamEventEditors = 0;
    bool firstnamechanged = false;
    // The surname as it was shown: a surname written only when the field differs from it,
    // so that showing a person never rewrites a stored form the field cannot give back.
    QString shownlastname;

    TWexoSmartEdit* Lastname = nullptr;
    TRichEditLine* FirstName = nullptr;
    QToolButton* ButtonUnderlineName = nullptr;
    QToolButton* EditMainNameButton = nullptr;
    QToolButton* PersonButton = nullptr;
    QMenu* PersonMenu = nullptr;
    QAction* MoreNames = nullptr;
    QAction* Male = nullptr;
    QAction* Female = nullptr;
    QAction* UnknownSex = nullptr;
    QAction* SetAsHomePerson = nullptr;
    QLabel* LabelChangeDate = nullptr;
    QTabWidget* IndiPageControl = nullptr;
    QTabWidget* MarriagePageControl = nullptr;
    QLabel* MarriageStatusLabel = nullptr;
    TEventSlotGrid* IndiSlots = nullptr;
    TEventSlotGrid* FamSlots = nullptr;
    QWidget* PersonBox = nullptr;
    QWidget* PartnerBox = nullptr;
    QWidget* ChildrenBox = nullptr;
    // The relatives, the pages of the lists, the task bar and the portrait.
    TParentsStrip* Parents = nullptr;
    TPartnersPanel* Partners = nullptr;
    TChildrenPanel* Children = nullptr;
    TMarriageStatusButton* MarriageStatus = nullptr;
    TPersonRecordPages* IndiPages = nullptr;
    TPersonRecordPages* MarriagePages = nullptr;
    TTaskAdvisorBar* InfoBar = nullptr;
    TPortraitButton* Portrait = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void recordRemoved(const void* record) override;
    void treeClosing() override;

    QWidget* makePersonBox();
    QWidget* makePartnerBox();
    QWidget* makeChildrenBox();
    void bindSlotFields(TEventSlotGrid* grid, bool person);
    // The translation pass: slot captions, hints and widths by their codes, fonts and pictures.
    void PostLanguageChange();
    void SetupEventEditor(bool person, int n);
    void SetMarriages(TFamily* select);
    void clearPerson();
    void showPersonButtons();
    void showChangeDate();
    void CheckTasks();

    // Field exits.
    void fieldExit(QObject* field);
    void DayExit(QLineEdit* field);
    void finishDayExit();
    void LocationExit();
    bool placesDiffer() const;
    void showFieldMenu(QWidget* field, const QPoint& at);
    TEventSlot* slotOf(const QObject* field, bool* person = nullptr);
    void editSlotEvent(bool person, int code);
    bool acceptsPlaceDrop(const QMimeData* data) const;
    void dropPlace(QLineEdit* field, const QMimeData* data);
    // The list pages a drop onto a widget of the window goes to (person or partnership side).
    TPersonRecordPages* dropSide(const QObject* target) const;
    // A relative asked to be shown: the person, that partnership, that child in its list.
    void showRelative(TIndividual* person, TFamily* partnership, TIndividual* child);
    void partnershipChanged(TFamily* family);

    // Commands of the person menu.
    void setSex(const QString& sex);
    void editNames();
    void setAsHomePerson();
    void underlineCallName();
    // Tells the other windows that the person changed, when anything was changed since
    // they were told last (or since the editor began to show a person).
    void announceEdits();

    WindowRegistry& m_windows;
    TIndividual* m_indi = nullptr;
    TFamily* m_marr = nullptr;
    std::uint64_t m_changesAnnounced = 0; // TreeChangeCount() when last announced
    bool closing = false;
    bool setup = false;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
