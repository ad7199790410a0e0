/*
 * Lists the partnerships of one person with commands to add, remove, reorder, open and mark them,
 * and provides a button that shows and sets a partnership's status. The list is rebuilt from the
 * model each time: fill sorts the person's marriages, makes one row for each and announces the
 * current one, so a row number is also a marriage index. Commands that change or mark partnerships
 * first have the editor write back its input, then change the model, then show the result. Both
 * widgets hold plain pointers to records and drop them when told that a record is removed.
 */
#include "editors/person/RelativesPanels.h"

#include "controls/ProgramImages.h"
#include "editors/pickers/CoSelectForm.h"
#include "editors/PersonEditorLink.h"
#include "editors/person/RelativeLines.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "platform/HtmlLite.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/PersonPicker.h"
#include "uicore/ProgramImages.h"
#include "uicore/UiServices.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {
constexpr int kTextUnknownPartner = 8101;
constexpr int kTextSelectPartnerOf = 3340;
constexpr int kTextAddTheseChildren = 5094;
constexpr int kTextRemovePartner = 8505;
constexpr int kMenuAdd = 4240; // then go to, remove, ..., the merge marks
constexpr int kTextNoPartners = 5029; // the empty list's text
constexpr int kPictureGotoPartner = 14;
// The enum value is added to this number, so the texts must stand in the enum's order, not the
// menu's: a status of value 2 reads text 8122.
constexpr int kTextFirstStatus = 8120; // + status
// The status items in menu order; the separator stands before the last.
constexpr TMarriageStatus kStatusOrder[] = {msMarried, msDivorced, msUnmarried, msUnknown, msUnsecured};
} // namespace

TPartnersPanel::TPartnersPanel(PersonEditorLink& editor, WindowRegistry& windows, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_windows(windows)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The handlers are matched by position: go to, add, remove, up, down, then the merge mark,
    // whose argument says whether to keep.
    m_block = BuildRelativeList(this, layout, kPictureGotoPartner,
                                {[this] { ButtonGotoMarriedClick(); }, [this] { ButtonAddMarriageClick(); },
                                 [this] { ButtonDeleteMarriageClick(); }, [this] { moveMarriage(-1); },
                                 [this] { moveMarriage(1); }, [this](bool keep) { markForMerging(keep); }});
    Marriages = m_block.list;
    ButtonAddMarriage = m_block.add;
    ButtonDeleteMarriage = m_block.remove;
    ButtonGotoMarried = m_block.gotoButton;
    MenuEditMarriages = m_block.menu;
    MoveUpItem = m_block.moveUpItem;
    MoveDownItem = m_block.moveDownItem;
    // This serves changes of row made in the list. While fill runs the signal is blocked, and fill
    // does both steps itself.
    connect(Marriages, &QListWidget::currentRowChanged, this, [this] {
        enableButtons();
        emit partnershipChanged(currentMarr());
    });
    // A drag from row 3 to row 1 becomes a step of -2. moveMarriage counts that step from the
    // current row, so the dragged line has to be the current one.
    connect(m_block.list, &TRelativeList::lineMoved, this,
            [this](int from, int to) { moveMarriage(to - from); });
    connect(m_block.list, &TRelativeList::foreignLineDropped, this, [this] { m_editor.writeBack(); });
    connect(Marriages, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu(at); });
    // The record arrives as a bare address and is only compared, not read.
    ForgetRemovedRecords(this, [this](const void* record) {
        if (record == m_person) {
            m_person = nullptr;
            // Blocked so that clearing the rows does not announce partnerships of a person who is
            // going away.
            const QSignalBlocker blocker(Marriages);
            Marriages->clear();
        }
        RemoveLinesOf(Marriages, record);
    });
    retranslate();
    enableButtons();
}

TPartnersPanel::~TPartnersPanel() = default;

void TPartnersPanel::retranslate()
{
    TranslateRelativeList(m_block, kMenuAdd);
    Marriages->SetNoItemsText(getLNG(kTextNoPartners));
    // Row texts are made in the current language, so the rows are rebuilt, with the same
    // partnership selected again.
    if (m_person)
        fill(currentMarr());
}

// A null select leaves the choice to fill, which then takes the first partnership.
void TPartnersPanel::setPerson(TIndividual* person, TFamily* select)
{
    m_person = person;
    fill(select);
}

void TPartnersPanel::fill(TFamily* select)
{
    {
        // Without the blocker, clearing and selecting would announce partnerships from a
        // half-filled list. The inner block ends it before the single announcement below.
        const QSignalBlocker blocker(Marriages);
        Marriages->clear();
        if (m_person) {
            // Sorting comes before the rows are made, because the move methods use the row number
            // as an index into the marriages.
            m_person->SortMarriages();
            for (int i = 0; i < m_person->MarriageCount(); ++i) {
                TFamily* f = m_person->GetMarriage(i);
                const TIndividual* partner = f->PartnerOf(m_person);
                const QString text = partner ? getnameanddates(partner) : getLNG(kTextUnknownPartner);
                // A partnership with only one spouse known has no partner to name. The substitute
                // text is plain, so it is escaped before it serves as html.
                QListWidgetItem* item = AddRelativeLine(
                    Marriages, {.record = f,
                                .text = text,
                                .html = partner ? getnameanddateshtml(partner) : escapeHtmlLite(text),
                                .red = f->MarriageStatus == msUnsecured,
                                .hint = partner ? InfoTip(partner) : QString()});
                if (f == select)
                    Marriages->setCurrentItem(item);
            }
            // Only a null select falls back to the first row. A family that was asked for but is
            // not among the marriages is not replaced by another.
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

void TPartnersPanel::enableButtons()
{
    const TFamily* f = currentMarr();
    ButtonAddMarriage->setEnabled(m_person != nullptr);
    ButtonDeleteMarriage->setEnabled(f != nullptr);
    // Going to a partner needs both spouses; with one missing there is nobody on the other side to
    // show.
    ButtonGotoMarried->setEnabled(f && f->Husband && f->Wife);
}

void TPartnersPanel::popupMenu(const QPoint& at)
{
    PopupRelativeMenu(m_block, at, m_person != nullptr, ButtonGotoMarried->isEnabled(), true, m_windows,
                      [this](int from, int to) { return canMoveMarriage(from, to); });
}

// Only the address is kept, so the children panel must live as long as this panel uses it. Until
// this is called, going to a partner passes on no child.
void TPartnersPanel::linkChildren(const TChildrenPanel& children)
{
    m_children = &children;
    m_block.list->acceptLinesFrom(children.Children);
}

void TPartnersPanel::ButtonAddMarriageClick()
{
    if (!m_person)
        return;
    m_editor.writeBack();
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    TIndividual* person = m_person;
    const QString title = getLNG(kTextSelectPartnerOf) + u' ' + getnamefirstlastornoname(person);
    // A person of sex "M" asks for genderFemale; any other value, an unknown sex included, asks
    // for genderMale.
    TIndividual* chosen = picker->SelectIndi(
        modeBoth, title, person->getsex() == u"M" ? genderFemale : genderMale, nullptr, QString(), QString());
    // A cancelled choice or a refused pair ends here, before any family is created.
    if (!chosen || ShowRefusal(PartnerRefusal(person, chosen)))
        return;
    TFamily* family = CreateMarriage(person, chosen);
    // The chooser opens only when there are children to offer for this pair.
    if (!SinglesChildren(person, chosen).empty())
        CoSelectKids(family, chosen);
    m_editor.showPerson(person, family);
}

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
    if (!m_person || !family || !uiServices().confirm(kTextRemovePartner, &ConfirmPartnerConnDelete))
        return;
    m_editor.writeBack();
    RemovePartnership(m_person, family);
    // The removed family must not be passed on as the selection, hence null.
    m_editor.showPerson(m_person, nullptr);
}

void TPartnersPanel::ButtonGotoMarriedClick()
{
    TFamily* family = currentMarr();
    if (!m_person || !family || !family->Husband || !family->Wife)
        return;
    emit showRelative(family->PartnerOf(m_person), family, m_children ? m_children->currentChild() : nullptr);
}

// Tells whether a move would survive the sorting in fill. The partnership may not pass one that
// the dates order against it, so each one on the way is tested, the target included: from 0 to 2
// tests 1 and 2, from 3 to 1 tests 2 and 1.
bool TPartnersPanel::canMoveMarriage(int from, int to) const
{
    // Callers may pass any numbers: with no current row, from is -1, and a step beyond either end
    // is refused here too.
    if (!m_person || from == to || from < 0 || to < 0 || from >= m_person->MarriageCount()
        || to >= m_person->MarriageCount())
        return false;
    const TFamily* moved = m_person->GetMarriage(from);
    const int step = to > from ? 1 : -1;
    for (int i = from + step; i != to + step; i += step)
        if (DatesOrderPartnerships(moved, m_person->GetMarriage(i)))
            return false;
    return true;
}

void TPartnersPanel::moveMarriage(int step)
{
    const int row = Marriages->currentRow();
    // A move the dates would undo changes nothing, not even the order saved.
    if (!canMoveMarriage(row, row + step))
        return;
    m_editor.writeBack();
    // The record is remembered rather than the row, since fill makes new rows and finds the
    // selection by record.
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
    ForgetRemovedRecords(this, [this](const void* record) {
        if (record == m_family)
            setFamily(nullptr);
    });
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    retranslate();
    setFamily(nullptr);
}

void TMarriageStatusButton::retranslate()
{
    int i = 0;
    // The separator is among the actions but has no status, so i advances on real items only: the
    // sixth action takes kStatusOrder[4].
    for (QAction* item : StatusMenu->actions())
        if (!item->isSeparator())
            item->setText(getLNG(kTextFirstStatus + kStatusOrder[i++]));
    showStatus();
}

void TMarriageStatusButton::setFamily(TFamily* family)
{
    m_family = family;
    setEnabled(family != nullptr);
    showStatus();
}

void TMarriageStatusButton::showStatus()
{
    // Without a family the disabled button shows the text of msUnknown.
    const TMarriageStatus status = m_family ? m_family->MarriageStatus : msUnknown;
    setText(getLNG(kTextFirstStatus + status));
    QPalette colours = palette();
    // The button's own palette still holds the red of an earlier status, so the normal colour has
    // to be set again explicitly. It comes from the parent, or is black without one.
    colours.setColor(QPalette::ButtonText, status == msUnsecured ? QColor(Qt::red)
                                           : parentWidget()
                                               ? parentWidget()->palette().color(QPalette::WindowText)
                                               : QColor(Qt::black));
    setPalette(colours);
}

void TMarriageStatusButton::choose(TMarriageStatus status)
{
    if (!m_family)
        return;
    // The record is changed first because showStatus reads the status back from it.
    SetMarriageStatus(m_family, status);
    showStatus();
    emit statusChanged();
}

} // namespace tuvo
