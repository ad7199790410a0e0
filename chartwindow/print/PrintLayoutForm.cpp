/*
 * Runs the print dialog of a graph form, in which margins, paper and orientation take effect as
 * they are changed and not when the dialog closes. Build fills the controls from the render
 * settings and the printer backend, and Check carries typed lengths back into those settings. A
 * change goes through Apply, which has the graph form rework its output and then calls Build again
 * to show the outcome. The setup flag is up while code fills the controls, and Check and several
 * handlers return at once then. Page range and copies are only read out, by choice().
 */
#include "chartwindow/print/PrintLayoutForm.h"

#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "uicore/PrinterBackend.h"
#include "uicore/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextNoPrinter = 30318;

// The text has a point in any locale, which the validators and typedMM both accept. It is rounded
// for display: 4.23 shows as "4.2".
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// A typed length: "," and "." both separate the decimals.
double typedMM(const QLineEdit* edit)
{
    // The C locale takes only a point as decimal separator, so "12,5" is turned into "12.5" and
    // reads as 12.5 whatever the system locale. Text that is no number gives 0, which is why
    // callers test hasAcceptableInput first.
    QString text = edit->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return QLocale::c().toDouble(text);
}

// Accepts one to four digits, then optionally a separator with up to three decimals: "12,5"
// passes, "12345" does not. An empty field is not acceptable either, so clearing a length never
// reads as 0. The parent owns the validator.
QValidator* lengthValidator(QObject* parent, bool negative)
{
    return new QRegularExpressionValidator(
        QRegularExpression(negative ? QStringLiteral("-?\\d{1,4}([.,]\\d{0,3})?")
                                    : QStringLiteral("\\d{1,4}([.,]\\d{0,3})?")),
        parent);
}

} // namespace

// The constructor only creates the controls; their values come when the dialog is shown. Without a
// parent the graph form becomes the parent, and so the owner.
TPrintLayoutForm::TPrintLayoutForm(TGraphForm* graphForm, QWidget* parent)
    : QDialog(parent ? parent : graphForm), m_graphForm(graphForm)
{
    createControls();
}

void TPrintLayoutForm::createControls()
{
    setWindowTitle(getLNG(5950));
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;

    auto* printerGroup = new QGroupBox(getLNG(5960), this);
    auto* printerGrid = new QGridLayout(printerGroup);
    PrinterSelect = new QComboBox(printerGroup);
    Button1 = new QPushButton(getLNG(5950), printerGroup);
    PageSizes = new QComboBox(printerGroup);
    NoPrinterLabel = new QLabel(getLNG(kTextNoPrinter), printerGroup);
    NoPrinterLabel->setWordWrap(true);
    printerGrid->addWidget(new QLabel(getLNG(5962), printerGroup), 0, 0);
    printerGrid->addWidget(PrinterSelect, 0, 1);
    printerGrid->addWidget(Button1, 0, 2);
    printerGrid->addWidget(new QLabel(getLNG(5961), printerGroup), 1, 0);
    printerGrid->addWidget(PageSizes, 1, 1, 1, 2);
    printerGrid->addWidget(NoPrinterLabel, 2, 0, 1, 3);
    left->addWidget(printerGroup);

    auto* orientation = new QGroupBox(getLNG(5965), this);
    auto* orientationBox = new QVBoxLayout(orientation);
    OrientationAutoCheckbox = new QCheckBox(getLNG(3971), orientation);
    // Radio buttons with the same parent exclude each other, so the two orientations form one
    // choice and the check box beside them stays independent.
    OrientationPortraitButton = new QRadioButton(getLNG(3972), orientation);
    OrientationLandscapeButton = new QRadioButton(getLNG(3973), orientation);
    orientationBox->addWidget(OrientationAutoCheckbox);
    orientationBox->addWidget(OrientationPortraitButton);
    orientationBox->addWidget(OrientationLandscapeButton);
    left->addWidget(orientation);

    auto* margins = new QGroupBox(getLNG(5970), this);
    auto* marginGrid = new QGridLayout(margins);
    MarginsAutoCheckbox = new QCheckBox(getLNG(3970), margins);
    MarginsAutoCheckbox->setToolTip(getLNG(4970));
    TopMarginMM = new QLineEdit(margins);
    LeftMarginMM = new QLineEdit(margins);
    RightMarginMM = new QLineEdit(margins);
    BottomMarginMM = new QLineEdit(margins);
    marginGrid->addWidget(MarginsAutoCheckbox, 0, 0, 1, 4);
    marginGrid->addWidget(new QLabel(getLNG(5971), margins), 1, 0);
    marginGrid->addWidget(TopMarginMM, 1, 1);
    marginGrid->addWidget(new QLabel(getLNG(5972), margins), 1, 2);
    marginGrid->addWidget(BottomMarginMM, 1, 3);
    marginGrid->addWidget(new QLabel(getLNG(5973), margins), 2, 0);
    marginGrid->addWidget(LeftMarginMM, 2, 1);
    marginGrid->addWidget(new QLabel(getLNG(5974), margins), 2, 2);
    marginGrid->addWidget(RightMarginMM, 2, 3);
    right->addWidget(margins);

    OverlapGroup = new QGroupBox(getLNG(5976), this);
    auto* overlapBox = new QHBoxLayout(OverlapGroup);
    OverlapMM = new QLineEdit(OverlapGroup);
    overlapBox->addWidget(new QLabel(getLNG(5977), OverlapGroup));
    overlapBox->addWidget(OverlapMM);
    right->addWidget(OverlapGroup);

    auto* range = new QGroupBox(getLNG(5966), this);
    auto* rangeGrid = new QGridLayout(range);
    PrintAll = new QRadioButton(getLNG(3975), range);
    PrintAll->setChecked(true);
    PrintRange = new QRadioButton(getLNG(3976), range);
    FromPage = new QLineEdit(range);
    ToPage = new QLineEdit(range);
    // Both page fields may be empty, which choice() reads as an open end. Six digits at most keep
    // the number within an int.
    FromPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), this));
    ToPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), this));
    rangeGrid->addWidget(PrintAll, 0, 0, 1, 4);
    rangeGrid->addWidget(PrintRange, 1, 0);
    rangeGrid->addWidget(FromPage, 1, 1);
    rangeGrid->addWidget(new QLabel(getLNG(5967), range), 1, 2);
    rangeGrid->addWidget(ToPage, 1, 3);
    left->addWidget(range);

    auto* copiesGroup = new QGroupBox(getLNG(5968), this);
    auto* copiesGrid = new QGridLayout(copiesGroup);
    Copies = new QSpinBox(copiesGroup);
    Copies->setRange(1, 1000);
    Copies->setValue(1);
    Collate = new QCheckBox(getLNG(3979), copiesGroup);
    copiesGrid->addWidget(new QLabel(getLNG(5969), copiesGroup), 0, 0);
    copiesGrid->addWidget(Copies, 0, 1);
    copiesGrid->addWidget(Collate, 1, 0, 1, 2);
    right->addWidget(copiesGroup);
    left->addStretch();
    right->addStretch();

    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    PrintButton = new QPushButton(getLNG(3148), this);
    PrintButton->setDefault(true);
    ButtonOK = new QPushButton(getLNG(3002), this);
    buttons->addWidget(PrintButton);
    buttons->addWidget(ButtonOK);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    whole->addLayout(buttons);

    // Only the overlap accepts a minus sign; Check then turns a negative overlap into 0. The
    // lambda copies the edit pointer, because the loop variable is gone by the time the signal
    // arrives.
    for (QLineEdit* edit : {TopMarginMM, LeftMarginMM, RightMarginMM, BottomMarginMM, OverlapMM}) {
        edit->setValidator(lengthValidator(edit, edit == OverlapMM));
        // A wrong entry is marked and not applied; leaving a valid one applies it.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { markEntry(edit); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { Check(); });
    }
    // Only the user's typing chooses the range; the dialog's own refills do not.
    connect(FromPage, &QLineEdit::textEdited, this, [this] { PrintRange->setChecked(true); });
    connect(ToPage, &QLineEdit::textEdited, this, [this] { PrintRange->setChecked(true); });
    connect(PrinterSelect, &QComboBox::currentIndexChanged, this, [this] { PrinterSelectChange(); });
    connect(PageSizes, &QComboBox::currentIndexChanged, this, [this] { PageSizesChange(); });
    // The clicked signal comes from the user and not from setChecked, so Build can set these
    // buttons without starting an orientation change. The argument is 1 for portrait and 2 for
    // landscape.
    connect(OrientationPortraitButton, &QRadioButton::clicked, this, [this] { orientationClick(1); });
    connect(OrientationLandscapeButton, &QRadioButton::clicked, this, [this] { orientationClick(2); });
    connect(OrientationAutoCheckbox, &QCheckBox::clicked, this, [this] { OrientationAutoCheckboxClick(); });
    connect(MarginsAutoCheckbox, &QCheckBox::clicked, this, [this] { MarginsAutoCheckboxClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The caller learns from this result code that it should print, and takes the details from
    // choice(). The other button ends with Rejected, which undoes nothing: layout changes have
    // been applied by then.
    connect(PrintButton, &QPushButton::clicked, this, [this] { done(kPrintNow); });
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::reject);
}

// Build has to come first, since Check reads the texts and the printer minimums that Build sets.
// Check then lifts margins of the layout that lie below those minimums, and applies the result if
// anything changed.
void TPrintLayoutForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Build();
    Check();
}

// Runs on each change of the text, also when code changes it, so a refill with a valid value
// removes the mark. The empty style sheet restores the normal look.
void TPrintLayoutForm::markEntry(QLineEdit* edit)
{
    edit->setStyleSheet(edit->hasAcceptableInput() ? QString()
                                                   : QStringLiteral("QLineEdit { background: #ffd6d6; }"));
}

// Refills the dialog from the current state and changes neither the settings nor the printer.
// Without an output it leaves the controls as they are.
void TPrintLayoutForm::Build()
{
    TGraphOutput* output = m_graphForm->GraphOutput();
    if (!output)
        return;
    TRenderSettings& layout = *output->rendersettings;
    IPrinterBackend& backend = printerBackend();
    setup = true;
    QStringList names = backend.printerNames();
    names.sort(Qt::CaseInsensitive);
    {
        // Clearing and refilling the box changes its index, which would otherwise look like the
        // user picking a printer. A current printer that is not in the list gives index -1, so
        // nothing is selected.
        const QSignalBlocker block(PrinterSelect);
        PrinterSelect->clear();
        PrinterSelect->addItems(names);
        PrinterSelect->setCurrentIndex(int(names.indexOf(backend.currentPrinter())));
    }
    PrintButton->setEnabled(!names.isEmpty());
    NoPrinterLabel->setVisible(names.isEmpty());
    Button1->setEnabled(backend.qprinter() != nullptr);
    const QString printer = backend.currentPrinter();
    if (!names.isEmpty()) {
        const QSignalBlocker block(PageSizes);
        // The list of sizes is rebuilt only when the printer differs from the one it was made for;
        // otherwise just the selection is brought up to date.
        if (printer != lastprinter) {
            PageSizes->clear();
            QList<QPageSize> sizes = backend.pageSizes(printer);
            std::sort(sizes.begin(), sizes.end(),
                      [](const QPageSize& a, const QPageSize& b) { return a.name() < b.name(); });
            for (const QPageSize& size : sizes)
                PageSizes->addItem(size.name(), QVariant::fromValue(size));
            lastprinter = printer;
        }
        const QPageSize current = backend.pageSize();
        // Stays -1 when no listed size matches the current one, and the box then shows no
        // selection.
        int selected = -1;
        for (int i = 0; i < PageSizes->count() && selected < 0; ++i)
            if (PageSizes->itemData(i).value<QPageSize>().isEquivalentTo(current))
                selected = i;
        PageSizes->setCurrentIndex(selected);
        PageSizes->setEnabled(PageSizes->count() > 1);
    }
    // Overlap and automatic orientation are offered for tree graphs only. When hidden, their
    // controls are still filled, and Check still reads the overlap.
    const bool tree = m_graphForm->IsTreeGraph();
    OrientationAutoCheckbox->setVisible(tree);
    OrientationAutoCheckbox->setChecked(layout.AutoOrientation);
    const bool portrait = backend.orientation() == 1;
    OrientationPortraitButton->setChecked(portrait);
    OrientationLandscapeButton->setChecked(!portrait);
    OverlapGroup->setVisible(tree);
    MarginsAutoCheckbox->setChecked(layout.AutoMinMargins);

    // With no printer, or none that reports its paper, the minimum margins are 0 and the sheet is
    // taken as A4, 210 by 297 mm.
    const std::optional<TPrinterPaper> paper = names.isEmpty() ? std::nullopt : backend.currentPaper();
    minLeftMargin = paper ? paper->minLeft : 0;
    minTopMargin = paper ? paper->minTop : 0;
    minRightMargin = paper ? paper->minRight : 0;
    minBottomMargin = paper ? paper->minBottom : 0;
    PaperWidth = paper ? paper->width : 210;
    PaperHeight = paper ? paper->height : 297;
    LeftMargin = layout.LeftMargin;
    TopMargin = layout.TopMargin;
    RightMargin = layout.RightMargin;
    BottomMargin = layout.BottomMargin;
    Overlap = layout.Overlap;
    // The area left between the margins: 210 mm of paper with 10 mm on each side gives a width of
    // 190.
    PrintWidth = PaperWidth - LeftMargin - RightMargin;
    PrintHeight = PaperHeight - TopMargin - BottomMargin;
    TopMarginMM->setText(oneDecimal(TopMargin));
    LeftMarginMM->setText(oneDecimal(LeftMargin));
    RightMarginMM->setText(oneDecimal(RightMargin));
    BottomMarginMM->setText(oneDecimal(BottomMargin));
    // The layout's own overlap, not a fixed one.
    OverlapMM->setText(oneDecimal(Overlap));

    // Each rebuild sets the range to start at page 1 again. As setText does not emit textEdited,
    // this leaves the choice between all pages and a range alone.
    FromPage->setText(QStringLiteral("1"));
    ToPage->setEnabled(false);
    if (output->numpages < 1)
        ToPage->clear(); // empty: up to the last page
    else
        SetMaxPage();
    setup = false;
}

// Puts the last page number in the field and opens it for typing. A tree graph counts its sheets
// as a grid, so 3 wide and 2 high gives 6; other graphs use the document's page count.
void TPrintLayoutForm::SetMaxPage()
{
    ToPage->setEnabled(true);
    TWexoPrintDocument& document = m_graphForm->printDocument();
    const int last =
        m_graphForm->IsTreeGraph() ? document.PagesWide() * document.PagesHigh() : document.NumPages;
    ToPage->setText(QString::number(last));
}

// Reads all five lengths whichever field was left, stores them in the render settings and applies
// them if a value moved. Build must have run before, because it supplies the minimums and the
// paper size.
void TPrintLayoutForm::Check()
{
    if (setup)
        return;
    TGraphOutput* output = m_graphForm->GraphOutput();
    if (!output)
        return;
    // Taken before the fields are read, to be compared with the values afterwards.
    const double before[] = {LeftMargin, RightMargin, TopMargin, BottomMargin,
                             PrintWidth, PrintHeight, Overlap};
    setup = true;
    // Raises a margin below the printer's minimum and shows the corrected value: with a minimum of
    // 5, "3,5" becomes 5 and the field reads "5.0". A minimum of 4.23 shows as "4.2"; the next
    // Check reads 4.2 and lifts it to 4.23 again, so the rounding causes no change.
    const auto take = [](QLineEdit* edit, double& field, double minimum) {
        if (!edit->hasAcceptableInput())
            return; // marked; the last good value stays
        field = typedMM(edit);
        if (field < minimum) {
            field = minimum;
            edit->setText(oneDecimal(minimum));
        }
    };
    take(LeftMarginMM, LeftMargin, minLeftMargin);
    take(RightMarginMM, RightMargin, minRightMargin);
    take(TopMarginMM, TopMargin, minTopMargin);
    take(BottomMarginMM, BottomMargin, minBottomMargin);
    // Worked out from the new margins before the overlap is tested, since the test needs the new
    // printable area.
    PrintWidth = PaperWidth - LeftMargin - RightMargin;
    PrintHeight = PaperHeight - TopMargin - BottomMargin;
    if (OverlapMM->hasAcceptableInput()) {
        // The shorter side decides, so the sheets advance in both directions. On a printable area
        // of 190 by 277, an overlap of 189.5 would leave a step of 0.5 mm: the entry is marked and
        // Overlap keeps its former value.
        const double overlap = std::max(typedMM(OverlapMM), 0.0);
        // Sheets that would advance by less than a millimetre are refused.
        if (std::min(PrintWidth, PrintHeight) - overlap < kMinSheetStepMM) {
            OverlapMM->setStyleSheet(QStringLiteral("QLineEdit { background: #ffd6d6; }"));
        } else {
            Overlap = overlap;
            if (typedMM(OverlapMM) < 0)
                OverlapMM->setText(oneDecimal(0));
        }
    }
    setup = false;
    TRenderSettings& layout = *output->rendersettings;
    layout.LeftMargin = LeftMargin;
    layout.RightMargin = RightMargin;
    layout.TopMargin = TopMargin;
    layout.BottomMargin = BottomMargin;
    layout.Overlap = Overlap;
    const double after[] = {LeftMargin, RightMargin, TopMargin, BottomMargin,
                            PrintWidth, PrintHeight, Overlap};
    // Leaving a field without changing a value ends here, which spares the graph form a rework.
    // Apply calls Build but not Check, so the two cannot call each other in a loop.
    if (!std::equal(std::begin(before), std::end(before), std::begin(after)))
        Apply();
}

// The dialog is painted at once, before the graph form starts its work. Build comes last because
// page count, margins and orientation may differ after ApplyChanges.
void TPrintLayoutForm::Apply()
{
    repaint();
    m_graphForm->ApplyChanges();
    Build();
}

void TPrintLayoutForm::PrinterSelectChange()
{
    if (setup)
        return;
    IPrinterBackend& backend = printerBackend();
    {
        // The inner block limits the wait object to the selection of the printer; it is gone
        // before Apply runs.
        TWaitCursor wait;
        if (!backend.selectPrinter(PrinterSelect->currentText())) {
            // The printer that cannot be selected gives way to the previous one.
            const QSignalBlocker block(PrinterSelect);
            // The signal is blocked, as setting the index back would otherwise enter this handler
            // again. Returning here also skips Apply, since nothing was changed.
            PrinterSelect->setCurrentIndex(PrinterSelect->findText(backend.currentPrinter()));
            return;
        }
    }
    Apply();
}

void TPrintLayoutForm::PageSizesChange()
{
    // An index of -1 means no size is selected, so there is no item data to hand to the backend.
    if (setup || PageSizes->currentIndex() < 0)
        return;
    IPrinterBackend& backend = printerBackend();
    backend.setPageSize(PageSizes->currentData().value<QPageSize>());
    // A newly picked size starts in portrait, whatever the orientation was before.
    backend.setOrientation(1);
    Apply();
}

void TPrintLayoutForm::orientationClick(int orient)
{
    if (setup)
        return;
    // Choosing an orientation by hand ends the automatic one, and does so before the page command
    // and Apply run, so both see the manual setting.
    m_graphForm->GraphOutput()->rendersettings->AutoOrientation = false;
    m_graphForm->pageCommands().SetPageOrientation(orient);
    Apply();
}

void TPrintLayoutForm::OrientationAutoCheckboxClick()
{
    if (setup)
        return;
    m_graphForm->GraphOutput()->rendersettings->AutoOrientation = OrientationAutoCheckbox->isChecked();
    Apply();
}

void TPrintLayoutForm::MarginsAutoCheckboxClick()
{
    m_graphForm->GraphOutput()->rendersettings->AutoMinMargins = MarginsAutoCheckbox->isChecked();
    Apply();
}

void TPrintLayoutForm::Button1Click()
{
    if (QPrinter* printer = printerBackend().qprinter()) {
        // The system dialog edits the backend's own printer object directly. Its result is not
        // examined: Apply follows in either case, and Build reads paper and orientation back from
        // the backend.
        QPageSetupDialog dialog(printer, this);
        dialog.exec();
    }
    Apply();
}

// Turns the controls into a print choice without changing anything. From and to are filled in even
// when all pages are chosen, so the caller has to look at the all flag first.
TPrintChoice TPrintLayoutForm::choice() const
{
    TPrintChoice chosen;
    chosen.all = PrintAll->isChecked();
    bool ok = false;
    const int from = FromPage->text().toInt(&ok);
    // An empty field or 0 means the first page.
    chosen.from = ok && from > 0 ? from : 1;
    const int to = ToPage->text().toInt(&ok);
    // Here 0 stands for no upper limit, as left by the empty field when the page count is not
    // known. The two ends are not put in order: 5 to 3 is passed on as typed.
    chosen.to = ok && to > 0 ? to : 0;
    chosen.copies = Copies->value();
    chosen.collate = Collate->isChecked();
    return chosen;
}

} // namespace tuvo
