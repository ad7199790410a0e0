#include "charts/output/OutputExport.h"
#include "charts/output/OutputFactory.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/draw/RecordingCanvas.h"
#include "layout/export/FileShadow.h"
#include "layout/export/ShadowsAhead.h"
#include "layout/template/BuiltInFrames.h"
#include "platform/TextRoutines.h"
#include "tests/charts/trees/TreeTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>

#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class RenderTreeTest : public TreeChartTest {
protected:
    std::unique_ptr<TAncDescTree> laidOut(TIndividual* start, TAddType typ)
    {
        auto tree = built(start, typ);
        tree->PreparePage(1);
        return tree;
    }
    // A Glow ancestor tree of four full generations of persons with names short and long, as
    // real trees have them, laid out on its page.
    std::unique_ptr<TAncDescTree> variedGlowTree()
    {
        RegisterBuiltInFrames();
        const QStringList names{
            "Ann", "Bo", "Maximiliane Theodora Konstanze Wilhelmine", "Eva", "Kurt", "Johann Wolfgang", "Li"};
        const QStringList surnames{"Lee", "Featherstonehaugh", "Ng", "Lee", "Meier-Oberndorfer"};
        int count = 0;
        const auto person = [&](TGender sex) {
            ++count;
            return addPerson(names[count % names.size()], surnames[count % surnames.size()], sex);
        };
        TIndividual* start = person(female);
        std::vector<TIndividual*> row{start};
        for (int gen = 1; gen < 4; ++gen) {
            std::vector<TIndividual*> parents;
            for (TIndividual* child : row) {
                TFamily* family = addFamily(person(male), person(female));
                addChild(family, child);
                parents.push_back(family->Husband);
                parents.push_back(family->Wife);
            }
            row = std::move(parents);
        }
        auto tree = make<TAncDescTree>(ihLink, 99, 99, start, atAncestors);
        EXPECT_TRUE(tree->LoadLayoutFromXMLFile(
            sourcePath(QStringLiteral("resources/layouts/Glow_TuvoChartLayout"))));
        tree->measurer = nullptr;
        tree->Build();
        tree->PreparePage(1);
        return tree;
    }
    static QByteArray written(TGraphTree& tree, void (TGraphTree::*render)(QIODevice&))
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        (tree.*render)(buffer);
        return bytes;
    }
};

int textCalls(const QStringList& calls, const QString& containing)
{
    return int(std::count_if(calls.begin(), calls.end(), [&](const QString& c) {
        return c.startsWith(QStringLiteral("text ")) && c.contains(containing);
    }));
}

int lineCalls(const QStringList& calls)
{
    return int(std::count_if(calls.begin(), calls.end(), [](const QString& c) {
        return c.startsWith(QStringLiteral("polyline")) || c.startsWith(QStringLiteral("line "));
    }));
}

TEST_F(RenderTreeTest, RenderCullsBoxesAndLinesOutsideTheVisibleRectangle)
{
    SmithFamily s = buildSmithFamily();
    auto tree = laidOut(s.tom, atAncAndDesc);
    tree->rendersettings->ConnectorStyle.linewidth = 2;
    RecordingCanvas canvas;
    tree->destcanvas = &canvas;
    tree->destpage = 1;
    tree->minx = tree->miny = 0;
    tree->maxx = tree->maxy = 10000;
    tree->Render(1, false, true);
    EXPECT_EQ(textCalls(canvas.calls, QStringLiteral("Tom")), 1);
    const int allLines = lineCalls(canvas.calls);
    EXPECT_GT(allLines, 0);
    // Lines come before the boxes.
    const auto firstText = std::find_if(canvas.calls.begin(), canvas.calls.end(), [](const QString& c) {
        return c.startsWith(QStringLiteral("text "));
    });
    EXPECT_EQ(lineCalls(QStringList(firstText, canvas.calls.end())), 0);

    canvas.calls.clear();
    tree->minx = tree->maxx = tree->miny = tree->maxy = -500;
    tree->Render(1, false, true);
    EXPECT_EQ(textCalls(canvas.calls, QStringLiteral("Smith")), 0);
    EXPECT_EQ(lineCalls(canvas.calls), 0);
}

TEST_F(RenderTreeTest, RepAtPrefersBoxesOverThePageBands)
{
    SmithFamily s = buildSmithFamily();
    auto tree = laidOut(s.tom, atAncestors);
    TRep* tom = tree->row(0).GetItem(0);
    // Even where the header reaches over a box, the box answers.
    tree->headerrep->dy = 1000;
    EXPECT_EQ(tree->RepAt(1, tom->posx + 1, tom->posy + 1), tom);
    tree->headerrep->dy = 0;
    const TRep* background = tree->backgroundrep.get();
    EXPECT_EQ(tree->RepAt(1, background->posx + background->dx - 0.5, background->posy + 0.5), background);
    EXPECT_EQ(tree->RepAt(1, -5, -5), nullptr);
}

TEST_F(RenderTreeTest, SvgRootKeepsAFullStopUnderAGermanLocale)
{
    auto tree = laidOut(addPerson("Alone", "A", male), atAncestors);
    tree->width = 210;
    tree->height = 99.5;
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray svg = written(*tree, &TGraphTree::RenderSVG);
    QLocale::setDefault(before);
    EXPECT_TRUE(
        svg.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><!DOCTYPE svg PUBLIC "
                       "\"-//W3C//DTD SVG 1.0//EN\""));
    EXPECT_TRUE(svg.contains("<svg width=\"210mm\" height=\"99.5mm\" xmlns=\"http://www.w3.org/2000/svg\""))
        << svg.left(400).toStdString();
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 793.700787401575 376.062992125984\""))
        << svg.left(400).toStdString();
    EXPECT_TRUE(svg.endsWith("</svg>"));
}

// A Glow ancestor tree of four full generations: boxes of one size and sex share one frame
// picture, boxes of one size one shadow.
TEST_F(RenderTreeTest, SvgOfGlowBoxesEmbedsEachDistinctPictureOnce)
{
    RegisterBuiltInFrames();
    TIndividual* start = addPerson("Ann", "Lee", female);
    std::vector<TIndividual*> row{start};
    for (int gen = 1; gen < 4; ++gen) {
        std::vector<TIndividual*> parents;
        for (TIndividual* child : row) {
            TFamily* family = addFamily(addPerson("Ann", "Lee", male), addPerson("Ann", "Lee", female));
            addChild(family, child);
            parents.push_back(family->Husband);
            parents.push_back(family->Wife);
        }
        row = std::move(parents);
    }
    auto tree = make<TAncDescTree>(ihLink, 99, 99, start, atAncestors);
    ASSERT_TRUE(
        tree->LoadLayoutFromXMLFile(sourcePath(QStringLiteral("resources/layouts/Glow_TuvoChartLayout"))));
    tree->measurer = nullptr; // real text, so that the boxes have runs and sizes
    tree->Build();
    tree->PreparePage(1);
    std::set<std::pair<double, double>> sizes;
    std::set<std::tuple<double, double, int>> frames;
    int boxes = 0;
    for (int g = tree->genmin; g <= tree->genmax; ++g)
        for (int i = 0; i < tree->row(g).Count(); ++i) {
            const auto* rep = static_cast<const TIndiRep*>(tree->row(g).GetItem(i));
            sizes.insert({rep->dx, rep->dy});
            frames.insert({rep->dx, rep->dy, int(rep->indi->Fsex)});
            ++boxes;
        }
    ASSERT_EQ(boxes, 15);
    ASSERT_LE(frames.size(), 6u) << "names alike give boxes alike";
    const QByteArray svg = written(*tree, &TGraphTree::RenderSVG);
    EXPECT_EQ(svg.count("<use xlink:href=\"#picture"), 15);
    EXPECT_EQ(svg.count("mask=\"url(#shadow"), 15);
    EXPECT_LE(svg.count("data:image/"), qsizetype(frames.size() + sizes.size()));
}

// A box's shadow mask drawn on its own: the frame's silhouette and its texts in black on white.
TBitmap32 ownShadowMask(TRep& rep, const TRenderFrame& frame, TMeasureCanvas* measure, double scale)
{
    const double dpmm = measure->dpmm();
    const int width = int(RoundHalfEven(rep.dx * scale)), height = int(RoundHalfEven(rep.dy * scale));
    TBitmap32 mask(width, height);
    mask.fill(0xFFFFFF);
    QImage device = mask.paintDevice();
    QPainter painter(&device);
    QPainterCanvas canvas(&painter, QRect(0, 0, width, height));
    RenderFrameMask(frame, canvas, rep.dx, rep.dy, dpmm, dpmm, scale / dpmm);
    const TDevicePlace place{dpmm, dpmm, scale / dpmm, int(RoundHalfEven(-rep.posx * scale)),
                             int(RoundHalfEven(-rep.posy * scale))};
    RenderDisplayList(canvas, measure, place, rep, false, false, true);
    return mask;
}

// A Glow ancestor tree of persons with names short and long, as real trees have them: the
// shadow mask of every box is the one the box draws on its own, pixel for pixel, whether it
// comes from the kept frame masks or not; two boxes share a key exactly when their masks are
// alike; and an export with the frame masks kept from the one before writes the same bytes.
TEST_F(RenderTreeTest, GlowShadowMasksAreThoseEachBoxDrawsOnItsOwn)
{
    ClearFrameMaskCache();
    auto tree = variedGlowTree();
    const QByteArray first = written(*tree, &TGraphTree::RenderSVG);

    std::vector<std::pair<TBitmap32, QByteArray>> seen;
    int kept = 0;
    for (int g = tree->genmin; g <= tree->genmax; ++g)
        for (int i = 0; i < tree->row(g).Count(); ++i) {
            TRep& rep = *tree->row(g).GetItem(i);
            const TRenderFrame* frame = Frame(*rep.contents, rep.RecordRep());
            ASSERT_NE(frame, nullptr);
            ASSERT_TRUE(frame->shadow);
            const auto mask = MakeFileShadowMask(rep, *frame, tree->measurecanvas, false);
            ASSERT_TRUE(mask.has_value());
            const TBitmap32 own = ownShadowMask(rep, *frame, tree->measurecanvas, mask->scale);
            ASSERT_TRUE(FileShadowMaskPixels(*mask) == own) << "generation " << g << ", box " << i;
            for (const auto& [other, key] : seen)
                EXPECT_EQ(other == own, key == mask->key) << "generation " << g << ", box " << i;
            seen.emplace_back(own, mask->key);
            kept += mask->textShows ? 0 : 1;
        }
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_GT(kept, 0) << "boxes whose texts lie on the frame's black take its silhouette";
    EXPECT_LT(kept, 15) << "a long name reaches beyond the black and is drawn";
    EXPECT_EQ(written(*tree, &TGraphTree::RenderSVG), first);
}

TEST_F(RenderTreeTest, HtmlFragmentIsOneElementWithoutLines)
{
    SmithFamily s = buildSmithFamily();
    auto tree = laidOut(s.tom, atAncAndDesc);
    const QByteArray html = written(*tree, &TGraphTree::RenderHTML);
    EXPECT_TRUE(html.startsWith("<div>"));
    EXPECT_TRUE(html.endsWith("</div>"));
    EXPECT_FALSE(html.contains("<path"));
    EXPECT_TRUE(html.contains("Tom Smith"));
}

TEST_F(RenderTreeTest, RepsInGivesEachFontOnce)
{
    SmithFamily s = buildSmithFamily();
    auto tree = make<TAncDescTree>(ihLink, 99, 99, s.tom, atAncAndDesc);
    tree->measurer = nullptr; // real text, so that the boxes have runs
    addText(tree->rendersettings->HeaderContents(), QStringLiteral("\"Smiths\""));
    tree->Build();
    tree->PreparePage(1);
    std::vector<TRep*> reps;
    QStringList fonts;
    std::vector<TRenderContents*> blocks;
    tree->RepsIn(1, 0, 0, 10000, 10000, reps, fonts, blocks);
    EXPECT_EQ(fonts.size(), 1);
    EXPECT_EQ(blocks.size(), 1u);
    EXPECT_EQ(std::count(reps.begin(), reps.end(), tree->row(0).GetItem(0)), 1);

    // A rectangle through a box takes no box, only the fonts of its runs inside.
    const TRep* tom = tree->row(0).GetItem(0);
    reps.clear();
    fonts.clear();
    blocks.clear();
    tree->RepsIn(1, tom->posx - 1, tom->posy - 1, tom->dx / 2 + 1, tom->dy + 2, reps, fonts, blocks);
    EXPECT_TRUE(std::find(reps.begin(), reps.end(), tom) == reps.end());
}

TEST_F(RenderTreeTest, IndexListsEveryPersonOnce)
{
    auto* old = addPerson("Old", "X", male);
    auto* mid = addPerson("Mid", "X", male);
    addChild(addFamily(old, nullptr), mid);
    auto* a = addPerson("Ann", "X", female);
    auto* b = addPerson("Bo", "X", male);
    addChild(addFamily(mid, nullptr), a);
    addChild(addFamily(mid, nullptr), b);
    auto* kid = addPerson("Kid", "X", male);
    addChild(addFamily(b, a), kid);
    auto tree = make<TAncDescTree>(ihCutOff, 99, 99, kid, atAncestors);
    tree->rendersettings->CreateGenerationHeaders = true;
    tree->Build();
    EXPECT_EQ(rowNames(*tree, 2), (QStringList{"#", "Mid", "Mid"}));
    const TPersonList* persons = tree->GetIndexList();
    EXPECT_EQ(*persons, (TPersonList{kid, b, a, mid, old}));
}

TEST_F(RenderTreeTest, RelationshipBookmarkRecreatesTheSameTree)
{
    RegisterTreeKinds();
    const auto makeCousins = [](TIndividual* x, TIndividual* y) {
        TIndividual* both[] = {x, y};
        return CreateGraphOutput(gtCousins, both, {}, nullptr);
    };
    auto* ann = addPerson("Ann", "A", female);
    auto* ben = addPerson("Ben", "B", male);
    auto* root = addFamily(addPerson("Pa", "A", male), addPerson("Ma", "A", female));
    addChild(root, ann);
    addChild(root, ben);
    auto tree = makeCousins(ann, ben);
    ASSERT_NE(tree, nullptr);
    tree->Build();
    auto bookmark = tree->CreateBookmark();
    auto* graph = dynamic_cast<TGraphOutputBookmark*>(bookmark.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->graphindis, (TPersonList{ann, ben}));
    EXPECT_EQ(graph->graphtype, gtCousins);
    auto again = CreateFromBookmark(*bookmark);
    ASSERT_NE(again, nullptr);
    again->Build();
    auto& first = dynamic_cast<TGraphTree&>(*tree);
    auto& second = dynamic_cast<TGraphTree&>(*again);
    for (int g = 0; g <= 1; ++g)
        EXPECT_EQ(rowNames(second, g), rowNames(first, g));
    // Each person's path makes its own boxes of the parents.
    EXPECT_EQ(rowNames(second, 1), (QStringList{"Pa", "Ma", "Pa", "Ma"}));
    ClearOutputKinds();
}

TEST_F(RenderTreeTest, PdfMovesTheProgressOncePerGeneration)
{
    SmithFamily s = buildSmithFamily();
    auto tree = laidOut(s.john, atDescendants);
    const QString file = QDir(freshFolder(QStringLiteral("treeprogress"))).filePath(QStringLiteral("tree.pdf"));
    ASSERT_TRUE(SaveOutput(*tree, file).written);
    // The page, then generations -2, -1 and 0, then done.
    EXPECT_EQ(host.percents, (QList<int>{0, 0, 33, 67, 100}));
}

TEST_F(RenderTreeTest, SvgMovesTheProgressOncePerGeneration)
{
    SmithFamily s = buildSmithFamily();
    auto tree = laidOut(s.john, atDescendants);
    const QString file = QDir(freshFolder(QStringLiteral("treeprogress"))).filePath(QStringLiteral("tree.svg"));
    ASSERT_TRUE(SaveOutput(*tree, file).written);
    // The start, then generations -2, -1 and 0, then done.
    EXPECT_EQ(host.percents, (QList<int>{0, 0, 33, 67, 100}));
}

// A cancel at any point of a tree export, between two boxes or on the last (only) page of
// a PDF, ends the drawing there and writes nothing: an earlier file stays as it was.
TEST_F(RenderTreeTest, CancelledTreeExportStopsBetweenBoxesAndWritesNothing)
{
    SmithFamily s = buildSmithFamily();
    auto tree = laidOut(s.john, atDescendants);
    int boxes = 0;
    for (int g = tree->genmin; g <= tree->genmax; ++g)
        boxes += tree->row(g).Count() + tree->famrow(g).Count();
    ASSERT_GE(boxes, 4);
    const QString folder = freshFolder(QStringLiteral("treecancel"));
    for (const char* name : {"tree.pdf", "tree.svg"}) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        host.yields = 0;
        host.cancelAt = 0;
        ASSERT_TRUE(SaveOutput(*tree, file).written) << name;
        const QByteArray before = readFile(file);
        const QStringList files = QDir(folder).entryList(QDir::Files);
        const int whole = host.yields;
        // The user may stop before each box, and after the last one.
        EXPECT_GT(whole, boxes) << name;
        for (int cancelAt : {2, whole / 2, whole - 1, whole}) {
            host.yields = 0;
            host.cancelAt = cancelAt;
            const TExportResult result = SaveOutput(*tree, file);
            EXPECT_TRUE(result.cancelled) << name << " at " << cancelAt;
            EXPECT_FALSE(result.written) << name << " at " << cancelAt;
            // Nothing more is drawn: the writer asks once more only to learn why it stopped.
            EXPECT_LE(host.yields, cancelAt + 1) << name << " at " << cancelAt;
            EXPECT_EQ(readFile(file), before) << name << " at " << cancelAt;
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), files) << "no temporary file is left";
        }
    }
}

// The shadows of a Glow tree, its frames' silhouettes and its frame pictures made on worker
// threads ahead of the writing give the files the writer alone makes, byte for byte, in PDF
// and in SVG.
TEST_F(RenderTreeTest, GlowExportsAreTheSameWithShadowWorkersAndWithout)
{
    auto tree = variedGlowTree();
    const QString folder = freshFolder(QStringLiteral("treeworkers"));
    for (const char* name : {"tree.pdf", "tree.svg"}) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        QByteArray alone;
        for (int threads : {0, 1, 4}) {
            SetExportWorkerThreads(threads);
            ClearFrameMaskCache();
            ASSERT_TRUE(SaveOutput(*tree, file).written) << name << " with " << threads;
            const QByteArray bytes = readFile(file);
            if (threads == 0)
                alone = bytes;
            else
                EXPECT_TRUE(bytes == alone) << name << " with " << threads << " workers";
        }
        EXPECT_GT(alone.size(), 10000) << name;
    }
    SetExportWorkerThreads(-1);
}

// ---- tuvo-cli output for every tree kind

TEST_F(RenderTreeTest, CliWritesEveryTreeKindInEveryFormat)
{
    const QString folder = freshFolder(QStringLiteral("trees"));
    {
        TAncDescTree layoutHolder(nullptr, atAncestors);
        treeLayout(*layoutHolder.rendersettings, ihLink, 99, 99);
        layoutHolder.rendersettings->ConnectorStyle.linewidth = 3;
        QByteArray xml;
        layoutHolder.rendersettings->SaveToXMLstring(xml, false);
        QFile file(QDir(folder).filePath(QStringLiteral("Test.TuvoChartLayout")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }
    const QString family = sourcePath(QStringLiteral("tests/data/gedcom/rec-bronte.ged"));
    struct Kind {
        const char* name;
        QStringList persons;
        const char* expected;
    };
    const QStringList charlotte{QStringLiteral("--person"), QStringLiteral("@I0005@")};
    const Kind kinds[] = {
        {"*preview*", charlotte, "Patrick"},
        {"AncestorsTree", charlotte, "Patrick"},
        {"DescendantsTree", {QStringLiteral("--person"), QStringLiteral("@I0001@")}, "Charlotte"},
        {"AncestorsAndDescendantsTree", charlotte, "Maria"},
        {"SingleFamilyTree", charlotte, "Arthur"},
        {"FullFamilyTree", charlotte, "Emily"},
        {"CousinsTree", charlotte + QStringList{QStringLiteral("--person"), QStringLiteral("@I0008@")},
         "Anne"},
    };
    for (const Kind& kind : kinds) {
        const QString base = QDir(folder).filePath(QString::fromUtf8(kind.name).remove(QLatin1Char('*')));
        for (const char* ext : {".pdf", ".svg", ".html"}) {
            const QString out = base + QLatin1String(ext);
            const ProgramRun run = runCli(
                QStringList{QStringLiteral("output"), QString::fromUtf8(kind.name), family} + kind.persons
                + QStringList{QStringLiteral("--layout"), QStringLiteral("Test"),
                              QStringLiteral("--layout-folder"), folder, QStringLiteral("--out"), out});
            ASSERT_EQ(run.exitCode, 0) << kind.name << ext << run.err.toStdString();
        }
        const ProgramRun check =
            runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), base + ".pdf"});
        EXPECT_EQ(check.exitCode, 0) << kind.name;
        const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {base + ".pdf", QStringLiteral("-")});
        EXPECT_TRUE(text.out.contains(kind.expected)) << kind.name << text.out.toStdString();
        for (const char* ext : {".svg", ".html"}) {
            const ProgramRun lint =
                runProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), base + ext});
            EXPECT_EQ(lint.exitCode, 0) << kind.name << ext << lint.err.toStdString();
        }
        const QString png = base + ".png";
        const ProgramRun raster =
            runProgram(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, base + ".svg"});
        EXPECT_EQ(raster.exitCode, 0) << kind.name << raster.err.toStdString();
        saveScreenshot(QImage(png),
                       QStringLiteral("tree-") + QString::fromUtf8(kind.name).remove(QLatin1Char('*')));
    }
}

} // namespace
} // namespace tuvo::test
