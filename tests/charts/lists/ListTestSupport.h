#pragma once

#include "charts/lists/ListKinds.h"
#include "charts/lists/ListRegistration.h"
#include "charts/output/OutputFactory.h"
#include "layout/draw/QPainterCanvas.h"
#include "tests/charts/output/OutputTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QImage>
#include <QTextStream>

#include <vector>

// Lists made in code over small trees: an A5 layout whose header shows the title and the
// page fields, whose footer shows the page's subheaders, and whose blocks show names,
// events, places, sources and tasks in one line each.
namespace tuvo::test {

inline void listLayout(TRenderSettings& layout)
{
    layout.PaperWidth = 148;
    layout.PaperHeight = 210;
    layout.PrintWidth = 128;
    layout.LeftMargin = layout.RightMargin = layout.TopMargin = layout.BottomMargin = 10;
    for (const char* path : {"TITLE", "\" \"", "PAGENO", "\"/\"", "NUMPAGES"})
        addText(layout.HeaderContents(), QString::fromLatin1(path));
    for (const char* path : {"\"Under \"", "SUBHEADERS.FIRST", "\" to \"", "SUBHEADERS.LAST"})
        addText(layout.FooterContents(), QString::fromLatin1(path));
    for (const char* path : {"LASTNAME", "\", \"", "FIRSTNAMES"})
        addText(layout.IndiContents(), QString::fromLatin1(path));
    addText(layout.IndiContents2(), QStringLiteral("FIRSTNAMES"));
    for (const char* path : {"HUSB.LASTNAME", "\" & \"", "WIFE.LASTNAME"})
        addText(layout.MarriageContents(), QString::fromLatin1(path));
    for (const char* path : {"INDI.FIRSTNAMES", "\" \"", "DATE", "\" \"", "LOCATION"})
        addText(layout.EventContents(), QString::fromLatin1(path));
    addText(layout.SubHeaderContents(), QStringLiteral("TITLE"));
    addText(layout.SubHeaderContents2(), QStringLiteral("TITLE"));
    addText(layout.LocationContents(), QStringLiteral("NAME"));
    addText(layout.SourceContents(), QStringLiteral("TITLE"));
    addText(layout.TaskContents(), QStringLiteral("TITLE"));
    addText(layout.UserDefinedContents(), QStringLiteral("\"Entry\""));
}

// What a list shows, one line per entry: "S:" and the title for a subheader, else the
// entry's first line of text as the layout draws it.
inline QStringList listLines(const TGraphList& list)
{
    QStringList lines;
    for (int i = 0; i < list.replist.Count(); ++i) {
        const TRep* rep = list.replist.GetItem(i);
        if (dynamic_cast<const TOutputRep*>(rep) || rep->IsOverflow())
            continue;
        if (const auto* sub = dynamic_cast<const TSubHeaderRep*>(rep)) {
            lines << QStringLiteral("S:") + sub->title;
            continue;
        }
        QString text;
        for (const auto& item : rep->contents->items)
            text += rep->GetInfo(item->infostr);
        lines << text.trimmed();
    }
    return lines;
}

// Generations 0 (the youngest) to `generations` - 1 of two persons each, a man and a
// woman; the two of each generation are the parents of both of the generation below, so
// that every ancestor is reached along 2^g lines. Returns the men and the women.
struct ImplexFamily {
    std::vector<TIndividual*> men, women;
};

inline ImplexFamily implexFamily(int generations)
{
    ImplexFamily f;
    for (int g = 0; g < generations; ++g) {
        f.men.push_back(addPerson(QStringLiteral("Man"), QString::number(g), male));
        f.women.push_back(addPerson(QStringLiteral("Woman"), QString::number(g), female));
    }
    for (int g = 0; g + 1 < generations; ++g) {
        TFamily* parents = addFamily(f.men[std::size_t(g) + 1], f.women[std::size_t(g) + 1]);
        addChild(parents, f.men[std::size_t(g)]);
        addChild(parents, f.women[std::size_t(g)]);
    }
    return f;
}

// Page 1 as the screen shows it, saved under TUVO_SCREENSHOTS for a developer to look at;
// blanks in the name become hyphens.
inline void saveFirstPage(TGraphList& list, QString name)
{
    if (qEnvironmentVariableIsEmpty("TUVO_SCREENSHOTS"))
        return;
    list.PreparePage(1);
    const double dpmm = 96 / 25.4;
    QImage image(int(list.width * dpmm), int(list.height * dpmm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainterCanvas canvas(&image);
    list.destcanvas = &canvas;
    list.destpage = 1;
    list.destHorzDpmm = list.destVertDpmm = dpmm;
    list.Render(1, false, false);
    list.destcanvas = nullptr;
    saveScreenshot(image, name.replace(QLatin1Char(' '), QLatin1Char('-')));
}

class ListTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        RegisterListKinds();
    }
    void TearDown() override
    {
        ClearOutputKinds();
        OutputTest::TearDown();
    }
    // A list of the kind from the factory, on the test layout, built and not laid out.
    template <typename Kind = TGraphList>
    std::unique_ptr<Kind> makeList(TGraphType kind, std::span<TIndividual* const> persons = {},
                                   TEventCodeSet events = {}, TGraphOutput* indexto = nullptr)
    {
        QString diagnostic;
        std::unique_ptr<TGraphOutput> output = CreateGraphOutput(kind, persons, events, indexto, &diagnostic);
        EXPECT_TRUE(output) << diagnostic.toStdString();
        auto* list = dynamic_cast<Kind*>(output.get());
        if (!list)
            return nullptr;
        output.release();
        std::unique_ptr<Kind> owned(list);
        listLayout(*owned->rendersettings);
        owned->measurecanvas = measure.get();
        return owned;
    }
    template <typename Kind> void build(Kind& list)
    {
        list.Throw();
        list.Build();
        list.StartPagination();
    }
};

} // namespace tuvo::test
