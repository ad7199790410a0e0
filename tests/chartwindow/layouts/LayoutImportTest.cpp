/*
 * Converts old layout files, which hold bracketed sections with key=value lines, into new layout
 * files in the same folder, and checks the result line of each. The fixture writes four old files,
 * two that convert and two that fail, and the tests add or damage others as they need. A
 * conversion reports through its returned line and can also pass the growing line to a callback.
 * The later tests do the same through the wizard, from ticking entries to reading the lines on its
 * progress page.
 */
#include "charts/layouts/LayoutImport.h"
#include "chartwindow/layouts/LayoutImportForm.h"
#include "layout/template/RenderSettings.h"
#include "tests/chartwindow/layouts/LayoutTestSupport.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace tuvo {
namespace {

class LayoutImportTest : public test::LayoutDialogTest {
protected:
    void SetUp() override
    {
        LayoutDialogTest::SetUp();
        // One tree section below the heading section gives one new file, which takes the plain
        // name: Trees.TuvoChartLayout.
        write(QStringLiteral("Trees.layout"), "[Trees]\nlines.width=3\n[DescendentsTree]\nindi.frame.1.margin.top=2\n");
        // Two list sections give two new files, so each name gets the caption of its kind added,
        // as in Lists Individuals.
        write(QStringLiteral("Lists.layout"), "[Lists]\n[IndividualList]\n[FamilyList]\n");
        // Pedigree stands where a kind is expected but converts to none, so this layout fails
        // without a file.
        write(QStringLiteral("Pedigree.layout"), "[Trees]\n[Pedigree]\n");
        // A frame value that is no whole number: the old reader stopped there.
        write(QStringLiteral("Damaged.layout"), "[Trees]\nindi.frame.1.margin.top=x\n[AncestorsTree]\n");
    }
    // The layout file reads back as a layout of the kind.
    bool readsBack(const QString& name, TGraphType kind) const
    {
        TRenderSettings layout;
        // The kind is set before the load, so the file is read as a layout of the kind the test
        // expects.
        layout.graphtype = kind;
        return exists(name) && layout.LoadFromXMLFile(path(name));
    }
};

TEST_F(LayoutImportTest, EachOldLayoutGivesItsLine)
{
    // The names come back without their extension and sorted, not in the order SetUp wrote them.
    EXPECT_EQ(OldLayoutNames(folder), (QStringList{"Damaged", "Lists", "Pedigree", "Trees"}));
    EXPECT_EQ(OldSectionKind(QStringLiteral("DescendentsTree")), gtDescendants);
    EXPECT_EQ(OldSectionKind(QStringLiteral("DescendentOutline")), gtDescendantsOutline);
    EXPECT_EQ(OldSectionKind(QStringLiteral("*preview*")), gtNone);
    EXPECT_EQ(OldSectionKind(QStringLiteral("BookOfAncestors")), gtNone);

    EXPECT_EQ(ConvertLayout(folder, QStringLiteral("Trees")), QStringLiteral("Trees done."));
    EXPECT_TRUE(readsBack(QStringLiteral("Trees.TuvoChartLayout"), gtDescendants));
    EXPECT_FALSE(read(QStringLiteral("Trees.TuvoChartLayout")).contains("preview48x48"));

    // The callback hears the line each time it grows: the bare name, one dot after each of the two
    // sections, then the closing word. The last step equals the returned line.
    QStringList steps;
    EXPECT_EQ(ConvertLayout(folder, QStringLiteral("Lists"), [&](const QString& line) { steps << line; }),
              QStringLiteral("Lists.. done."));
    EXPECT_EQ(steps, (QStringList{"Lists", "Lists.", "Lists..", "Lists.. done."}));
    EXPECT_TRUE(readsBack(QStringLiteral("Lists Individuals.TuvoReportLayout"), gtIndiList));
    EXPECT_TRUE(readsBack(QStringLiteral("Lists Family Report.TuvoReportLayout"), gtFamilyList));

    EXPECT_EQ(ConvertLayout(folder, QStringLiteral("Pedigree")), QStringLiteral("Pedigree failed."));
    // Here a reason follows the word failed, unlike for Pedigree above. Its wording is left open,
    // so only the start of the line is compared.
    EXPECT_TRUE(ConvertLayout(folder, QStringLiteral("Damaged")).startsWith(QStringLiteral("Damaged failed. ")));
    EXPECT_TRUE(ConvertLayout(folder, QStringLiteral("Gone")).startsWith(QStringLiteral("Gone failed. ")));
    EXPECT_FALSE(exists(QStringLiteral("Damaged.TuvoChartLayout")));
    EXPECT_FALSE(exists(QStringLiteral("Pedigree.TuvoChartLayout")));
}

TEST_F(LayoutImportTest, ASecondRunReplacesWhatTheFirstWrote)
{
    // Bytes that are no layout stand in the target's place, so reading it back can only succeed if
    // the conversion replaced them.
    write(QStringLiteral("Trees.TuvoChartLayout"), "not a layout");
    EXPECT_EQ(ConvertLayout(folder, QStringLiteral("Trees")), QStringLiteral("Trees done."));
    EXPECT_TRUE(readsBack(QStringLiteral("Trees.TuvoChartLayout"), gtDescendants));
}

TEST_F(LayoutImportTest, ASectionOfNoKindFailsAloneAndNamesFollowTheLanguage)
{
    setLanguage(lngGERMAN);
    // The bad section stands between two good ones, to show that the work goes on after it. The
    // line adds up as Mixed, a dot for IndividualList, " failed." for Nonsense, a dot for TaskList
    // and " done.", which gives "Mixed. failed.. done."
    write(QStringLiteral("Mixed.layout"), "[Lists]\n[IndividualList]\n[Nonsense]\n[TaskList]\n");
    const QString line = ConvertLayout(folder, QStringLiteral("Mixed"));
    EXPECT_EQ(line, QStringLiteral("Mixed. failed.. done.")) << line.toStdString();
    // The file name follows the language set above. The caption's & is taken out here because the
    // file name does not carry it.
    EXPECT_TRUE(exists(QStringLiteral("Mixed ") + getLNG(1312).remove(u'&') + QStringLiteral(".TuvoReportLayout")));
    EXPECT_TRUE(exists(QStringLiteral("Mixed ") + getLNG(1332) + QStringLiteral(".TuvoReportLayout")));
    setLanguage(lngENGLISH);
}

TEST_F(LayoutImportTest, AWriteThatFailsEndsTheLineAndTheNextLayoutsStillConvert)
{
    QString first;
    {
        // The limit holds only inside this block. Its destructor lifts it again, so the conversion
        // of Lists below can write its files in full.
        const test::SmallFileLimit limit(10);
        first = ConvertLayout(folder, QStringLiteral("Trees"));
    }
    EXPECT_TRUE(first.startsWith(QStringLiteral("Trees failed. "))) << first.toStdString();
    // The write broke off after at most ten bytes, and no partial file may stay behind under the
    // layout's name.
    EXPECT_FALSE(exists(QStringLiteral("Trees.TuvoChartLayout")));
    EXPECT_EQ(ConvertLayout(folder, QStringLiteral("Lists")), QStringLiteral("Lists.. done."));
}

// A layout that cannot be read (here a folder in its place, which no one reads as a file,
// root included) fails alone.
TEST_F(LayoutImportTest, AnUnreadableFileFailsAlone)
{
    // The file has to go first, because a folder cannot be made under a name that a file still
    // holds.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Trees.layout"))));
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Trees.layout/inside")));
    const QString line = ConvertLayout(folder, QStringLiteral("Trees"));
    EXPECT_TRUE(line.startsWith(QStringLiteral("Trees failed. "))) << line.toStdString();
    EXPECT_EQ(ConvertLayout(folder, QStringLiteral("Lists")), QStringLiteral("Lists.. done."));
}

TEST_F(LayoutImportTest, TheWizardConvertsTheTickedLayouts)
{
    TLayoutImportForm wizard;
    wizard.show();
    QListWidget* list = wizard.oldLayouts();
    // The rows follow the sorted names: 0 Damaged, 1 Lists, 2 Pedigree, 3 Trees. The row numbers
    // below rely on this.
    ASSERT_EQ(list->count(), 4);
    EXPECT_FALSE(wizard.nextButton()->isVisible());
    // A click on an entry offers to go on.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(wizard.nextButton()->isVisible());
    // Set outright, so the tick is certain whatever the click above did to it.
    list->item(1)->setCheckState(Qt::Checked);
    list->item(3)->setCheckState(Qt::Checked);
    pictures(wizard, QStringLiteral("layout-import-choose"));
    // The conversion has run by the time the click returns: the checks below read the finished
    // lines without waiting for events.
    QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
    EXPECT_TRUE(wizard.progressPage()->isVisible());
    EXPECT_FALSE(wizard.layoutsPage()->isVisible());
    EXPECT_FALSE(wizard.cancelButton()->isVisible());
    EXPECT_TRUE(wizard.doneButton()->isVisible());
    EXPECT_TRUE(wizard.copyList()->isEnabled());
    // One line for each ticked layout, in the order of the list; the two left unticked give none.
    ASSERT_EQ(wizard.copyList()->count(), 2);
    EXPECT_EQ(wizard.copyList()->item(0)->text(), QStringLiteral("Lists.. done."));
    EXPECT_EQ(wizard.copyList()->item(1)->text(), QStringLiteral("Trees done."));
    EXPECT_FALSE(exists(QStringLiteral("Pedigree.TuvoChartLayout")));
    pictures(wizard, QStringLiteral("layout-import-progress"));
    QTest::mouseClick(wizard.doneButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
}

TEST_F(LayoutImportTest, AFolderWithoutOldLayoutsSaysSoInsteadOfAnEmptyList)
{
    {
        // This wizard is gone before the files are removed. The second one is built afterwards and
        // so meets a folder without old layouts.
        TLayoutImportForm wizard;
        wizard.show();
        EXPECT_FALSE(wizard.noLayoutsNote()->isVisible());
        EXPECT_TRUE(wizard.oldLayouts()->isVisible());
    }
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.layout")}))
        ASSERT_TRUE(QFile::remove(path(name)));
    TLayoutImportForm wizard;
    wizard.show();
    EXPECT_TRUE(wizard.noLayoutsNote()->isVisible());
    // The folder is compared in the form the platform writes it, since the note shows it to a
    // user.
    EXPECT_TRUE(wizard.noLayoutsNote()->text().contains(QDir::toNativeSeparators(folder)));
    EXPECT_TRUE(wizard.noLayoutsNote()->text().contains(QStringLiteral(".layout")));
    EXPECT_FALSE(wizard.oldLayouts()->isVisible());
    EXPECT_FALSE(wizard.selectAllLink()->isVisible());
    EXPECT_FALSE(wizard.nextButton()->isVisible());
    pictures(wizard, QStringLiteral("layout-import-none"));
}

TEST_F(LayoutImportTest, SelectAllTicksEveryEntry)
{
    TLayoutImportForm wizard;
    wizard.show();
    // Called directly instead of through a click on the link, so the test does not depend on where
    // the link's text lies.
    wizard.SelectAllAnchorClick();
    for (int row = 0; row < wizard.oldLayouts()->count(); ++row)
        EXPECT_EQ(wizard.oldLayouts()->item(row)->checkState(), Qt::Checked);
    EXPECT_TRUE(wizard.nextButton()->isVisible());
    EXPECT_FALSE(wizard.selectAllLink()->text().contains(u'&'));
}

} // namespace
} // namespace tuvo
