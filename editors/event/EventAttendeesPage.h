#pragma once

#include "model/EventCodes.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QAction;
class QMenu;

// The attendee page of the event editor: the persons who attended the event, each in a role
// (godparent, marriage witness or a role in words), with add, edit and delete, a context
// menu to show an attendee or pick him for merging, and a red line for an attendee who was
// not alive at the event's date. Every change goes straight into the live event.
namespace tuvo {

class TEvent;
class TIndividual;
class TRecord;
class TWexoListBox;
class TWitnessRecord;
class WindowRegistry;

class TEventAttendeesPage : public QWidget {
    Q_OBJECT
public:
    explicit TEventAttendeesPage(QWidget* parent = nullptr);
    ~TEventAttendeesPage() override;

    // The registry holding the person editor and the merge window (none: the commands that
    // need them do nothing).
    void setWindows(WindowRegistry* windows);
    // The event edited, its owner (a person or a family) and the event editor's title, which
    // the picker's and the attendee dialog's titles repeat. Rebuilds the list.
    void setEvent(TEvent* event, TRecord* owner, const QString& editorTitle);
    // The code chosen in the event editor, which decides the roles offered (the event's own
    // code until then).
    void setEventCode(TEventCode code);
    // The text of the event editor's date field, against which the attendees' lives are
    // checked (the event's stored date until then).
    void setDateText(const QString& text);

    // Refills the list from the event.
    void BuildWitnesses();

    // The attendee of the selected line, or nullptr.
    TWitnessRecord* selectedWitness() const;
    // Whether the attendee was not alive at the date of the date field.
    bool outsideLifetime(const TIndividual* attendee) const;

    TWexoListBox* Witnesses = nullptr;
    QAbstractButton* ButtonAddWitness = nullptr;
    QAbstractButton* ButtonEditWitness = nullptr;
    QAbstractButton* ButtonDeleteWitness = nullptr;
    QMenu* PopupWitnesses = nullptr;
    QAction* GotoPersonItem = nullptr;
    QAction* MergeLeftItem = nullptr;
    QAction* MergeRightItem = nullptr;

signals:
    // The page changed the event's attendants.
    void changed();

private:
    void AddWitness();
    void EditWitness();
    void DeleteWitness();
    void GotoPerson();
    // Shows the person in the person editor, made when none is open.
    void showInPersonEditor(TIndividual* person);
    void SelectForMerging(bool keep);
    void enableButtons();
    void translate();
    // Writes the person editor's fields back before its persons change, and has it show
    // its person again afterwards.
    void writeBackPersonEditor();
    void showPersonAgain();
    void attendantsChanged();

    WindowRegistry* m_windows = nullptr;
    TEvent* m_event = nullptr;
    TRecord* m_owner = nullptr;
    QString m_title;
    TEventCode m_code = evNONE;
    QString m_dateText;
    bool m_dateTextSet = false;
};

} // namespace tuvo
