#pragma once

#include "model/RecordChanges.h"
#include "uicore/RecordWindow.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

// The editor of one repository: name, postal address, web and e-mail address, three
// telephone numbers and notes. One editor per repository; it writes back when it loses
// activation, when it closes and when it is freed.
namespace tuvo {

class TRepository;
class TRecordNotesPage;
class TWexoListBox;

class TEditRepositoryForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TEditRepositoryForm(TRepository* repository, QWidget* parent = nullptr);
    ~TEditRepositoryForm() override;

    TRepository* repo() const { return m_repo; }
    // Fills the window from the repository (the name only when it opens).
    void Build();
    // Writes what the user changed back into the repository; true when anything changed.
    bool Save();
    // The notes page from the repository.
    void BuildNotes();

    void noteChanged(TNote* note) override;
    void writeBack() override { Save(); }
    void recordRemoved(const void* record) override;
    void treeClosing() override;

    void RunBrowserClick();
    void RunEMailClick();

    QLabel* Label1;
    QLineEdit* EditName;
    QTabWidget* Pages;
    QPlainTextEdit* Address;
    QLineEdit* WebURL;
    QToolButton* ButtonRunBrowser;
    QLineEdit* eMail;
    QToolButton* ButtonRunEMail;
    QLineEdit* Phone1;
    QLineEdit* Phone2;
    QLineEdit* Phone3;
    // The shared notes page and its list and buttons.
    TRecordNotesPage* NotesPage;
    TWexoListBox* Notes;
    QToolButton* ButtonAddNote;
    QToolButton* ButtonEditNote;
    QToolButton* ButtonDeleteNote;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void translate();
    void updateButtons();
    void rebuildSourcesWindow();

    TRepository* m_repo;
    QLabel* m_webLabel;
    QLabel* m_mailLabel;
    QLabel* m_phoneLabels[3];
    QLabel* m_nameLabel;
};

// Opens the repository's editor, or brings its open editor to the front.
TEditRepositoryForm* DoEditRepository(TRepository* repo);

} // namespace tuvo
