/*
 * Checks a book, a chart whose sections are charts themselves, from page numbers and captions to
 * drawing, hit tests, saved files and bookmarks. A test gets a book from the fixture, fills it
 * through add or addTitle and runs the layout steps, after which pages can be counted and drawn.
 * Book pages are counted from one through all the sections, while a section keeps its own page
 * numbers and an offset that joins the two. Two tests attach a host to the book to step in while
 * pages are still being laid out.
 */
#include "tests/charts/lists/ListTestSupport.h"

#include "charts/books/BookPages.h"
#include "charts/books/GraphBook.h"
#include "charts/lists/OutlineKinds.h"
#include "charts/output/OutputExport.h"
#include "charts/trees/GraphTree.h"
#include "tests/charts/lists/PagePicture.h"
#include "tests/support/Screenshots.h"

#include <QDir>

#include <gtest/gtest.h>

#include <climits>

namespace tuvo::test {
namespace {

class GraphBookTest : public ListTest {
protected:
    void SetUp() override
    {
        // The base class supplies addPerson and the measuring canvas, so its set-up runs before
        // anything here uses them.
        ListTest::SetUp();
        RegisterOutlineKinds();
        RegisterBookKinds();
        RegisterTreeKinds();
        // Padding to three digits gives names from Person 000 to Person 119, so persons[1] is
        // Person 001. Even positions are male and odd ones female, which lets a test pair
        // neighbours as couples. The number must stay high enough for a list of three pages or
        // more.
        for (int i = 0; i < 120; ++i)
            persons.push_back(addPerson(QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0')),
                                        QStringLiteral("Many"), i % 2 ? female : male));
    }

    // A book on A5 paper with 10 mm margins, its sections on the test layout.
    std::unique_ptr<TGraphBook> book()
    {
        auto made = std::make_unique<TGraphBook>();
        TRenderSettings& layout = *made->rendersettings;
        layout.PaperWidth = 148;
        layout.PaperHeight = 210;
        layout.LeftMargin = layout.RightMargin = layout.TopMargin = layout.BottomMargin = 10;
        // The canvas stays owned by the fixture; the book gets a plain pointer and must not
        // outlive it.
        made->measurecanvas = measure.get();
        return made;
    }

    // Makes a section, gives it the test layout and hands it over to the book. The returned
    // pointer is only borrowed, and it stays good while further sections are added, because the
    // list moves owning pointers and not the sections themselves.
    TGraphOutput* add(TGraphBook& to, TGraphType kind, std::span<TIndividual* const> sectionpersons = {},
                      TEventCodeSet events = {}, TGraphOutput* indexto = nullptr)
    {
        QString diagnostic;
        auto section = CreateGraphOutput(kind, sectionpersons, events, indexto, &diagnostic);
        EXPECT_TRUE(section) << diagnostic.toStdString();
        listLayout(*section->rendersettings);
        TRenderSettings& layout = *section->rendersettings;
        addText(layout.TOCcontents(), QStringLiteral("TITLE"));
        addText(layout.TOCcontents(), QStringLiteral("\" \""));
        addText(layout.TOCcontents(), QStringLiteral("XREFPAGENO"));
        layout.GenerationLimitAncestors = layout.GenerationLimitDescendants = 20;
        layout.GenerationLimitPerPage = 4;
        section->book = &to;
        to.sections.push_back(std::move(section));
        return to.sections.back().get();
    }

    // A title page of two pages: its one area is taller than a page.
    TGraphOutput* addTitle(TGraphBook& to)
    {
        TGraphOutput* title = add(to, gtUserDefinedPage);
        title->bookincludeintoc = false;
        TRenderContents& area = title->rendersettings->UserDefinedContents();
        for (int line = 0; line < 80; ++line) {
            // The inner quotes make the text a literal in the layout, whereas an unquoted word
            // such as TITLE is looked up as a field. The text export test looks for the last line,
            // 79.
            addText(area, QStringLiteral("\"Title line %1\"").arg(line));
            addText(area, QString(), true);
        }
        return title;
    }

    // Takes an output through its full cycle, in which each step works on what the one before it
    // left. Because Throw comes first, the cycle can be run again on the same output, as the
    // screenshot branch does after a change of language.
    static void prepareAll(TGraphOutput& output)
    {
        output.Throw();
        output.Build();
        output.StartPagination();
        PrepareAllPages(output);
    }

    // The header of a section's page as the book draws it: "title page/count".
    static QString headerOf(TGraphBook& book, const TGraphList& list, int page)
    {
        // The page passed in is the section's own, so the offset turns it into a book page: page 1
        // of a list behind a two-page title is drawn as book page 3. Drawing comes first, as the
        // text is read from display lists.
        drawPage(book, list.bookpageoffset + page);
        for (int i = 0; i < list.replist.Count(); ++i) {
            const TRep* rep = list.replist.GetItem(i);
            // Both conditions are needed: the reps of all pages share one list, and other blocks
            // lie on the header's page.
            if (rep->page == page && rep->contents == &list.rendersettings->HeaderContents())
                return drawnText(*rep);
        }
        return {};
    }

    static QString drawnText(const TRep& rep)
    {
        QString text;
        if (rep.displaylist)
            for (const auto& entry : rep.displaylist->items)
                text += entry->s;
        return text;
    }

    std::vector<TIndividual*> persons;
};

TEST_F(GraphBookTest, PageNumbersRunOnThroughTheSections)
{
    auto made = book();
    TGraphOutput* title = addTitle(*made);
    auto* list = static_cast<TGraphList*>(add(*made, gtIndiList, persons));
    prepareAll(*made);
    ASSERT_EQ(title->numpages, 2);
    ASSERT_GE(list->numpages, 3);
    const int total = 2 + list->numpages;
    EXPECT_EQ(made->numpages, total);
    // The pair is the section's index from zero and the page within it from one. With two title
    // pages, book page 3 is page 1 of section 1.
    EXPECT_EQ(made->PageToSection(3), std::make_pair(1, 1));
    EXPECT_EQ(made->PageToSection(2), std::make_pair(0, 2));
    EXPECT_EQ(made->PageToSection(total), std::make_pair(1, list->numpages));
    // The list's header shows the book's page and, from the second pass, the book's count.
    for (int page = 1; page <= list->numpages; ++page)
        EXPECT_EQ(headerOf(*made, *list, page),
                  QStringLiteral("List of Individuals %1/%2").arg(page + 2).arg(total));
    EXPECT_EQ(made->caption(3), QStringLiteral("List of Individuals"));
    EXPECT_EQ(made->caption(1), QStringLiteral("Title Page"));
    EXPECT_EQ(made->caption(0), QString());
    EXPECT_EQ(made->caption(total + 1), QString());
}

// Persons 0 to 59 are joined in neighbouring pairs, husband first, which gives 30 families and
// enough sheets for a page 4 whose caption differs from that of page 1.
TEST_F(GraphBookTest, TheCaptionOfAPageNotLaidOutYetIsThatOfItsSectionPage)
{
    // Family group sheets name each page after the family on it.
    for (int i = 0; i + 1 < 60; i += 2)
        addFamily(persons[std::size_t(i)], persons[std::size_t(i) + 1]);
    auto made = book();
    auto* sheets = add(*made, gtFamilyGroupSheets, persons);
    add(*made, gtIndiList, persons);
    made->Throw();
    made->Build();
    made->StartPagination();
    // With a page already prepared, the next call would not show that a caption can be found ahead
    // of the layout.
    ASSERT_EQ(made->preparedpages, 0);
    const QString fourth = made->caption(4);
    ASSERT_GE(sheets->numpages, 5);
    EXPECT_EQ(fourth, sheets->caption(4));
    EXPECT_NE(fourth, sheets->caption(1));
    EXPECT_TRUE(fourth.contains(QStringLiteral(" & "))) << fourth.toStdString();
    const int listPage = sheets->numpages + 1;
    EXPECT_EQ(made->caption(listPage), QStringLiteral("List of Individuals"));
    EXPECT_EQ(made->caption(made->numpages + 1), QString());
}

// A host that asks the book for a caption and draws it while the book is being laid out, as
// a window may while the book yields.
class CuriousHost final : public EngineHost {
public:
    void message(const QString&) override {}
    void progress(int) override {}
    // Runs inside the layout and calls back into the book, so a layout started by those calls
    // would yield again before this call returned. The counter depth holds the calls now open and
    // deepest its highest value: 1 means no nesting, 2 would mean a layout within a layout.
    // Returning true lets the work go on.
    bool yield() override
    {
        ++depth;
        deepest = std::max(deepest, depth);
        if (book) {
            captions << book->caption(3);
            drawPage(*book, 3);
        }
        --depth;
        return true;
    }
    TGraphBook* book = nullptr;
    QStringList captions;
    int depth = 0, deepest = 0;
};

TEST_F(GraphBookTest, AskingTheBookWhileItIsLaidOutSeesThePagesSoFar)
{
    auto made = book();
    addTitle(*made);
    auto* list = static_cast<TGraphList*>(add(*made, gtIndiList, persons));
    CuriousHost host;
    host.book = made.get();
    made->enginehost = &host;
    prepareAll(*made);
    EXPECT_FALSE(host.captions.isEmpty());
    // The questions do not lay the book out again from within its own layout.
    EXPECT_EQ(host.deepest, 1);
    // Laid out once to its end, the numbers run on as without the questions.
    const int total = 2 + list->numpages;
    EXPECT_EQ(made->numpages, total);
    // From here on, drawing may yield without the host asking for captions and drawing page 3 in
    // between.
    host.book = nullptr;
    for (int page = 1; page <= list->numpages; ++page)
        EXPECT_EQ(headerOf(*made, *list, page),
                  QStringLiteral("List of Individuals %1/%2").arg(page + 2).arg(total));
    EXPECT_EQ(made->caption(3), QStringLiteral("List of Individuals"));
}

TEST_F(GraphBookTest, APageBeyondTheBookDrawsAndHitsNothing)
{
    auto made = book();
    addTitle(*made);
    TIndividual* start[] = {persons[0]};
    add(*made, gtAncestorsPage, start);
    prepareAll(*made);
    const int total = made->numpages;
    ASSERT_EQ(total, 3);
    // Page 1 is the counter-check: drawing and the same point do find something on a real page, so
    // the empty results below come from the page number.
    EXPECT_FALSE(allWhite(drawPage(*made, 1)));
    EXPECT_TRUE(made->RepAt(1, 20, 100));
    for (int page : {total + 1, 1000}) {
        EXPECT_TRUE(allWhite(drawPage(*made, page))) << page;
        EXPECT_EQ(made->RepAt(page, 20, 100), nullptr);
        EXPECT_EQ(made->PageToSection(page), std::make_pair(-1, -1));
    }
}

TEST_F(GraphBookTest, TheTableOfContentsGivesEverySectionsFirstPage)
{
    auto made = book();
    addTitle(*made);
    auto* toc = static_cast<TGraphList*>(add(*made, gtTableOfContents));
    TGraphOutput* main = add(*made, gtIndiList, persons);
    add(*made, gtEvents, {}, {evBIRT}, main);
    TIndividual* start[] = {persons[1]};
    add(*made, gtDescendantsOutline, start);
    prepareAll(*made);
    // Title and table of contents are not listed; every other section is, with the book page
    // it starts on, laid out once every section was.
    TGraphOutputList& sections = *made->BookSections();
    ASSERT_EQ(sections[1]->numpages, 1);
    // Two title pages and one of contents put the list on book page 4. A list of 5 pages, say,
    // would make the events start on page 9.
    const int events = 4 + main->numpages;
    const int outlinePage = events + sections[3]->numpages;
    QStringList lines;
    for (int i = 0; i < toc->replist.Count(); ++i)
        if (const auto* entry = dynamic_cast<const TTableOfContentsRep*>(toc->replist.GetItem(i)))
            lines << drawnText(*entry);
    const QStringList expected = {
        QStringLiteral("List of Individuals 4"),
        sections[3]->caption(0).trimmed() + QStringLiteral(" %1").arg(events),
        QStringLiteral("Descendants of Person 001 Many %1").arg(outlinePage),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(made->PageToSection(outlinePage), std::make_pair(4, 1));
    // Nothing may be left to lay out again, and the later pass must keep the single page on which
    // the numbers above rest.
    EXPECT_FALSE(toc->relayout);
    EXPECT_EQ(toc->numpages, 1);
    if (!qEnvironmentVariableIsEmpty("TUVO_SCREENSHOTS"))
        for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
            setLanguage(language);
            // The whole cycle runs again, as pages laid out before keep the texts of the former
            // language.
            prepareAll(*made);
            saveScreenshot(drawPage(*made, 3),
                           QStringLiteral("table-of-contents-") + (language == lngGERMAN ? "de" : "en"));
        }
    setLanguage(lngENGLISH);
}

TEST_F(GraphBookTest, FilesOfABook)
{
    auto made = book();
    addTitle(*made);
    add(*made, gtTableOfContents);
    add(*made, gtIndiList, persons);
    prepareAll(*made);
    const QString folder = freshFolder(QStringLiteral("book-files"));
    // RTF: the sections one after the other, a section break between two.
    const QString rtf = QDir(folder).filePath(QStringLiteral("book.rtf"));
    ASSERT_TRUE(SaveOutput(*made, rtf).written);
    const QByteArray rtfText = readFile(rtf);
    // Three sections have two breaks between them. The trailing blank keeps longer control words
    // such as \sectd out of the count.
    EXPECT_EQ(rtfText.count("\\sect "), 2);
    EXPECT_EQ(braceBalance(rtfText), 0);
    // Text: one byte order mark, at the start.
    const QString txt = QDir(folder).filePath(QStringLiteral("book.txt"));
    ASSERT_TRUE(SaveOutput(*made, txt).written);
    const QByteArray text = readFile(txt);
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(text.count("\xEF\xBB\xBF"), 1);
    EXPECT_TRUE(text.contains("Title line 79")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("Person 119"));
    // SVG is refused with the reason, and nothing is written.
    const QString svg = QDir(folder).filePath(QStringLiteral("book.svg"));
    EXPECT_FALSE(OutputOffersFormat(*made, TExportFormat::SVG));
    const TExportResult refused = SaveOutput(*made, svg);
    EXPECT_FALSE(refused.written);
    EXPECT_TRUE(refused.error.startsWith(QStringLiteral("A book cannot be saved as SVG")))
        << refused.error.toStdString();
    EXPECT_FALSE(QFile::exists(svg));
    // A book offers RTF and text when a section does.
    auto trees = book();
    // This book holds nothing but a tree, which offers no RTF, so no section can pass the offer up
    // to the book.
    TIndividual* start[] = {persons[0]};
    add(*trees, gtAncestors, start);
    EXPECT_TRUE(OutputOffersFormat(*made, TExportFormat::TXT));
    EXPECT_FALSE(OutputOffersFormat(*trees, TExportFormat::RTF));
    EXPECT_FALSE(OutputOffersFormat(*trees, TExportFormat::SVG));
}

TEST_F(GraphBookTest, AnEmptyBookHasNoPages)
{
    auto made = book();
    // The full cycle has to run through without sections and end at zero, not at the negative
    // count of a book whose layout is unfinished.
    prepareAll(*made);
    EXPECT_EQ(made->numpages, 0);
    for (int page : {0, 1, 2}) {
        EXPECT_EQ(made->PageToSection(page), std::make_pair(-1, -1));
        EXPECT_EQ(made->caption(page), QString());
        EXPECT_EQ(made->RepAt(page, 10, 10), nullptr);
        EXPECT_TRUE(allWhite(drawPage(*made, page)));
    }
    const QString folder = freshFolder(QStringLiteral("empty-book"));
    EXPECT_TRUE(SaveOutput(*made, QDir(folder).filePath(QStringLiteral("empty.pdf"))).written);
    EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("empty.pdf"))).left(5), QByteArray("%PDF-"));
}

TEST_F(GraphBookTest, PreparingTheWholeBookReportsProgressAndMayBeCancelled)
{
    auto made = book();
    add(*made, gtIndiList, persons);
    add(*made, gtIndiList, persons);
    RecordingHost host;
    made->enginehost = &host;
    host.cancelAt = 3;
    made->Throw();
    made->Build();
    made->StartPagination();
    // The header shows the count: the whole book is laid out, a page at a time.
    made->PreparePage(1);
    // A negative count means that the total is not known yet, which tells an interrupted layout
    // from a finished one.
    EXPECT_LT(made->numpages, 0);
    EXPECT_FALSE(host.statuses.isEmpty());
    EXPECT_TRUE(host.statuses[0].startsWith(QStringLiteral("Preparing page")))
        << host.statuses[0].toStdString();
    // A later call goes on where the cancelled one stopped.
    host.cancelAt = 0;
    made->PreparePage(1);
    ASSERT_GT(made->numpages, 0);
    auto* second = static_cast<TGraphList*>((*made->BookSections())[1].get());
    EXPECT_EQ(headerOf(*made, *second, second->numpages),
              QStringLiteral("List of Individuals %1/%1").arg(made->numpages));
}

TEST_F(GraphBookTest, ABookmarkWhoseMiddleSectionFailsKeepsTheOthers)
{
    TGraphBookBookmark saved;
    saved.caption = QStringLiteral("Mixed");
    for (TGraphType kind : {gtIndiList, gtNone, gtEvents}) {
        auto item = std::make_unique<TGraphOutputBookmark>(kind);
        item->includeintoc = true;
        saved.items.push_back(std::move(item));
    }
    saved.items[0]->SetPersons(persons);
    // The index is named by its position among the saved items, 0 being the individuals list, and
    // becomes a pointer only when the sections are made.
    saved.items[2]->indexto = 0;
    saved.items[2]->graphevents = {evBIRT};
    QString diagnostic;
    auto made = CreateFromBookmark(saved, &diagnostic);
    ASSERT_TRUE(made);
    // The message counts from one, so the item at index 1 is called section 2.
    EXPECT_TRUE(diagnostic.contains(QStringLiteral("section 2 of \"Mixed\" is left out")))
        << diagnostic.toStdString();
    TGraphOutputList& sections = *made->BookSections();
    ASSERT_EQ(sections.size(), 2u);
    // The events section has moved from index 2 to index 1, yet its reference must still lead to
    // the first section.
    EXPECT_EQ(sections[1]->indexto, sections[0].get());
    made->measurecanvas = measure.get();
    prepareAll(*made);
    EXPECT_EQ(made->numpages, sections[0]->numpages + sections[1]->numpages);
    EXPECT_EQ(sections[1]->bookpageoffset, sections[0]->numpages);
    // Saved again, the index names the section before it.
    auto again = made->CreateBookmark();
    auto* book = dynamic_cast<TGraphBookBookmark*>(again.get());
    ASSERT_TRUE(book);
    ASSERT_EQ(book->items.size(), 2u);
    EXPECT_EQ(book->items[1]->indexto, 0);
    EXPECT_EQ(book->items[1]->graphtype, gtEvents);
}

} // namespace
} // namespace tuvo::test
