#include "tests/charts/output/OutputTestSupport.h"

#include "formula/ParserObjects.h"
#include "layout/contents/Conditions.h"
#include "model/FamTree.h"
#include "model/Submitter.h"
#include "model/TuvoObject.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class PageFieldsTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        output = twoPages();
    }
    // The entries of the test output: header, subheaders and footers of both pages.
    TRep* entry(int index) const { return output->entries.GetItem(index); }
    TRep* header(int page) const { return entry(page == 1 ? 0 : 6); }
    TRep* footer(int page) const { return entry(page == 1 ? 5 : 11); }

    std::unique_ptr<TwoPageOutput> output;
};

TEST_F(PageFieldsTest, HeaderFieldsOfTheOutput)
{
    FAMtree->GEDfilename = QStringLiteral("/home/x/Smith family.ged");
    output->LayoutName = QStringLiteral("Mine");
    struct Case {
        const char* path;
        const char* value;
    };
    const Case cases[] = {
        {"TITLE", "Smith & S\xC3\xB6hne"},
        {"PAGENO", "2"},
        {"NUMPAGES", "2"},
        {"FILENAME", "Smith family.ged"},
        {"LAYOUTNAME", "Mine"},
        {"DATE", "12/14/2026"}, // the test clock's day in the default date format
        {"<NEWLINE>", "<NEWLINE>"},
        {"\"  spaced \"", "  spaced "},
        {"\"", ""},
        {"SUBM.NAME", ""},
        {"UNKNOWN", ""},
        {"SUBHEADERS.FIRST", "B"},
        {"SUBHEADERS.LAST", "D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(header(2)->GetInfo(QString::fromUtf8(c.path)), QString::fromUtf8(c.value)) << c.path;
    EXPECT_EQ(header(2)->GetInfoCount(QStringLiteral("SUBM.NAME")), 1);
}

TEST_F(PageFieldsTest, SubmitterFieldsComeFromTheFirstSubmitter)
{
    auto* submitter = new TSubmitter();
    submitter->Name = QStringLiteral("Ann Author");
    FAMtree->SUBMitters->Add(submitter);
    EXPECT_EQ(header(1)->GetInfo(QStringLiteral("SUBM.NAME")), QStringLiteral("Ann Author"));
    // An area of a user-defined page answers the same fields, but no page count.
    EXPECT_EQ(entry(2)->GetInfo(QStringLiteral("SUBM.NAME")), QStringLiteral("Ann Author"));
    EXPECT_EQ(entry(2)->GetInfo(QStringLiteral("NUMPAGES")), QString());
    FAMtree->SUBMitters->Remove(submitter);
    delete submitter;
}

TEST_F(PageFieldsTest, PageNumbersCountFromTheBookOffset)
{
    TRep* box = header(2);
    box->page = 3;
    output->bookpageoffset = 10;
    EXPECT_EQ(box->GetInfo(QStringLiteral("PAGENO")), QStringLiteral("13"));
    EXPECT_EQ(entry(2)->GetInfo(QStringLiteral("PAGENO")), QStringLiteral("11"));
    box->page = -1;
    EXPECT_EQ(box->GetInfo(QStringLiteral("PAGENO")), QStringLiteral("1"));
    // A subheader counts its own page only.
    EXPECT_EQ(entry(8)->GetInfo(QStringLiteral("PAGENO")), QStringLiteral("2"));
}

TEST_F(PageFieldsTest, SubheadersOfAPage)
{
    EXPECT_EQ(footer(1)->GetInfo(QStringLiteral("SUBHEADERS.FIRST")), QStringLiteral("A"));
    EXPECT_EQ(footer(1)->GetInfo(QStringLiteral("SUBHEADERS.LAST")), QStringLiteral("B"));
    EXPECT_EQ(footer(2)->GetInfo(QStringLiteral("SUBHEADERS.FIRST")), QStringLiteral("B"));
    EXPECT_EQ(footer(2)->GetInfo(QStringLiteral("SUBHEADERS.LAST")), QStringLiteral("D"));
    // A page without any subheader before or on it.
    output->Throw();
    TRenderSettings& layout = *output->rendersettings;
    auto* lone = static_cast<TOutputRep*>(output->entries.Add(
        std::make_unique<TOutputRep>(output.get(), &output->entries, &layout.FooterContents())));
    lone->page = 1;
    output->entries
        .Add(std::make_unique<TFreeRep>(output.get(), &output->entries, &layout.UserDefinedContents()))
        ->page = 1;
    EXPECT_EQ(lone->GetInfo(QStringLiteral("SUBHEADERS.FIRST")), QStringLiteral("XXX"));
    EXPECT_EQ(lone->GetInfo(QStringLiteral("SUBHEADERS.LAST")), QString());
}

TEST_F(PageFieldsTest, PageCountIsOpenUntilTheFirstPaginationEnds)
{
    TwoPageOutput fresh;
    fresh.Build();
    TRep* box = fresh.entries.GetItem(0);
    EXPECT_EQ(box->GetInfo(QStringLiteral("NUMPAGES")), QStringLiteral("#NA#"));
    EXPECT_TRUE(fresh.relayout);
    fresh.relayout = false;
    fresh.StartPagination();
    fresh.PreparePage(10);
    EXPECT_EQ(box->GetInfo(QStringLiteral("NUMPAGES")), QStringLiteral("2"));
    // A new pass shows the count of the last complete one meanwhile.
    fresh.StartPagination();
    EXPECT_EQ(fresh.numpages, -1);
    EXPECT_EQ(box->GetInfo(QStringLiteral("NUMPAGES")), QStringLiteral("2"));
    EXPECT_FALSE(fresh.relayout);
    // A book section shows the book's count.
    TwoPageOutput book;
    book.numpages = 40;
    fresh.book = &book;
    EXPECT_EQ(box->GetInfo(QStringLiteral("NUMPAGES")), QStringLiteral("40"));
}

TEST_F(PageFieldsTest, TableOfContentsEntriesNameTheirSection)
{
    TwoPageOutput toc(QStringLiteral("Contents"));
    TwoPageOutput section(QStringLiteral("Persons"));
    TTableOfContentsRep line(&toc, &section, nullptr, nullptr);
    EXPECT_EQ(line.GetInfo(QStringLiteral("TITLE")), QStringLiteral("Persons"));
    EXPECT_EQ(line.GetInfo(QStringLiteral("XREFPAGENO")), QStringLiteral("#NA#"));
    EXPECT_TRUE(toc.relayout);
    section.preparedpages = 3;
    section.bookpageoffset = 4;
    EXPECT_EQ(line.GetInfo(QStringLiteral("XREFPAGENO")), QStringLiteral("5"));
    // The table's own entry needs no laid-out page.
    TTableOfContentsRep own(&toc, &toc, nullptr, nullptr);
    EXPECT_EQ(own.GetInfo(QStringLiteral("XREFPAGENO")), QStringLiteral("1"));
    TTableOfContentsRep none(&toc, nullptr, nullptr, nullptr);
    EXPECT_EQ(none.GetInfo(QStringLiteral("TITLE")), QString());
}

TEST_F(PageFieldsTest, SubheaderTitlesTakeTheirPrefixText)
{
    TSubHeaderRep plain(0, QStringLiteral("5"), nullptr, nullptr, nullptr);
    EXPECT_EQ(plain.GetInfo(QStringLiteral("TITLE")), QStringLiteral("5"));
    TSubHeaderRep prefixed(11014, QStringLiteral(": 5"), nullptr, nullptr, nullptr);
    EXPECT_EQ(prefixed.GetInfo(QStringLiteral("TITLE")), QStringLiteral("Occupations: 5"));
}

TEST_F(PageFieldsTest, ProgramMethodsRunInEveryPageBox)
{
    TSubHeaderRep subheader(0, QStringLiteral("x"), nullptr, output.get(), nullptr);
    TTableOfContentsRep toc(output.get(), output.get(), nullptr, nullptr);
    for (const TRep* box : {header(1), entry(2), static_cast<TRep*>(&subheader), static_cast<TRep*>(&toc)}) {
        EXPECT_EQ(evaluate(box, QStringLiteral("TUVO.GENERATIONNAME(0)")), GenerationName(0));
        // Any other method keeps the formula's own result.
        EXPECT_EQ(evaluate(box, QStringLiteral("OTHER.METHOD(1)")),
                  evaluate(nullptr, QStringLiteral("OTHER.METHOD(1)")));
    }
}

TEST_F(PageFieldsTest, CataloguesListTheFieldsForTheEditors)
{
    const auto names = [](const std::unique_ptr<TParserObjects>& catalogue) {
        QStringList list;
        for (int i = 0; i < catalogue->Count(); ++i)
            list << catalogue->GetItem(i)->name;
        return list.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(TOutputRep::getProperties()),
              QStringLiteral("TITLE PAGENO FILENAME LAYOUTNAME DATE SUBM TUVO"));
    EXPECT_EQ(names(TFreeRep::getProperties()), names(TOutputRep::getProperties()));
    EXPECT_EQ(names(TTableOfContentsRep::getProperties()), QStringLiteral("TITLE XREFPAGENO TUVO"));
    EXPECT_EQ(names(TSubHeaderRep::getProperties()), QStringLiteral("TITLE TUVO"));
}

} // namespace
} // namespace tuvo::test
