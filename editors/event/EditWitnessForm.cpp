#include "editors/event/EditWitnessForm.h"

#include "controls/ProgramImages.h"
#include "controls/WexoSmartEdit.h"
#include "editors/PanelHeading.h"
#include "model/Event.h"
#include "model/EventCompletion.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WindowPlacement.h"
#include "uicore/ProgramImages.h"
#include "uicore/SharedNumbers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextHeading = 5501;
constexpr int kTextOtherFunction = 9200;
constexpr int kPictureGoToPerson = 11;
constexpr int kRoleLength = 240;

} // namespace

TEditWitnessForm::TEditWitnessForm(QWidget* parent) : QDialog(parent)
{
    m_heading = new QLabel(this);
    SetTag(m_heading, kTextHeading);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    LabelPerson = new QLabel(this);
    LabelPerson->setTextFormat(Qt::PlainText);
    ButtonGotoPerson = new QPushButton(this);
    ButtonGotoPerson->setIcon(QIcon(programImageLists().Images16x16N.pixmap(kPictureGoToPerson)));
    ButtonGotoPerson->setAutoDefault(false);
    EditFunc = new QComboBox(this);
    EditType = new TWexoSmartEdit(this);
    EditType->setMaxLength(kRoleLength);
    EditType->OnBuildItems = [](TWexoSmartEdit* sender, const QString& typed) {
        sender->Items().clear();
        EditTypeBuildItems(sender->Items(), typed);
    };

    auto* buttons = new QDialogButtonBox(this);
    ButtonOK = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    SetTag(ButtonOK, 3000);
    ButtonOK->setDefault(true);
    ButtonCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetTag(ButtonCancel, 3001);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* person = new QHBoxLayout;
    person->addWidget(LabelPerson, 1);
    person->addWidget(ButtonGotoPerson);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(person);
    layout->addWidget(EditFunc);
    layout->addWidget(EditType);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    connect(EditFunc, &QComboBox::currentIndexChanged, this, [this] { roleChosen(); });
    connect(ButtonGotoPerson, &QPushButton::clicked, this, [this] {
        if (m_witnessindi && OnGotoPerson)
            OnGotoPerson(m_witnessindi);
    });
}

void TEditWitnessForm::setWitness(const TWitnessRecord& w, TEventCode evcode, const QString& cap)
{
    setWindowTitle(cap);
    setMinimumWidth(std::max(360, widthForTitle(this))); // the caption whole in the title bar
    m_witnessindi = w.indi;
    m_witnesscode = w.code;
    m_evcode = evcode;
    EditType->setText(w.witnesstype);
    CaptionTaggedButtons(this);
    SetFormLanguage(this);
    LabelPerson->setText(w.indi ? getname(w.indi) : getLNG(kTextUnknown));
    ButtonGotoPerson->setToolTip(getLNG(kTextGoToPerson));
    ButtonGotoPerson->setEnabled(w.indi != nullptr);
    fillRoles();
    // A fixed role is the second item, no role the last, a role in words the first.
    const TWitnessCode code = w.code;
    int index = 0;
    if (code == wiGodParent || code == wiMarriageWitness)
        index = std::min(1, EditFunc->count() - 1);
    else if (code == wiNone)
        index = EditFunc->count() - 1;
    EditFunc->setCurrentIndex(index);
    roleChosen();
}

void TEditWitnessForm::fillRoles()
{
    const QSignalBlocker blocker(EditFunc);
    EditFunc->clear();
    EditFunc->addItem(getLNG(kTextOtherFunction), int(wiOther));
    if (m_evcode == evBAPM || m_evcode == evCHR || m_evcode == evCHRA) {
        const bool isFemale = m_witnessindi && m_witnessindi->Fsex == female;
        EditFunc->addItem(getLNG(isFemale ? kTextGodmother : kTextGodfather), int(wiGodParent));
    }
    if (m_evcode == evMARR)
        EditFunc->addItem(getLNG(kTextMarriageWitness), int(wiMarriageWitness));
    EditFunc->setEnabled(EditFunc->count() > 1);
}

void TEditWitnessForm::roleChosen()
{
    const bool other = EditFunc->currentIndex() == 0;
    EditType->setVisible(other);
    m_witnesscode = other ? wiOther : TWitnessCode(EditFunc->currentData().toInt());
}

void TEditWitnessForm::writeTo(TWitnessRecord& w) const
{
    w.code = m_witnesscode;
    w.indi = m_witnessindi;
    w.witnesstype = EditType->text();
}

int TEditWitnessForm::EditWitness(TWitnessRecord& w, TEventCode evcode, const QString& cap)
{
    setWitness(w, evcode, cap);
    const int result = exec();
    if (result == QDialog::Accepted)
        writeTo(w);
    return result == QDialog::Accepted ? 1 : 2;
}

} // namespace tuvo
