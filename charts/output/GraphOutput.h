#pragma once

#include "layout/template/LayoutTypes.h"
#include "model/PropertyPaths.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;

// The base of every chart, report and book: its layout, its start persons, the page
// metrics the window hands over and the state of the page-by-page preparation. The window
// (or tuvo-cli) drives every output in one order: create, load a layout, Throw and Build,
// StartPagination and PreparePage, then render or export.
namespace tuvo {

class Canvas;
class EngineHost;
class TBookmark;
class TGraphOutputBookmark;
class TIndividual;
class TMeasureCanvas;
class TPrintPDF;
class TRenderContents;
class TRenderFont;
class TRenderSettings;
class TRep;
class THintList;

using TPersonList = std::vector<TIndividual*>;
class TGraphOutput;
using TGraphOutputList = std::vector<std::unique_ptr<TGraphOutput>>;

// A text style met inside a rectangle, with the content area whose line drew it.
struct TFontInRect {
    const TRenderFont* font = nullptr;
    TRenderContents* contents = nullptr;
    bool operator==(const TFontInRect&) const = default;
};

// The rectangle test every output shares (x from ax to ax + adx, y from ay to ay + ady, mm
// on page pg): a rep wholly inside goes to repl, with the font in effect of each of its
// area's lines; of a rep partly inside, only the fonts of its display-list lines wholly
// inside. Each font once; a connector gives no fonts.
void RepInRect(TRep& box, int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl,
               std::vector<TFontInRect>& fontl);

// Chart kinds are 1 to 8, report kinds 9 to 32, books 33 to 35.
bool IsChartKind(int graphtype);
bool IsReportKind(int graphtype);
bool IsBookKind(int graphtype);

class TGraphOutput {
public:
    TGraphOutput();
    virtual ~TGraphOutput();
    TGraphOutput(const TGraphOutput&) = delete;
    TGraphOutput& operator=(const TGraphOutput&) = delete;

    // ---- layouts. On failure nothing of the output changes.
    virtual bool LoadLayoutFromXML(const QByteArray& ALayoutXML);
    // A layout file; LayoutName becomes its name without folder and extension.
    virtual bool LoadLayoutFromXMLFile(const QString& ALayoutName);
    virtual bool LoadLayoutFromXMLResource(const QString& AResourceName);
    // A layout by name: a built-in one where the kind has it, else the file of that name in
    // ALayoutFolder (the settings' layout folder). A book loads it into every section in
    // order and stops at the first that fails.
    bool LoadLayout(const QString& ALayoutName, const QString& ALayoutFolder);
    // The same with the layout folder of the settings.
    bool LoadLayout(const QString& ALayoutName);

    // ---- what every kind does its own way
    virtual void Build() = 0;
    virtual void PreparePage(int page) = 0;
    virtual void Throw() = 0;
    virtual void ThrowDisplayLists() = 0;
    virtual QString caption(int page) const = 0;
    virtual void Render(double zoom, bool showselection, bool hideshadows) = 0;
    // The writers get every page prepared; destpage names the page for the paged formats.
    virtual void RenderSVG(QIODevice& out) = 0;
    virtual void RenderHTML(QIODevice& out) = 0;
    virtual void RenderTXT(QIODevice& out) = 0;
    virtual void RenderRTF(QIODevice& out, const QStringList& fonts, const QStringList& colors) = 0;
    virtual void RenderPDF(TPrintPDF& pdf, const QStringList& fonts) = 0;
    virtual void SelectIndi(TIndividual* indi) = 0;
    virtual TRep* RepAt(int pg, double x, double y) = 0;
    virtual void RepsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl) = 0;
    // The same with the fonts met (RepInRect); by default no fonts.
    virtual void RepsAndFontsIn(int pg, double ax, double ay, double adx, double ady,
                                std::vector<TRep*>& repl, std::vector<TFontInRect>& fontl)
    {
        (void)fontl;
        RepsIn(pg, ax, ay, adx, ady, repl);
    }
    // The layout blocks the output uses, for the layout editors.
    virtual std::vector<TRenderContents*> UsedContentsList() { return {}; }
    // The persons other outputs may index; nullptr for none.
    virtual const TPersonList* GetIndexList() const { return nullptr; }
    virtual std::unique_ptr<TBookmark> CreateBookmark() = 0;
    // A book's sections in book order; nullptr for every other output.
    virtual TGraphOutputList* BookSections() { return nullptr; }

    // The fonts and colours of the layout, each once; a book's are those of its sections.
    virtual QStringList EnumFontNames(bool seperatestyles) const;
    virtual QStringList EnumColors() const;
    // The file formats beyond PDF and HTML: RTF and text for reports, SVG for charts.
    virtual bool OffersRTF() const { return hasRTF; }
    virtual bool OffersSVG() const { return !hasRTF; }
    // The person of the box at a point of a page, or nullptr.
    TIndividual* WhoIsAt(int pg, double x, double y);

    // ---- the layout's filter condition
    void BuildCondition();
    // Whether a box passes the condition: always without one, else exactly when the
    // condition's value is the text "TRUE".
    bool CheckCondition(const TRep* rep) const;
    // An expression of the formula language evaluated for a box (nullptr: no fields).
    static QString Evaluate(const TRep* rep, const QString& expression);

    // ---- pagination
    // Forgets the laid-out pages before a new layout pass: the display lists go, the
    // page count is open again (the count of the last complete pass is kept for the page
    // fields).
    void StartPagination();
    // The last page is known.
    void EndPagination(int pagecount);
    // What the page fields show for the page count: the count of the current pass, else of
    // the last complete one; "#NA#" while there is none, and the output is marked to be
    // laid out again. A book section shows its book's count.
    QString NumPagesText();

    // Persons given to the output are copied, so the caller keeps its own list.
    void SetStartPersons(std::span<TIndividual* const> persons);
    // Kind, persons, title, table-of-contents flag and layout; the persons get their UIDs
    // now, while the family file can still keep them.
    void FillBookmark(TGraphOutputBookmark& bookmark) const;

    EngineHost& host() const;

    TGraphType graphtype = gtNone;
    QString LayoutName;
    bool LayoutModified = false;
    double width = 0, height = 0;
    std::int32_t numpages = -1;
    TGraphOutput* book = nullptr;
    std::int32_t bookpageoffset = 0;
    bool bookincludeintoc = true;
    TGraphOutput* indexto = nullptr;
    std::int32_t preparedpages = 0;
    std::int32_t nextprepare = 0, nextpreparey = 0;
    double nextheaderdy = 0, nextfooterdy = 0, nextlastx = 0, nextlasty = 0;
    TIndividual* startindi = nullptr;
    TPersonList startlist;
    TIndividual* selectedindi = nullptr;
    std::int64_t startkekule = 1;
    QString startsaragossa = QStringLiteral("1");
    bool rebuild = false, relayout = false;
    THintList* hints = nullptr;
    double paperwidth = 0, paperheight = 0, printwidth = 0, printheight = 0;
    Canvas* destcanvas = nullptr;
    // Where text is measured and display lists are built (the writers build on it too).
    TMeasureCanvas* measurecanvas = nullptr;
    double destHorzDpmm = 96.0 / 25.4, destVertDpmm = 96.0 / 25.4;
    std::unique_ptr<TRenderSettings> rendersettings;
    TOptionalFields optionalfields;
    double minx = 0, maxx = 0, miny = 0, maxy = 0;
    std::int32_t offx = 0, offy = 0;
    std::int32_t destpage = 0;
    bool hasRTF = false;
    QDateTime starttime;
    qint64 time_layouter = 0, time_balancer = 0, time_router = 0; // milliseconds
    // Null: the silent host.
    EngineHost* enginehost = nullptr;

private:
    bool LoadOwnLayout(const QString& ALayoutName, const QString& ALayoutFolder);

    // The layout's condition while a build uses it; empty for none.
    QString parsedcondition;
    // The page count of the last complete pagination; 0 for none.
    std::int32_t lastnumpages = 0;
};

// The image of a kind in the program's icon strip.
int GetGraphoutputIcon(TGraphType graphtype);

} // namespace tuvo
