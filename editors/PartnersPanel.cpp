/*
 * Lists the partnerships of one person with the commands on them, and shows and changes a
 * partnership's marriage status on a button. Filling the list stores each family's pointer in its
 * line, and currentMarr reads that pointer back, so the commands work from the selected line.
 * Buttons, menu, hotkeys and double click lead into the same command methods. Adding, deleting and
 * moving call writeBack on the editor before they touch the model, then show the result through
 * showPerson or a refill. partnershipChanged goes out after a refill and after a change of row.
 * The status button shares no state with the list and gets its family through setFamily.
 */
#include "editors/CoSelectForm.h"
#include "editors/ListButtons.h"
#include "editors/PersonEditorLink.h"
#include "editors/RelativeLines.h"
#include "editors/RelativesPanels.h"

#include "controls/WexoListBox.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "platform/HtmlLite.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/PersonPicker.h"
#include "controls/ProgramImages.h"
#include "uicore/ProgramImages.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {
// Text numbers: getLNG turns them into captions here, while kTextAddTheseChildren and
// kTextRemovePartner are handed on as numbers to the chooser and the confirmation.
constexpr int kTextUnknownPartner = 8101;
constexpr int kTextSelectPartnerOf = 3340;
constexpr int kTextAddTheseChildren = 5094;
constexpr int kTextRemovePartner = 8505;
constexpr int kMenuGoto = 4241;
constexpr int kMenuAdd = 4240;
constexpr int kMenuDelete = 4242;
constexpr int kMenuMoveUp = 1926;
constexpr int kMenuMoveDown = 1927;
constexpr int kMenuMergeLeft = 4245;
constexpr int kMenuMergeRight = 4246;
constexpr int kPictureGotoPartner = 14;
constexpr int kTextStatus = 8120; // + status
// The status items in menu order; the separator stands before the last.
constexpr TMarriageStatus kStatusOrder[] = {msMarried, msDivorced, msUnmarried, msUnknown, msUnsecured};
} // namespace

// The actions are created without text, so retranslate has to run after all of them exist.
// enableButtons comes last and sets the state for a panel that has no person yet.
TPartnersPanel::TPartnersPanel(PersonEditorLink& editor, WindowRegistry& windows, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_windows(windows)
{
    Marriages = new TRelativeList(this);
    SetUpRelativeList(Marriages);
    ButtonAddMarriage = ListPictureButton(this, lpAdd);
    ButtonDeleteMarriage = ListPictureButton(this, lpDelete);
    ButtonGotoMarried = ListPictureButton(this, kPictureGotoPartner);
    MenuEditMarriages = new QMenu(this);
    GotoItem = MenuEditMarriages->addAction(QString(), this, [this] { ButtonGotoMarriedClick(); });
    AddItem = MenuEditMarriages->addAction(QString(), this, [this] { ButtonAddMarriageClick(); });
    DeleteItem = MenuEditMarriages->addAction(QString(), this, [this] { ButtonDeleteMarriageClick(); });
    MenuEditMarriages->addSeparator();
    MoveUpItem = MenuEditMarriages->addAction(QString(), this, [this] { moveMarriage(-1); });
    MoveDownItem = MenuEditMarriages->addAction(QString(), this, [this] { moveMarriage(1); });
    MenuEditMarriages->addSeparator();
    MergeLeftItem = MenuEditMarriages->addAction(QString(), this, [this] { markForMerging(true); });
    MergeRightItem = MenuEditMarriages->addAction(QString(), this, [this] { markForMerging(false); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ButtonAddMarriage);
    buttons->addWidget(ButtonDeleteMarriage);
    buttons->addWidget(ButtonGotoMarried);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Marriages, 1);
    layout->addLayout(buttons);

    connect(ButtonAddMarriage, &QToolButton::clicked, this, [this] { ButtonAddMarriageClick(); });
    connect(ButtonDeleteMarriage, &QToolButton::clicked, this, [this] { ButtonDeleteMarriageClick(); });
    connect(ButtonGotoMarried, &QToolButton::clicked, this, [this] { ButtonGotoMarriedClick(); });
    connect(Marriages, &TWexoListBox::OnHotkeyAdd, this, [this] { ButtonAddMarriageClick(); });
    connect(Marriages, &TWexoListBox::OnHotkeyDelete, this, [this] { ButtonDeleteMarriageClick(); });
    connect(Marriages, &TWexoListBox::OnHotkeyEdit, this, [this] { ButtonGotoMarriedClick(); });
    connect(Marriages, &QListWidget::itemDoubleClicked, this, [this] { ButtonGotoMarriedClick(); });
    // This runs when the user changes the line. fill blocks the list's signals and does the same
    // two steps itself, once per refill.
    connect(Marriages, &QListWidget::currentRowChanged, this, [this] {
        enableButtons();
        emit partnershipChanged(currentMarr());
    });
    // The cast holds because the constructor makes Marriages as a TRelativeList. Only the distance
    // of the drag is passed on: from 3 to 1 gives a step of -2, which moveMarriage applies to the
    // current row, so the dragged line must be the current one.
    connect(static_cast<TRelativeList*>(Marriages), &TRelativeList::lineMoved, this,
            [this](int from, int to) { moveMarriage(to - from); });
    connect(static_cast<TRelativeList*>(Marriages), &TRelativeList::foreignLineDropped, this,
            [this] { m_editor.writeBack(); });
    connect(Marriages, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { popupMenu(at); });
    setTabOrder(Marriages, ButtonAddMarriage);
    setTabOrder(ButtonAddMarriage, ButtonDeleteMarriage);
    setTabOrder(ButtonDeleteMarriage, ButtonGotoMarried);
    retranslate();
    enableButtons();
}

TPartnersPanel::~TPartnersPanel() = default;

void TPartnersPanel::retranslate()
{
    GotoItem->setText(getLNG(kMenuGoto));
    AddItem->setText(getLNG(kMenuAdd));
    DeleteItem->setText(getLNG(kMenuDelete));
    MoveUpItem->setText(getLNG(kMenuMoveUp));
    MoveDownItem->setText(getLNG(kMenuMoveDown));
    MergeLeftItem->setText(getLNG(kMenuMergeLeft));
    MergeRightItem->setText(getLNG(kMenuMergeRight));
    ButtonAddMarriage->setToolTip(getLNG(kMenuAdd));
    ButtonDeleteMarriage->setToolTip(getLNG(kMenuDelete));
    ButtonGotoMarried->setToolTip(getLNG(kMenuGoto));
    // The lines hold translated text for unknown partners, so they are built anew. currentMarr is
    // read before the list is cleared, which keeps the selection.
    if (m_person)
        fill(currentMarr());
}

void TPartnersPanel::setPerson(TIndividual* person, TFamily* select)
{
    m_person = person;
    fill(select);
}

// Rebuilds the list from the model. With select given, its line becomes current; a family that is
// not among the person's partnerships leaves no line selected, and only nullptr falls back to the
// first line.
void TPartnersPanel::fill(TFamily* select)
{
    {
        // Clearing and selecting would otherwise emit currentRowChanged in the middle of the
        // refill, and listeners would be told of partnerships from a half-built list.
        const QSignalBlocker blocker(Marriages);
        Marriages->clear();
        if (m_person) {
            // Sorting comes before the loop, which adds one line per partnership in model order. A
            // row number is therefore also the partnership's index, and moveMarriage relies on
            // that.
            m_person->SortMarriages();
            for (int i = 0; i < m_person->MarriageCount(); ++i) {
                TFamily* f = m_person->GetMarriage(i);
                const TIndividual* partner = f->PartnerOf(m_person);
                const QString text = partner ? getnameanddates(partner) : getLNG(kTextUnknownPartner);
                auto* item = new QListWidgetItem(text, Marriages);
                item->setData(kRelativeRecordRole, QVariant::fromValue<void*>(f));
                // This role holds HTML, so the plain text for an unknown partner is escaped first.
                item->setData(kRelativeHtmlRole, partner ? getnameanddateshtml(partner) : escapeHtmlLite(text));
                item->setData(kRelativeRedRole, f->MarriageStatus == msUnsecured);
                item->setData(kRelativeHintRole, partner ? InfoTip(partner) : QString());
                if (f == select)
                    Marriages->setCurrentItem(item);
            }
            if (!select && Marriages->count() > 0)
                Marriages->setCurrentRow(0);
        }
    }
    enableButtons();
    emit partnershipChanged(currentMarr());
}

TFamily* TPartnersPanel::currentMarr() const
{
    return RelativeOf<TFamily>(Marriages->currentItem());
}

// Going to a partner needs both husband and wife, so a partnership with an unknown partner can be
// deleted but not followed.
void TPartnersPanel::enableButtons()
{
    const TFamily* f = currentMarr();
    ButtonAddMarriage->setEnabled(m_person != nullptr);
    ButtonDeleteMarriage->setEnabled(f != nullptr);
    ButtonGotoMarried->setEnabled(f && f->Husband && f->Wife);
}

// A click on a line makes it current first, so the menu acts on the line under the mouse; a click
// on empty space keeps the current line. That change of row also runs enableButtons, which is why
// the go-to item can copy the state of its button afterwards.
void TPartnersPanel::popupMenu(const QPoint& at)
{
    if (QListWidgetItem* item = Marriages->itemAt(at))
        Marriages->setCurrentItem(item);
    const int row = Marriages->currentRow();
    const bool selected = row >= 0;
    GotoItem->setEnabled(ButtonGotoMarried->isEnabled());
    AddItem->setEnabled(m_person != nullptr);
    DeleteItem->setEnabled(selected);
    // With three lines, row 0 can only move down and row 2 only up; with no selection the row is
    // -1 and both items are disabled.
    MoveUpItem->setEnabled(row > 0);
    MoveDownItem->setEnabled(selected && row + 1 < Marriages->count());
    const bool merging = MergingAvailable(m_windows);
    MergeLeftItem->setVisible(merging);
    MergeRightItem->setVisible(merging);
    MergeLeftItem->setEnabled(selected);
    MergeRightItem->setEnabled(selected);
    MenuEditMarriages->popup(Marriages->viewport()->mapToGlobal(at));
}

// Keeps the address of the child panel, which must outlive its use here: ButtonGotoMarriedClick
// asks it for the selected child. Before this call the go-to passes no child.
void TPartnersPanel::linkChildren(const TChildrenPanel& children)
{
    m_children = &children;
    static_cast<TRelativeList*>(Marriages)->acceptLinesFrom(children.Children);
}

void TPartnersPanel::ButtonAddMarriageClick()
{
    if (!m_person)
        return;
    m_editor.writeBack();
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    // The local copy keeps title, refusal check, new family and final display on the same person,
    // even if setPerson is called while the picker is open.
    TIndividual* person = m_person;
    const QString title = getLNG(kTextSelectPartnerOf) + u' ' + getnamefirstlast(person);
    // The picker is asked for women when the person's sex is "M" and for men in every other case,
    // an unset sex included.
    TIndividual* chosen = picker->SelectIndi(modeBoth, title, person->getsex() == u"M" ? genderFemale : genderMale,
                                             nullptr, QString(), QString());
    if (!chosen || ShowRefusal(PartnerRefusal(person, chosen)))
        return;
    // The partnership exists before the children are offered, so the answer in the chooser only
    // decides which children move into it.
    TFamily* family = CreateMarriage(person, chosen);
    if (!SinglesChildren(person, chosen).empty())
        CoSelectKids(family, chosen);
    m_editor.showPerson(person, family);
}

// The children are looked up with m_person, which must still be the person the family was just
// created for.
void TPartnersPanel::CoSelectKids(TFamily* family, TIndividual* partner)
{
    TCoSelectForm chooser(window()->windowTitle(), kTextAddTheseChildren, window());
    MoveKidsToPartnership(family, chooser.chooseSeveral(SinglesChildren(m_person, partner)));
}

void TPartnersPanel::ButtonDeleteMarriageClick()
{
    TFamily* family = currentMarr();
    // The question stands last in the condition, so it is asked only when there is a partnership
    // to remove.
    if (!m_person || !family || !ConfirmConnectionRemoval(kTextRemovePartner, &ConfirmPartnerConnDelete))
        return;
    m_editor.writeBack();
    RemovePartnership(m_person, family);
    // The removed family must not be passed on as the selection; nullptr selects the first
    // remaining partnership.
    m_editor.showPerson(m_person, nullptr);
}

// Repeats the test of enableButtons, since the double click and the edit hotkey get here even
// while the button is disabled.
void TPartnersPanel::ButtonGotoMarriedClick()
{
    TFamily* family = currentMarr();
    if (!m_person || !family || !family->Husband || !family->Wife)
        return;
    emit showRelative(family->PartnerOf(m_person), family, m_children ? m_children->currentChild() : nullptr);
}

// Moves the current partnership by step rows and ignores a target outside the list: with three
// lines, row 2 and step 1 give 3, which is refused. The family is remembered before the move so
// that the refill can select it at its new place.
void TPartnersPanel::moveMarriage(int step)
{
    const int row = Marriages->currentRow();
    if (!m_person || row < 0 || row + step < 0 || row + step >= Marriages->count())
        return;
    m_editor.writeBack();
    TFamily* moved = currentMarr();
    MovePartnership(m_person, row, row + step);
    fill(moved);
}

void TPartnersPanel::markForMerging(bool keep)
{
    const TFamily* family = currentMarr();
    if (!m_person || !family)
        return;
    m_editor.writeBack();
    MarkForMerging(m_windows, family->PartnerOf(m_person), keep);
}

// Each action captures its status by value, as the loop variable is gone when the action fires.
// The menu must be filled before retranslate, which walks its actions.
TMarriageStatusButton::TMarriageStatusButton(QWidget* parent) : QToolButton(parent)
{
    StatusMenu = new QMenu(this);
    for (const TMarriageStatus status : kStatusOrder) {
        if (status == msUnsecured)
            StatusMenu->addSeparator();
        StatusMenu->addAction(QString(), this, [this, status] { choose(status); });
    }
    setMenu(StatusMenu);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    retranslate();
    setFamily(nullptr);
}

void TMarriageStatusButton::retranslate()
{
    // The separator does not advance i, so texts and statuses stay in step: the sixth action,
    // after the separator, takes kStatusOrder[4], msUnsecured.
    int i = 0;
    for (QAction* item : StatusMenu->actions())
        if (!item->isSeparator())
            item->setText(getLNG(kTextStatus + kStatusOrder[i++]));
    showStatus();
}

void TMarriageStatusButton::setFamily(TFamily* family)
{
    m_family = family;
    setEnabled(family != nullptr);
    showStatus();
}

// Without a family the button reads as msUnknown. The normal text colour comes from the parent,
// because the button's own palette may still hold the red of an earlier status.
void TMarriageStatusButton::showStatus()
{
    const TMarriageStatus status = m_family ? m_family->MarriageStatus : msUnknown;
    setText(getLNG(kTextStatus + status));
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, status == msUnsecured ? QColor(Qt::red)
                                                                 : parentWidget() ? parentWidget()->palette().color(QPalette::WindowText)
                                                                                  : QColor(Qt::black));
    setPalette(colours);
}

// Stores the status first, as showStatus reads it back from the family. statusChanged goes out
// only from here, not when setFamily shows another partnership.
void TMarriageStatusButton::choose(TMarriageStatus status)
{
    if (!m_family)
        return;
    SetMarriageStatus(m_family, status);
    showStatus();
    emit statusChanged();
}

} // namespace tuvo
