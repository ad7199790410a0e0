#include "charts/output/Bookmarks.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/options/BookmarkForms.h"
#include "model/FamTree.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/chartwindow/RecordingMainWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

constexpr int kYes = 6;
constexpr int kNo = 7;

// An output that saves itself as a favourite of its kind.
class SavableOutput final : public test::FakeOutput {
public:
    explicit SavableOutput(TGraphType kind) { graphtype = kind; }
    std::unique_ptr<TBookmark> CreateBookmark() override
    {
        return std::make_unique<TGraphOutputBookmark>(graphtype);
    }
};

class BookmarkFormsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        installPrinterBackend(std::make_unique<test::FakePrinter>());
        auto services = std::make_unique<test::ScriptedUiServices>();
        ui = services.get();
        installUiServices(std::move(services));
        installMainWindowPort(&main);
        NewFamTree();
    }
    void TearDown() override
    {
        FreeFamTree();
        installMainWindowPort(nullptr);
        installUiServices(nullptr);
        installPrinterBackend(nullptr);
        TuvoTest::TearDown();
    }
    TBookmark& add(TGraphType kind, const char* caption)
    {
        auto bookmark = std::make_unique<TGraphOutputBookmark>(kind);
        bookmark->caption = QLatin1String(caption);
        main.savedOutputs.items.push_back(std::move(bookmark));
        return *main.savedOutputs.items.back();
    }
    TBookmark& addBook(const char* caption)
    {
        auto bookmark = std::make_unique<TGraphBookBookmark>();
        bookmark->caption = QLatin1String(caption);
        main.savedOutputs.items.push_back(std::move(bookmark));
        return *main.savedOutputs.items.back();
    }
    QStringList saved() const
    {
        QStringList names;
        for (const auto& b : main.savedOutputs.items)
            names << b->TypeName() + u':' + b->caption;
        return names;
    }
    static QStringList rows(const QListWidget* list)
    {
        QStringList texts;
        for (int k = 0; k < list->count(); ++k)
            texts << list->item(k)->text();
        return texts;
    }
    // The tree is marked modified and the main window recomputed its commands since the last call.
    ::testing::AssertionResult changeNoted()
    {
        const bool touched = FAMtree->Touched();
        const int menus = main.enableMenus;
        TreeUntouch();
        main.enableMenus = 0;
        if (touched && menus > 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "touched " << touched << ", EnableMenus " << menus;
    }

    test::RecordingMainWindow main;
    test::ScriptedUiServices* ui = nullptr;
};

TEST_F(BookmarkFormsTest, EachKindIsListedOnItsTab)
{
    add(gtNone, "none");
    add(gtAncestors, "Tree");
    add(gtAncestorsPage, "Page");
    add(gtAncestorsList, "List");
    add(gtUserDefinedPage, "Own page");
    add(gtBookOfAncestors, "Book of ancestors");
    add(gtBookOfPersons, "Book of persons");
    addBook("Book");
    TBookmarksForm form(bmReports);
    EXPECT_EQ(form.Tab->currentIndex(), 1);
    EXPECT_EQ(rows(form.list(bmCharts)), (QStringList{"Page", "Tree"}));
    EXPECT_EQ(rows(form.list(bmReports)), (QStringList{"List", "Own page"}));
    EXPECT_EQ(rows(form.list(bmBooks)), QStringList{"Book"});
    EXPECT_FALSE(form.deleteButton(bmCharts)->isEnabled());
    form.list(bmCharts)->setCurrentRow(0);
    EXPECT_TRUE(form.deleteButton(bmCharts)->isEnabled());
    EXPECT_TRUE(form.renameButton(bmCharts)->isEnabled());
    EXPECT_FALSE(form.renameButton(bmReports)->isEnabled());
}

TEST_F(BookmarkFormsTest, ARenameMayRepeatANameAndSavingThenReplacesTheFirst)
{
    add(gtAncestors, "Smith");
    add(gtDescendants, "Jones");
    {
        TBookmarksForm form(bmCharts);
        form.show();
        QListWidget* list = form.list(bmCharts);
        list->setFocus();
        list->setCurrentRow(0); // "Jones", sorted
        QTest::keyClick(list, Qt::Key_F2);
        auto* editor = list->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Smith"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(saved(), (QStringList{"Ancestors:Smith", "Descendants:Smith"}));
        EXPECT_TRUE(changeNoted());
    }
    ui->answers = {kYes};
    SavableOutput report(gtIndiList);
    EXPECT_TRUE(SaveBookmark(main.savedOutputs, report, QStringLiteral("Smith")));
    EXPECT_EQ(saved(), (QStringList{"Descendants:Smith", "IndiList:Smith"}));
    EXPECT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(changeNoted());
    // Declined: nothing changes.
    ui->answers = {kNo};
    EXPECT_FALSE(SaveBookmark(main.savedOutputs, report, QStringLiteral("Smith")));
    EXPECT_EQ(saved(), (QStringList{"Descendants:Smith", "IndiList:Smith"}));
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(BookmarkFormsTest, TheWindowSavesItsOutputUnderTheNameGiven)
{
    add(gtIndiList, "Everyone");
    TGraphForm window(std::make_unique<SavableOutput>(gtAncestors));
    window.show();
    window.RunBuilder();
    window.EndSetup();
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TBookmarkAddForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        // The output's caption is offered.
        EXPECT_EQ(form->Edit1->text(), QStringLiteral("Ancestors"));
        form->Edit1->selectAll();
        QTest::keyClicks(form->Edit1, QStringLiteral("Everyone"));
        QTest::keyClick(form->Edit1, Qt::Key_Return);
    });
    ui->answers = {kYes};
    window.action(QStringLiteral("AddBookmark"))->trigger();
    EXPECT_EQ(saved(), QStringList{"Ancestors:Everyone"});
    EXPECT_TRUE(changeNoted());
}

TEST_F(BookmarkFormsTest, DeletingAsksOnceAndDecliningKeepsEverything)
{
    add(gtAncestors, "Tree");
    addBook("Book");
    TBookmarksForm form(bmBooks);
    form.show();
    QListWidget* list = form.list(bmBooks);
    list->setCurrentRow(0);
    ui->answers = {kNo};
    QTest::mouseClick(form.deleteButton(bmBooks), Qt::LeftButton);
    EXPECT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(rows(list), QStringList{"Book"});
    EXPECT_EQ(saved().size(), 2);
    EXPECT_FALSE(FAMtree->Touched());
    ui->answers = {kYes};
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(ui->boxes.size(), 2u);
    EXPECT_TRUE(rows(list).isEmpty());
    EXPECT_EQ(saved(), QStringList{"Ancestors:Tree"});
    EXPECT_TRUE(changeNoted());
    EXPECT_FALSE(form.deleteButton(bmBooks)->isEnabled());
}

TEST_F(BookmarkFormsTest, Screenshots)
{
    add(gtAncestors, "Ancestors of Ann Smith");
    add(gtDescendants, "Descendants of John Smith & Jane <Jones>");
    add(gtIndiList, "Everyone");
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        const QString suffix = language == lngENGLISH ? QStringLiteral("en") : QStringLiteral("de");
        TBookmarksForm form(bmCharts);
        form.show();
        form.list(bmCharts)->setCurrentRow(0);
        QCoreApplication::processEvents();
        test::saveScreenshot(form.grab().toImage(), QStringLiteral("favourites-") + suffix);
        SavableOutput output(gtAncestors);
        TBookmarkAddForm adding(output);
        adding.show();
        QCoreApplication::processEvents();
        test::saveScreenshot(adding.grab().toImage(), QStringLiteral("favourite-add-") + suffix);
    }
}

} // namespace
} // namespace tuvo
