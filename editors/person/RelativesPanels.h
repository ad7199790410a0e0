#pragma once

// The relatives of the person editor: the parents strip, the partner list and the child list,
// and the partnership's status button. Each calls the window (PersonEditorLink) to write its
// fields back before a command and to show the person again after it.
#include "editors/person/RelativeLines.h"
#include "model/EventCodes.h"

#include <QToolButton>
#include <QWidget>

class QAction;
class QLabel;
class QListWidgetItem;
class QMenu;
class QPushButton;

namespace tuvo {

class PersonEditorLink;
class TChildrenPanel;
class TFamily;
class THtmlRowLabel;
class TIndividual;
class WindowRegistry;

// Father and mother boxes, "more Parents", the other-parents list, their buttons and menus.
class TParentsStrip : public QWidget {
    Q_OBJECT
public:
    TParentsStrip(PersonEditorLink& editor, QWidget* parent = nullptr);
    ~TParentsStrip() override;
    // Shows the parents of the person; nullptr clears.
    void setPerson(TIndividual* person);
    // Captions, hints, pictures, fonts.
    void retranslate();

signals:
    // Show this person with that partnership selected and that child selected in its child
    // list (each may be nullptr).
    void showRelative(TIndividual* person, TFamily* partnership, TIndividual* child);

public:
    // The controls, reachable for the window's layout and for tests.
    QLabel* FatherHeading;
    QLabel* MotherHeading;
    THtmlRowLabel* FatherLabel;
    THtmlRowLabel* MotherLabel;
    THtmlRowLabel* FatherRelation;
    THtmlRowLabel* MotherRelation;
    QLabel* FatherHome;
    QLabel* MotherHome;
    QToolButton* ButtonSelectFather;
    QToolButton* ButtonSelectMother;
    QMenu* FatherMenu;
    QMenu* MotherMenu;
    QPushButton* MoreParents;
    TWexoListBox* OtherParents;
    QToolButton* AddParents;
    QToolButton* DeleteParents;
    QMenu* MenuOtherParents;
    QAction* ParentsMoveUp;
    QAction* ParentsMoveDown;

    // The commands, as the buttons and menus run them.
    void ButtonSelectFatherClick() { selectParent(true); }
    void ButtonSelectMotherClick() { selectParent(false); }
    void ButtonDeleteFatherClick() { deleteParent(true); }
    void ButtonDeleteMotherClick() { deleteParent(false); }
    void GotoFatherClick() { gotoParent(true); }
    void GotoMotherClick() { gotoParent(false); }
    void MoreParentsClick();
    void AddParentsClick();
    void DeleteParentsClick();
    void moveParents(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectParent(bool father);
    void deleteParent(bool father);
    void gotoParent(bool father);
    void setRelation(bool father, TChildRelation rel);
    void CoSelectParent(int index);
    // The boxes show the parents of the selected parent set.
    void showParents();
    void showParent(bool father, TIndividual* parent, TChildRelation rel);
    int selectedSet() const;
    void enableSetCommands();
    // Writes the window's fields back / shows the person again around a command.
    void begin();
    void end();

    PersonEditorLink& m_editor;
    TIndividual* m_person = nullptr;
};

// The partner list with add, delete and go-to, its menu and merge marks.
class TPartnersPanel : public QWidget {
    Q_OBJECT
public:
    TPartnersPanel(PersonEditorLink& editor, WindowRegistry& windows, QWidget* parent = nullptr);
    ~TPartnersPanel() override;
    // Fills the list with the person's partnerships, selecting `select` (nullptr: the first).
    void setPerson(TIndividual* person, TFamily* select);
    // The partnership of the selected line, or nullptr.
    TFamily* currentMarr() const;
    void retranslate();

signals:
    // The selected partnership changed; the window then shows it.
    void partnershipChanged(TFamily* family);
    void showRelative(TIndividual* person, TFamily* partnership, TIndividual* child);

public:
    TWexoListBox* Marriages;
    QToolButton* ButtonAddMarriage;
    QToolButton* ButtonDeleteMarriage;
    QToolButton* ButtonGotoMarried;
    QMenu* MenuEditMarriages;
    QAction* MoveUpItem;
    QAction* MoveDownItem;

    void ButtonAddMarriageClick();
    void ButtonDeleteMarriageClick();
    void ButtonGotoMarriedClick();
    void moveMarriage(int step);
    // Whether the partnership at a row can move to another: only past partnerships whose
    // order the dates leave open, as the list is shown in date order.
    bool canMoveMarriage(int from, int to) const;
    void markForMerging(bool keep);
    // The child list beside: its lines dropped onto the partner list only write back, and
    // going to the partner keeps its selected child.
    void linkChildren(const TChildrenPanel& children);

private:
    void fill(TFamily* select);
    void enableButtons();
    void popupMenu(const QPoint& at);
    void CoSelectKids(TFamily* family, TIndividual* partner);

    PersonEditorLink& m_editor;
    WindowRegistry& m_windows;
    TRelativeListBlock m_block;
    TIndividual* m_person = nullptr;
    const TChildrenPanel* m_children = nullptr;
};

// The count label and the child list of the selected partnership, with add, delete and go-to,
// its menu and merge marks.
class TChildrenPanel : public QWidget {
    Q_OBJECT
public:
    TChildrenPanel(PersonEditorLink& editor, WindowRegistry& windows, QWidget* parent = nullptr);
    ~TChildrenPanel() override;
    // Lists the children of the family, selecting `select` (nullptr: the first).
    void setFamily(TIndividual* person, TFamily* family, TIndividual* select);
    void retranslate();

signals:
    // The list was filled; the window then runs the task advisor.
    void childrenFilled();
    void showRelative(TIndividual* person, TFamily* partnership, TIndividual* child);

public:
    // The child of the selected line, or nullptr.
    TIndividual* currentChild() const;

    QLabel* NumChildren;
    TWexoListBox* Children;
    QToolButton* ButtonAddChild;
    QToolButton* ButtonDeleteChild;
    QToolButton* ButtonGotoChild;
    QMenu* MenuEditChildren;
    QAction* MoveUpItem;
    QAction* MoveDownItem;

    void ButtonAddChildClick();
    void ButtonDeleteChildClick();
    void ButtonGotoChildClick();
    // Menu moves (stamp false) and drags (stamp true) of the selected child.
    void moveChild(int to, bool stamp);
    void markForMerging(bool keep);

private:
    void fill(TIndividual* select);
    void enableButtons();
    void popupMenu(const QPoint& at);

    PersonEditorLink& m_editor;
    WindowRegistry& m_windows;
    TRelativeListBlock m_block;
    TIndividual* m_person = nullptr;
    TFamily* m_family = nullptr;
};

// The partnership's marriage status and its menu.
class TMarriageStatusButton : public QToolButton {
    Q_OBJECT
public:
    explicit TMarriageStatusButton(QWidget* parent = nullptr);
    // nullptr: "unknown", disabled.
    void setFamily(TFamily* family);
    // Shows the status again after something else changed it.
    void showStatus();
    void retranslate();

    QMenu* StatusMenu;

signals:
    // The user chose a status; the partner list redraws its line.
    void statusChanged();

private:
    void choose(TMarriageStatus status);

    TFamily* m_family = nullptr;
};

} // namespace tuvo
