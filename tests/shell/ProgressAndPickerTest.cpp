/*
 * Tests the progress window of long work and the person picker, with the real main window behind
 * them. TShellEngineHost receives the progress of charts and printouts, shows the window and
 * answers through yield() whether to go on. Printing, exporting and picking block the test's own
 * code, so clicks are sent from inside them: by a repeating timer, by a probe in the drawing, or
 * by a single shot that finds the modal dialog. endWork() separates one piece of work from the
 * next, because a cancel stays in force until the work has ended.
 */
#include "charts/output/OutputExport.h"
#include "charts/output/OutputFactory.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/GraphForm.h"
#include "model/FamTree.h"
#include "editors/pickers/IndiNewOrSelectForm.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "shell/ProgressForm.h"
#include "shell/ShellEngineHost.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "uicore/PrinterBackend.h"
#include "tests/shell/MainFormFixture.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

namespace tuvo::test {
namespace {

using ProgressAndPickerTest = MainFormTest;

// Gives empty bytes for a file that cannot be opened as well as for an empty one, so a caller
// checks for emptiness before it compares.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `act` on the modal dialog once it is open.
void onModal(std::function<void(QWidget*)> act)
{
    // A zero timer fires when an event loop runs, which is the dialog's own once it has opened.
    // This must therefore be queued before the call that opens the dialog and blocks.
    QTimer::singleShot(0, [act = std::move(act)] { act(QApplication::activeModalWidget()); });
}

TEST_F(ProgressAndPickerTest, TheEnginesMessagesProgressAndCancel)
{
    start();
    TShellEngineHost host(form.get());
    // With no delay and no interval the first progress() shows the window at once, so the test
    // needs no waiting.
    host.setShowDelay(0);
    host.setRepaintInterval(0);
    host.message(QStringLiteral("The list was cut off."));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("The list was cut off."));
    EXPECT_EQ(ui->boxes[0].caption, kProgramCaption);

    host.progress(40);
    TProgressForm* window = host.progressForm();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->percent(), 40);
    EXPECT_TRUE(host.yield());
    saveScreenshot(window->grab().toImage(), QStringLiteral("progress-en"));

    window->cancelButton()->click();
    EXPECT_FALSE(host.yield());
    EXPECT_FALSE(host.yield()); // the work stops; it stays cancelled until it has

    // The event loop waiting again ends the work: the window goes, the cancel is forgotten.
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_FALSE(host.working());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(host.yield());
    EXPECT_EQ(window->percent(), 0);
    host.endWork();

    setLanguage(lngGERMAN);
    TShellEngineHost german(form.get());
    german.setShowDelay(0);
    german.progress(70);
    EXPECT_EQ(german.progressForm()->cancelButton()->text(), getLNG(3001));
    saveScreenshot(german.progressForm()->grab().toImage(), QStringLiteral("progress-de"));
    german.endWork();
}

// The PDF printer only, on A4.
class PdfPrinterOnly final : public IPrinterBackend {
public:
    QStringList printerNames() const override { return {pdfPrinterName()}; }
    QString defaultPrinter() const override { return pdfPrinterName(); }
    bool isPdfPrinter(const QString&) const override { return true; }
    QList<QPageSize> pageSizes(const QString&) const override { return {QPageSize(QPageSize::A4)}; }
    std::optional<TPrinterPaper> currentPaper() const override { return TPrinterPaper{}; }
    int orientation() const override { return 1; }
    void setOrientation(int) override {}
};

TEST_F(ProgressAndPickerTest, APrintoutShowsItsProgressAndCancelStopsIt)
{
    start();
    installPrinterBackend(std::make_unique<PdfPrinterOnly>());
    TShellEngineHost host(form.get());
    host.setShowDelay(0);
    host.setRepaintInterval(0);
    TGraphForm chart(std::make_unique<FakeOutput>(6), &host);
    chart.resize(700, 500);
    chart.show();
    chart.RunBuilder();
    // Building the chart may report progress too; ending that work here keeps its window from
    // being taken for the printout's.
    host.endWork();
    const QString pdf = QDir(freshFolder(QStringLiteral("print-progress"))).filePath(QStringLiteral("a.pdf"));
    // The user clicks Cancel in the progress window as soon as it shows.
    bool clicked = false;
    QTimer watch;
    // The timer fires when the printout lets events through, and it looks again until the window
    // shows. The clicked flag limits it to one click, since later ticks may still find the window
    // open.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TProgressForm* progress = host.progressForm();
        if (!clicked && progress->isVisible()) {
            saveScreenshot(progress->grab().toImage(), QStringLiteral("print-progress"));
            QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
            clicked = true;
        }
    });
    watch.start(0);
    const TPrintResult result = chart.outputCommands().PrintPages(TPrintChoice{}, pdf);
    watch.stop();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.printed);
    EXPECT_FALSE(QFile::exists(pdf));
    // Forgets the cancel; otherwise yield() would go on refusing and the second printout would
    // stop as well.
    host.endWork();
    // Not cancelled, the same printout is written.
    const TPrintResult done = chart.outputCommands().PrintPages(TPrintChoice{}, pdf);
    EXPECT_TRUE(done.printed);
    EXPECT_TRUE(QFile::exists(pdf));
    // The backend is installed for the whole program, so it is taken back before the next test.
    installPrinterBackend(nullptr);
}

// A long printout shows its progress window, with Cancel, before the first page is drawn,
// also at the usual delay: the probe is the output's first drawing of a page. A click on
// Cancel then stops the printout before a second page is drawn and nothing is written.
TEST_F(ProgressAndPickerTest, APrintoutShowsItsProgressBeforeTheFirstPageIsDrawn)
{
    start();
    installPrinterBackend(std::make_unique<PdfPrinterOnly>());
    TShellEngineHost host(form.get());
    host.setRepaintInterval(0);
    class ProbedOutput final : public FakeOutput {
    public:
        using FakeOutput::FakeOutput;
        std::function<void()> onFirstRender;
        void Render(double zoom, bool selection, bool shadows) override
        {
            // std::exchange empties the member before the probe is called, so the probe runs for
            // the first page drawn and not again, even if the call led back into Render.
            if (onFirstRender)
                std::exchange(onFirstRender, nullptr)();
            FakeOutput::Render(zoom, selection, shadows);
        }
    };
    auto made = std::make_unique<ProbedOutput>(43);
    // Taken before the move: the chart owns the output from then on, and the pointer holds while
    // the chart lives.
    ProbedOutput* output = made.get();
    TGraphForm chart(std::move(made), &host);
    chart.resize(700, 500);
    chart.show();
    chart.RunBuilder();
    chart.PrepareAllPages();
    host.endWork();
    const QString pdf = QDir(freshFolder(QStringLiteral("print-early"))).filePath(QStringLiteral("a.pdf"));
    bool shownBeforeFirstPage = false;
    std::size_t renderedBefore = 0;
    output->onFirstRender = [&] {
        TProgressForm* progress = host.progressForm();
        shownBeforeFirstPage = progress->isVisible() && progress->cancelButton()->isVisible();
        // The count is taken before the page at hand is drawn. One more at the end therefore means
        // that this page was still drawn and no second one was: with 0 here, 1 is expected.
        renderedBefore = output->rendered.size();
        QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
    };
    const TPrintResult result = chart.outputCommands().PrintPages(TPrintChoice{}, pdf);
    EXPECT_TRUE(shownBeforeFirstPage);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(output->rendered.size(), renderedBefore + 1);
    EXPECT_FALSE(QFile::exists(pdf));
    host.endWork();
    installPrinterBackend(nullptr);
}

// The descendants of the person of the family file with the most generations below, in the
// Glow design (soft shadows), or nothing.
std::unique_ptr<TGraphOutput> deepestDescendantTree()
{
    std::unique_ptr<TGraphOutput> best;
    int bestGenerations = 0;
    for (int i = 0; i < FAMtree->INDIviduals->count(); ++i) {
        TIndividual* const persons[] = {(*FAMtree->INDIviduals)[i]};
        std::unique_ptr<TGraphOutput> output = CreateGraphOutput(gtDescendants, persons, {}, nullptr);
        // A person for whom no chart is made, or whose chart cannot load the layout, is passed
        // over.
        if (!output
            || !output->LoadLayoutFromXMLFile(sourcePath(QStringLiteral("resources/layouts/Glow_TuvoChartLayout"))))
            continue;
        output->Throw();
        output->Build();
        auto* tree = dynamic_cast<TGraphTree*>(output.get());
        // Both ends count: genmin 0 and genmax 2 make 3 generations. The strict comparison keeps
        // the first person when several are equally deep.
        if (tree && tree->genmax - tree->genmin + 1 > bestGenerations) {
            bestGenerations = tree->genmax - tree->genmin + 1;
            best = std::move(output);
        }
    }
    // Fewer than three generations give null, which the caller's assertion turns into a failed
    // test. The move is needed because a unique_ptr cannot be copied.
    return bestGenerations >= 3 ? std::move(best) : nullptr;
}

TEST_F(ProgressAndPickerTest, CancelInTheProgressWindowStopsATreeExportAndKeepsTheFile)
{
    start(withFile(family));
    std::unique_ptr<TGraphOutput> output = deepestDescendantTree();
    ASSERT_TRUE(output);
    TShellEngineHost host(form.get());
    host.setShowDelay(0);
    host.setRepaintInterval(0);
    TGraphForm chart(std::move(output), &host);
    chart.resize(700, 500);
    chart.show();
    chart.RunBuilder();
    host.endWork();
    const QString folder = freshFolder(QStringLiteral("tree-export-cancel"));
    for (const char* name : {"tree.pdf", "tree.svg"}) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        // A first export without a cancel supplies the earlier file, which the cancelled export
        // must then leave as it is.
        ASSERT_TRUE(chart.outputCommands().SaveToFile(file, 96).written) << name;
        host.endWork();
        const QByteArray before = readAll(file);
        ASSERT_FALSE(before.isEmpty());
        // The user clicks Cancel once the boxes of the second generation are being drawn: in a
        // PDF that is the last (the only) page.
        bool clicked = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            TProgressForm* progress = host.progressForm();
            // Waiting for more than 0 percent puts the click after the work has begun to advance;
            // a click at the first sight of the window could come too early.
            if (!clicked && progress->isVisible() && progress->percent() > 0) {
                saveScreenshot(progress->grab().toImage(), QStringLiteral("tree-export-progress"));
                QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
                clicked = true;
            }
        });
        watch.start(0);
        const TExportResult result = chart.outputCommands().SaveToFile(file, 96);
        watch.stop();
        host.endWork();
        EXPECT_TRUE(clicked) << name;
        EXPECT_TRUE(result.cancelled) << name;
        EXPECT_FALSE(result.written) << name;
        EXPECT_EQ(readAll(file), before) << name << ": the earlier file is kept as it was";
    }
    // No third file may stay behind, such as a half-written copy. QDir sorts by name, so the PDF
    // stands before the SVG.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("tree.pdf"), QStringLiteral("tree.svg")}));
}

TEST_F(ProgressAndPickerTest, TheMainWindowAsksThroughThePersonPicker)
{
    start(withFile(family));
    ASSERT_TRUE(dynamic_cast<TIndiSelect*>(personPicker()));
    static QStringList log; // the window outlives the test body: the main window closes it
    form->windows().setFactory(TWindowKind::IndiForm, [&] { return new FakeRecordWindow(QStringLiteral("Indi"), log); });
    TIndividual* chosen = nullptr;
    // Queued before EditEditIndiExecute, which returns after the dialog has closed; by then chosen
    // is set, and the captured locals are still alive.
    onModal([&](QWidget* modal) {
        auto* picker = qobject_cast<TIndiNewOrSelectForm*>(modal);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->mode(), modeSelect);
        picker->FillListBox();
        QListView* list = picker->ListView1;
        const QModelIndex third = list->model()->index(2, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(third).center());
        // Read between the two clicks: after the row is selected and before Select closes the
        // dialog.
        chosen = picker->selectedRowPersons().front();
        saveScreenshot(picker->grab().toImage(), QStringLiteral("main-window-picker-en"));
        QTest::mouseClick(picker->SelectButton, Qt::LeftButton);
    });
    form->records().EditEditIndiExecute();
    auto* editor = dynamic_cast<FakeRecordWindow*>(form->windows().window(TWindowKind::IndiForm));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(editor->shown, chosen);
}

} // namespace
} // namespace tuvo::test
