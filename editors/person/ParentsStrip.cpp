/*
 * Shows the father and mother of a person from the selected parent set and carries out the
 * commands that change them. A row of OtherParents is the index of a set in the person's
 * ChildOfFamilies, and the commands rely on the two having the same order. setPerson() fills that
 * list, showParents() reads the selected set and showParent() draws one side. A command that
 * changes records calls begin() to have the editor's fields written back, alters the links, and
 * calls end() to have the person shown again.
 */
#include "editors/person/RelativesPanels.h"

#include "controls/HtmlRows.h"
#include "controls/ProgramImages.h"
#include "controls/WexoListBox.h"
#include "editors/pickers/CoSelectForm.h"
#include "editors/ListButtons.h"
#include "editors/PersonEditorLink.h"
#include "editors/person/RelativeLines.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/LifeSpan.h"
#include "platform/HtmlLite.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "uicore/PersonPicker.h"
#include "uicore/ProgramImages.h"
#include "uicore/SharedNumbers.h"
#include "uicore/UiServices.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {
constexpr int kTextFather = 5000;
constexpr int kTextMother = 5001;
constexpr int kTextMoreParents = 3233;
constexpr int kTextFatherRelation = 8130; // + relation
constexpr int kTextMotherRelation = 8140;
constexpr int kTextSelectFatherOf = 3310;
constexpr int kTextSelectMotherOf = 3320;
constexpr int kTextAlsoFather = 5096;
constexpr int kTextAlsoMother = 5097;
constexpr int kTextOneOfTheseFathers = 5098;
constexpr int kTextOneOfTheseMothers = 5099;
constexpr int kTextRemoveFather = 8501;
constexpr int kTextRemoveMother = 8502;
constexpr int kTextRemoveParents = 8503;
constexpr int kMenuSelectFather = 4210;
constexpr int kMenuRemoveFather = 4212;
constexpr int kMenuSelectMother = 4220;
constexpr int kMenuRemoveMother = 4222;
constexpr int kMenuAddParents = 4230;
constexpr int kMenuRemoveParents = 4232;
constexpr int kMenuMoveUp = 1926;
constexpr int kMenuMoveDown = 1927;
constexpr int kStripPictureMale = 9;
constexpr int kStripPictureFemale = 10;
constexpr int kStripPictureHome = 238;
// The relation items in menu order.
constexpr TChildRelation kRelationOrder[] = {csGenetic, csAdoptive, csStep, csFoster, csUnknown, csUnsecured};

// False for an empty place, without an open tree and without a home person, so the home picture
// stays hidden in these cases.
bool isHomeLine(const TIndividual* parent)
{
    const TIndividual* home = FAMtree ? FAMtree->HomeIndividual : nullptr;
    return parent && home && (parent == home || IsDescendentOf(parent, home, 99));
}
} // namespace

TParentsStrip::TParentsStrip(PersonEditorLink& editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    const TImageList* images = &programImageLists().Images16x16N;
    auto makeBox = [&](bool father, QLabel*& heading, THtmlRowLabel*& name, THtmlRowLabel*& relation,
                       QLabel*& home, QToolButton*& button, QMenu*& menu) {
        heading = new QLabel(this);
        name = new THtmlRowLabel(images, this);
        relation = new THtmlRowLabel(images, this);
        home = new QLabel(this);
        home->setPixmap(programImageLists().Images16x16N.pixmap(kStripPictureHome));
        home->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so eventFilter() catches the mouse release on the
        // picture.
        home->installEventFilter(this);
        button = new QToolButton(this);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        menu = new QMenu(this);
        // The items are created without text, and retranslate() finds them by position: select,
        // remove, a separator, then the relations. An item added here shifts the indexes used
        // there. The side is captured by value because the parameter is gone when the action
        // fires.
        menu->addAction(QString(), this, [this, father] { selectParent(father); });
        menu->addAction(QString(), this, [this, father] { deleteParent(father); });
        menu->addSeparator();
        for (const TChildRelation rel : kRelationOrder)
            menu->addAction(QString(), this, [this, father, rel] { setRelation(father, rel); });
        connect(button, &QToolButton::clicked, this, [this, father] { selectParent(father); });
        SetLongHint(name);
        connect(name, &THtmlRowLabel::linkClicked, this, [this, father] { gotoParent(father); });
    };
    makeBox(true, FatherHeading, FatherLabel, FatherRelation, FatherHome, ButtonSelectFather, FatherMenu);
    makeBox(false, MotherHeading, MotherLabel, MotherRelation, MotherHome, ButtonSelectMother, MotherMenu);

    MoreParents = new QPushButton(this);
    OtherParents = new TRelativeList(this);
    OtherParents->setContextMenuPolicy(Qt::CustomContextMenu);
    AddParents = ListPictureButton(this, lpAdd);
    DeleteParents = ListPictureButton(this, lpDelete);
    MenuOtherParents = new QMenu(this);
    MenuOtherParents->addAction(QString(), this, [this] { AddParentsClick(); });
    MenuOtherParents->addAction(QString(), this, [this] { DeleteParentsClick(); });
    MenuOtherParents->addSeparator();
    ParentsMoveUp = MenuOtherParents->addAction(QString(), this, [this] { moveParents(-1); });
    ParentsMoveDown = MenuOtherParents->addAction(QString(), this, [this] { moveParents(1); });

    auto boxLayout = [](QLabel* heading, QToolButton* button, THtmlRowLabel* name, QLabel* home,
                        THtmlRowLabel* relation) {
        auto* grid = new QGridLayout;
        grid->addWidget(heading, 0, 0, 1, 4);
        grid->addWidget(button, 1, 0);
        grid->addWidget(name, 1, 1);
        grid->addWidget(home, 1, 2);
        grid->addWidget(relation, 2, 1, 1, 2);
        // The empty fourth column takes the spare width, so the home picture stays right beside
        // the name.
        grid->setColumnStretch(3, 1);
        return grid;
    };
    auto* grid = new QHBoxLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addLayout(boxLayout(FatherHeading, ButtonSelectFather, FatherLabel, FatherHome, FatherRelation), 1);
    grid->addLayout(boxLayout(MotherHeading, ButtonSelectMother, MotherLabel, MotherHome, MotherRelation), 1);
    auto* setButtons = new QVBoxLayout;
    setButtons->addWidget(AddParents);
    setButtons->addWidget(DeleteParents);
    setButtons->addStretch(1);
    auto* sets = new QHBoxLayout;
    sets->addWidget(OtherParents, 1);
    sets->addLayout(setButtons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(grid);
    layout->addWidget(MoreParents, 0, Qt::AlignRight);
    layout->addLayout(sets);
    // Room for about four sets; a longer list scrolls.
    OtherParents->setMaximumHeight(OtherParents->fontMetrics().height() * 4 + 8);

    connect(MoreParents, &QPushButton::clicked, this, [this] { MoreParentsClick(); });
    connect(AddParents, &QToolButton::clicked, this, [this] { AddParentsClick(); });
    connect(DeleteParents, &QToolButton::clicked, this, [this] { DeleteParentsClick(); });
    connect(OtherParents, &TWexoListBox::OnHotkeyAdd, this, [this] { AddParentsClick(); });
    connect(OtherParents, &TWexoListBox::OnHotkeyDelete, this, [this] { DeleteParentsClick(); });
    connect(OtherParents, &QListWidget::currentRowChanged, this, [this] { showParents(); });
    connect(static_cast<TRelativeList*>(OtherParents), &TRelativeList::lineMoved, this,
            [this](int from, int to) { moveParents(to - from); });
    connect(OtherParents, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The line under the mouse is selected first, because the commands of the menu act on the
        // current row. A click beside the lines keeps the selection.
        if (QListWidgetItem* item = OtherParents->itemAt(at))
            OtherParents->setCurrentItem(item);
        const int row = OtherParents->currentRow();
        ParentsMoveUp->setEnabled(row > 0);
        ParentsMoveDown->setEnabled(row >= 0 && row + 1 < OtherParents->count());
        MenuOtherParents->popup(OtherParents->viewport()->mapToGlobal(at));
    });
    // The strip does not own the person; the pointer is dropped here when the record goes, so that
    // no later command uses it.
    ForgetRemovedRecords(this, [this](const void* record) {
        if (record == m_person)
            m_person = nullptr;
    });
    // There is no person yet, so this sets only the fixed texts; setPerson(nullptr) then brings
    // the names, buttons and list into their empty state.
    retranslate();
    setPerson(nullptr);
}

TParentsStrip::~TParentsStrip() = default;

bool TParentsStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == FatherHome || watched == MotherHome)) {
        gotoParent(watched == FatherHome);
        // The release is used up here and does not reach the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TParentsStrip::retranslate()
{
    FatherHeading->setText(getLNG(kTextFather));
    MotherHeading->setText(getLNG(kTextMother));
    MoreParents->setText(getLNG(kTextMoreParents));
    MoreParents->setToolTip(getLNGifAvailable(kTextMoreParents + 1000));
    for (const bool father : {true, false}) {
        const QList<QAction*> items = (father ? FatherMenu : MotherMenu)->actions();
        items[0]->setText(getLNG(father ? kMenuSelectFather : kMenuSelectMother));
        items[1]->setText(getLNG(father ? kMenuRemoveFather : kMenuRemoveMother));
        const int base = father ? kTextFatherRelation : kTextMotherRelation;
        // Index 2 is the separator, so the relations start at 3, in the order of kRelationOrder.
        for (int i = 0; i < int(std::size(kRelationOrder)); ++i)
            items[3 + i]->setText(getLNG(base + kRelationOrder[i]));
        (father ? ButtonSelectFather : ButtonSelectMother)->setToolTip(items[0]->text());
    }
    const QList<QAction*> setItems = MenuOtherParents->actions();
    setItems[0]->setText(getLNG(kMenuAddParents));
    setItems[1]->setText(getLNG(kMenuRemoveParents));
    ParentsMoveUp->setText(getLNG(kMenuMoveUp));
    ParentsMoveDown->setText(getLNG(kMenuMoveDown));
    AddParents->setToolTip(getLNG(kMenuAddParents));
    DeleteParents->setToolTip(getLNG(kMenuRemoveParents));
    // The relation word beside each parent is translated too and has to be drawn again.
    if (m_person)
        showParents();
}

void TParentsStrip::setPerson(TIndividual* person)
{
    m_person = person;
    const int sets = person ? person->ChildOfFamilies.count() : 0;
    if (person)
        for (TFamily* f : person->ChildOfFamilies)
            f->Check();
    {
        // Clearing the list and choosing a row would each send currentRowChanged and run
        // showParents() on a half-filled list. With the signals blocked, the one call at the end
        // does it.
        const QSignalBlocker blocker(OtherParents);
        OtherParents->clear();
        if (person)
            for (const TFamily* f : person->ChildOfFamilies)
                new QListWidgetItem(FamilyNames(f), OtherParents);
        // The first set is selected at each call, whichever was selected before; -1 stands for a
        // person without parents, or for no person.
        OtherParents->setCurrentRow(sets > 0 ? 0 : -1);
    }
    // With one set the button offers to open the list, with two or more the list is open at once,
    // and with none both stay hidden.
    MoreParents->setVisible(sets == 1);
    const bool listShown = sets > 1;
    OtherParents->setVisible(listShown);
    AddParents->setVisible(listShown);
    DeleteParents->setVisible(listShown);
    ButtonSelectFather->setEnabled(person != nullptr);
    ButtonSelectMother->setEnabled(person != nullptr);
    showParents();
}

int TParentsStrip::selectedSet() const
{
    // Gives -1 when no set is selected; callers either test for that or fall back on the first
    // set.
    return OtherParents->currentRow();
}

void TParentsStrip::showParents()
{
    const TFamily* f = m_person ? m_person->ChildOfFamilies.Items(std::max(selectedSet(), 0)) : nullptr;
    // The relations are kept by the child's position in the family, which has nothing to do with
    // the position of the family among the person's parent sets.
    const int at = f ? f->Children.IndexOf(m_person) : -1;
    showParent(true, f ? f->Husband : nullptr, f ? f->Children.frel(at) : csUnknown);
    showParent(false, f ? f->Wife : nullptr, f ? f->Children.mrel(at) : csUnknown);
    enableSetCommands();
}

void TParentsStrip::showParent(bool father, TIndividual* parent, TChildRelation rel)
{
    THtmlRowLabel* name = father ? FatherLabel : MotherLabel;
    THtmlRowLabel* relation = father ? FatherRelation : MotherRelation;
    QToolButton* button = father ? ButtonSelectFather : ButtonSelectMother;
    if (parent) {
        // The link target has no meaning of its own: it makes the name clickable, and linkClicked
        // leads to gotoParent().
        name->setHtml(QStringLiteral("<a href=\"#\">") + getnamehtml(parent) + QStringLiteral("</a>"));
        name->setToolTip(InfoTip(parent));
        // The low seven bits of the relation choose the word: 2 gives text 8132 for a father and
        // 8142 for a mother.
        const QString word =
            escapeHtmlLite(getLNG((father ? kTextFatherRelation : kTextMotherRelation) + (rel & 0x7F)));
        relation->setHtml(rel == csUnsecured
                              ? QStringLiteral("<font color=\"#800000\">") + word + QStringLiteral("</font>")
                              : word);
    } else {
        name->setHtml(QStringLiteral("<font color=\"#808080\">") + escapeHtmlLite(getLNG(kTextUnknown))
                      + QStringLiteral("</font>"));
        name->setToolTip(QString());
        relation->setHtml(QString());
    }
    (father ? FatherHome : MotherHome)->setVisible(isHomeLine(parent));
    // The menu's arrow only with a parent to remove or re-type.
    button->setMenu(parent ? (father ? FatherMenu : MotherMenu) : nullptr);
    // In this mode a click on the button itself still selects a parent and only the arrow opens
    // the menu.
    button->setPopupMode(parent ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    // The place decides the picture unless the recorded sex contradicts it: a father with sex F
    // gets the female picture, a mother with sex M the male one. An empty place or another sex
    // keeps the picture of the place.
    const bool woman = father ? parent && parent->getsex() == u"F" : !(parent && parent->getsex() == u"M");
    button->setIcon(QIcon(programImageLists().Images16x16N.pixmap(woman ? kStripPictureFemale : kStripPictureMale)));
}

void TParentsStrip::enableSetCommands()
{
    DeleteParents->setEnabled(m_person && selectedSet() >= 0);
    AddParents->setEnabled(m_person != nullptr);
}

void TParentsStrip::begin()
{
    // What was typed has to be in the records before a command changes them, because end() fills
    // the window from the records again.
    m_editor.writeBack();
}

void TParentsStrip::end()
{
    m_editor.showPersonAgain();
}

void TParentsStrip::selectParent(bool father)
{
    if (!m_person)
        return;
    begin();
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    // Person, set and family are fixed before the picker opens, so the choice goes to the set that
    // was selected at the start. Index 0 also serves a person who has no set yet.
    TIndividual* person = m_person;
    const int index = std::max(selectedSet(), 0);
    TFamily* family = person->ChildOfFamilies.Items(index);
    TIndividual* present = family ? (father ? family->Husband : family->Wife) : nullptr;
    const QString title =
        getLNG(father ? kTextSelectFatherOf : kTextSelectMotherOf) + u' ' + getnamefirstlastornoname(person);
    TIndividual* chosen = picker->SelectIndi(modeBoth, title, father ? genderMale : genderFemale, present,
                                             father ? person->GetLastName() : QString(), QString());
    // Nothing but the written fields has changed so far, so leaving here needs no end().
    if (!chosen)
        return;
    TIndividual* other = family ? (father ? family->Wife : family->Husband) : nullptr;
    // One person cannot fill both places of a set; this is tested before the general rules of
    // ParentRefusal().
    if (ShowRefusal(chosen == other ? TLinkRefusal::Self : ParentRefusal(person, chosen)))
        return;
    if (family) {
        // The parent on the other side stays with the relation it had, while the chosen one starts
        // as genetic. Replacing an adoptive father beside a stepmother gives a genetic father and
        // leaves the stepmother as she was.
        const TChildRelation otherRel = father ? person->getmotherrel(index) : person->getfatherrel(index);
        SetParents(person, index, father ? chosen : other, father ? other : chosen,
                   father ? csGenetic : otherRel, father ? otherRel : csGenetic);
    } else {
        // Without a set the chosen parent goes in at index 0, and the other place stays empty with
        // an unknown relation.
        SetParents(person, 0, father ? chosen : nullptr, father ? nullptr : chosen,
                   father ? csGenetic : csUnknown, father ? csUnknown : csGenetic);
    }
    end();
    // The set is read afresh because SetParents() may just have created it. If the place opposite
    // the chosen side is empty there, a second parent is proposed, after end() so that the window
    // already shows the first.
    const TFamily* main = person->ChildOfFamilies.Items(0);
    if (main && !(father ? main->Wife : main->Husband))
        CoSelectParent(0);
}

void TParentsStrip::CoSelectParent(int index)
{
    TIndividual* person = m_person;
    const TCoParentChoice choice = CoParentCandidates(person, index);
    TIndividual* taken = nullptr;
    // One candidate is proposed in a yes/no question, several are offered in a list, and with none
    // the method ends without asking.
    if (choice.candidates.size() == 1) {
        QString question = getLNG(choice.askMother ? kTextAlsoMother : kTextAlsoFather);
        // Only the first placeholder is replaced, its 6 characters by the name; a text without one
        // is asked as it stands.
        const int at = question.indexOf(QStringLiteral("%INDI%"));
        if (at >= 0)
            question.replace(at, 6, getnamefirstlastornoname(choice.candidates.front()));
        if (uiServices().messageBox(question, window()->windowTitle(), MB_YESNO | MB_ICONQUESTION) == IDYES)
            taken = choice.candidates.front();
    } else if (choice.candidates.size() > 1) {
        TCoSelectForm chooser(window()->windowTitle(),
                              choice.askMother ? kTextOneOfTheseMothers : kTextOneOfTheseFathers, window());
        taken = chooser.chooseOne(choice.candidates);
    }
    if (!taken)
        return;
    CompleteParents(person, index, choice, taken);
    // There is no begin() in this method: selectParent(), which calls it, has written the fields
    // back already.
    end();
}

void TParentsStrip::deleteParent(bool father)
{
    if (!m_person)
        return;
    begin();
    const int index = selectedSet();
    // Without a selected set the question is not asked. The editor shows the person again in every
    // case, also after a No.
    if (index >= 0
        && uiServices().confirm(father ? kTextRemoveFather : kTextRemoveMother, &ConfirmPartnerConnDelete))
        RemoveParent(m_person, index, father);
    end();
}

void TParentsStrip::setRelation(bool father, TChildRelation rel)
{
    if (!m_person || selectedSet() < 0)
        return;
    begin();
    SetParentRelation(m_person, selectedSet(), father, rel);
    end();
}

void TParentsStrip::gotoParent(bool father)
{
    TFamily* family = m_person ? m_person->ChildOfFamilies.Items(selectedSet()) : nullptr;
    TIndividual* parent = family ? (father ? family->Husband : family->Wife) : nullptr;
    // The shown person goes along as the child, so that it can be found among the children once
    // the parent is shown. An empty place sends nothing.
    if (parent)
        emit showRelative(parent, family, m_person);
}

void TParentsStrip::MoreParentsClick()
{
    // Opens the list for a person with a single set. It lasts until the next setPerson(), which
    // sets the visibility by the number of sets again.
    OtherParents->show();
    AddParents->show();
    DeleteParents->show();
    MoreParents->hide();
}

void TParentsStrip::AddParentsClick()
{
    if (!m_person)
        return;
    begin();
    AddParentSet(m_person);
    end();
}

void TParentsStrip::DeleteParentsClick()
{
    if (!m_person)
        return;
    begin();
    const int index = selectedSet();
    // Uses the same confirmation setting as removing a single parent, but removes the whole set
    // from the person.
    if (index >= 0 && uiServices().confirm(kTextRemoveParents, &ConfirmPartnerConnDelete))
        DeleteParentSet(m_person, index);
    end();
}

void TParentsStrip::moveParents(int step)
{
    // A move past either end is ignored: with three sets, index 2 and step 1 lead to 3 and nothing
    // happens, while step -2 leads to 0.
    const int index = selectedSet();
    if (!m_person || index < 0 || index + step < 0 || index + step >= m_person->ChildOfFamilies.count())
        return;
    begin();
    // Only the records are reordered here; the list on screen is left to the refresh that end()
    // asks for.
    MoveParentSet(m_person, index, index + step);
    end();
}

} // namespace tuvo
