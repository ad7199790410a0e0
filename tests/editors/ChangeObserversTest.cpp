#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/GraphForm.h"
#include "controls/WexoSmartEdit.h"
#include "editors/valueindex/NamesForm.h"
#include "layout/contents/RecordReps.h"
#include "layout/draw/RecordingCanvas.h"
#include "layout/template/BuiltInFrames.h"
#include "model/RecordChanges.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/editors/PersonEditorFixture.h"
#include "uicore/PrinterBackend.h"

#include <QApplication>
#include <QBuffer>
#include <QListWidget>
#include <QToolButton>
#include <QTest>

#include <memory>
#include <utility>

// The windows keep each other current through the model's change announcements alone: no
// main window is installed here. An edit in one window shows at once in every other open
// window that shows the record: the person editor, the value index and the chart window.
namespace tuvo::test {
namespace {

class ChangeObserversTest : public PersonEditorFixture {
protected:
    void SetUp() override
    {
        PersonEditorFixture::SetUp();
        installMainWindowPort(nullptr);
        installPrinterBackend(std::make_unique<FakePrinter>());
        InstallRepFactory();
        InstallOutputPageReader();
        RegisterTreeKinds();
        RegisterBuiltInFrames();
    }
    void TearDown() override
    {
        chart.reset();
        for (int k = int(TWindowKind::LastNamesForm); k <= int(TWindowKind::MarriageTypesForm); ++k)
            windows.close(TWindowKind(k));
        installPrinterBackend(nullptr);
        PersonEditorFixture::TearDown();
    }
    // The ancestors of the person in a chart window of its own (not listed anywhere).
    TGraphForm& openChart(TIndividual* person)
    {
        TIndividual* const persons[] = {person};
        QString diagnostic;
        std::unique_ptr<TGraphOutput> output = CreateGraphOutput(gtAncestors, persons, {}, nullptr, &diagnostic);
        EXPECT_TRUE(output) << diagnostic.toStdString();
        EXPECT_TRUE(output->LoadLayout(QStringLiteral("Standard"), QString()));
        chart = std::make_unique<TGraphForm>(std::move(output));
        chart->resize(900, 700);
        chart->show();
        chart->RunBuilder();
        QCoreApplication::processEvents();
        return *chart;
    }
    // The texts the chart draws on its first page.
    QString chartText()
    {
        TGraphOutput& output = *chart->GraphOutput();
        RecordingCanvas canvas;
        Canvas* const shown = std::exchange(output.destcanvas, &canvas);
        const std::int32_t page = std::exchange(output.destpage, 1);
        const double box[] = {output.minx, output.maxx, output.miny, output.maxy};
        output.minx = output.miny = -100000;
        output.maxx = output.maxy = 100000;
        output.Render(1, false, true);
        output.destcanvas = shown;
        output.destpage = page;
        output.minx = box[0];
        output.maxx = box[1];
        output.miny = box[2];
        output.maxy = box[3];
        return canvas.calls.filter(QStringLiteral("text ")).join(u'\n');
    }
    TNamesForm* lastNames()
    {
        auto* form = dynamic_cast<TNamesForm*>(windows.open(TWindowKind::LastNamesForm));
        EXPECT_TRUE(form && form->isVisible());
        return form;
    }
    static QStringList rows(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    std::unique_ptr<TGraphForm> chart;
};

TEST_F(ChangeObserversTest, AnEditInThePersonEditorShowsAtOnceInTheIndexAndTheChart)
{
    ASSERT_EQ(mainWindowPort(), nullptr);
    TGraphForm& graph = openChart(paul);
    ASSERT_TRUE(chartText().contains(QStringLiteral("Berger")));
    TNamesForm* names = lastNames();
    EXPECT_EQ(rows(names->Listbox), QStringList{"Berger"});

    // The chart selects whom the person editor shows, and follows it to another person.
    TIndiForm* form = editor(karl);
    EXPECT_EQ(graph.GraphOutput()->selectedindi, karl);
    form->showPerson(anna, nullptr);
    EXPECT_EQ(graph.GraphOutput()->selectedindi, anna);
    form->showPerson(karl, family);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    // Typed into the editor and left for another window: the index and the chart show it.
    replaceText(form->Lastname, QStringLiteral("Lindqvist"));
    ASSERT_EQ(form->Lastname->text(), QStringLiteral("Lindqvist"));
    activateAnotherWindow(form);
    EXPECT_EQ(karl->GetLastName(), QStringLiteral("Lindqvist"));
    EXPECT_EQ(rows(names->Listbox), (QStringList{"Berger", "Lindqvist"}));
    EXPECT_TRUE(chartText().contains(QStringLiteral("Lindqvist")));
}

TEST_F(ChangeObserversTest, AnEditClosedWithEscapeShowsInTheChart)
{
    openChart(paul);
    TIndiForm* form = editor(karl);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    replaceText(form->Lastname, QStringLiteral("Lindqvist"));
    QTest::keyClick(form->Lastname, Qt::Key_Escape);
    ASSERT_FALSE(form->isVisible());
    EXPECT_EQ(karl->GetLastName(), QStringLiteral("Lindqvist"));
    EXPECT_TRUE(chartText().contains(QStringLiteral("Lindqvist")));
}

TEST_F(ChangeObserversTest, ARenameInTheIndexShowsAtOnceInThePersonEditorAndTheChart)
{
    TIndiForm* form = editor(karl);
    openChart(paul);
    TNamesForm* names = lastNames();
    const QList<QListWidgetItem*> found = names->Listbox->findItems(QStringLiteral("Berger"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(names->Listbox->viewport(), Qt::LeftButton, {},
                      names->Listbox->visualItemRect(found.front()).center());
    ui->inputs = {QStringLiteral("Barger")};
    QTest::mouseClick(names->EditButton, Qt::LeftButton);
    EXPECT_EQ(rows(names->Listbox), QStringList{"Barger"});
    EXPECT_EQ(form->Lastname->text(), QStringLiteral("Barger"));
    const QString shown = chartText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Barger")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Berger")));
}

// Saving asks every open editor for what it has not written yet, through the same
// registry: the text typed into the person editor reaches the tree before the file is
// written, without the editor losing the focus.
TEST_F(ChangeObserversTest, HandingBackEditsWritesWhatAnOpenEditorHolds)
{
    TIndiForm* form = editor(karl);
    replaceText(form->Lastname, QStringLiteral("Bergmann"));
    EXPECT_EQ(karl->GetLastName(), QStringLiteral("Berger"));
    TreeUntouch();
    HandBackEdits();
    EXPECT_EQ(karl->GetLastName(), QStringLiteral("Bergmann"));
    EXPECT_TRUE(FAMtree->Touched());
    // Nothing typed: handing back changes nothing.
    TreeUntouch();
    HandBackEdits();
    EXPECT_FALSE(FAMtree->Touched());
}

} // namespace
} // namespace tuvo::test
