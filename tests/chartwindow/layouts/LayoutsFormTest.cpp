/*
 * Works the layout gallery as a user does, with clicks, keys and in-place editing, and checks the
 * list, the files in the layout folder and the default names together. The fixture writes two
 * chart and two report layouts, then opens the gallery on them. The helpers select an item or
 * rename it through the real list widget. Questions and failures go to scripted services: a test
 * sets its answers before the action and counts the boxes after it.
 */
#include "chartwindow/layouts/LayoutsForm.h"
#include "tests/chartwindow/layouts/LayoutTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tuvo {
namespace {

// These are the tab indexes of the gallery, used for its pages as well as for the per-page lists
// and buttons.
constexpr int kCharts = 0;
constexpr int kReports = 1;
// Just enough content to recognise a file again after a rename. The listing tests need only the
// file names.
const QByteArray kLayoutFile = "<html><head/><body/></html>";

class LayoutsFormTest : public test::LayoutDialogTest {
protected:
    void SetUp() override
    {
        LayoutDialogTest::SetUp();
        for (const char* name : {"Mine.TuvoChartLayout", "Other.TuvoChartLayout", "Report A.TuvoReportLayout",
                                 "Report B.TuvoReportLayout"})
            write(QString::fromLatin1(name), kLayoutFile);
        // Set before the gallery is built, so that it opens with Report A marked as the default.
        DefaultReportLayout = QStringLiteral("Report A");
        gallery = std::make_unique<TLayoutsForm>();
        gallery->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The gallery goes before the base class removes the UI services and the main window port
        // and frees the tree.
        gallery.reset();
        LayoutDialogTest::TearDown();
    }
    // Reads the rows from top to bottom. The group headings are rows too, so they appear among the
    // captions.
    QStringList captions(int page) const
    {
        QStringList result;
        const QListWidget* list = gallery->list(page);
        for (int row = 0; row < list->count(); ++row)
            result << list->item(row)->text();
        return result;
    }
    void select(int page, const QString& caption)
    {
        // The page has to be in front first, because the click below needs a list that is shown
        // and laid out.
        gallery->pages()->setCurrentIndex(page);
        QListWidgetItem* item = gallery->item(page, caption);
        ASSERT_TRUE(item) << caption.toStdString();
        QListWidget* list = gallery->list(page);
        // An item scrolled out of sight has its rectangle outside the viewport, and a click at its
        // centre would miss it.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        ASSERT_EQ(list->currentItem(), item);
    }
    // Renames in place as the user does: F2 (or the Rename button), the new text, Enter.
    void renameInPlace(int page, const QString& oldName, const QString& newName, bool byKey = false)
    {
        QListWidget* list = gallery->list(page);
        // A click on the item already selected would start the list's own delayed editing
        // (as a second click does for a user), so the item is clicked only when it is not.
        if (list->currentItem() != gallery->item(page, oldName) || !list->currentItem()->isSelected())
            select(page, oldName);
        if (byKey)
            QTest::keyClick(list, Qt::Key_F2);
        else
            QTest::mouseClick(gallery->renameButton(page), Qt::LeftButton);
        // The open editor is a child of the list's viewport. Only a visible one counts, since an
        // editor from an earlier rename may be hidden but not yet deleted.
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : list->viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                editor = open;
        ASSERT_TRUE(editor) << newName.toStdString();
        // The editor opens with the old name in it; selecting it lets the first key typed replace
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, newName);
        // Typing an empty text sends no key at all, so the selected old name has to be deleted by
        // hand.
        if (newName.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits on a queued call, and the rename follows on another.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        // processEvents leaves objects waiting on deleteLater alone here, so the closed editor is
        // removed explicitly before the next rename in the same gallery.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TLayoutsForm> gallery;
};

TEST_F(LayoutsFormTest, EachPageListsItsKindInTwoGroupsAndThereIsNoBooksPage)
{
    EXPECT_EQ(gallery->pages()->count(), 2);
    // Standard leads the built-in group although Color sorts before it; the others follow by name,
    // then the user's own layouts under their heading.
    EXPECT_EQ(captions(kCharts),
              (QStringList{"Predefined Layouts", "Standard", "Color", "Condensed", "Glow", "Hamburg by Night",
                           "Pinned", "Standard V1.0", "Tahiti", "My Layouts", "Mine", "Other"}));
    EXPECT_EQ(captions(kReports), (QStringList{"Predefined Layouts", "Standard", "Color", "Hamburg by Night",
                                               "Standard V1.0", "My Layouts", "Report A", "Report B"}));
    EXPECT_TRUE(gallery->isDefault(gallery->item(kCharts, QStringLiteral("Standard"))));
    EXPECT_TRUE(gallery->isDefault(gallery->item(kReports, QStringLiteral("Report A"))));
    EXPECT_FALSE(gallery->isDefault(gallery->item(kReports, QStringLiteral("Standard"))));
    EXPECT_GE(main.galleryRebuilds, 1);
}

TEST_F(LayoutsFormTest, BuiltInLayoutsCannotBeRenamedOrDeletedButCanBecomeTheDefault)
{
    // Glow is built in and not the default, so both the refusals and the change of the default can
    // be seen on it.
    select(kCharts, QStringLiteral("Glow"));
    EXPECT_FALSE(gallery->renameButton(kCharts)->isEnabled());
    EXPECT_FALSE(gallery->deleteButton(kCharts)->isEnabled());
    EXPECT_FALSE(gallery->item(kCharts, QStringLiteral("Glow"))->flags() & Qt::ItemIsEditable);
    // The keys do not pass through the disabled buttons, so they need their own check: no question
    // and no editor may appear.
    QTest::keyClick(gallery->list(kCharts), Qt::Key_Delete);
    QTest::keyClick(gallery->list(kCharts), Qt::Key_F2);
    EXPECT_TRUE(ui->boxes.empty()); // not even asked
    EXPECT_FALSE(gallery->list(kCharts)->viewport()->findChild<QLineEdit*>());
    QMenu* menu = gallery->contextMenu(kCharts);
    const QList<QAction*> actions = menu->actions();
    // Actions 0 and 1 are refused for a built-in layout, while action 3 makes it the default. The
    // positions matter, as the test finds the actions by index.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[3]->isEnabled());
    actions[3]->trigger();
    EXPECT_EQ(DefaultChartLayout, QStringLiteral("Glow"));
    EXPECT_TRUE(gallery->isDefault(gallery->item(kCharts, QStringLiteral("Glow"))));
    EXPECT_FALSE(gallery->isDefault(gallery->item(kCharts, QStringLiteral("Standard"))));
    // The two kinds keep separate defaults; choosing one for charts leaves the one for reports as
    // it was.
    EXPECT_EQ(DefaultReportLayout, QStringLiteral("Report A"));
}

TEST_F(LayoutsFormTest, DeletingTheDefaultReportLayoutMakesStandardTheDefault)
{
    select(kReports, QStringLiteral("Report A"));
    // The answer has to be in place before the click, which asks the question. 6 lets the delete
    // go through, and 7 further down declines it.
    ui->answers = {6};
    QTest::mouseClick(gallery->deleteButton(kReports), Qt::LeftButton);
    EXPECT_FALSE(exists(QStringLiteral("Report A.TuvoReportLayout")));
    // The default named the deleted file, so it falls back to a built-in layout that is there
    // without a file.
    EXPECT_EQ(DefaultReportLayout, QStringLiteral("Standard"));
    EXPECT_EQ(gallery->item(kReports, QStringLiteral("Report A")), nullptr);
    EXPECT_TRUE(gallery->isDefault(gallery->item(kReports, QStringLiteral("Standard"))));
    // No at the question keeps the file; the Delete key asks as well.
    select(kReports, QStringLiteral("Report B"));
    ui->answers = {7};
    QTest::keyClick(gallery->list(kReports), Qt::Key_Delete);
    EXPECT_TRUE(exists(QStringLiteral("Report B.TuvoReportLayout")));
}

TEST_F(LayoutsFormTest, RenamingInPlaceMovesTheFileAndTheDefaultFollows)
{
    // Changed while the gallery is already open, so the rename has to compare with the current
    // default, not with the one it opened with.
    DefaultChartLayout = QStringLiteral("Mine");
    renameInPlace(kCharts, QStringLiteral("Mine"), QStringLiteral("Family 1900"), true);
    EXPECT_FALSE(exists(QStringLiteral("Mine.TuvoChartLayout")));
    // The same bytes under the new name show that the file was moved and not written anew.
    EXPECT_EQ(read(QStringLiteral("Family 1900.TuvoChartLayout")), kLayoutFile);
    EXPECT_EQ(DefaultChartLayout, QStringLiteral("Family 1900"));
    EXPECT_TRUE(gallery->isDefault(gallery->item(kCharts, QStringLiteral("Family 1900"))));
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(LayoutsFormTest, RefusedNamesChangeNothing)
{
    // The sorted file names from before are compared with those after the attempts, so a stray or
    // missing file would show.
    const QStringList before = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The same name: nothing to do, nothing to say.
    renameInPlace(kCharts, QStringLiteral("Mine"), QStringLiteral("Mine"));
    EXPECT_TRUE(ui->boxes.empty());
    // One after the other in the same gallery, as a user tries names.
    for (const QString& name : {QStringLiteral("Other"), QStringLiteral("../x"), QString()}) {
        // Emptied for each name, so the count of one below belongs to this attempt alone.
        ui->boxes.clear();
        // Each round looks the item up as Mine again, so a refused name must also be taken back in
        // the list, not only on disk.
        renameInPlace(kCharts, QStringLiteral("Mine"), name);
        ASSERT_EQ(ui->boxes.size(), 1u) << name.toStdString();
        EXPECT_TRUE(ui->boxes[0].text.contains(name)) << ui->boxes[0].text.toStdString();
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), before);
    EXPECT_EQ(read(QStringLiteral("Other.TuvoChartLayout")), kLayoutFile);
    EXPECT_TRUE(gallery->item(kCharts, QStringLiteral("Mine")));
}

// A delete the file system refuses is reported and keeps the default. The listed file is
// swapped for a folder of the same name that holds a file: no one, root included, can remove
// that as a file.
TEST_F(LayoutsFormTest, ADeleteTheFileSystemRefusesIsReportedAndTheDefaultKept)
{
    // Selected while it is still a plain file. The swap happens behind the gallery's back, so the
    // item stays listed and the delete fails only at the file system.
    select(kReports, QStringLiteral("Report A"));
    const QString path = folder + QStringLiteral("/Report A.TuvoReportLayout");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Report A.TuvoReportLayout/inside")));
    ui->answers = {6};
    gallery->DeleteExecute(kReports);
    ASSERT_EQ(ui->boxes.size(), 2u); // the question, then the failure
    EXPECT_TRUE(ui->boxes[1].text.contains(QStringLiteral("Report A")));
    EXPECT_TRUE(QFileInfo::exists(path));
    // The fallback to Standard may come only after a delete that worked; here the layout is still
    // there and stays the default.
    EXPECT_EQ(DefaultReportLayout, QStringLiteral("Report A"));
}

TEST_F(LayoutsFormTest, OpensOnThePageOfTheCallersKind)
{
    TLayoutsForm reports;
    // Set between construction and show, as the page to open on follows from it.
    reports.FileExtension = QStringLiteral("TuvoReportLayout");
    reports.show();
    EXPECT_EQ(reports.pages()->currentIndex(), kReports);
    TLayoutsForm charts;
    charts.FileExtension = QStringLiteral("TuvoChartLayout");
    charts.show();
    EXPECT_EQ(charts.pages()->currentIndex(), kCharts);
}

TEST_F(LayoutsFormTest, Pictures)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    // The grab shows only the page in front, so each page is brought forward by a selection before
    // its pictures are taken.
    select(kCharts, QStringLiteral("Mine"));
    pictures(*gallery, QStringLiteral("layouts-charts"));
    select(kReports, QStringLiteral("Report B"));
    pictures(*gallery, QStringLiteral("layouts-reports"));
}

} // namespace
} // namespace tuvo
