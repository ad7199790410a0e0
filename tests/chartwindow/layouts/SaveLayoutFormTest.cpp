/*
 * Drives the save-layout dialog, mostly from a chart window over a FakeOutput, and checks what a
 * save leaves behind. A test calls open(), arms whenDialogOpens with the user's actions and then
 * starts the save; the handler must be in place first, because the save has returned only after
 * the dialog was answered. Results are read from three places: files in the test folder,
 * LayoutName and LayoutModified of the output, and message boxes collected in ui. A refused,
 * failed or cancelled save has to leave the modified flag set. Two tests use the dialog alone,
 * without a window, and Pictures only takes screenshots.
 */
#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/layouts/SaveLayoutForm.h"
#include "layout/template/RenderSettings.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/chartwindow/layouts/LayoutTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tuvo {
namespace {

using test::FakeOutput;
using test::whenDialogOpens;

// Adds a printer backend and a chart window to the dialog fixture. Set-up and tear-down mirror
// each other: base first on the way in, base last on the way out.
class SaveLayoutFormTest : public test::LayoutDialogTest {
protected:
    void SetUp() override
    {
        LayoutDialogTest::SetUp();
        installPrinterBackend(std::make_unique<test::FakePrinter>());
    }
    void TearDown() override
    {
        // The window goes first, while the printer backend and the base fixture it was built on
        // still stand.
        window.reset();
        installPrinterBackend(nullptr);
        LayoutDialogTest::TearDown();
    }
    // A chart window on a report, or on a chart drawn in the standard chart layout.
    TGraphForm& open(TGraphType kind, const QString& layoutName, bool modified)
    {
        auto made = std::make_unique<FakeOutput>();
        // The raw pointer must be taken before the move further down, which leaves made empty.
        output = made.get();
        // Only a chart kind is stored in the output. For a report such as gtIndiList the fake
        // keeps the graphtype it was created with.
        if (IsChartKind(kind)) {
            made->graphtype = kind;
            made->rendersettings->graphtype = kind;
            EXPECT_TRUE(made->rendersettings->LoadFromXMLResource(QStringLiteral("Standard_TuvoChartLayout")));
            // The tree size is fixed at 300 by 200 whatever arguments come in, so the chart does
            // not depend on measured content.
            made->treeExtent = [](double, double) { return QSizeF(300, 200); };
        }
        // Repeats the value for a chart; for a report this is the line that brings the settings in
        // step with the output.
        made->rendersettings->graphtype = made->graphtype;
        made->LayoutName = layoutName;
        window = std::make_unique<TGraphForm>(std::move(made));
        window->resize(700, 500);
        window->show();
        window->RunBuilder();
        // Set last, so that showing the window and running the builder cannot change the state the
        // test asked for.
        output->LayoutModified = modified;
        return *window;
    }
    // Replaces the field's text with key events, as a user would, so the dialog reacts to each
    // letter. The field passes through empty between two names.
    static void type(TSaveLayoutForm& dialog, const QString& text)
    {
        dialog.nameEdit()->selectAll();
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Delete);
        QTest::keyClicks(dialog.nameEdit(), text);
    }

    // Points into the object handed to the window, so it is to be used only while the window from
    // the latest open() exists.
    FakeOutput* output = nullptr;
    std::unique_ptr<TGraphForm> window;
};

// Built-in names are refused whatever their case, but only as whole names: "Standard 2" is
// allowed. Blanks alone count as no name, while blanks around a real name do no harm.
TEST_F(SaveLayoutFormTest, BuiltInNamesAndBlanksKeepOKDisabled)
{
    TSaveLayoutForm dialog;
    // Set before show(), which decides what the field offers. A built-in name is not offered,
    // since it could not be saved under.
    dialog.layoutname = QStringLiteral("Standard");
    dialog.show();
    EXPECT_EQ(dialog.nameEdit()->text(), QString());
    // The empty field, which has no label, says what it asks for.
    EXPECT_EQ(dialog.nameEdit()->placeholderText(), QStringLiteral("Layout Name"));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    const std::pair<const char*, bool> cases[] = {
        {"standard", false},   {"STANDARD", false}, {"color", false}, {"Hamburg by night", false},
        {"Standard 2", true},  {"   ", false},      {"Mine", true},   {" Mine ", true},
    };
    // One dialog takes all names in turn, so OK has to go off again for the blanks after "Standard
    // 2" had switched it on.
    for (const auto& [name, enabled] : cases) {
        type(dialog, QString::fromUtf8(name));
        EXPECT_EQ(dialog.okButton()->isEnabled(), enabled) << name;
    }
    dialog.reject();
}

TEST_F(SaveLayoutFormTest, AUsersNameStaysInTheField)
{
    TSaveLayoutForm dialog;
    dialog.layoutname = QStringLiteral("Family 1900");
    dialog.show();
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("Family 1900"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.reject();
    // Rejecting empties layoutname, even though the field held a valid name.
    EXPECT_EQ(dialog.layoutname, QString());
}

TEST_F(SaveLayoutFormTest, OKSavesTheLayoutWithBothPreviewsAndTheChartTakesItsName)
{
    TGraphForm& form = open(gtAncestors, QStringLiteral("Standard"), true);
    // Remembered before the save so that the check at the end can compare against the same tree.
    TFamTree* user = FAMtree;
    const auto watch = whenDialogOpens<TSaveLayoutForm>([](TSaveLayoutForm& dialog) {
        EXPECT_FALSE(dialog.previewLabel()->pixmap().isNull());
        type(dialog, QStringLiteral("Mine"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    // Goes through the form's action; the tests below call SaveLayoutExecute directly.
    form.action(QStringLiteral("SaveLayout"))->trigger();
    EXPECT_EQ(output->LayoutName, QStringLiteral("Mine"));
    EXPECT_FALSE(output->LayoutModified);
    // The file is named after the typed text, with the chart extension here and TuvoReportLayout
    // for reports.
    const QByteArray saved = read(QStringLiteral("Mine.TuvoChartLayout"));
    EXPECT_TRUE(saved.contains("id=\"preview48x48\""));
    EXPECT_TRUE(saved.contains("id=\"preview96x96\""));
    EXPECT_GE(main.galleryRebuilds, 1);
    // The sample persons never came near the user's tree.
    expectUsersTreeUntouched(user);
}

TEST_F(SaveLayoutFormTest, AnExistingUserLayoutIsReplacedWithoutAQuestion)
{
    // The old content lacks "<html", so finding that text afterwards proves the file was
    // rewritten.
    write(QStringLiteral("Mine.TuvoReportLayout"), "old");
    TGraphForm& form = open(gtIndiList, QStringLiteral("Mine"), true);
    // A user's layout name is already in the field, so Return alone confirms it.
    const auto watch = whenDialogOpens<TSaveLayoutForm>(
        [](TSaveLayoutForm& dialog) { QTest::keyClick(dialog.nameEdit(), Qt::Key_Return); });
    form.layoutCommands().SaveLayoutExecute();
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_TRUE(read(QStringLiteral("Mine.TuvoReportLayout")).contains("<html")) << read(QStringLiteral("Mine.TuvoReportLayout")).left(200).toStdString();
    EXPECT_FALSE(output->LayoutModified);
}

// Both ways out are tried with a new name typed in, so that an unwanted save would show up as a
// changed LayoutName or as a file called Other.
TEST_F(SaveLayoutFormTest, TheTitleBarAndCancelSaveNothingAndKeepTheChange)
{
    TGraphForm& form = open(gtIndiList, QStringLiteral("Family 1900"), true);
    // The same form serves both rounds, so the second one also starts from what the first cancel
    // left.
    for (const bool titleBar : {true, false}) {
        const auto watch = whenDialogOpens<TSaveLayoutForm>([titleBar](TSaveLayoutForm& dialog) {
            type(dialog, QStringLiteral("Other"));
            if (titleBar)
                dialog.close();
            else
                QTest::keyClick(dialog.nameEdit(), Qt::Key_Escape);
        });
        form.layoutCommands().SaveLayoutExecute();
        EXPECT_EQ(output->LayoutName, QStringLiteral("Family 1900"));
        EXPECT_TRUE(output->LayoutModified);
        EXPECT_FALSE(exists(QStringLiteral("Other.TuvoReportLayout")));
    }
}

TEST_F(SaveLayoutFormTest, ANameThatLeavesTheFolderIsRefused)
{
    TGraphForm& form = open(gtIndiList, QStringLiteral("Standard"), true);
    const auto watch = whenDialogOpens<TSaveLayoutForm>([](TSaveLayoutForm& dialog) {
        // Joined to the layout folder, this name would point into its parent folder, which is
        // where the check below looks.
        type(dialog, QStringLiteral("../x"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()); // another name, or Cancel
        // The dialog stays open after the refusal, so the handler has to close it or
        // SaveLayoutExecute would not return.
        dialog.reject();
    });
    form.layoutCommands().SaveLayoutExecute();
    // An assertion, because the next line reads boxes[0].
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("../x")));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("../x.TuvoReportLayout"))));
    EXPECT_TRUE(output->LayoutModified);
}

TEST_F(SaveLayoutFormTest, AFailingWriteKeepsTheOldFile)
{
    // The 64 old bytes fit below the limit of 100 used further down; the new layout does not, so
    // its write fails.
    const QByteArray old(64, 'o');
    write(QStringLiteral("Mine.TuvoReportLayout"), old);
    TGraphForm& form = open(gtIndiList, QStringLiteral("Mine"), true);
    const auto watch = whenDialogOpens<TSaveLayoutForm>([](TSaveLayoutForm& dialog) {
        {
            // The limit holds for the click alone and ends with this block, before the dialog is
            // checked and closed.
            const test::SmallFileLimit limit(100);
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        }
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    form.layoutCommands().SaveLayoutExecute();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(read(QStringLiteral("Mine.TuvoReportLayout")), old);
    EXPECT_TRUE(output->LayoutModified);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1); // no temporary file left
}

TEST_F(SaveLayoutFormTest, ClosingAModifiedChartAsksAndYesSavesBeforeClosing)
{
    struct Case {
        int answer; // 6 Yes, 7 No
        bool dialog;
    };
    // Yes must open the dialog and leave a file; No must do neither. The window closes in both
    // rounds.
    for (const Case c : {Case{6, true}, Case{7, false}}) {
        TGraphForm& form = open(gtIndiList, QStringLiteral("Standard"), true);
        // Queued before close(), which asks the question and takes the answer from here.
        ui->answers = {c.answer};
        bool opened = false;
        const auto watch = whenDialogOpens<TSaveLayoutForm>([&opened](TSaveLayoutForm& dialog) {
            opened = true;
            type(dialog, QStringLiteral("Kept"));
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(form.close());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(opened, c.dialog);
        EXPECT_EQ(exists(QStringLiteral("Kept.TuvoReportLayout")), c.dialog);
        // Without this the file from the Yes round would still be there when the No round checks
        // that none exists.
        QFile::remove(path(QStringLiteral("Kept.TuvoReportLayout")));
        window.reset();
    }
}

TEST_F(SaveLayoutFormTest, Pictures)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    // Declared before the dialog, which holds a pointer to it, and therefore destroyed after it.
    TRenderSettings layout;
    layout.graphtype = gtIndiList;
    ASSERT_TRUE(layout.LoadFromXMLResource(QStringLiteral("Color_TuvoReportLayout")));
    // The paper size is set after loading so that the resource cannot replace it.
    layout.PaperWidth = 210;
    layout.PaperHeight = 297;
    TSaveLayoutForm dialog;
    dialog.rendersettings = &layout;
    dialog.layoutname = QStringLiteral("Family 1900");
    dialog.show();
    // Lets pending layout and paint events run before the pictures are taken.
    QCoreApplication::processEvents();
    pictures(dialog, QStringLiteral("save-layout"));
    test::saveScreenshot(dialog.previews.preview96, QStringLiteral("save-layout-preview96"));
    dialog.reject();
}

} // namespace
} // namespace tuvo
