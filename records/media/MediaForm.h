#pragma once

#include "model/RecordChanges.h"
#include "uicore/RecordWindow.h"

#include <QListWidget>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;

// The media window: every medium of the open tree, searchable by title, shown as a list or
// as previews, and for the selected one the persons, sources and places that use it. Media
// are added, opened, deleted and linked to persons from here; the list is a drag source
// for the editors' media lists.
namespace tuvo {

class TWindowFrame;

class TMultimedia;
class TWexoListBox;

// The medium list: drags carry the selected medium.
class TMediaListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit TMediaListWidget(QWidget* parent = nullptr);
    static TMultimedia* mediumOf(const QListWidgetItem* item);
    // The text shown in the empty list; none when empty.
    void SetNoItemsText(const QString& text);
    QString NoItemsText() const { return m_noItemsText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    QString m_noItemsText;
};

class TMediaForm : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TMediaForm(QWidget* parent = nullptr);
    ~TMediaForm() override;

    // Refills the window from the open tree (nothing while it is hidden or no tree is open),
    // keeping the selected medium.
    void Rebuild();
    // Refills the users list for the selected medium.
    void MediaListChange();

    // The selected medium, or nullptr.
    TMultimedia* selectedMedium() const;

    void AddMediaClick();
    void EditMediaClick();
    void DeleteMediaClick();
    void AddPeopleClick();
    void DeletePeopleClick();
    void GotoPersonClick();
    // Switches every media list of the program between previews and a plain list.
    void SetShowIcons(bool icons);

    // RecordWindow: media links changed (or a person went): list again.
    void mediaChanged(TMultimedia* medium) override;
    void personDeleted() override;
    // The users of a medium are listed by name (refilled once the change is done).
    void personChanged(TRecord* /*record*/) override
    {
        refillOnceChangeIsDone([this] { Rebuild(); });
    }

    // The parts tests and the main window look at.
    QLineEdit* searchBox() const { return Edit1; }
    TMediaListWidget* mediaList() const { return MediaList; }
    TWexoListBox* usersList() const { return People; }
    QPushButton* checkButton() const { return CheckButton; }
    QToolButton* addButton() const { return ButtonAddMedia; }
    QToolButton* editButton() const { return ButtonEditMedia; }
    QToolButton* deleteButton() const { return ButtonDeleteMedia; }
    QToolButton* gotoButton() const { return ButtonGotoPerson; }
    QToolButton* addPeopleButton() const { return ButtonAddPeople; }
    QToolButton* deletePeopleButton() const { return ButtonDeletePeople; }
    QMenu* popupMenu() const { return PopupMenu; }
    QTimer* fillTimer() const { return FillTimer; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recordRemoved(const void* record) override;
    void treeClosing() override;
    void translate();
    void translateRest();
    void applyViewStyle();
    void updateMediaButtons();
    void updateUserButtons();
    void selectMedium(TMultimedia* medium);

    QLabel* LabelMedia = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* CheckButton = nullptr;
    QToolButton* ButtonAddMedia = nullptr;
    QToolButton* ButtonEditMedia = nullptr;
    QToolButton* ButtonDeleteMedia = nullptr;
    TMediaListWidget* MediaList = nullptr;
    QLabel* LabelAssocIndis = nullptr;
    QToolButton* ButtonGotoPerson = nullptr;
    QToolButton* ButtonAddPeople = nullptr;
    QToolButton* ButtonDeletePeople = nullptr;
    TWexoListBox* People = nullptr;
    QSplitter* Splitter = nullptr;
    QMenu* PopupMenu = nullptr;
    QTimer* FillTimer = nullptr;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
