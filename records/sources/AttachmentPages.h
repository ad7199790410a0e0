#pragma once

#include <QWidget>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;

// The note list and the media list of a record with their buttons, as the source editor
// shows them for the source and for the current citation. Each change first writes the
// window back (beforeChange), so that a new source exists before anything is attached.
namespace tuvo {

class TRecordWithMMandNotes;
class TWexoListBox;
class TNote;
class TMultimedia;

class TRecordNotesPage final : public QWidget {
    Q_OBJECT
public:
    explicit TRecordNotesPage(QWidget* parent = nullptr);

    // The holder, asked at each action (nullptr: the buttons do nothing).
    std::function<TRecordWithMMandNotes*()> record;
    std::function<void()> beforeChange;
    std::function<QString()> addCaption;
    std::function<QString()> editCaption;

    void refill();
    // Attaches the note unless the record has it already (a drop).
    void attach(TNote* note);

    TWexoListBox* List = nullptr;
    QToolButton* ButtonAddNote = nullptr;
    QToolButton* ButtonEditNote = nullptr;
    QToolButton* ButtonDeleteNote = nullptr;

    void AddClick();
    void EditClick();
    void DeleteClick();

signals:
    // Whether the list has notes (the page's tab picture follows it).
    void filled(bool any);

private:
    TNote* selectedNote() const;
    void updateButtons();
};

class TRecordMediaPage final : public QWidget {
    Q_OBJECT
public:
    explicit TRecordMediaPage(QWidget* parent = nullptr);

    std::function<TRecordWithMMandNotes*()> record;
    std::function<void()> beforeChange;

    void refill();
    void attach(TMultimedia* medium);
    // Moves the medium at index from to to (MoveMediumTo) and shows it selected there.
    void moveMedium(int from, int to);

    QListWidget* List = nullptr;
    QToolButton* SourceMediaAdd = nullptr;
    QToolButton* SourceMediaEdit = nullptr;
    QToolButton* SourceMediaDelete = nullptr;

    void AddClick();
    void OpenClick();
    void RemoveClick();

signals:
    void filled(bool any);

private:
    TMultimedia* selectedMedium() const;
    void updateButtons();
    void showMenu(const QPoint& pos);
};

} // namespace tuvo
