#pragma once

#include <QWidget>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;

// The citation list, the note list and the media list of a record with their buttons, as
// the source editor shows them for the source and for the current citation, and the place
// editor for its place. Each change first writes the
// window back (beforeChange), so that a new source exists before anything is attached.
namespace tuvo {

class TRecordWithMMandNotes;
class TRecordWithMMandNotesAndSources;
class TRecordWithNotes;
class TWexoListBox;
class TNote;
class TMultimedia;
class TSource;
class TSourceCit;

class TRecordNotesPage final : public QWidget {
    Q_OBJECT
public:
    explicit TRecordNotesPage(QWidget* parent = nullptr);

    // The holder, asked at each action (nullptr: the buttons do nothing).
    std::function<TRecordWithNotes*()> record;
    std::function<void()> beforeChange;
    // After a note was added or attached (may be empty).
    std::function<void()> added;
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

class TRecordCitationsPage final : public QWidget {
    Q_OBJECT
public:
    explicit TRecordCitationsPage(QWidget* parent = nullptr);

    std::function<TRecordWithMMandNotesAndSources*()> record;
    std::function<void()> beforeChange;

    // The record's citations, sorted by their text.
    void refill();
    // A new citation of the source (a drop; a source may be cited more than once).
    void attach(TSource* source);

    TWexoListBox* List = nullptr;
    QToolButton* AddSource = nullptr;
    QToolButton* EditSource = nullptr;
    QToolButton* DeleteSource = nullptr;

    // The source chooser; a chosen source gets a new citation, opened in the source editor.
    void AddClick();
    // The source editor on the selected citation.
    void EditClick();
    // Drops the selected citation, without asking.
    void DeleteClick();

signals:
    void filled(bool any);

private:
    TSourceCit* selectedCitation() const;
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
