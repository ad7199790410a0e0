/*
 * Asks for the name of a layout, shows a small preview and writes the layout file. The caller
 * fills rendersettings and layoutname first; showEvent then puts the name into the field and draws
 * the previews once. While the user types, NameEditChange keeps the OK button in step with
 * NameAccepted. OK leads through accept to writeLayout, and the dialog closes only when that
 * returns true. The caller reads the outcome from layoutname.
 */
#include "chartwindow/layouts/SaveLayoutForm.h"

#include "charts/layouts/LayoutFiles.h"
#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "chartwindow/layouts/DialogCaption.h"
#include "layout/template/RenderSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/MainWindowPort.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

// "The layout could not be saved: %1"
constexpr int kTextSaveFailed = 30380;
constexpr int kTextLayoutName = 5699;

} // namespace

TSaveLayoutForm::TSaveLayoutForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveLayoutForm"));
    SetTag(this, 5607);
    setFont(DialogFont(font()));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setMinimumWidth(260);
    // The field has no label: its empty state says what it asks for.
    NameEdit->setPlaceholderText(getLNG(kTextLayoutName));
    Image48x48 = new QLabel(this);
    Image48x48->setObjectName(QStringLiteral("Image48x48"));
    Image48x48->setFixedSize(52, 52);
    Image48x48->setAlignment(Qt::AlignCenter);
    Image48x48->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetCaption(OKButton, 3000);
    SetCaption(CancelButton, 3001);
    OKButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TSaveLayoutForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSaveLayoutForm::reject);
    connect(NameEdit, &QLineEdit::textChanged, this, [this] { NameEditChange(); });

    auto* row = new QHBoxLayout;
    row->addWidget(Image48x48);
    row->addWidget(NameEdit, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addStretch(1);
    column->addWidget(buttons);
    SetFormLanguage(this);
}

// Upper-casing the text first lets one comparison cover each spelling, so "color" and "Color" are
// both refused. A text made of blanks fails the last test, because trimming leaves nothing of it.
bool TSaveLayoutForm::NameAccepted(const QString& name)
{
    const QString upper = name.toUpper();
    return upper != QLatin1String("STANDARD") && upper != QLatin1String("COLOR")
           && upper != QLatin1String("HAMBURG BY NIGHT") && !name.trimmed().isEmpty();
}

void TSaveLayoutForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A later show must not replace what the user has typed or draw the previews again.
    if (m_shown)
        return;
    m_shown = true;
    // The program's own layouts are never overwritten: their names give an empty field.
    const bool builtIn = layoutname == QLatin1String("Standard") || layoutname == QLatin1String("Color")
                         || layoutname == QLatin1String("Hamburg by Night");
    NameEdit->setText(builtIn ? QString() : layoutname);
    // setText emits textChanged only when the text really changes. With an empty name the field
    // stays as it was, so the OK button has to be brought up to date here.
    NameEditChange();
    if (rendersettings) {
        TWaitCursor wait;
        // The previews stay in the member because writeLayout stores them in the file as well.
        previews = MakePreviews(*rendersettings);
    }
    Image48x48->setPixmap(QPixmap::fromImage(previews.preview48));
    NameEdit->setFocus();
}

void TSaveLayoutForm::NameEditChange()
{
    OKButton->setEnabled(NameAccepted(NameEdit->text()));
}

bool TSaveLayoutForm::writeLayout(const QString& name)
{
    // Without settings there is nothing to write; true lets the dialog close with the name kept.
    if (!rendersettings)
        return true;
    const TGraphType kind = rendersettings->graphtype;
    if (!IsChartKind(kind) && !IsReportKind(kind))
        return true; // only charts and reports have layout files
    const QString family = LayoutFamilyOf(kind);
    // NameAccepted has only ruled out empty and built-in names; this second test also takes the
    // layout family into account.
    if (CheckLayoutName(name, family) != TLayoutNameFault::None) {
        uiServices().messageBox(getLNG(kTextLayoutNameUnusable).arg(name), windowTitle(),
                                MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    QString error;
    {
        // The inner block ends the wait cursor's life before the failure message below opens.
        TWaitCursor wait;
        const QString file = LayoutFileName(LayoutFolder(), name, kind);
        // The layout folder is made with the first layout saved into it.
        QDir().mkpath(LayoutFolder());
        if (rendersettings->SaveToXMLFile(file, &error, previews.png96(), previews.png48())) {
            if (MainWindowPort* main = mainWindowPort())
                main->EnableMenus(true);
            return true;
        }
    }
    uiServices().messageBox(getLNG(kTextSaveFailed).arg(error), windowTitle(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void TSaveLayoutForm::accept()
{
    // accept is public and can be called without the button, so the test is made again here.
    if (!OKButton->isEnabled())
        return;
    const QString name = NameEdit->text();
    if (!writeLayout(name))
        return; // the dialog stays: another name, or Cancel
    // Set only after writeLayout has succeeded, so a failed attempt leaves the old value.
    layoutname = name;
    QDialog::accept();
}

void TSaveLayoutForm::reject()
{
    // Cancel, Esc and the title bar alike: nothing was saved.
    layoutname.clear();
    QDialog::reject();
}

} // namespace tuvo
