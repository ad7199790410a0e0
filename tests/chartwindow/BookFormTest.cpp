#include "chartwindow/book/BookForm.h"
#include "chartwindow/book/BookKindRows.h"
#include "chartwindow/book/BookSectionOptions.h"
#include "chartwindow/format/LinesAndDistancesForms.h"
#include "charts/books/GraphBook.h"
#include "tests/chartwindow/GeneratedFamily.h"
#include "tests/uicore/UiFakes.h"
#include "tests/chartwindow/WizardFakes.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace tuvo {
namespace {

using Sections = std::vector<TGraphOutput*>;

class BookFormTest : public test::GeneratedFamilyTest {
protected:
    void SetUp() override
    {
        GeneratedFamilyTest::SetUp();
        installMainWindowPort(&mainWindow);
        installUiServices(std::make_unique<test::ScriptedUiServices>());
    }
    void TearDown() override
    {
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        GeneratedFamilyTest::TearDown();
    }
    // The composer on the window, with act run inside it before it closes.
    void compose(TGraphForm& form, std::function<void(TBookForm&)> act)
    {
        form.windows = &windows;
        test::whenModal<TBookForm>([act](TBookForm& composer) {
            act(composer);
            QTest::mouseClick(composer.CloseButton, Qt::LeftButton);
        });
        LayoutBookChaptersExecute(form);
    }
    static Sections sectionsOf(TGraphOutput* book)
    {
        Sections list;
        if (TGraphOutputList* sections = book ? book->BookSections() : nullptr)
            for (const auto& s : *sections)
                list.push_back(s.get());
        return list;
    }
    static void selectRow(TBookForm& composer, int row)
    {
        QListWidget& list = *composer.HTMListBox1;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    }
    // A section of the kind appended to the book.
    TGraphOutput* append(TGraphOutput& book, TGraphType kind)
    {
        TIndividual* const chosen[] = {start};
        std::span<TIndividual* const> persons;
        if (IsChartKind(kind) || (kind >= gtAncestorsList && kind <= gtRegister))
            persons = chosen;
        auto made = CreateGraphOutput(kind, persons, TEventCodeSet{evOCCU}, nullptr);
        made->LoadLayout(QStringLiteral("Standard"), QString());
        made->book = &book;
        book.BookSections()->push_back(std::move(made));
        return book.BookSections()->back().get();
    }

    test::RecordingMainWindow mainWindow;
    WindowRegistry windows;
};

TEST_F(BookFormTest, AReportBecomesABookAndBackAgain)
{
    TGraphForm& form = open(gtIndiList);
    TGraphOutput* report = form.GraphOutput();
    const QString layout = report->LayoutName;
    Sections inside;
    compose(form, [&](TBookForm& composer) {
        inside = sectionsOf(composer.book);
        EXPECT_EQ(composer.HTMListBox1->count(), 3);
    });
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_EQ(inside[0]->graphtype, gtUserDefinedPage);
    EXPECT_EQ(inside[1]->graphtype, gtTableOfContents);
    EXPECT_EQ(inside[2], report);
    EXPECT_EQ(inside[0]->LayoutName, QStringLiteral("Standard"));
    EXPECT_EQ(inside[1]->LayoutName, QStringLiteral("Standard"));
    EXPECT_EQ(report->LayoutName, layout);
    TGraphOutput* book = form.GraphOutput();
    EXPECT_EQ(report->book, book);

    // Removing the title page and the contents leaves the report, laid out for itself.
    const int passes = form.layoutPasses();
    compose(form, [&](TBookForm& composer) {
        EXPECT_EQ(composer.book, book);
        for (int i = 0; i < 2; ++i) {
            selectRow(composer, 0);
            QTest::mouseClick(composer.RemoveButton, Qt::LeftButton);
        }
        EXPECT_EQ(sectionsOf(composer.book), Sections{report});
    });
    EXPECT_EQ(form.GraphOutput(), report);
    EXPECT_EQ(report->book, nullptr);
    EXPECT_GT(form.layoutPasses(), passes);
    EXPECT_GT(report->preparedpages, 0);
    EXPECT_GT(mainWindow.enableMenus, 0);
}

// Format dialogs on a book work on the section shown, never on the book's other sections.
TEST_F(BookFormTest, TheDistancesOfABookChangeOnlyTheShownSection)
{
    TGraphForm& form = open(gtIndiList);
    TGraphOutput* report = form.GraphOutput();
    compose(form, [](TBookForm&) {});
    auto* book = dynamic_cast<TGraphBook*>(form.GraphOutput());
    ASSERT_TRUE(book);
    const Sections sections = sectionsOf(book);
    ASSERT_EQ(sections.back(), report);
    std::vector<int> spaces;
    for (TGraphOutput* section : sections)
        spaces.push_back(section->rendersettings->IndiContents().basicframe.FMarginLeft);
    form.curpage = 1;
    while (book->PageToSection(form.curpage).first != int(sections.size()) - 1)
        ASSERT_LT(++form.curpage, 1000);

    test::whenModal<TGraphDistancesForm>([](TGraphDistancesForm& dialog) {
        QSpinBox* space = dialog.Fields[0];
        space->setFocus();
        space->selectAll();
        QTest::keyClicks(space, QString::number(space->value() + 3));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    });
    QAction* distances = form.action(QStringLiteral("EditDistances"));
    distances->setEnabled(true); // a list offers no distances; which section it reaches counts here
    distances->trigger();

    for (std::size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(sections[i]->rendersettings->IndiContents().basicframe.FMarginLeft,
                  spaces[i] + (sections[i] == report ? 3 : 0))
            << i;
}

TEST_F(BookFormTest, AnIndexStaysBelowTheSectionItIndexes)
{
    TGraphForm& form = open(gtIndiList);
    TGraphOutput* persons = form.GraphOutput();
    compose(form, [&](TBookForm& composer) {
        TGraphOutput* index = append(*composer.book, gtEvents);
        index->indexto = persons;
        composer.updatebook();
        selectRow(composer, 3);
        EXPECT_FALSE(composer.action("MoveUp")->isEnabled());
        EXPECT_FALSE(composer.MoveUpButton->isEnabled());
        selectRow(composer, 2);
        EXPECT_FALSE(composer.action("MoveDown")->isEnabled());
        EXPECT_TRUE(composer.action("MoveUp")->isEnabled());
        // Moving the indexed section up is allowed and keeps the order rule.
        QTest::mouseClick(composer.MoveUpButton, Qt::LeftButton);
        EXPECT_EQ(composer.HTMListBox1->currentRow(), 1);
        EXPECT_EQ(sectionsOf(composer.book)[1], persons);
        EXPECT_TRUE(composer.pendingchanges);
        // Removing it lets the index choose its own persons.
        QTest::mouseClick(composer.RemoveButton, Qt::LeftButton);
        EXPECT_EQ(index->indexto, nullptr);
        EXPECT_EQ(composer.HTMListBox1->count(), 3);
    });
    EXPECT_EQ(sectionsOf(form.GraphOutput()).size(), 3u);
}

TEST_F(BookFormTest, PagesOfRowsAfterAnUncountedSectionAreNotNumbered)
{
    struct Row {
        int numpages;
        const char* pages;
    } const rows[] = {{1, "Page 1"}, {3, "Pages 2 - 4"}, {-1, "..."}, {2, "..."}, {1, "..."}};
    test::StubOutput section;
    section.graphtype = gtSources;
    int p = 1;
    for (const Row& row : rows) {
        section.numpages = row.numpages;
        const QString html = TBookForm::sectionRow(section, p);
        EXPECT_TRUE(html.contains(QStringLiteral("<font color=\"#808080\">%1</font>").arg(row.pages)))
            << row.numpages << html.toStdString();
    }
}

TEST_F(BookFormTest, RowsOfferTheLinksOfTheirKindAndEscapeTheCaption)
{
    class Named final : public test::StubOutput {
    public:
        QString text;
        QString caption(int) const override { return text; }
    };
    Named section;
    section.text = QStringLiteral("Smith & <Jones>");
    struct Case {
        TGraphType kind;
        bool sort, options;
    } const cases[] = {
        {gtIndiList, true, true},
        {gtFamilyList, true, false},
        {gtAncestorsPage, false, true},
        {gtUserDefinedPage, false, false},
    };
    for (const Case& c : cases) {
        section.graphtype = c.kind;
        int p = 1;
        const QString html = TBookForm::sectionRow(section, p);
        EXPECT_TRUE(html.contains(QStringLiteral("<b>Smith &amp; &lt;Jones&gt;</b>"))) << html.toStdString();
        EXPECT_EQ(html.contains(QStringLiteral("href=\"#sort\"")), c.sort) << c.kind;
        EXPECT_EQ(html.contains(QStringLiteral("href=\"#options\"")), c.options) << c.kind;
    }
}

TEST_F(BookFormTest, ClickingAHeadingSelectsTheKindBelowIt)
{
    TGraphForm& form = open(gtIndiList);
    QString chosen;
    bool addEnabled = false;
    compose(form, [&](TBookForm& composer) {
        QListWidget& kinds = *composer.AvailableOutput;
        const auto headings = kinds.findItems(getLNG(1305), Qt::MatchExactly);
        ASSERT_EQ(headings.size(), 1);
        kinds.scrollToItem(headings.front());
        QTest::mouseClick(kinds.viewport(), Qt::LeftButton, {}, kinds.visualItemRect(headings.front()).center());
        chosen = kinds.currentItem()->text();
        addEnabled = composer.AddButton->isEnabled();
    });
    EXPECT_EQ(chosen, getLNG(1337));
    EXPECT_TRUE(addEnabled);
}

TEST_F(BookFormTest, AddingASectionAsksForItsPersonsAndAppendsIt)
{
    TGraphForm& form = open(gtIndiList);
    mainWindow.selectEvents = TEventCodeSet{evOCCU};
    compose(form, [&](TBookForm& composer) {
        QListWidget& kinds = *composer.AvailableOutput;
        const auto events = kinds.findItems(getLNG(1337), Qt::MatchExactly);
        ASSERT_EQ(events.size(), 1);
        kinds.setCurrentItem(events.front());
        composer.HTMListBox1->setCurrentRow(0);
        // A cancelled choice adds nothing.
        mainWindow.selectAnswer = false;
        QTest::mouseClick(composer.AddButton, Qt::LeftButton);
        EXPECT_EQ(composer.HTMListBox1->count(), 3);
        EXPECT_FALSE(composer.pendingchanges);
        mainWindow.selectAnswer = true;
        QTest::mouseClick(composer.AddButton, Qt::LeftButton);
        EXPECT_EQ(composer.HTMListBox1->count(), 4);
        EXPECT_TRUE(composer.pendingchanges);
    });
    EXPECT_EQ(mainWindow.selectAsked, (std::vector<TGraphType>{gtEvents, gtEvents}));
    const Sections after = sectionsOf(form.GraphOutput());
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after.back()->graphtype, gtEvents);
    EXPECT_EQ(after.back()->book, form.GraphOutput());
    // Built when the composer closed.
    EXPECT_GT(form.GraphOutput()->preparedpages, 0);
}

// The window of a section that another window also shows: that window goes first, then the
// section.
TEST_F(BookFormTest, RemovingASectionASecondWindowShowsClosesThatWindow)
{
    TGraphForm& form = open(gtIndiList);
    TGraphOutput* report = form.GraphOutput();
    QPointer<TGraphForm> second;
    compose(form, [&](TBookForm& composer) {
        auto* other = new TGraphForm(std::unique_ptr<TGraphOutput>(report));
        other->keepoutput = true;
        other->setAttribute(Qt::WA_DeleteOnClose);
        windows.addGraph(other);
        second = other;
        selectRow(composer, 2);
        QTest::mouseClick(composer.RemoveButton, Qt::LeftButton);
        EXPECT_TRUE(second.isNull());
    });
    EXPECT_TRUE(second.isNull());
    const Sections left = sectionsOf(form.GraphOutput());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->graphtype, gtUserDefinedPage);
    EXPECT_EQ(left[1]->graphtype, gtTableOfContents);
}

TEST_F(BookFormTest, TheIndexChoiceOffersPersonsOnlyToSectionsThatListThem)
{
    TGraphForm& form = open(gtBookOfAncestors);
    TGraphOutput* book = form.GraphOutput();
    TGraphOutput* main = sectionsOf(book)[2];
    TGraphOutput* persons = append(*book, gtIndiList);
    TGraphOutput* sources = append(*book, gtSources);
    const auto rows = [](TBookSectionOptionsForm& f) {
        QStringList texts;
        for (int i = 0; i < f.ListSections->count(); ++i)
            texts << f.ListSections->item(i)->text();
        return texts;
    };
    TBookSectionOptionsForm dialog;
    ASSERT_TRUE(FillIndexChoice(dialog, book, persons, main));
    // The two choices, the heading, then the sections before it whose persons can be indexed
    // (not the title page, the contents or the index of occupations).
    QStringList expected{getLNG(5890), getLNG(5829), getLNG(5627)};
    for (TGraphOutput* s : sectionsOf(book)) {
        if (s == persons)
            break;
        if (s->graphtype >= 2 && s->graphtype <= 25 && s->graphtype != gtEvents && s->graphtype != 24)
            expected << s->caption(0);
    }
    EXPECT_EQ(rows(dialog), expected);
    EXPECT_EQ(dialog.ListSections->currentItem()->text(), main->caption(0));
    EXPECT_TRUE(dialog.OK->isEnabled());

    TBookSectionOptionsForm other;
    ASSERT_TRUE(FillIndexChoice(other, book, sources, nullptr));
    QStringList forSources = expected.mid(2);
    forSources << persons->caption(0);
    EXPECT_EQ(rows(other), forSources);
    EXPECT_FALSE(other.OK->isEnabled());

    // Choosing a section in the dialog; no book shows nothing and changes nothing.
    TGraphOutput* indexto = nullptr;
    bool all = true;
    test::whenModal<TBookSectionOptionsForm>([&](TBookSectionOptionsForm& f) {
        f.ListSections->setCurrentRow(f.ListSections->count() - 1);
        QTest::mouseClick(f.OK, Qt::LeftButton);
    });
    SelectIndexToBookSection(book, sources, indexto, all);
    EXPECT_EQ(indexto, persons);
    EXPECT_FALSE(all);
    SelectIndexToBookSection(nullptr, sources, indexto, all);
    EXPECT_EQ(indexto, persons);
}

TEST_F(BookFormTest, Pictures)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    TGraphForm& form = open(gtIndiList);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        compose(form, [&](TBookForm& composer) {
            composer.HTMListBox1->setCurrentRow(2);
            QCoreApplication::processEvents();
            test::saveScreenshot(composer.grab().toImage(), QStringLiteral("bookform") + suffix);
            TBookSectionOptionsForm dialog(&composer);
            FillIndexChoice(dialog, composer.book, sectionsOf(composer.book)[2], nullptr);
            dialog.show();
            QCoreApplication::processEvents();
            test::saveScreenshot(dialog.grab().toImage(), QStringLiteral("booksectionoptions") + suffix);
        });
    }
    setLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo
