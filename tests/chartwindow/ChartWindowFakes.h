#pragma once

#include "layout/template/RenderSettings.h"
#include "tests/charts/output/OutputTestSupport.h"
#include "uicore/PrinterBackend.h"

#include <QSizeF>

#include <functional>
#include <utility>

// Small stand-ins for the chart window's tests: a printer that can be there or not, and an
// output whose page count and extent are exact numbers.
namespace tuvo::test {

// A4 with 4.2 mm borders, or no printer at all.
class FakePrinter final : public IPrinterBackend {
public:
    bool present = true;
    int orient = 1;
    double border = 4.2;
    int turns = 0; // orientation changes

    QStringList printerNames() const override
    {
        return present ? QStringList{QStringLiteral("Fake")} : QStringList{};
    }
    QString defaultPrinter() const override { return present ? QStringLiteral("Fake") : QString(); }
    bool isPdfPrinter(const QString&) const override { return false; }
    QList<QPageSize> pageSizes(const QString&) const override { return {QPageSize(QPageSize::A4)}; }
    std::optional<TPrinterPaper> currentPaper() const override
    {
        if (!present)
            return std::nullopt;
        TPrinterPaper paper;
        if (orient == 2)
            std::swap(paper.width, paper.height);
        paper.minLeft = paper.minTop = paper.minRight = paper.minBottom = border;
        return paper;
    }
    int orientation() const override { return orient; }
    void setOrientation(int o) override
    {
        if (o != orient)
            ++turns;
        orient = o;
    }
};

// A report of `total` pages prepared one by one, or (with treeExtent) a tree whose extent
// may depend on the paper it is laid out for.
class FakeOutput : public StubOutput {
public:
    int total = 1;
    std::function<QSizeF(double paperwidth, double paperheight)> treeExtent;
    int builds = 0;
    std::vector<int> rendered;
    // Called at each yield of the engine; false cancels.
    std::function<bool()> onYield;

    explicit FakeOutput(int pages = 1) : total(pages)
    {
        graphtype = gtIndiList;
        TRenderSettings& layout = *rendersettings;
        layout.LeftMargin = layout.RightMargin = layout.TopMargin = layout.BottomMargin = 10;
        layout.Overlap = 5;
        LayoutName = QStringLiteral("Standard");
    }
    void Build() override { ++builds; }
    void PreparePage(int page) override
    {
        if (numpages >= 0 || preparedpages >= page)
            return;
        if (treeExtent) {
            const QSizeF extent = treeExtent(paperwidth, paperheight);
            width = extent.width();
            height = extent.height();
            preparedpages = 1;
            EndPagination(1);
            return;
        }
        width = paperwidth;
        height = paperheight;
        while (preparedpages < std::min(page, total)) {
            if (!host().yield())
                return;
            ++preparedpages;
        }
        if (preparedpages == total)
            EndPagination(total);
    }
    QString caption(int page) const override { return QStringLiteral("Fake page %1").arg(page); }
    void Render(double, bool, bool) override { rendered.push_back(destpage); }
    void SelectIndi(TIndividual* indi) override { selectedindi = indi; }
};

// A book of fake report sections, prepared section after section.
class FakeBook final : public StubOutput {
public:
    explicit FakeBook(std::initializer_list<int> pages)
    {
        graphtype = gtBookOfPersons;
        for (int n : pages) {
            sectionlist.push_back(std::make_unique<FakeOutput>(n));
            sectionlist.back()->book = this;
        }
    }
    TGraphOutputList* BookSections() override { return &sectionlist; }
    void ThrowDisplayLists() override
    {
        for (auto& section : sectionlist)
            section->StartPagination();
    }
    void PreparePage(int page) override
    {
        if (numpages >= 0 || preparedpages >= page)
            return;
        int before = 0;
        for (auto& section : sectionlist) {
            section->paperwidth = paperwidth;
            section->paperheight = paperheight;
            section->PreparePage(page - before);
            before += section->preparedpages;
            if (section->numpages < 0)
                break;
        }
        preparedpages = before;
        width = paperwidth;
        height = paperheight;
        if (sectionlist.back()->numpages >= 0)
            EndPagination(before);
    }
    QString caption(int) const override { return QStringLiteral("Fake book"); }

    TGraphOutputList sectionlist;
};

// An engine host that keeps its messages and whose yield runs a test's probe and may cancel.
class ProbeHost final : public EngineHost {
public:
    std::function<bool()> probe;
    int yields = 0;
    QStringList messages;
    void message(const QString& text) override { messages << text; }
    void progress(int) override {}
    bool yield() override
    {
        ++yields;
        return probe ? probe() : true;
    }
};

} // namespace tuvo::test
