#pragma once

// The relatives of the person editor: the parents strip, the partner list and the child list,
// and the partnership's status button. Each calls the window (PersonEditorLink) to write its
// fields back before a command and to show the person again after it.
#include <QToolButton>
#include <QWidget>

namespace tuvo {

class PersonEditorLink;
class TFamily;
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

private:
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

private:
    PersonEditorLink& m_editor;
    WindowRegistry& m_windows;
    TIndividual* m_person = nullptr;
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

private:
    PersonEditorLink& m_editor;
    WindowRegistry& m_windows;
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

private:
    TFamily* m_family = nullptr;
};

} // namespace tuvo
