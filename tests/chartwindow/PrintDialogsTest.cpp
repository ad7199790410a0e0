/*
 * The tests drive a chart window's print layout dialog, its print commands and its picture export,
 * then check the fake printer, the layout settings and real files on disk. The fixture installs a
 * printer backend and scripted UI answers before a window opens, and keeps raw pointers to them so
 * that a test can prepare and inspect their state. A modal dialog blocks its caller, so its answer
 * is queued beforehand and runs inside the dialog's own event loop. The size dialog is also tested
 * alone, without a window.
 */
#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/export/GraphExportForm.h"
#include "chartwindow/print/PrintLayoutForm.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "settings/FileFilters.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::FakeOutput;

// A printer with two papers and a 4.2 mm border, and the PDF printer beside it.
class TwoPaperPrinter final : public IPrinterBackend {
public:
    // The state is public so that a test can preset it and read back what a dialog wrote through
    // the setters.
    QString current = QStringLiteral("Office");
    QPageSize paper = QPageSize(QPageSize::A4);
    // 1 is portrait and 2 is landscape.
    int orient = 1;

    QStringList printerNames() const override { return {QStringLiteral("Office"), QStringLiteral("PDF")}; }
    QString defaultPrinter() const override { return QStringLiteral("Office"); }
    bool isPdfPrinter(const QString& name) const override { return name == QStringLiteral("PDF"); }
    // The printer name is ignored: both printers offer the same two papers, A4 first.
    QList<QPageSize> pageSizes(const QString&) const override
    {
        return {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3)};
    }
    std::optional<TPrinterPaper> currentPaper() const override
    {
        // The sheet is described as it lies. A4 is 210 x 297 mm in portrait, and with orient 2 the
        // sides swap to 297 x 210. The border depends on the selected printer: 4.2 mm for
        // "Office", 0 for "PDF".
        TPrinterPaper sheet;
        const QSizeF mm = paper.size(QPageSize::Millimeter);
        sheet.width = orient == 2 ? mm.height() : mm.width();
        sheet.height = orient == 2 ? mm.width() : mm.height();
        const double border = isPdfPrinter(current) ? 0 : 4.2;
        sheet.minLeft = sheet.minTop = sheet.minRight = sheet.minBottom = border;
        return sheet;
    }
    int orientation() const override { return orient; }
    void setOrientation(int o) override { orient = o; }
    QString currentPrinter() const override { return current; }
    bool selectPrinter(const QString& name) override
    {
        // The name is not checked against printerNames(), so selecting succeeds for whatever is
        // passed.
        current = name;
        return true;
    }
    QPageSize pageSize() const override { return paper; }
    void setPageSize(const QPageSize& size) override { paper = size; }
};

class PrintDialogsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        auto fake = std::make_unique<TwoPaperPrinter>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The same holds for the UI services below.
        printer = fake.get();
        installPrinterBackend(std::move(fake));
        auto services = std::make_unique<test::ScriptedUiServices>();
        ui = services.get();
        installUiServices(std::move(services));
    }
    void TearDown() override
    {
        // The window goes first, while the printer and the UI services it was opened with are
        // still installed.
        window.reset();
        installUiServices(nullptr);
        installPrinterBackend(nullptr);
        TuvoTest::TearDown();
    }
    TGraphForm& open(std::unique_ptr<FakeOutput> made, EngineHost* host = nullptr)
    {
        // The window takes over the output, so this pointer is good only while that window lives.
        // A second call in one test replaces the window: the reference returned earlier and
        // dialogs built on it must be finished with by then.
        output = made.get();
        window = std::make_unique<TGraphForm>(std::move(made), host);
        window->resize(900, 600);
        window->show();
        // Builds the layout at once, so a dialog created next finds a finished chart.
        window->RunBuilder();
        return *window;
    }
    // A tree of 3 x 2 sheets on A4 with 10 mm margins and the overlap.
    TGraphForm& openPoster(double overlap)
    {
        // A4 less two 10 mm margins leaves 190 x 277 mm. With an overlap of 5 a further sheet adds
        // 185 mm across and 272 mm down: 190, 375, 560 covers the 500 mm width with three sheets,
        // and 277, 549 covers the 400 mm height with two. An overlap of 7 gives the same 3 x 2.
        auto made = std::make_unique<FakeOutput>();
        made->graphtype = gtAncestors;
        made->rendersettings->Overlap = overlap;
        made->treeExtent = [](double, double) { return QSizeF(500, 400); };
        return open(std::move(made));
    }
    static void leave(QLineEdit* edit, const QString& text)
    {
        // setText() alone does not emit editingFinished, so the signal is sent by hand to stand
        // for leaving the field.
        edit->setText(text);
        emit edit->editingFinished();
    }

    // The three raw pointers own nothing; the unique_ptr to the window is the one owner among
    // these members.
    TwoPaperPrinter* printer = nullptr;
    test::ScriptedUiServices* ui = nullptr;
    FakeOutput* output = nullptr;
    std::unique_ptr<TGraphForm> window;
};

TEST_F(PrintDialogsTest, MarginsAndOverlapAreCheckedWhenLeft)
{
    // The overlap is 7 here and 5 in the other poster tests, so a dialog that filled in a constant
    // would be noticed.
    TGraphForm& form = openPoster(7);
    TRenderSettings& layout = *output->rendersettings;
    TPrintLayoutForm dialog(&form);
    dialog.show();
    // The layout's own overlap, not a fixed one, and opening writes nothing new.
    EXPECT_EQ(dialog.OverlapMM->text(), QStringLiteral("7.0"));
    EXPECT_EQ(layout.Overlap, 7);

    // A margin of 0 lies inside the printer's border, so both the field and the layout are raised
    // to the 4.2 mm that the fake printer reports.
    leave(dialog.LeftMarginMM, QStringLiteral("0"));
    EXPECT_EQ(dialog.LeftMarginMM->text(), QStringLiteral("4.2"));
    EXPECT_DOUBLE_EQ(layout.LeftMargin, 4.2);

    // The rows run in order on one dialog and build on each other. "abc" and "500" expect 0
    // because "-3" left 0 in the layout and a refused entry keeps the value before it. The last
    // row also shows that a good entry takes the mark off again.
    struct Case {
        const char* typed;
        double overlap;
        bool marked;
    } const cases[] = {
        {"12,5", 12.5, false}, {"-3", 0, false}, // a negative overlap counts 0
        {"abc", 0, true},                        // not a number: marked, not applied
        {"500", 0, true},                        // sheets would not advance: refused
        {"8", 8, false},
    };
    for (const Case& c : cases) {
        leave(dialog.OverlapMM, QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(layout.Overlap, c.overlap) << c.typed;
        // A style sheet on the field is the mark for a refused entry; an empty one means unmarked.
        EXPECT_EQ(!dialog.OverlapMM->styleSheet().isEmpty(), c.marked) << c.typed;
    }
    // "Close" keeps the changes.
    QTest::mouseClick(dialog.ButtonOK, Qt::LeftButton);
    // Rejected means here that nothing is to be printed, not that the edits are undone.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(layout.Overlap, 8);
}

TEST_F(PrintDialogsTest, APaperChangeSetsPortraitAndLaysOutAgain)
{
    TGraphForm& form = openPoster(5);
    // Landscape is set behind the window's back, so the layout has to be built again before the
    // dialog reads it.
    printer->orient = 2;
    form.RunBuilder();
    TPrintLayoutForm dialog(&form);
    dialog.show();
    EXPECT_TRUE(dialog.OrientationLandscapeButton->isChecked());
    ASSERT_EQ(dialog.PageSizes->count(), 2);
    // The count is taken after the dialog is shown, so that a build caused by opening it cannot
    // pass for the one caused by the paper change.
    const int builds = output->builds;
    // The combo box starts on A4; choosing an index that differs from the current one is what
    // makes it emit its change signal.
    dialog.PageSizes->setCurrentIndex(dialog.PageSizes->findText(QPageSize(QPageSize::A3).name()));
    EXPECT_EQ(printer->paper.id(), QPageSize::A3);
    EXPECT_EQ(printer->orient, 1);
    EXPECT_TRUE(dialog.OrientationPortraitButton->isChecked());
    EXPECT_GT(output->builds, builds);
    // A3 upright is 297 mm wide. A4 on its side has the same width, so the checks of paper and
    // orientation above are what tell the two apart.
    EXPECT_DOUBLE_EQ(form.printDocument().PaperWidth, 297);
}

TEST_F(PrintDialogsTest, APosterCountsSheetsAndAReportCountsPages)
{
    {
        // The inner block ends the dialog's life before open() below replaces the window it was
        // built on.
        TGraphForm& form = openPoster(5);
        TPrintLayoutForm dialog(&form);
        dialog.show();
        // isVisibleTo() asks whether the widget would show along with the dialog, so the answer
        // does not depend on the dialog being on screen.
        EXPECT_TRUE(dialog.OverlapGroup->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.OrientationAutoCheckbox->isVisibleTo(&dialog));
        // Rows times columns of the poster: 3 x 2 gives 6 as the last page.
        const int sheets = form.printDocument().PagesWide() * form.printDocument().PagesHigh();
        EXPECT_GT(sheets, 1);
        EXPECT_EQ(dialog.ToPage->text(), QString::number(sheets));
        for (TLanguages language : {lngENGLISH, lngGERMAN}) {
            setLanguage(language);
            // A new dialog is made after the language switch, so its texts are set up in that
            // language.
            TPrintLayoutForm shown(&form);
            shown.show();
            // Lets pending layout and paint events run before the picture is taken.
            QApplication::processEvents();
            test::saveScreenshot(
                shown.grab().toImage(),
                QStringLiteral("print-dialog-poster-%1").arg(language == lngGERMAN ? "de" : "en"));
        }
        setLanguage(lngENGLISH);
    }
    TGraphForm& form = open(std::make_unique<FakeOutput>(12));
    // Prepares the pages first so that their number is known when the dialog opens. The next test
    // leaves this out and finds the field empty.
    form.PrepareAllPages();
    TPrintLayoutForm dialog(&form);
    dialog.show();
    EXPECT_FALSE(dialog.OverlapGroup->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.OrientationAutoCheckbox->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.ToPage->text(), QStringLiteral("12"));
}

TEST_F(PrintDialogsTest, OnlyTypingChoosesTheRange)
{
    TGraphForm& form = open(std::make_unique<FakeOutput>(12));
    TPrintLayoutForm dialog(&form);
    dialog.show();
    // Pages still unknown: "to" stays empty and means the last page.
    EXPECT_TRUE(dialog.ToPage->text().isEmpty());
    dialog.Apply(); // the dialog's own refill
    // IdleHandler() returns true once nothing is left to do, so the loop runs the background work
    // to its end.
    while (!form.IdleHandler()) {
    }
    // The window's idle turns fill in the last page: no range chosen by that.
    EXPECT_EQ(dialog.ToPage->text(), QStringLiteral("12"));
    EXPECT_TRUE(dialog.PrintAll->isChecked());
    // With the old text selected, the typed digit replaces it. Key events also count as typing,
    // whereas text set by the program does not, and that difference is what decides the range
    // here.
    dialog.FromPage->selectAll();
    QTest::keyClicks(dialog.FromPage, QStringLiteral("4"));
    EXPECT_TRUE(dialog.PrintRange->isChecked());
    const TPrintChoice choice = dialog.choice();
    EXPECT_FALSE(choice.all);
    EXPECT_EQ(choice.from, 4);
    // "To" was not typed in, so it keeps the 12 that the idle turns filled in.
    EXPECT_EQ(choice.to, 12);
}

// Answers the print dialog that the window opens.
void answerPrintDialog(const std::function<void(TPrintLayoutForm&)>& answer)
{
    // Call this before the command that opens the dialog. The timer fires once the dialog's event
    // loop runs, after this function has returned, which is why the answer is captured by value.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<TPrintLayoutForm*>(QApplication::activeModalWidget());
        // Leaves the lambda before a null pointer is used when no print dialog is open.
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST_F(PrintDialogsTest, CloseprintsNothingAndPrintNowPrintsTheRangeToThePdfFile)
{
    TGraphForm& form = open(std::make_unique<FakeOutput>(5));
    printer->current = QStringLiteral("PDF");
    const QString pdf =
        QDir(test::freshFolder(QStringLiteral("print-dialog"))).filePath(QStringLiteral("out"));
    // This one scripted file name must outlast the closed dialog, as the second printout uses it.
    ui->files.push_back(pdf);
    answerPrintDialog([](TPrintLayoutForm& dialog) { dialog.ButtonOK->click(); });
    form.outputCommands().PrintExecute();
    // No file asked for, none written.
    EXPECT_EQ(ui->files.size(), 1u);
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".pdf")));

    answerPrintDialog([](TPrintLayoutForm& dialog) {
        dialog.FromPage->selectAll();
        QTest::keyClicks(dialog.FromPage, QStringLiteral("3"));
        // A disabled field takes no key events, so it is enabled before the typing.
        dialog.ToPage->setEnabled(true);
        dialog.ToPage->selectAll();
        QTest::keyClicks(dialog.ToPage, QStringLiteral("5"));
        dialog.Copies->setValue(2);
        dialog.Collate->setChecked(true);
        dialog.PrintButton->click();
    });
    // Drops the pages rendered while the window opened. The printout may still be preceded by
    // other rendering, so just the last six entries are compared.
    output->rendered.clear();
    form.outputCommands().PrintExecute();
    // At least six entries are needed, or end() - 6 would point before the start of the list.
    ASSERT_GE(output->rendered.size(), 6u);
    // Collated copies repeat the whole range, 3 4 5 3 4 5; uncollated ones would read 3 3 4 4 5 5.
    EXPECT_EQ(std::vector<int>(output->rendered.end() - 6, output->rendered.end()),
              (std::vector<int>{3, 4, 5, 3, 4, 5}));
    // The bare name got its extension; the file has one sheet per printed page.
    ASSERT_TRUE(QFile::exists(pdf + QStringLiteral(".pdf")));
    // qpdf and pdfinfo are run as outside programs, so the file is judged by readers other than
    // the code that wrote it.
    EXPECT_EQ(test::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf + ".pdf"}).exitCode,
              0);
    const QString info = QString::fromUtf8(test::runProgram(QStringLiteral("pdfinfo"), {pdf + ".pdf"}).out);
    // Two copies of three pages make 6. The newline in the pattern keeps a count such as 60 from
    // matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
}

TEST_F(PrintDialogsTest, ThePdfFileIsProposedBesideTheFamilyFileUnderTheOutputsTitle)
{
    const QString place = test::freshFolder(QStringLiteral("print-start"));
    const QString personal = PersonalDir;
    // PersonalDir is global. It is pointed at a missing folder so that the proposal has to fall
    // back, and is put back at the end of the test.
    PersonalDir = place + QStringLiteral("/Documents"); // not there
    TGraphForm& form = open(std::make_unique<FakeOutput>(2));
    printer->current = QStringLiteral("PDF");
    // Ctrl+P, Print in the print dialog; the file dialog is cancelled.
    const auto proposed = [&] {
        form.activateWindow();
        // The shortcut reaches a window that is active. Where activation fails, a marker text
        // makes the comparison fail instead of leaving a queued answer behind.
        if (!QTest::qWaitForWindowActive(&form))
            return QStringLiteral("<not active>");
        form.setFocus();
        // Cleared for each round, so that a size of 1 means this round asked for a file exactly
        // once.
        ui->fileStarts.clear();
        answerPrintDialog([](TPrintLayoutForm& dialog) { dialog.PrintButton->click(); });
        QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
        return ui->fileStarts.size() == 1 ? ui->fileStarts[0] : QStringLiteral("<not asked>");
    };
    // With no family file loaded and no PersonalDir on disk, the proposal starts in the home
    // folder.
    EXPECT_EQ(proposed(), QDir(QDir::homePath()).filePath(QStringLiteral("Fake page 1")));
    NewFamTree();
    FAMtree->GEDfilename = place + QStringLiteral("/smith.ged");
    EXPECT_EQ(proposed(), place + QStringLiteral("/Fake page 1"));
    // The checks in this body are EXPECTs, which do not leave the test, so the global tree and
    // folder are restored even when one fails.
    FreeFamTree();
    PersonalDir = personal;
}

TEST_F(PrintDialogsTest, ACancelledPrintoutLeavesTheEarlierFile)
{
    test::ProbeHost host;
    TGraphForm& form = open(std::make_unique<FakeOutput>(4), &host);
    printer->current = QStringLiteral("PDF");
    const QString pdf =
        QDir(test::freshFolder(QStringLiteral("print-cancel"))).filePath(QStringLiteral("a.pdf"));
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    int sheets = 0;
    // Returning false asks for the cancel: calls one and two return true, the third returns false.
    host.probe = [&sheets] { return ++sheets < 3; }; // Cancel while the third sheet is due
    const TPrintResult result = form.outputCommands().PrintPages(TPrintChoice{}, pdf);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.printed);
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    // With a.pdf as the one file in the folder, no half-written file is left beside it.
    EXPECT_EQ(QDir(QFileInfo(pdf).path()).entryList(QDir::Files), QStringList{QStringLiteral("a.pdf")});
    EXPECT_FALSE(form.outputCommands().printing());

    // Without a probe the same window prints to the end, which shows that the cancel left no state
    // that blocks a second printout.
    host.probe = nullptr;
    const TPrintResult done = form.outputCommands().PrintPages(TPrintChoice{}, pdf);
    EXPECT_TRUE(done.printed);
    // A default TPrintChoice covers the whole output, here 4 pages.
    EXPECT_EQ(done.sheets, 4);
}

TEST_F(PrintDialogsTest, ToDiskAddsTheChosenExtensionAndAsksThePictureSize)
{
    TGraphForm& form = openPoster(5);
    const QDir folder(test::freshFolder(QStringLiteral("to-disk")));
    const QStringList filters = toQtFilters(BuildGraphStoreFilter(false));
    ui->files.push_back(folder.filePath(QStringLiteral("poster")));
    // The index is looked up in the real filter list instead of being written as a number, so it
    // follows changes in the order. The file name has no extension; the chosen filter supplies
    // ".bmp".
    ui->filterIndexes.push_back(filterIndexOf(filters, filters.filter(QStringLiteral("*.bmp")).value(0)));
    QTimer::singleShot(0, [] {
        auto* size = qobject_cast<TGraphExportForm*>(QApplication::activeModalWidget());
        ASSERT_NE(size, nullptr);
        size->ComboDPI->setEditText(QStringLiteral("48"));
        size->Button1->click();
    });
    form.outputCommands().SavePrintoutExecute();
    const QImage picture(folder.filePath(QStringLiteral("poster.bmp")));
    // 500 mm at 48 dpi is 944.9 pixels and 400 mm is 755.9, so the picture is 945 x 756.
    EXPECT_EQ(picture.size(), QSize(qRound(500 * 48 / 25.4), qRound(400 * 48 / 25.4)));

    // A metafile name says why nothing is written.
    ui->files.push_back(folder.filePath(QStringLiteral("poster.emf")));
    form.outputCommands().SavePrintoutExecute();
    // back() on an empty list is undefined, so the test stops here if no message box came up.
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_TRUE(ui->boxes.back().text.contains(QStringLiteral("SVG or PDF")));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("poster.emf"))));
}

TEST_F(PrintDialogsTest, TheSizeDialogFollowsTheResolutionAndThePixels)
{
    TGraphExportForm dialog;
    // The size and the file name are set before show(), so the dialog opens with them in place.
    dialog.widthmm = 1000;
    dialog.heightmm = 800;
    dialog.filename =
        QDir(test::freshFolder(QStringLiteral("size-dialog"))).filePath(QStringLiteral("t.bmp"));
    dialog.show();
    // The rows depend on their order, as a refused entry keeps the last good values: "0" and "abc"
    // repeat the numbers of "72,5". Pixels are mm * dpi / 25.4, so 1000 mm at 72.5 dpi gives 2854.
    // At 300 dpi the picture would be 11811 x 9449; it is lowered to 4472 x 3578, about 16 million
    // pixels, which is 113.592 dpi.
    struct Case {
        const char* typed;
        bool ok;
        double dpi;
        const char* width;
        const char* height;
    } const cases[] = {
        {"300", true, 113.592, "4472", "3578"}, // lowered to the memory limit
        {"72,5", true, 72.5, "2854", "2283"},   {"0", false, 72.5, "2854", "2283"}, // no picture at 0 dpi
        {"abc", false, 72.5, "2854", "2283"},   {"96", true, 96, "3780", "3024"},
    };
    for (const Case& c : cases) {
        dialog.ComboDPI->setEditText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.Button1->isEnabled(), c.ok) << c.typed;
        EXPECT_DOUBLE_EQ(dialog.dpi, c.dpi) << c.typed;
        EXPECT_EQ(dialog.EditPixWidth->text(), QString::fromLatin1(c.width)) << c.typed;
        EXPECT_EQ(dialog.EditPixHeight->text(), QString::fromLatin1(c.height)) << c.typed;
    }
    EXPECT_EQ(dialog.ComboDPI->currentText(), QStringLiteral("96"));
    // A width of 0 or below keeps the width; a width typed sets the resolution.
    for (const char* typed : {"0", "-5"}) {
        dialog.EditPixWidth->setText(QString::fromLatin1(typed));
        // The exit handler is called directly, as setText() does not count as leaving the field.
        dialog.EditPixWidthExit();
        EXPECT_EQ(dialog.w, 3780) << typed;
    }
    dialog.EditPixWidth->setText(QStringLiteral("1000"));
    dialog.EditPixWidthExit();
    // 1000 pixels over 1000 mm is one pixel per millimetre, or 25.4 dpi, and the 800 mm height
    // follows with 800 pixels.
    EXPECT_DOUBLE_EQ(dialog.dpi, 25.4);
    EXPECT_EQ(dialog.EditPixHeight->text(), QStringLiteral("800"));
    EXPECT_TRUE(dialog.Button1->isEnabled());
    EXPECT_TRUE(dialog.findChildren<QLabel*>().size() > 0);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        TGraphExportForm shown;
        shown.widthmm = 1000;
        shown.heightmm = 800;
        shown.filename = dialog.filename;
        shown.show();
        // 300 dpi is over the limit for this size, so the screenshot shows the lowered values.
        shown.ComboDPI->setEditText(QStringLiteral("300"));
        QApplication::processEvents();
        test::saveScreenshot(
            shown.grab().toImage(),
            QStringLiteral("export-size-dialog-%1").arg(language == lngGERMAN ? "de" : "en"));
    }
}

} // namespace
} // namespace tuvo
