#include "tests/charts/lists/ListTestSupport.h"

#include "charts/lists/OutlineKinds.h"
#include "charts/output/OutputExport.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/draw/RecordingCanvas.h"
#include "layout/pdf/PdfNumbers.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "tests/charts/lists/PagePicture.h"
#include "tests/support/Screenshots.h"

#include <QDir>

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

namespace tuvo::test {
namespace {

// A full pedigree above person 1: person k has father 2k and mother 2k + 1, each named by
// its number, up to the given generation.
std::map<int, TIndividual*> fullPedigree(int generations, const QString& family = QStringLiteral("Line"))
{
    std::map<int, TIndividual*> persons;
    const int count = (1 << (generations + 1)) - 1;
    for (int k = 1; k <= count; ++k)
        persons[k] = addPerson(QString::number(k), family, k == 1 || k % 2 == 0 ? male : female);
    for (int k = 1; k < (1 << generations); ++k)
        addChild(addFamily(persons[2 * k], persons[2 * k + 1]), persons[k]);
    return persons;
}

class PedigreePagesTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        RegisterOutlineKinds();
    }

    std::unique_ptr<TAncPage> pedigree(TIndividual* start, int perpage, bool familyframes = false)
    {
        TIndividual* persons[] = {start};
        auto page = makeList<TAncPage>(gtAncestorsPage, persons);
        TRenderSettings& layout = *page->rendersettings;
        layout.GenerationLimitPerPage = perpage;
        layout.GenerationLimitAncestors = 100;
        layout.CreateFamilyFrames = familyframes;
        layout.ConnectorStyle.linkstyle = clPerpendicularHFirst;
        layout.ConnectorStyle.linewidth = 3;
        layout.SubHeaderContents().items.clear();
        addText(layout.SubHeaderContents(), QStringLiteral("\"Generation \""));
        addText(layout.SubHeaderContents(), QStringLiteral("TITLE"));
        return page;
    }

    static std::vector<TIndiRep*> boxesOn(const TGraphList& list, int page)
    {
        std::vector<TIndiRep*> boxes;
        for (int i = 0; i < list.replist.Count(); ++i)
            if (auto* box = dynamic_cast<TIndiRep*>(list.replist.GetItem(i)); box && box->page == page)
                boxes.push_back(box);
        return boxes;
    }

    static TIndiRep* boxOf(const TGraphList& list, const TIndividual* person, int page = 1)
    {
        for (TIndiRep* box : boxesOn(list, page))
            if (box->indi == person)
                return box;
        return nullptr;
    }

    static double centre(const TRep* rep) { return rep->posy + rep->dy / 2; }
};

TEST_F(PedigreePagesTest, FiveGenerationsIndentThreeAndContinueTheLastColumnOnPagesOfTheirOwn)
{
    auto persons = fullPedigree(5);
    auto page = pedigree(persons[1], 5);
    // Boxes with a frame take the whole column width.
    page->rendersettings->IndiContents().basicframe.line = true;
    page->rendersettings->IndiContents2().basicframe.line = true;
    build(*page);
    page->PreparePage(INT_MAX);
    EXPECT_EQ(page->FNumInterleaved, 3);
    // Page 1 and one page for each of the 16 ancestors of the fifth generation.
    EXPECT_EQ(page->numpages, 17);
    const TRenderFrame& background = page->rendersettings->BackgroundContents().basicframe;
    const double left = page->rendersettings->LeftMargin + background.FPaddingLeft;
    const double width = page->printwidth - background.FPaddingLeft - background.FPaddingRight;
    // Generations 0 to 2 stand indented as an outline, 3 and 4 in columns to the right.
    EXPECT_DOUBLE_EQ(boxOf(*page, persons[1])->posx - left, 0);
    EXPECT_DOUBLE_EQ(boxOf(*page, persons[3])->posx - left, 10);
    EXPECT_DOUBLE_EQ(boxOf(*page, persons[6])->posx - left, 20);
    const double column3 = boxOf(*page, persons[8])->posx - left;
    const double column4 = boxOf(*page, persons[31])->posx - left;
    EXPECT_GT(column3, 20 + boxOf(*page, persons[6])->dx);
    EXPECT_NEAR(column4 + boxOf(*page, persons[31])->dx, width - 2, 1e-9);
    EXPECT_EQ(boxOf(*page, persons[31])->contents, &page->rendersettings->IndiContents2());
    // Each ancestor of the last column starts a page; the two boxes point at each other.
    std::set<int> startpages;
    for (int k = 16; k <= 31; ++k) {
        TIndiRep* box = boxOf(*page, persons[k]);
        ASSERT_TRUE(box && box->point_to) << k;
        EXPECT_EQ(box->point_to->point_to, box);
        EXPECT_EQ(box->point_to->indi, persons[k]);
        EXPECT_EQ(box->point_to->kekule_nr, k);
        startpages.insert(box->point_to->page);
        // The page of its own shows it with its parents.
        EXPECT_EQ(boxesOn(*page, box->point_to->page).size(), 3u) << k;
    }
    EXPECT_EQ(startpages.size(), 16u);
    EXPECT_EQ(*startpages.begin(), 2);
}

TEST_F(PedigreePagesTest, AMissingAncestorLeavesItsSlotEmpty)
{
    auto full = fullPedigree(3, QStringLiteral("Full"));
    auto gap = fullPedigree(3, QStringLiteral("Gap"));
    // The mother's father of the second pedigree is unknown.
    TFamily* mothersParents = gap[3]->ChildOfFamilies.Items(0);
    gap[6]->RemoveMarriage(mothersParents);
    mothersParents->Husband = nullptr;
    auto complete = pedigree(full[1], 4);
    auto holed = pedigree(gap[1], 4);
    for (TAncPage* page : {complete.get(), holed.get()}) {
        build(*page);
        page->PreparePage(INT_MAX);
    }
    EXPECT_EQ(boxOf(*holed, gap[6]), nullptr);
    // Everyone else keeps the place of the full pedigree.
    for (int k : {1, 2, 3, 4, 5, 7, 8, 14, 15}) {
        ASSERT_TRUE(boxOf(*holed, gap[k])) << k;
        EXPECT_DOUBLE_EQ(boxOf(*holed, gap[k])->posy, boxOf(*complete, full[k])->posy) << k;
    }
    // The parents of the missing ancestor are not reached.
    EXPECT_EQ(boxOf(*holed, gap[12]), nullptr);
}

TEST_F(PedigreePagesTest, FamilyFramesPutThePartnershipBetweenTheParents)
{
    auto persons = fullPedigree(3);
    auto page = pedigree(persons[1], 4, true);
    page->rendersettings->MarriageContents().basicframe.line = true;
    build(*page);
    page->PreparePage(INT_MAX);
    EXPECT_EQ(page->FNumInterleaved, 1);
    int families = 0;
    std::map<TConnectorLinkType, int> lines;
    for (int i = 0; i < page->Lines().Count(); ++i)
        ++lines[static_cast<const TConnectorRep*>(page->Lines().GetItem(i))->linktype];
    for (int i = 0; i < page->replist.Count(); ++i) {
        TRep* rep = page->replist.GetItem(i);
        auto* family = dynamic_cast<TFamRep*>(rep);
        if (!family)
            continue;
        ++families;
        ASSERT_TRUE(family->husb && family->wife);
        EXPECT_NEAR(centre(family), (centre(family->husb) + centre(family->wife)) / 2, 1e-9);
        EXPECT_DOUBLE_EQ(family->posx, family->husb->posx);
    }
    EXPECT_EQ(families, 7);
    EXPECT_EQ(lines[ltHusbandFamily], 7);
    EXPECT_EQ(lines[ltWifeFamily], 7);
    EXPECT_EQ(lines[ltFamilyChild], 7);
    // Every generation is a column of its own.
    for (int k : {1, 2, 4})
        EXPECT_GT(boxOf(*page, persons[2 * k])->posx,
                  boxOf(*page, persons[k])->posx + boxOf(*page, persons[k])->dx);
}

TEST_F(PedigreePagesTest, PedigreeNumbersStopBeyondTwoToTheSixtySecond)
{
    struct Case {
        std::int64_t start, father, mother;
    };
    const Case cases[] = {
        {1, 2, 3},
        {(std::int64_t(1) << 62) - 1, INT64_MAX - 1, INT64_MAX},
        {std::int64_t(1) << 62, 0, 0},
        {0, 0, 0},
    };
    auto persons = fullPedigree(2);
    for (const Case& c : cases) {
        auto page = pedigree(persons[1], 3);
        page->startkekule = c.start;
        build(*page);
        page->PreparePage(INT_MAX);
        EXPECT_EQ(boxOf(*page, persons[2])->kekule_nr, c.father) << c.start;
        EXPECT_EQ(boxOf(*page, persons[3])->kekule_nr, c.mother) << c.start;
        // The boxes keep their slots whatever their numbers: father above mother, the
        // grandparents in order.
        EXPECT_LT(boxOf(*page, persons[2])->posy, boxOf(*page, persons[3])->posy);
        for (int k = 4; k < 7; ++k)
            EXPECT_LT(boxOf(*page, persons[k])->posy, boxOf(*page, persons[k + 1])->posy) << c.start;
    }
}

TEST_F(PedigreePagesTest, AnyGenerationCountKeepsEveryBoxOnItsPage)
{
    auto persons = fullPedigree(7);
    for (const int perpage : {0, 1, 2, 5, 11, 40}) {
        for (const bool frames : {false, true}) {
            auto page = pedigree(persons[1], perpage, frames);
            page->rendersettings->CreateGenerationHeaders = true;
            build(*page);
            page->PreparePage(INT_MAX);
            ASSERT_GE(page->numpages, 1) << perpage;
            const TRenderSettings& layout = *page->rendersettings;
            int boxes = 0;
            for (int i = 0; i < page->replist.Count(); ++i) {
                const TRep* rep = page->replist.GetItem(i);
                if (dynamic_cast<const TOutputRep*>(rep))
                    continue;
                ++boxes;
                ASSERT_GE(rep->page, 1) << perpage;
                EXPECT_GE(rep->posx, layout.LeftMargin - 1e-9) << perpage;
                EXPECT_LE(rep->posx + rep->dx, layout.LeftMargin + page->printwidth + 1e-9) << perpage;
                EXPECT_GE(rep->posy, layout.TopMargin - 1e-9) << perpage;
                EXPECT_LE(rep->posy + rep->dy, page->paperheight - layout.BottomMargin + 1e-9) << perpage;
            }
            EXPECT_GT(boxes, 0);
            // From two generations a page on, the pages go on until every ancestor is shown.
            std::set<const TIndividual*> shown;
            for (int i = 0; i < page->replist.Count(); ++i)
                if (auto* box = dynamic_cast<const TIndiRep*>(page->replist.GetItem(i)))
                    shown.insert(box->indi);
            EXPECT_EQ(shown.size(), perpage >= 2 ? persons.size() : 1u) << perpage;
        }
    }
}

TEST_F(PedigreePagesTest, AnAncestorOnManyLinesShowsItsAncestorsOnce)
{
    // 40 generations of two persons, each couple the parents of both of the next: 2^40
    // lines lead to the oldest couple.
    const ImplexFamily f = implexFamily(40);
    for (const int perpage : {2, 5, 7}) {
        RecordingHost host;
        auto page = pedigree(f.men[0], perpage);
        page->enginehost = &host;
        build(*page);
        page->PreparePage(INT_MAX);
        EXPECT_TRUE(host.messages.isEmpty()) << perpage;
        // Each person's parents are shown at one box only; every other box of the person
        // points to a box of the same person and shows no parents.
        std::map<const TIndividual*, int> expanded, boxes;
        for (int i = 0; i < page->replist.Count(); ++i) {
            auto* box = dynamic_cast<const TIndiRep*>(page->replist.GetItem(i));
            if (!box)
                continue;
            ++boxes[box->indi];
            if (box->father || box->mother) {
                ++expanded[box->indi];
            } else if (box->indi->father()) {
                ASSERT_TRUE(box->point_to && box->point_to->indi == box->indi) << perpage;
            }
            ASSERT_GE(box->page, 1);
            ASSERT_LE(box->page, page->numpages);
        }
        // Everyone but the youngest woman is an ancestor; the oldest couple has no parents.
        EXPECT_EQ(boxes.size(), 79u) << perpage;
        EXPECT_EQ(expanded.size(), 77u) << perpage;
        for (const auto& [person, count] : expanded)
            EXPECT_EQ(count, 1) << perpage;
        // The output grows with the persons, not with the lines: at most the two parents and
        // a page start for each.
        EXPECT_LE(page->replist.Count(), 8 * 79) << perpage;
        EXPECT_LE(page->numpages, 2 * 40) << perpage;
    }
}

TEST_F(PedigreePagesTest, RepeatedAncestorPointsToThePageItsLineGoesOnFrom)
{
    // Man 0's parents are brother and sister: his grandparents are reached twice.
    const ImplexFamily f = implexFamily(4);
    auto page = pedigree(f.men[0], 3);
    build(*page);
    page->PreparePage(INT_MAX);
    // Page 1: Man 0, his parents, the grandparents by the father and again by the mother.
    // The grandparents' lines go on, each on a page of its own; the second pair of
    // grandparent boxes point to the first.
    const std::vector<TIndiRep*> first = boxesOn(*page, 1);
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(page->numpages, 3);
    for (std::size_t i : {5u, 6u}) {
        const TIndiRep* again = first[i];
        const TIndiRep* earlier = first[i - 2];
        EXPECT_EQ(again->indi, earlier->indi);
        EXPECT_EQ(again->point_to, earlier->point_to) << i;
        ASSERT_TRUE(again->point_to);
        // Both name the page where the line goes on.
        EXPECT_EQ(again->GetInfo(QStringLiteral("POINT_TO.PAGE_NO")), QString::number(again->point_to->page));
        EXPECT_GE(again->point_to->page, 2);
    }
    // Pages 2 and 3 start with Man 2 and Woman 2 and show the oldest couple once, on page 2;
    // on page 3 they point there.
    const std::vector<TIndiRep*> second = boxesOn(*page, 2), third = boxesOn(*page, 3);
    ASSERT_EQ(second.size(), 3u);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_EQ(second[0]->indi, f.men[2]);
    EXPECT_EQ(third[0]->indi, f.women[2]);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(second[i]->point_to, nullptr);
        EXPECT_EQ(third[i]->point_to, second[i]);
        EXPECT_EQ(third[i]->GetInfo(QStringLiteral("POINT_TO.PAGE_NO")), QStringLiteral("2"));
    }
}

TEST_F(PedigreePagesTest, PageStartsStopAtTheCapWithAMessage)
{
    // Ten full generations: far more boxes than the cap allows.
    auto persons = fullPedigree(10);
    RecordingHost host;
    auto page = pedigree(persons[1], 2);
    page->enginehost = &host;
    page->entrycap = 500;
    build(*page);
    EXPECT_LE(page->replist.Count(), 500 + 2);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0], QStringLiteral("The pedigree pages stop after 500 boxes."));
    page->PreparePage(INT_MAX);
    EXPECT_GT(page->numpages, 100);
}

TEST_F(PedigreePagesTest, TitleAndPicture)
{
    auto persons = fullPedigree(5);
    persons[1]->SetFirstName(QStringLiteral("Anna Maria"));
    auto page = pedigree(persons[1], 5);
    page->rendersettings->CreateGenerationHeaders = true;
    page->rendersettings->IndiContents().basicframe.line = true;
    page->rendersettings->IndiContents2().basicframe.line = true;
    build(*page);
    EXPECT_EQ(page->caption(1), QStringLiteral("Ancestors of Anna Maria Line"));
    page->PreparePage(INT_MAX);
    // The headers of the columns stand on one line. Those of the indented generations stand
    // only 10 mm apart: they are stacked from the highest down, so that none covers another,
    // and the boxes begin below them.
    std::map<int, const TRep*> headers;
    double lowest = 0;
    for (int i = 0; i < page->replist.Count(); ++i) {
        const TRep* rep = page->replist.GetItem(i);
        if (rep->page != 1)
            continue;
        if (const auto* header = dynamic_cast<const TSubHeaderRep*>(rep))
            headers[header->generation] = header;
        else if (dynamic_cast<const TIndiRep*>(rep))
            lowest = lowest == 0 ? rep->posy : std::min(lowest, rep->posy);
    }
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_DOUBLE_EQ(headers[3]->posy, headers[2]->posy);
    EXPECT_DOUBLE_EQ(headers[4]->posy, headers[2]->posy);
    EXPECT_DOUBLE_EQ(headers[1]->posy, headers[2]->posy + headers[2]->dy);
    EXPECT_DOUBLE_EQ(headers[1]->posx + 10, headers[2]->posx);
    EXPECT_GE(lowest, headers[1]->posy + headers[1]->dy);
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        page->StartPagination();
        page->PreparePage(INT_MAX);
        const QImage image = drawPage(*page, 1);
        // Something was drawn right of the indented generations: the columns and their lines.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = image.width() / 2; x < image.width() && !drawn; ++x)
                drawn = image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_TRUE(drawn);
        saveScreenshot(image, QStringLiteral("pedigree-page-") + (language == lngGERMAN ? "de" : "en"));
    }
    setLanguage(lngENGLISH);
}

TEST_F(PedigreePagesTest, LinesLieUnderTheBoxesOnScreenAndInPdfAndHtmlHasNone)
{
    auto persons = fullPedigree(2);
    auto page = pedigree(persons[1], 3);
    constexpr TColor lineColor = 0x00563412;
    page->rendersettings->ConnectorStyle.linecolorChild = lineColor;
    build(*page);
    page->PreparePage(INT_MAX);
    ASSERT_EQ(page->numpages, 1);
    ASSERT_EQ(page->Lines().Count(), 6);

    // Screen: a pen for each line, all after the start person's box and before every other.
    RecordingCanvas canvas;
    page->destcanvas = &canvas;
    page->destpage = 1;
    page->Render(1, false, false);
    page->destcanvas = nullptr;
    std::vector<qsizetype> pens, names;
    for (qsizetype i = 0; i < canvas.calls.size(); ++i) {
        if (canvas.calls[i].startsWith(QStringLiteral("pen #") + ColorToHtml(lineColor)))
            pens.push_back(i);
        if (canvas.calls[i].startsWith(QStringLiteral("text "))
            && canvas.calls[i].contains(QStringLiteral("\"Line")))
            names.push_back(i);
    }
    ASSERT_EQ(pens.size(), 6u);
    ASSERT_EQ(names.size(), 3u) << canvas.calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(pens.front(), names[0]);
    EXPECT_LT(pens.back(), names[1]);

    // PDF: the same lines, stroked in their colour.
    const QString folder = freshFolder(QStringLiteral("pedigree-lines"));
    TPrintPDF pdf;
    pdf.Compress = false;
    pdf.FileName = QDir(folder).filePath(QStringLiteral("page.pdf"));
    pdf.PageWidth = float(page->width / 25.4 * 72);
    pdf.PageHeight = float(page->height / 25.4 * 72);
    pdf.FontsList = page->EnumFontNames(true);
    ASSERT_TRUE(pdf.BeginDoc());
    page->destpage = 1;
    page->RenderPDF(pdf, pdf.FontsList);
    ASSERT_TRUE(pdf.EndDoc());
    const QByteArray pdfBytes = readFile(pdf.FileName);
    // Across and then up or down to the child, with a corner between: three strokes each.
    EXPECT_EQ(pdfBytes.count(ColorToPDF(lineColor) + " RG"), 18);

    // HTML writes the boxes and no line.
    const QString html = QDir(folder).filePath(QStringLiteral("page.html"));
    ASSERT_TRUE(SaveOutput(*page, html).written);
    const QByteArray htmlBytes = readFile(html);
    EXPECT_TRUE(htmlBytes.contains("Line")) << htmlBytes.toStdString();
    EXPECT_FALSE(htmlBytes.contains(ColorToHtml(lineColor).toLatin1()));
}

TEST_F(PedigreePagesTest, BookmarksKeepTheStartPerson)
{
    auto smith = buildSmithFamily();
    for (const TGraphType kind : {gtAncestorsPage, gtDescendantsOutline}) {
        TIndividual* chosen[] = {smith.tom, smith.anne};
        auto output = CreateGraphOutput(kind, chosen, {}, nullptr);
        ASSERT_TRUE(output);
        EXPECT_EQ(output->startindi, smith.tom);
        auto bookmark = output->CreateBookmark();
        const auto& saved = static_cast<const TGraphOutputBookmark&>(*bookmark);
        EXPECT_EQ(saved.graphindis, TPersonList{smith.tom}) << GraphTypeName(kind).toStdString();
        auto again = CreateFromBookmark(saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->startindi, smith.tom);
    }
}

} // namespace
} // namespace tuvo::test
