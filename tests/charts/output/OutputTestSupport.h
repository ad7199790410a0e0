#pragma once

#include "charts/output/Bookmarks.h"
#include "charts/output/EngineHost.h"
#include "charts/output/GraphOutput.h"
#include "charts/output/PageReps.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/export/ContentsExport.h"
#include "layout/export/ExportText.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/RepFactory.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"

#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A small output made in code: two A5 pages, each with a header that shows the page fields,
// list entries under subheaders, and a footer. It renders through the layout engine's file
// writers as a real list would.
namespace tuvo::test {

// A layout block that shows where it came from: one item naming the path.
inline void markLayout(TRenderSettings& layout, const QString& path)
{
    layout.HeaderContents().Add(std::make_unique<TRenderContent>(path, raLeft));
}

inline QString layoutMark(const TRenderSettings& layout)
{
    const TRenderContents& header = layout.Area(5);
    return header.Count() == 1 ? header.GetItem(0)->infostr : QString();
}

inline TRenderContent* addText(TRenderContents& block, const QString& path, bool newline = false)
{
    auto item = std::make_unique<TRenderContent>(path, raLeft);
    item->newline = newline;
    item->basicfont.name = QStringLiteral("Arial");
    item->basicfont.size = 10;
    return block.Add(std::move(item));
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening minus closing braces that are not escaped; -1 once more close than opened.
inline int braceBalance(const QByteArray& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        if (depth < 0)
            return -1;
    }
    return depth;
}

// Records what the engine tells the user; cancels at the yield given (from 1), never for 0,
// and stays cancelled from then on, as a real host does until the work is over.
class RecordingHost final : public EngineHost {
public:
    void message(const QString& text) override { messages << text; }
    void status(const QString& text) override { statuses << text; }
    void progress(int percent) override { percents << percent; }
    bool yield() override { return ++yields < cancelAt || cancelAt <= 0; }

    QStringList messages;
    QStringList statuses;
    QList<int> percents;
    int yields = 0;
    int cancelAt = 0;
};

// An output that does nothing of its own: the factory and layout tests derive from it.
class StubOutput : public TGraphOutput {
public:
    void Build() override {}
    void PreparePage(int) override {}
    void Throw() override {}
    void ThrowDisplayLists() override {}
    QString caption(int) const override { return GraphTypeName(graphtype); }
    void Render(double, bool, bool) override {}
    void RenderSVG(QIODevice&) override {}
    void RenderHTML(QIODevice&) override {}
    void RenderTXT(QIODevice&) override {}
    void RenderRTF(QIODevice&, const QStringList&, const QStringList&) override {}
    void RenderPDF(TPrintPDF&, const QStringList&) override {}
    void SelectIndi(TIndividual*) override {}
    TRep* RepAt(int, double, double) override { return nullptr; }
    void RepsIn(int, double, double, double, double, std::vector<TRep*>&) override {}
    std::unique_ptr<TBookmark> CreateBookmark() override { return nullptr; }
};

class TwoPageOutput final : public TGraphOutput, public TSubHeaderSource {
public:
    explicit TwoPageOutput(QString title = QStringLiteral("Smith & S\u00F6hne")) : title_(std::move(title))
    {
        graphtype = gtIndiList;
        rendersettings->graphtype = gtIndiList;
        hasRTF = true;
        width = 148;
        height = 210;
        TRenderSettings& layout = *rendersettings;
        layout.LeftMargin = layout.RightMargin = layout.TopMargin = layout.BottomMargin = 10;
        addText(layout.HeaderContents(), QStringLiteral("TITLE"));
        addText(layout.HeaderContents(), QStringLiteral("\" - \""));
        addText(layout.HeaderContents(), QStringLiteral("PAGENO"));
        addText(layout.HeaderContents(), QStringLiteral("\"/\""));
        addText(layout.HeaderContents(), QStringLiteral("NUMPAGES"));
        addText(layout.SubHeaderContents(), QStringLiteral("TITLE"));
        addText(layout.FooterContents(), QStringLiteral("SUBHEADERS.FIRST"));
        addText(layout.FooterContents(), QStringLiteral("\" \""));
        addText(layout.FooterContents(), QStringLiteral("SUBHEADERS.LAST"));
        addText(layout.UserDefinedContents(), QStringLiteral("\"Entry \""));
        addText(layout.UserDefinedContents(), QStringLiteral("\"<&>\""));
    }

    // Page 1: header, subheaders A and B, two entries, footer; page 2: header, an entry
    // still under B, subheaders C and D, footer.
    void Build() override
    {
        TRenderSettings& layout = *rendersettings;
        auto header = [&](int page) {
            add(std::make_unique<TOutputRep>(this, &entries, &layout.HeaderContents()), page, 0);
        };
        auto footer = [&](int page) {
            add(std::make_unique<TOutputRep>(this, &entries, &layout.FooterContents()), page, 180);
        };
        auto subheader = [&](const QString& name, int page, double y) {
            add(std::make_unique<TSubHeaderRep>(0, name, &layout.SubHeaderContents(), this, &entries), page,
                y);
        };
        auto entry = [&](int page, double y) {
            add(std::make_unique<TFreeRep>(this, &entries, &layout.UserDefinedContents()), page, y);
        };
        header(1);
        subheader(QStringLiteral("A"), 1, 20);
        entry(1, 30);
        subheader(QStringLiteral("B"), 1, 40);
        entry(1, 50);
        footer(1);
        header(2);
        entry(2, 20);
        subheader(QStringLiteral("C"), 2, 30);
        subheader(QStringLiteral("D"), 2, 40);
        entry(2, 50);
        footer(2);
    }
    // Lays out every page: the places Build chose.
    void PreparePage(int) override
    {
        for (const auto& [rep, y] : places) {
            rep->posx = rendersettings->LeftMargin;
            rep->posy = rendersettings->TopMargin + y;
            rep->dx = 120;
            rep->dy = 8;
        }
        preparedpages = 2;
        EndPagination(2);
    }
    void Throw() override
    {
        places.clear();
        entries.Clear();
    }
    void ThrowDisplayLists() override
    {
        for (int i = 0; i < entries.Count(); ++i)
            entries.GetItem(i)->ThrowDisplayList();
    }
    QString caption(int) const override { return title_; }
    void Render(double, bool, bool) override {}
    void RenderSVG(QIODevice& out) override
    {
        out.write(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
            + SvgNumber(width) + "\" height=\"" + SvgNumber(height * 2) + "\">\n");
        forEach([&](TRep& rep) { RenderSVG_(out, rep); });
        out.write("</svg>\n");
    }
    void RenderHTML(QIODevice& out) override
    {
        forEach([&](TRep& rep) { tuvo::RenderHTML(out, rep, measurecanvas); });
    }
    void RenderTXT(QIODevice& out) override
    {
        forEach([&](TRep& rep) { tuvo::RenderTXT(out, rep, rendersettings->LeftMargin); });
    }
    void RenderRTF(QIODevice& out, const QStringList& fonts, const QStringList& colors) override
    {
        forEach([&](TRep& rep) { tuvo::RenderRTF(out, fonts, colors, rep, true, 10, 138, true, false); });
    }
    void RenderPDF(TPrintPDF& pdf, const QStringList&) override
    {
        ++pdfPages;
        forEach([&](TRep& rep) {
            if (rep.page == destpage)
                tuvo::RenderPDF(pdf, rep, measurecanvas, true);
        });
    }
    void SelectIndi(TIndividual* indi) override { selectedindi = indi; }
    TRep* RepAt(int pg, double x, double y) override
    {
        for (int i = 0; i < entries.Count(); ++i)
            if (entries.GetItem(i)->PtInRep(pg, x, y))
                return entries.GetItem(i);
        return nullptr;
    }
    void RepsIn(int, double, double, double, double, std::vector<TRep*>&) override {}
    std::unique_ptr<TBookmark> CreateBookmark() override
    {
        auto bookmark = std::make_unique<TGraphOutputBookmark>();
        FillBookmark(*bookmark);
        return bookmark;
    }

    int EntryCount() const override { return entries.Count(); }
    const TRep* Entry(int index) const override { return entries.GetItem(index); }

    TRepOwnerList entries;
    int pdfPages = 0;

private:
    void add(std::unique_ptr<TRep> rep, int page, double y)
    {
        rep->page = page;
        places.emplace_back(entries.Add(std::move(rep)), y);
    }
    template <typename Each> void forEach(Each each)
    {
        for (int i = 0; i < entries.Count(); ++i)
            each(*entries.GetItem(i));
    }
    void RenderSVG_(QIODevice& out, TRep& rep)
    {
        // The second page stands below the first.
        const double y = rep.posy;
        rep.posy += (rep.page - 1) * height;
        tuvo::RenderSVG(out, rep, measurecanvas);
        rep.posy = y;
    }

    QString title_;
    std::vector<std::pair<TRep*, double>> places;
};

// The output tests: English texts, the engine's readers installed, and a measuring canvas
// on the program's fonts.
class OutputTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        setLanguage(lngENGLISH);
        InstallRepFactory();
        InstallOutputPageReader();
    }
    void TearDown() override
    {
        setRepFactory(nullptr);
        setRepParentListReader(nullptr);
        setOutputPageReader(nullptr);
        TreeTest::TearDown();
    }
    // A built and paginated test output.
    std::unique_ptr<TwoPageOutput> twoPages(const QString& title = QStringLiteral("Smith & S\u00F6hne"))
    {
        auto output = std::make_unique<TwoPageOutput>(title);
        output->measurecanvas = measure.get();
        output->Build();
        output->StartPagination();
        output->PreparePage(10);
        return output;
    }

    std::unique_ptr<TMeasureCanvas> measure = TMeasureCanvas::forFontService(fontService());
};

} // namespace tuvo::test
