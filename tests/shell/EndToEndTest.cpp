#include "chartwindow/GraphForm.h"
#include "controls/WexoSmartEdit.h"
#include "editors/person/IndiForm.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "shell/MainRibbon.h"
#include "tests/shell/CommandFakes.h"
#include "tests/shell/MainFormFixture.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace tuvo::test {
namespace {

// The whole road a user takes: the main window opens the sample family file, the ribbon's
// ancestor chart opens in the program's chart window, idle turns prepare its pages, and the
// chart is written as a PDF that other tools accept; then a person is edited in the person
// editor, the file saved, and the saved file holds the change.
using EndToEndTest = PickingMainFormTest;

TEST_F(EndToEndTest, AnAncestorChartFromTheRibbonBecomesAReadablePdf)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree);
    TIndividual* child = nullptr;
    for (TIndividual* p : *FAMtree->INDIviduals)
        if (!child && p->ChildOfFamilies.count() > 0)
            child = p;
    ASSERT_TRUE(child);
    picker.singles = {child};

    QAction* command = form->ribbon()->action(QStringLiteral("ChartAncestors"));
    ASSERT_TRUE(command && command->isEnabled());
    command->trigger();
    auto* window = dynamic_cast<TGraphForm*>(form->CurrentGraph());
    ASSERT_TRUE(window);
    TGraphOutput* output = window->GraphOutput();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->startindi, child);

    int turns = 0;
    while (form->idle().runOnce() && turns < 1000)
        ++turns;
    EXPECT_EQ(output->preparedpages, output->numpages);

    const QString pdf = folder + QStringLiteral("/ancestors.pdf");
    ASSERT_TRUE(window->SaveAsPDF(pdf));
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0);
    const QString words = QString::fromUtf8(text.out).simplified();
    EXPECT_TRUE(words.contains(child->GetFirstName().section(QLatin1Char(' '), 0, 0))) << words.toStdString();

    picker.singles = {child};
    QAction* edit = form->ribbon()->action(QStringLiteral("EditEditIndi"));
    ASSERT_TRUE(edit && edit->isEnabled());
    edit->trigger();
    auto* editor = dynamic_cast<TIndiForm*>(form->windows().window(TWindowKind::IndiForm));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->currentindi(), child);
    QLineEdit* place = editor->IndiEventEditor(1).Field2;
    place->setFocus(Qt::MouseFocusReason);
    place->selectAll();
    QTest::keyClicks(place, QStringLiteral("Neuenhausen"));
    form->saving().FileSaveExecute();
    EXPECT_FALSE(FAMtree->Touched());
    QFile saved(family);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("2 PLAC Neuenhausen"));
}

} // namespace
} // namespace tuvo::test
