/*
 * Shows the children of one family as a numbered list and lets the user add, remove, reorder, open
 * or mark them for merging. setFamily stores the person and the family and calls fill, which sorts
 * the children, builds one row per child and refreshes the count and the buttons. Row n is child n
 * of m_family->Children, so row numbers go straight to the model. Adding, removing and moving
 * first write the editor back, then change the family and show it again, either through fill or
 * through the editor.
 */
#include "editors/person/RelativesPanels.h"

#include "editors/PersonEditorLink.h"
#include "editors/person/RelativeLines.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/LifeSpan.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/PersonPicker.h"
#include "uicore/SharedNumbers.h"
#include "uicore/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {
constexpr int kTextChildren = 5030;
constexpr int kTextNoChildren = 5039; // the empty list's text
constexpr int kTextChild = 5031;
constexpr int kTextChildOf = 8203;
constexpr int kTextRemoveChild = 8504;
constexpr int kChildMenuAdd = 4250; // then go to, remove, ..., the merge marks
constexpr int kPictureGotoChild = 15;
constexpr int kPictureHasChildren = 235;
constexpr int kPictureHomeDescends = 236;

// The first match wins: the home person, then a child for whom the IsDescendentOf test holds, then
// a child with children, else 0. A child that passes the second test and has children gets 236,
// not 235.
int childMarker(const TIndividual* child)
{
    const TIndividual* home = FAMtree ? FAMtree->HomeIndividual : nullptr;
    if (child == home)
        return kPictureHome;
    if (home && IsDescendentOf(home, child, 99))
        return kPictureHomeDescends;
    return child->HasChildren() ? kPictureHasChildren : 0;
}
} // namespace

TChildrenPanel::TChildrenPanel(PersonEditorLink& editor, WindowRegistry& windows, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_windows(windows)
{
    NumChildren = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NumChildren);
    // Moving up from the first row asks for row -1, moving down from the last for a row equal to
    // the count; moveChild ignores both.
    m_block = BuildRelativeList(this, layout, kPictureGotoChild,
                                {[this] { ButtonGotoChildClick(); }, [this] { ButtonAddChildClick(); },
                                 [this] { ButtonDeleteChildClick(); },
                                 [this] { moveChild(Children->currentRow() - 1, false); },
                                 [this] { moveChild(Children->currentRow() + 1, false); },
                                 [this](bool keep) { markForMerging(keep); }});
    Children = m_block.list;
    ButtonAddChild = m_block.add;
    ButtonDeleteChild = m_block.remove;
    ButtonGotoChild = m_block.gotoButton;
    MenuEditChildren = m_block.menu;
    MoveUpItem = m_block.moveUpItem;
    MoveDownItem = m_block.moveDownItem;
    connect(Children, &QListWidget::currentRowChanged, this, [this] { enableButtons(); });
    // The source row is left out because moveChild takes it from the current row.
    connect(m_block.list, &TRelativeList::lineMoved, this, [this](int, int to) { moveChild(to, true); });
    connect(Children, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu(at); });
    ForgetRemovedRecords(this, [this](const void* record) {
        // When only the family goes, the person stays, so that adding a child can start a new
        // family; when the person goes, both are dropped.
        if (record == m_family || record == m_person) {
            m_family = nullptr;
            m_person = record == m_person ? nullptr : m_person;
            const QSignalBlocker blocker(Children);
            Children->clear();
        }
        RemoveLinesOf(Children, record);
    });
    retranslate();
    enableButtons();
}

TChildrenPanel::~TChildrenPanel() = default;

void TChildrenPanel::retranslate()
{
    TranslateRelativeList(m_block, kChildMenuAdd);
    Children->SetNoItemsText(getLNG(kTextNoChildren));
    // The current child is read before fill clears the list, so the selection survives the
    // rebuild.
    if (m_person)
        fill(currentChild());
}

void TChildrenPanel::setFamily(TIndividual* person, TFamily* family, TIndividual* select)
{
    m_person = person;
    m_family = person ? family : nullptr;
    fill(select);
}

void TChildrenPanel::fill(TIndividual* select)
{
    {
        const QSignalBlocker blocker(Children);
        Children->clear();
        if (m_family) {
            // Must come before the rows are built: sorting later would part the row numbers from
            // the child numbers.
            m_family->Children.SortByDate();
            for (int i = 0; i < m_family->Children.count(); ++i) {
                TIndividual* child = m_family->Children.Items(i);
                QListWidgetItem* item = AddRelativeLine(
                    Children, {.record = child,
                               .text = getnameanddates(child),
                               .html = QStringLiteral("<font color=\"#888888\">%1</font> ").arg(i + 1)
                                       + getnameanddateshtml(child),
                               .red = m_family->Children.frel(i) == csUnsecured
                                      || m_family->Children.mrel(i) == csUnsecured,
                               .marker = childMarker(child),
                               .hint = InfoTip(child)});
                if (child == select)
                    Children->setCurrentItem(item);
            }
            // The first child becomes current when select is null or not among the children.
            if (!Children->currentItem() && Children->count() > 0)
                Children->setCurrentRow(0);
        }
    }
    // With 3 children the label reads "3 " and the plural text, with one "1 " and the singular;
    // with none it is empty, and the list shows its own text.
    const int n = Children->count();
    NumChildren->setText(n >= 2   ? QString::number(n) + u' ' + getLNG(kTextChildren)
                         : n == 1 ? QStringLiteral("1 ") + getLNG(kTextChild)
                                  : QString());
    // The blocker above held back currentRowChanged, so the buttons are brought up to date here.
    enableButtons();
    emit childrenFilled();
}

TIndividual* TChildrenPanel::currentChild() const
{
    return RelativeOf<TIndividual>(Children->currentItem());
}

void TChildrenPanel::enableButtons()
{
    ButtonAddChild->setEnabled(m_person != nullptr);
    ButtonDeleteChild->setEnabled(m_family && currentChild());
    ButtonGotoChild->setEnabled(Children->count() > 0);
}

void TChildrenPanel::popupMenu(const QPoint& at)
{
    // The menu judges a move by the same MoveKeepsOrder test as moveChild.
    PopupRelativeMenu(
        m_block, at, m_person != nullptr, true, m_family != nullptr, m_windows,
        [this](int from, int to) { return m_family && m_family->Children.MoveKeepsOrder(from, to); });
}

void TChildrenPanel::ButtonAddChildClick()
{
    if (!m_person)
        return;
    m_editor.writeBack();
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    TIndividual* person = m_person;
    TFamily* family = m_family;
    const TIndividual* partner = family ? family->PartnerOf(person) : nullptr;
    const QString title = getLNG(kTextChildOf) + u' ' + getnamefirstlastornoname(person) + QStringLiteral(" & ")
                          + (partner ? getnamefirstlastornoname(partner) : getLNG(kTextUnknown));
    // The picker is given the husband's surname, or the person's own when there is no family or no
    // husband in it.
    const QString lastName =
        family && family->Husband ? family->Husband->GetLastName() : person->GetLastName();
    const TPickedPersons chosen = picker->SelectIndis(modeBoth, title, genderDontCare, nullptr, lastName);
    if (chosen.empty())
        return;
    for (TIndividual* child : chosen) {
        if (ShowRefusal(ChildRefusal(person, family, child)))
            continue;
        // Made only at the first child accepted, so no family appears if all are refused. With
        // three chosen and the first refused, the second creates it and the third joins it.
        if (!family)
            family = CreateMarriage(person, nullptr); // the person alone, now selected
        AddChild(family, child);
    }
    TreeTouch();
    m_editor.showPerson(person, family);
}

void TChildrenPanel::ButtonDeleteChildClick()
{
    TIndividual* child = currentChild();
    if (!m_person || !m_family || !child || !uiServices().confirm(kTextRemoveChild, &ConfirmchildDelete))
        return;
    m_editor.writeBack();
    TFamily* family = m_family;
    // True means the family went with the child; its pointer must then not be passed on.
    const bool gone = RemoveChild(family, child);
    m_editor.showPerson(m_person, gone ? nullptr : family);
}

void TChildrenPanel::ButtonGotoChildClick()
{
    if (TIndividual* child = currentChild())
        emit showRelative(child, nullptr, nullptr);
}

void TChildrenPanel::moveChild(int to, bool stamp)
{
    const int from = Children->currentRow();
    // A move the dates would undo changes nothing, not even the order saved.
    if (!m_family || from < 0 || to < 0 || to >= Children->count() || to == from
        || !m_family->Children.MoveKeepsOrder(from, to))
        return;
    m_editor.writeBack();
    // Read before the move, while the rows still show the old order. fill then selects the same
    // child at its new place: after a move from row 1 to row 2, row 2 is current.
    TIndividual* moved = currentChild();
    MoveChild(m_family, from, to, m_person, stamp);
    fill(moved);
}

void TChildrenPanel::markForMerging(bool keep)
{
    if (TIndividual* child = currentChild()) {
        m_editor.writeBack();
        MarkForMerging(m_windows, child, keep);
    }
}

} // namespace tuvo
