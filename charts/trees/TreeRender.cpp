/*
 * Draws a laid-out family tree to a canvas or as SVG, HTML or PDF, and answers questions about
 * what lies at a point or in a rectangle. The four renderers call PreparePage before they draw,
 * then walk the generations from genmin to genmax through the person, family and connector rows.
 * SVG and PDF share the walk in drawPageForFile and hand it callbacks for their format. The canvas
 * and HTML renderers have loops of their own, because one culls by the visible window and the
 * other writes no lines. The searches run from boxes to lines to page bands, so that what lies on
 * top is found first.
 */
#include "charts/output/Bookmarks.h"
#include "charts/output/EngineHost.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "charts/trees/TreeBoxes.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/ConnectorDrawing.h"
#include "layout/contents/RenderContents.h"
#include "layout/export/ConnectorExport.h"
#include "layout/export/ContentsExport.h"
#include "layout/export/ExportText.h"
#include "layout/export/ShadowsAhead.h"
#include "layout/export/SvgPictures.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"

#include <QIODevice>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace tuvo {

namespace {

TDevicePlace devicePlace(const TGraphOutput& output, double zoom)
{
    return {output.destHorzDpmm, output.destVertDpmm, zoom, output.offx, output.offy};
}

// The cast is unchecked, so the list must be a connector row; a person or family row would give a
// pointer of the wrong type.
TConnectorRep* lineAt(const TRepOwnerList& list, int i)
{
    return static_cast<TConnectorRep*>(list.GetItem(i));
}

// Mm in SVG user units (1/96 inch).
double userUnits(double mm)
{
    // 25.4 mm gives 96 units, and a page 254 mm wide gives 960.
    return mm * 96.0 / 25.4;
}

// The boxes of the tree as the file writers write them: row by row, persons before families.
std::vector<TRep*> boxesInWritingOrder(TGraphTree& tree)
{
    // The pointers are borrowed from the rows and hold only as long as the tree keeps its boxes.
    // The order repeats that of the box loops in drawPageForFile, so a change to one belongs in
    // the other too.
    std::vector<TRep*> boxes;
    for (int g = tree.genmin; g <= tree.genmax; ++g)
        for (const TRepOwnerList* list : {&tree.row(g), &tree.famrow(g)})
            for (int i = 0; i < list->Count(); ++i)
                boxes.push_back(list->GetItem(i));
    return boxes;
}

// How far a file writer has come when it starts on generation g.
int generationPercent(int g, int genmin, int genmax)
{
    // The percentage counts the generations already finished, so it never reaches 100 here: with
    // genmin -2 and genmax 3, generation 0 gives 2 / 6, or 33, and generation 3 gives 83. The + 1
    // also keeps the divisor from being zero when there is a single generation.
    return int(std::lround(double(g - genmin) / double(genmax - genmin + 1) * 100));
}

// The file writers' walk over the page: its bands, then generation by generation the lines
// and the boxes, with the progress and a chance for the user to stop before each generation
// and each box (a box with a soft shadow takes a while). False when the user stopped.
template <class Band, class Line, class Box>
bool drawPageForFile(TGraphTree& tree, Band band, Line line, Box box)
{
    // The bands come first so that lines and boxes are drawn over them; a tree may lack some or
    // all of them.
    for (TOutputRep* rep : {tree.backgroundrep.get(), tree.headerrep.get(), tree.footerrep.get()})
        if (rep)
            band(*rep);
    EngineHost& host = tree.host();
    for (int g = tree.genmin; g <= tree.genmax; ++g) {
        host.progress(generationPercent(g, tree.genmin, tree.genmax));
        if (!host.yield())
            return false;
        const TRepOwnerList& lines = tree.connectorrow(g);
        // A line without a style is passed over here, which lets the callbacks dereference c.style
        // without a test.
        for (int i = 0; i < lines.Count(); ++i)
            if (const TConnectorRep* c = lineAt(lines, i); c->style)
                line(*c);
        for (const TRepOwnerList* list : {&tree.row(g), &tree.famrow(g)})
            for (int i = 0; i < list->Count(); ++i) {
                if (!host.yield())
                    return false;
                box(*list->GetItem(i));
            }
    }
    return true;
}

// The shortest general form, always with a full stop.
QByteArray svgLength(double value)
{
    // Number formatting on QByteArray ignores the user's locale, so no decimal comma can get into
    // the file. Fifteen digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    return QByteArray::number(value, 'g', 15);
}

} // namespace

void TGraphTree::Render(double zoom, bool showselection, bool hideshadows)
{
    // Runs before the canvas test, so the page is prepared even when there is nothing to draw on.
    PreparePage(destpage);
    if (!destcanvas)
        return;
    Canvas& canvas = *destcanvas;
    const TDevicePlace place = devicePlace(*this, zoom);
    for (TOutputRep* band : {backgroundrep.get(), headerrep.get(), footerrep.get()})
        if (band)
            tuvo::Render(canvas, measurecanvas, place, band, true, showselection, hideshadows);
    // Touching edges count as visible: a box with posx 10 and dx 30 is still drawn when minx is
    // 40, but not when it is 41.
    auto visible = [&](const TRep* r) {
        return r->posx <= maxx && r->posx + r->dx >= minx && r->posy <= maxy && r->posy + r->dy >= miny;
    };
    for (int g = genmin; g <= genmax; ++g) {
        const TRepOwnerList& lines = connectorrow(g);
        for (int i = 0; i < lines.Count(); ++i) {
            const TConnectorRep* c = lineAt(lines, i);
            if (c->page != destpage || !c->style)
                continue;
            // Lines are culled by the box around their points, as the boxes are.
            if (!c->pointlist.empty()) {
                // The extremes of x and y are sought separately and may come from different
                // points. A line from x 0 to x 100 is therefore kept for a window from 40 to 60,
                // though neither end lies inside. A line without points skips this test and is
                // handed on to be drawn.
                const auto [lx, hx] =
                    std::minmax_element(c->pointlist.begin(), c->pointlist.end(),
                                        [](const auto& a, const auto& b) { return a.x < b.x; });
                const auto [ly, hy] =
                    std::minmax_element(c->pointlist.begin(), c->pointlist.end(),
                                        [](const auto& a, const auto& b) { return a.y < b.y; });
                if (lx->x > maxx || hx->x < minx || ly->y > maxy || hy->y < miny)
                    continue;
            }
            RenderConnector(*c->style, canvas, measurecanvas, place, *c, showselection, false);
        }
    }
    // A second pass over the generations, so that the lines of every generation are already down
    // when the first box is painted over them.
    for (int g = genmin; g <= genmax; ++g)
        for (const TRepOwnerList* list : {&row(g), &famrow(g)})
            for (int i = 0; i < list->Count(); ++i)
                if (TRep* box = list->GetItem(i); visible(box))
                    tuvo::Render(canvas, measurecanvas, place, box, false, showselection, hideshadows);
}

void TGraphTree::RenderSVG(QIODevice& out)
{
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.0//EN\" "
              "\"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">");
    PreparePage(destpage);
    // The size in mm; the drawing is in user units of 1/96 inch.
    out.write("<svg width=\"" + svgLength(width) + "mm\" height=\"" + svgLength(height)
              + "mm\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                "viewBox=\"0 0 "
              + svgLength(userUnits(width)) + ' ' + svgLength(userUnits(height)) + "\">");
    // Boxes alike share their frame pictures and shadows; the shadows are made ahead.
    TSvgPictures pictures;
    // The callback tells whether a picture of that name is already in the file. It refers to
    // pictures, which must therefore be declared before ahead and outlive it.
    TShadowsAhead ahead(TShadowFormat::Svg, measurecanvas, false,
                        [&pictures](const QByteArray& name) { return pictures.find(name) != nullptr; });
    // The boxes have to be announced before the walk starts, or there would be nothing to make
    // ahead.
    ahead.expect(boxesInWritingOrder(*this), false);
    const bool whole = drawPageForFile(
        *this, [&](TRep& band) { tuvo::RenderSVG(out, band, measurecanvas, &pictures); },
        [&](const TConnectorRep& c) { RenderConnectorSVG(*c.style, out, c); },
        [&](TRep& box) { tuvo::RenderSVG(out, box, measurecanvas, &pictures, &ahead); });
    // After a stop by the user the svg element stays open, so the output is then not a complete
    // document.
    if (whole)
        out.write("</svg>");
}

void TGraphTree::RenderHTML(QIODevice& out)
{
    PreparePage(destpage);
    // The fragment is one element: the div it ends is opened here.
    out.write("<div>");
    for (TOutputRep* band : {backgroundrep.get(), headerrep.get(), footerrep.get()})
        if (band)
            tuvo::RenderHTML(out, *band, measurecanvas);
    for (int g = genmin; g <= genmax; ++g) {
        // Stopping here leaves the div open, and the caller gets no return value to tell it so.
        // Connector rows are not visited in this format.
        if (!host().yield())
            return;
        for (const TRepOwnerList* list : {&row(g), &famrow(g)})
            for (int i = 0; i < list->Count(); ++i)
                tuvo::RenderHTML(out, *list->GetItem(i), measurecanvas);
    }
    out.write("</div>");
}

void TGraphTree::RenderPDF(TPrintPDF& pdf, const QStringList&)
{
    PreparePage(destpage);
    TShadowsAhead ahead(TShadowFormat::Pdf, measurecanvas, pdf.Compress,
                        [&pdf](const QByteArray& name) { return pdf.HasImage(QString::fromLatin1(name)); });
    ahead.expect(boxesInWritingOrder(*this), false);
    // The callback refers to the local ahead, while pdf lives on after this method. The guard
    // below clears it on every way out, exceptions included, and being declared later it runs
    // before ahead is destroyed.
    pdf.DrawingsAhead = [&ahead](const QString& name, QSize size) { return ahead.drawing(name, size); };
    const auto forget = qScopeGuard([&pdf] { pdf.DrawingsAhead = nullptr; });
    // The result is not needed: there is no closing text to write, and after a stop the PDF keeps
    // what was drawn so far.
    drawPageForFile(
        *this, [&](TOutputRep& band) { tuvo::RenderPDF(pdf, band, measurecanvas, true); },
        [&](const TConnectorRep& c) { RenderConnectorPDF(*c.style, pdf, c); },
        [&](TRep& box) { tuvo::RenderPDF(pdf, box, measurecanvas, false, &ahead); });
}

TRep* TGraphTree::RepAt(int pg, double x, double y)
{
    // The first hit wins, so within a generation a person comes before a family and both before a
    // line that runs beneath them. The bands follow last, the background at the very end, since it
    // would otherwise hide the header and footer from the search. A null result means nothing was
    // hit.
    for (int g = genmin; g <= genmax; ++g)
        for (const TRepOwnerList* list : {&row(g), &famrow(g), &connectorrow(g)})
            for (int i = 0; i < list->Count(); ++i)
                if (TRep* box = list->GetItem(i); box->PtInRep(pg, x, y))
                    return box;
    for (TOutputRep* band : {headerrep.get(), footerrep.get(), backgroundrep.get()})
        if (band && band->PtInRep(pg, x, y))
            return band;
    return nullptr;
}

void TGraphTree::RepsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl)
{
    // For callers that want only the reps; the fonts gathered on the way are dropped.
    QStringList fontl;
    std::vector<TRenderContents*> fontcontentsl;
    RepsIn(pg, ax, ay, adx, ady, repl, fontl, fontcontentsl);
}

void TGraphTree::RepsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl,
                        QStringList& fontl, std::vector<TRenderContents*>& fontcontentsl)
{
    std::vector<TFontInRect> met;
    RepsAndFontsIn(pg, ax, ay, adx, ady, repl, met);
    // Keeps the first contents met for each different font. Entries with the keys A, B, A add two
    // fonts, and the third entry's contents are ignored. Both lists grow together, so equal
    // indexes belong together if the caller passes them in with equal lengths. Keys already in
    // fontl count as met.
    for (const TFontInRect& entry : met) {
        const TRenderFont& font = *entry.font;
        // Name, size, style and color all go into the key, so the same font in two colors is
        // listed twice. The slashes keep neighbouring numbers apart: size 1 with style 12 differs
        // from size 11 with style 2.
        const QString key = font.name + QLatin1Char('/') + QString::number(font.size) + QLatin1Char('/')
                            + QString::number(font.style) + QLatin1Char('/') + QString::number(font.color);
        if (!fontl.contains(key)) {
            fontl << key;
            fontcontentsl.push_back(entry.contents);
        }
    }
}

void TGraphTree::RepsAndFontsIn(int pg, double ax, double ay, double adx, double ady,
                                std::vector<TRep*>& repl, std::vector<TFontInRect>& fontl)
{
    // Takes the reps in the same order as RepAt, so repl and fontl are filled from boxes to lines
    // to bands within that walk.
    for (int g = genmin; g <= genmax; ++g)
        for (const TRepOwnerList* list : {&row(g), &famrow(g), &connectorrow(g)})
            for (int i = 0; i < list->Count(); ++i)
                RepInRect(*list->GetItem(i), pg, ax, ay, adx, ady, repl, fontl);
    for (TOutputRep* band : {headerrep.get(), footerrep.get(), backgroundrep.get()})
        if (band)
            RepInRect(*band, pg, ax, ay, adx, ady, repl, fontl);
}

void TGraphTree::ThrowDisplayLists()
{
    for (TOutputRep* band : {headerrep.get(), footerrep.get(), backgroundrep.get()})
        if (band)
            band->ThrowDisplayList();
    for (int g = genmin; g <= genmax; ++g)
        for (const TRepOwnerList* list : {&row(g), &famrow(g), &connectorrow(g)})
            for (int i = 0; i < list->Count(); ++i)
                list->GetItem(i)->ThrowDisplayList();
    // The page state is reset along with the lists, so that no count outlasts the pages it
    // described.
    numpages = -1;
    preparedpages = 0;
    relayout = false;
}

std::unique_ptr<TBookmark> TGraphTree::CreateBookmark()
{
    auto bookmark = std::make_unique<TGraphOutputBookmark>();
    FillBookmark(*bookmark);
    // Only a cousins tree without a startlist names two persons, and only when both are set;
    // otherwise the bookmark keeps what FillBookmark gave it.
    if (auto* cousins = dynamic_cast<TCousinsTree*>(this); cousins && startlist.empty()) {
        TIndividual* both[] = {startindi, cousins->startindi2};
        if (startindi && cousins->startindi2)
            bookmark->SetPersons(both);
    }
    // These assignments must follow FillBookmark, so that their values are the ones that stand.
    bookmark->graphevents = {};
    bookmark->indexto = -1;
    bookmark->includeintoc = book && bookincludeintoc;
    return bookmark;
}

} // namespace tuvo
