/*
 * Keeps three inputs of one export size in step: a resolution, a pixel width and a pixel height.
 * Whichever is edited is turned into dpi first; calc then works out the size from dpi and the
 * millimetre sides, takes back the dpi that Calc returns and refreshes the byte and disk space
 * labels. Afterwards the other boxes are rewritten with their signals blocked, so that one edit
 * does not set off another. The opener must set widthmm, heightmm and filename before showing,
 * because showEvent runs the first calculation.
 */
#include "chartwindow/export/GraphExportForm.h"

#include "charts/export/ExportSize.h"
#include "settings/DisplayFunctions.h"
#include "settings/Language.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tuvo {

TGraphExportForm::TGraphExportForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(getLNG(5953));
    auto* grid = new QGridLayout(this);
    ComboDPI = new QComboBox(this);
    ComboDPI->setEditable(true);
    ComboDPI->addItems({QStringLiteral("48"), QStringLiteral("72"), QStringLiteral("96"),
                        QStringLiteral("150"), QStringLiteral("300")});
    ComboDPI->setEditText(QString::number(logicalDpiX()));
    EditPixWidth = new QLineEdit(this);
    EditPixHeight = new QLineEdit(this);
    Label7 = new QLabel(QStringLiteral("-"), this);
    Label8 = new QLabel(QStringLiteral("-"), this);
    Label9 = new QLabel(QStringLiteral("-"), this);
    grid->addWidget(new QLabel(getLNG(5954), this), 0, 0);
    grid->addWidget(ComboDPI, 0, 1);
    grid->addWidget(new QLabel(getLNG(5955), this), 0, 2);
    grid->addWidget(new QLabel(getLNG(5956), this), 1, 0);
    auto* pixels = new QHBoxLayout;
    pixels->addWidget(EditPixWidth);
    pixels->addWidget(new QLabel(QStringLiteral("x"), this));
    pixels->addWidget(EditPixHeight);
    grid->addLayout(pixels, 1, 1);
    grid->addWidget(new QLabel(getLNG(5957), this), 1, 2);
    grid->addWidget(new QLabel(getLNG(5958), this), 2, 0);
    grid->addWidget(Label7, 2, 1, 1, 2);
    grid->addWidget(Label8, 3, 0);
    grid->addWidget(Label9, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(getLNG(3000), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(getLNG(3001), this);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 4, 0, 1, 3);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the initial resolution text is set, so ComboDPIChange does not run before
    // the opener has filled in the millimetre sides.
    connect(ComboDPI, &QComboBox::editTextChanged, this, [this] { ComboDPIChange(); });
    connect(EditPixWidth, &QLineEdit::textEdited, this, [this] { EditPixWidthExit(); });
    connect(EditPixWidth, &QLineEdit::editingFinished, this, [this] { EditPixWidthExit(); });
    connect(EditPixHeight, &QLineEdit::textEdited, this, [this] { EditPixHeightExit(); });
    connect(EditPixHeight, &QLineEdit::editingFinished, this, [this] { EditPixHeightExit(); });
}

void TGraphExportForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ComboDPIChange();
}

// Takes dpi as input and overwrites it with the resolution Calc settled on, so callers read dpi
// again afterwards instead of relying on what was typed.
void TGraphExportForm::calc()
{
    const TExportSize size = Calc(widthmm, heightmm, dpi);
    dpi = size.dpi;
    w = size.w;
    h = size.h;
    Label7->setText(FormatFileSize(size.bytes));
    if (const auto free = FreeSpaceFor(filename)) {
        Label8->setText(free->caption);
        Label9->setText(free->value);
    } else {
        Label8->setText(QStringLiteral("-"));
        Label9->setText(QStringLiteral("-"));
    }
}

void TGraphExportForm::setPixelTexts(bool width, bool height)
{
    const QSignalBlocker blockWidth(EditPixWidth);
    const QSignalBlocker blockHeight(EditPixHeight);
    if (width)
        EditPixWidth->setText(QString::number(w));
    if (height)
        EditPixHeight->setText(QString::number(h));
}

// Without the blocker the new text would emit editTextChanged, and ComboDPIChange would calculate
// again and rewrite both pixel boxes. The format drops trailing zeros, so 96.0 is shown as 96.
void TGraphExportForm::setResolutionText()
{
    const QSignalBlocker block(ComboDPI);
    ComboDPI->setEditText(QString::number(dpi, 'g', 15));
}

void TGraphExportForm::ComboDPIChange()
{
    const std::optional<double> typed = ParseResolution(ComboDPI->currentText());
    // No picture at all at 0 or below.
    if (!typed || *typed <= 0) {
        Button1->setEnabled(false);
        return;
    }
    Button1->setEnabled(true);
    dpi = *typed;
    calc();
    setPixelTexts(true, true);
}

namespace {

// The typed pixel count; the current one for no number, a negative one or 0.
int typedPixels(const QLineEdit* edit, int current)
{
    bool ok = false;
    // toInt also fails on a number too large for int, so such a text keeps the current count as
    // letters do.
    int value = edit->text().trimmed().toInt(&ok);
    if (!ok || value <= 0)
        return current;
    return std::min(value, kMaxExportSide);
}

} // namespace

// An empty or invalid width falls back to w, so half-typed text does not break the calculation.
// The width box is not rewritten, which leaves the typing in it undisturbed, while height and
// resolution follow. Without a width in millimetres there is nothing to derive a resolution from.
void TGraphExportForm::EditPixWidthExit()
{
    if (widthmm <= 0)
        return;
    dpi = ResolutionForPixels(typedPixels(EditPixWidth, w), widthmm);
    calc();
    setPixelTexts(false, true);
    setResolutionText();
    Button1->setEnabled(dpi > 0);
}

void TGraphExportForm::EditPixHeightExit()
{
    if (heightmm <= 0)
        return;
    dpi = ResolutionForPixels(typedPixels(EditPixHeight, h), heightmm);
    calc();
    setPixelTexts(true, true);
    setResolutionText();
    Button1->setEnabled(dpi > 0);
}

} // namespace tuvo
