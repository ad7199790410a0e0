/*
 * Asks the user to pick from a few given persons, in a modal window that serves two kinds of
 * answer. The constructor builds a plain list and a tick list, both hidden; chooseOne or
 * chooseSeveral shows its own one, fills it, sizes the window and runs it. Which list is shown
 * then tells enableOK how to judge the answer. The persons travel as plain pointers in the rows'
 * item data and are not owned here.
 */
#include "editors/pickers/CoSelectForm.h"

#include "controls/WexoListBox.h"
#include "model/IndividualTexts.h"
#include "model/PersonPickerList.h"
#include "settings/Language.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowOwnership.h"
#include "uicore/SharedNumbers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {
constexpr int kTextNo = 3004;
constexpr int kChosenPersonRole = Qt::UserRole;

// The pointer goes through the item data as void*, so what is stored under this role has to be a
// TIndividual*. A null item gives nullptr.
TIndividual* personOf(const QListWidgetItem* item)
{
    return item ? static_cast<TIndividual*>(item->data(kChosenPersonRole).value<void*>()) : nullptr;
}
} // namespace

TCoSelectForm::TCoSelectForm(const QString& caption, int questionId, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    OwnWindow(this);
    setFont(DialogFont(QApplication::font()));
    Label1 = new QLabel(getLNG(questionId), this);
    Label1->setWordWrap(true);
    WexoListBox1 = new TWexoListBox(this);
    WexoCheckListBox1 = new TWexoCheckListBox(this);
    WexoListBox1->hide();
    WexoCheckListBox1->hide();
    auto* buttons = new QDialogButtonBox(this);
    ButtonOK = buttons->addButton(getLNG(kTextOK), QDialogButtonBox::AcceptRole);
    ButtonNo = buttons->addButton(getLNG(kTextNo), QDialogButtonBox::RejectRole);
    ButtonOK->setDefault(true);
    ButtonOK->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(WexoListBox1, 1);
    layout->addWidget(WexoCheckListBox1, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A line only has the focus frame once the list gets the focus: OK waits for a line the
    // user selected.
    connect(WexoListBox1, &QListWidget::itemSelectionChanged, this, [this] { enableOK(); });
    // A double click counts as OK only while OK is enabled, so it cannot get past the rule in
    // enableOK.
    connect(WexoListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        if (ButtonOK->isEnabled())
            accept();
    });
    connect(WexoCheckListBox1, &QListWidget::itemChanged, this, [this] { enableOK(); });
    resize(360, 280);
}

void TCoSelectForm::enableOK()
{
    // isVisibleTo asks whether the list would show once the window does. isVisible would be false
    // here before exec, and a question for one person would be judged by the empty tick list.
    if (WexoListBox1->isVisibleTo(this)) {
        ButtonOK->setEnabled(selectedPerson() != nullptr);
        return;
    }
    bool ticked = false;
    for (int i = 0; i < WexoCheckListBox1->count() && !ticked; ++i)
        ticked = WexoCheckListBox1->item(i)->checkState() == Qt::Checked;
    ButtonOK->setEnabled(ticked);
}

TIndividual* TCoSelectForm::selectedPerson() const
{
    const QList<QListWidgetItem*> selected = WexoListBox1->selectedItems();
    return selected.isEmpty() ? nullptr : personOf(selected.front());
}

void TCoSelectForm::fitLines(QListWidget* list)
{
    // Every line carries its whole text as a tooltip, for a name longer than the screen.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setToolTip(list->item(i)->text());
    // Wide enough for the longest line, as far as the screen allows.
    const int lines = list->sizeHintForColumn(0) + 2 * list->frameWidth()
                      + list->verticalScrollBar()->sizeHint().width() + 8;
    // The window only grows: lines needing 500 pixels with margins of 9 on both sides give 518,
    // while lines needing 300 leave a width of 360 as it is.
    const QMargins margins = layout()->contentsMargins();
    int wanted = std::max(width(), lines + margins.left() + margins.right());
    // The parent's screen sets the limit, since this window has not been shown yet and may count
    // as being on another one. With 1920 pixels available the width stops at 1728.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    if (QScreen* screen = over ? over->screen() : this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10);
    resize(wanted, height());
}

TIndividual* TCoSelectForm::chooseOne(const std::vector<TIndividual*>& persons)
{
    WexoListBox1->show();
    for (TIndividual* p : persons)
        (new QListWidgetItem(PersonRowText(p), WexoListBox1))
            ->setData(kChosenPersonRole, QVariant::fromValue<void*>(p));
    fitLines(WexoListBox1);
    // Adding rows selects none of them, so no selection signal has set OK yet.
    enableOK();
    return exec() == QDialog::Accepted ? selectedPerson() : nullptr;
}

std::vector<TIndividual*> TCoSelectForm::chooseSeveral(const std::vector<TIndividual*>& persons)
{
    WexoCheckListBox1->show();
    for (TIndividual* p : persons)
        WexoCheckListBox1->addCheckItem(PersonRowText(p))
            ->setData(kChosenPersonRole, QVariant::fromValue<void*>(p));
    fitLines(WexoCheckListBox1);
    enableOK();
    // Stays empty after No. After OK it holds at least one person, in the order of the list,
    // because OK needs a tick.
    std::vector<TIndividual*> chosen;
    if (exec() != QDialog::Accepted)
        return chosen;
    for (int i = 0; i < WexoCheckListBox1->count(); ++i)
        if (WexoCheckListBox1->item(i)->checkState() == Qt::Checked)
            chosen.push_back(personOf(WexoCheckListBox1->item(i)));
    return chosen;
}

} // namespace tuvo
