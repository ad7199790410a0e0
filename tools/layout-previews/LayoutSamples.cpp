/*
 * Turns a layout file into a square sample picture of an invented family, shown as a chart or as
 * an excerpt of a report page, and puts ready-made previews back into the file's text.
 * DrawLayoutSample loads the layout and hands it to one of two drawing routines. Both build the
 * records, then a scene of boxes, measure those boxes, place them in millimetres and paint them
 * scaled to the wanted pixels. The records have to outlive the scene, because its boxes are made
 * from them, and box sizes can be read only after a layout pass.
 */
#include "tools/layout-previews/LayoutSamples.h"

#include "layout/contents/ConnectorDrawing.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/LineBreaking.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/fonts/FontService.h"
#include "layout/template/LayoutFileText.h"
#include "layout/template/RenderSettings.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/RepFactory.h"
#include "model/SampleRecords.h"

#include <QBuffer>
#include <QFont>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>

namespace tuvo {

namespace {

// Millimetres: the space around the sample, between boxes and between the generations.
constexpr double kBorderMm = 6;
constexpr double kBoxGapMm = 5;
// This is a lower limit: drawChart widens the gap when the chart would otherwise be much wider
// than high.
constexpr double kGenerationGapMm = 12;
// The width of the report page excerpt.
constexpr double kPageMm = 75;

// A box of the page itself (background, header, sub-header, footer) that answers a few
// fixed fields, as the page-level boxes of an output would.
class SamplePageRep final : public TRep {
public:
    SamplePageRep(TRenderContents* contents, TRepOwnerList* list, QHash<QString, QString> fields)
        : TRep(contents, nullptr, list, nullptr), fields_(std::move(fields))
    {
    }
    // A name that is not in the map gives an empty string, so a template may ask for fields the
    // sample does not supply.
    QString GetInfo(const QString& info) const override { return fields_.value(info); }
    int GetInfoCount(const QString&) const override { return 0; }
    void PerformMethod(TParserTree&) const override {}

private:
    QHash<QString, QString> fields_;
};

// The family every sample shows, in a tree of its own unless the caller has one open.
class SampleFamily {
public:
    SampleFamily()
    {
        // A tree that is already open is used as it is. ownTree_ records which case applied, so
        // that the destructor frees just the tree made here.
        if (!FAMtree) {
            NewFamTree();
            ownTree_ = true;
        }
        father = person("Johann", "Weber", male, "14 FEB 1818", "Hamburg", "1879");
        mother = person("Maria", "Schulz", female, "2 AUG 1822", "Altona", "1890");
        family = new TFamily();
        // Each marriage link is set from both sides, the family's pointer and the person's list of
        // marriages. The children below are linked both ways as well, so the records can be walked
        // from either end.
        family->Husband = father;
        father->Marriages().Add(family);
        family->Wife = mother;
        mother->Marriages().Add(family);
        family->MarriageStatus = msMarried;
        event(family, evMARR, "5 MAY 1843", "Hamburg");
        children[0] = person("Friedrich", "Weber", male, "1844", "Hamburg", "1911");
        children[1] = person("Anna", "Weber", female, "1847", "Hamburg", "");
        children[2] = person("Carl", "Weber", male, "1850", "Hamburg", "");
        for (TIndividual* child : children) {
            family->Children.Add(child, csGenetic, csGenetic);
            child->ChildOfFamilies.Add(family);
        }
    }
    ~SampleFamily()
    {
        if (ownTree_)
            FreeFamTree();
    }
    // A copy would carry ownTree_ along and free the same tree a second time.
    SampleFamily(const SampleFamily&) = delete;
    SampleFamily& operator=(const SampleFamily&) = delete;

    TIndividual* father = nullptr;
    TIndividual* mother = nullptr;
    std::array<TIndividual*, 3> children{};
    TFamily* family = nullptr;

private:
    static void event(TRecordWithEvents* owner, TEventCode code, const char* date, const char* place)
    {
        AddSampleEvent(owner, code, date, place);
    }
    static TIndividual* person(const char* given, const char* last, TGender sex, const char* born,
                               const char* place, const char* died)
    {
        TIndividual* p = NewSamplePerson(given, last, sex);
        AddSampleEvent(p, evBIRT, born, place);
        AddSampleEvent(p, evDEAT, died, "");
        return p;
    }

    bool ownTree_ = false;
};

// Screen text is drawn with Qt's fonts: the Windows faces a template names are drawn with
// the free faces the font service measures them with. The substitutions stay for the
// process; they only ever name the stand-ins the measuring uses anyway.
void substituteFaces(const TRenderSettings& layout)
{
    QStringList names;
    EnumFontNames(layout, names, false);
    for (const QString& name : names) {
        const QString standIn = FontService::standInFamily(name);
        if (standIn != name && !QFont::substitutes(name).contains(standIn))
            QFont::insertSubstitution(name, standIn);
    }
}

// Holds the boxes and connectors of one sample together with the canvas that measures them. Use it
// in this order: add boxes, which lays them out, place them, connect them, then draw. The layout
// is kept by reference and must outlive the scene.
class SampleScene {
public:
    explicit SampleScene(TRenderSettings& layout)
        : layout_(layout), measure_(TMeasureCanvas::forFontService(fontService()))
    {
        // A factory that is already installed stays in place and is left alone at the end;
        // ownFactory_ marks the one installed here.
        if (!repFactory()) {
            InstallRepFactory();
            ownFactory_ = true;
        }
    }
    ~SampleScene()
    {
        // Connectors leave their boxes' lists, so they go first.
        connectors_.clear();
        // The boxes are dropped explicitly, because members would otherwise be destroyed after
        // this body, when the factory has already been taken away.
        page_.Clear();
        if (ownFactory_) {
            setRepFactory(nullptr);
            setRepParentListReader(nullptr);
        }
    }

    // A box laid out at its natural size, or at width when given.
    template <typename Rep> Rep* add(std::unique_ptr<Rep> rep, double maxdx = 0, double width = -1)
    {
        // page_ takes over the box; the returned pointer is a plain view of it and is good until
        // the scene clears the list.
        Rep* raw = static_cast<Rep*>(page_.Add(std::move(rep)));
        layOut(*raw, maxdx, width);
        return raw;
    }
    // May be called again for the same box, as drawChart does to impose a common width. The local
    // dx and dy are discarded: callers read the size from the box itself. A width of -1 leaves the
    // box at its natural size.
    void layOut(TRep& rep, double maxdx, double width)
    {
        double dx = 0, dy = 0;
        rep.page = 0;
        Calc(*rep.contents, measure_.get(), measure_->dpmm(), measure_->dpmm(), rep, true, maxdx, 0, dx, dy,
             width);
    }
    TRep* pageBox(TRenderContents& contents, QHash<QString, QString> fields, double maxdx = 0,
                  double width = -1)
    {
        return add(std::make_unique<SamplePageRep>(&contents, &page_, std::move(fields)), maxdx, width);
    }
    TIndiRep* person(TIndividual* indi, TRenderContents& contents, double maxdx = 0, double width = -1)
    {
        return add(std::make_unique<TIndiRep>(indi, &contents, nullptr, &page_, nullptr), maxdx, width);
    }
    TFamRep* partnership(TFamily* fam, TIndiRep* husband, TIndiRep* wife, TRenderContents& contents)
    {
        return add(std::make_unique<TFamRep>(fam, husband, wife, &contents, nullptr, &page_, nullptr));
    }
    void connect(TRep* from, TConnectorHotspot h1, TRep* to, TConnectorHotspot h2, TConnectorLinkType type,
                 double hinty)
    {
        // Both height hints get the same value, in page millimetres. drawChart calls this after
        // placing the boxes, since a connector runs between hotspots on them.
        auto rep = std::make_unique<TConnectorRep>(&layout_.ConnectorStyle, from, h1, to, h2, type);
        rep->hinty = rep->hinty2 = hinty;
        Calc(layout_.ConnectorStyle, *rep);
        connectors_.push_back(std::move(rep));
    }

    // Draws the page background over the square and everything on it.
    QImage draw(TRep* background, double sideMm, int size)
    {
        // The background was laid out like any other box; here it is stretched over the whole
        // square.
        background->posx = background->posy = 0;
        background->dx = background->dy = sideMm;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainterCanvas canvas(&image);
        const double dpmm = canvas.dotsPerMmX();
        // The third value is the zoom that makes sideMm fill size pixels. With a side of 87 mm and
        // 348 pixels, 4 pixels are needed per millimetre; a canvas of 8 dots per millimetre then
        // gets a zoom of 0.5.
        const TDevicePlace place{dpmm, canvas.dotsPerMmY(), size / sideMm / dpmm, 0, 0};
        Render(canvas, measure_.get(), place, background, true, false, false);
        // Connectors come after the background and before the other boxes, so a box covers any
        // line that reaches under it.
        for (const auto& connector : connectors_)
            RenderConnector(layout_.ConnectorStyle, canvas, measure_.get(), place, *connector, false, false);
        // The background is in page_ too and is skipped here; painting it again would cover the
        // connectors.
        for (int i = 0; i < page_.Count(); ++i)
            if (page_.GetItem(i) != background)
                Render(canvas, measure_.get(), place, page_.GetItem(i), true, false, false);
        return image;
    }

private:
    TRenderSettings& layout_;
    std::unique_ptr<TMeasureCanvas> measure_;
    TRepOwnerList page_;
    std::vector<std::unique_ptr<TConnectorRep>> connectors_;
    bool ownFactory_ = false;
};

// Sets the upper left corner, in millimetres from the corner of the square.
void placeAt(TRep* rep, double x, double y)
{
    rep->posx = x;
    rep->posy = y;
}

// Parents with their partnership box between them, the three children in a row below.
QImage drawChart(TRenderSettings& layout, int size)
{
    // The family is declared before the scene so that it is destroyed after it: the boxes go
    // first, then the records they show.
    SampleFamily family;
    SampleScene scene(layout);
    TRep* background = scene.pageBox(layout.BackgroundContents(), {});
    TIndiRep* father = scene.person(family.father, layout.IndiContents());
    TIndiRep* mother = scene.person(family.mother, layout.IndiContents2());
    TFamRep* partnership = scene.partnership(family.family, father, mother, layout.MarriageContents());
    std::array<TIndiRep*, 3> children{};
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i] = scene.person(family.children[i], layout.IndiContents());

    // One width for all person boxes, as a chart gives a generation.
    double width = 0;
    // The first pass finds the widest natural width, the second lays out all five boxes at that
    // width. Heights may change with it, so they are read only afterwards.
    for (TIndiRep* box : {father, mother, children[0], children[1], children[2]})
        width = std::max(width, box->dx);
    for (TIndiRep* box : {father, mother, children[0], children[1], children[2]})
        scene.layOut(*box, 0, width);

    const double parentsHeight = std::max({father->dy, mother->dy, partnership->dy});
    double childrenHeight = 0;
    for (TIndiRep* child : children)
        childrenHeight = std::max(childrenHeight, child->dy);
    // With person boxes 40 wide and a partnership box 20 wide, the parents need 110 and the
    // children 130, so the content is 130 wide. With both rows 20 high, the gap becomes 0.8 * 130
    // - 40 = 64, the content 104 high, the side 142, left 6 and top 19.
    const double parentsWidth = 2 * width + partnership->dx + 2 * kBoxGapMm;
    const double childrenWidth = 3 * width + 2 * kBoxGapMm;
    const double contentWidth = std::max(parentsWidth, childrenWidth);
    // The generations spread out until the sample is about as high as it is wide.
    const double generationGap =
        std::max(kGenerationGapMm, 0.8 * contentWidth - parentsHeight - childrenHeight);
    const double contentHeight = parentsHeight + generationGap + childrenHeight;
    const double side = std::max(contentWidth, contentHeight) + 2 * kBorderMm;
    const double left = (side - contentWidth) / 2;
    const double top = (side - contentHeight) / 2;

    // The parents' row is aligned on this line, so boxes of different height are centred on it and
    // the connectors between them run level.
    const double middle = top + parentsHeight / 2;
    double x = left + (contentWidth - parentsWidth) / 2;
    placeAt(father, x, middle - father->dy / 2);
    x += width + kBoxGapMm;
    placeAt(partnership, x, middle - partnership->dy / 2);
    x += partnership->dx + kBoxGapMm;
    placeAt(mother, x, middle - mother->dy / 2);
    const double childrenTop = top + parentsHeight + generationGap;
    x = left + (contentWidth - childrenWidth) / 2;
    for (TIndiRep* child : children) {
        placeAt(child, x, childrenTop);
        x += width + kBoxGapMm;
    }

    scene.connect(father, chMidRight, partnership, chMidLeft, ltHusbandFamily, middle);
    scene.connect(mother, chMidLeft, partnership, chMidRight, ltWifeFamily, middle);
    // Halfway between the foot of the parents' row and the top of the children. The three child
    // connectors share this height. With the numbers above: (29 + 10 + 103) / 2 = 71.
    const double track = (middle + parentsHeight / 2 + childrenTop) / 2;
    for (TIndiRep* child : children)
        scene.connect(partnership, chBottomCenter, child, chTopCenter, ltFamilyChild, track);
    return scene.draw(background, side, size);
}

// The top of a page of a person list: header, the sub-header of a surname, three persons,
// and the footer at the foot of the excerpt.
QImage drawReport(TRenderSettings& layout, int size)
{
    SampleFamily family;
    SampleScene scene(layout);
    const double side = kPageMm + 2 * kBorderMm;
    const double inner = kPageMm;
    TRep* background = scene.pageBox(layout.BackgroundContents(), {});
    // Boxes that flow downwards from the top. The footer is kept apart because its place is
    // counted from the bottom edge.
    std::vector<TRep*> column;
    column.push_back(scene.pageBox(layout.HeaderContents(),
                                   {{QStringLiteral("TITLE"), QStringLiteral("Weber")}}, inner, inner));
    column.push_back(scene.pageBox(layout.SubHeaderContents(),
                                   {{QStringLiteral("TITLE"), QStringLiteral("Weber")}}, inner, inner));
    // The persons follow the order of a name list: Anna, Carl, Johann.
    for (TIndividual* person : {family.children[1], family.children[2], family.father})
        column.push_back(scene.person(person, layout.IndiContents(), inner, inner));
    TRep* footer = scene.pageBox(layout.FooterContents(), {{QStringLiteral("PAGENO"), QStringLiteral("1")}},
                                 inner, inner);

    double y = kBorderMm;
    for (TRep* box : column) {
        // The frame's margins lie outside the box height and are added here, with 1 mm more
        // between boxes. From y = 6, a box 10 high with margins of 2 and 3 is placed at 8, and the
        // next one starts from 22.
        const TRenderFrame& frame = box->contents->basicframe;
        y += frame.FMarginTop;
        placeAt(box, kBorderMm, y);
        y += box->dy + frame.FMarginBottom + 1;
    }
    placeAt(footer, kBorderMm, side - kBorderMm - footer->dy);
    return scene.draw(background, side, size);
}

} // namespace

// Only the end of the name decides, in any letter case; other names give no value, which tells the
// caller there is no sample for them.
std::optional<LayoutSampleKind> LayoutSampleKindOf(const QString& resourceName)
{
    if (resourceName.endsWith(QLatin1String("_TuvoChartLayout"), Qt::CaseInsensitive))
        return LayoutSampleKind::chart;
    if (resourceName.endsWith(QLatin1String("_TuvoReportLayout"), Qt::CaseInsensitive))
        return LayoutSampleKind::report;
    return std::nullopt;
}

// On a layout that cannot be loaded the result is a null image, and error is filled if given. On
// success error is left untouched.
QImage DrawLayoutSample(const QByteArray& layoutFile, LayoutSampleKind kind, int size, QString* error)
{
    TRenderSettings layout;
    layout.graphtype = kind == LayoutSampleKind::chart ? gtDescendants : gtIndiList;
    if (!layout.LoadFromXML(layoutFile)) {
        if (error)
            *error = QStringLiteral("not a layout file that can be read");
        return {};
    }
    substituteFaces(layout);
    return kind == LayoutSampleKind::chart ? drawChart(layout, size) : drawReport(layout, size);
}

// Inserts the previews directly after the first body tag, which must be followed by CR LF; without
// that exact text the result is empty. A match at 100 puts them at 108. Mind the parameter order:
// the larger preview comes first, though the smaller one is written first.
QByteArray WithPreviews(const QByteArray& layoutFile, const QByteArray& preview96x96,
                        const QByteArray& preview48x48)
{
    static const QByteArray body = "<body>\r\n";
    const qsizetype at = layoutFile.indexOf(body);
    if (at < 0)
        return {};
    QByteArray previews;
    SavePreviewToXMLStream(previews, QStringLiteral("preview48x48"), preview48x48);
    SavePreviewToXMLStream(previews, QStringLiteral("preview96x96"), preview96x96);
    QByteArray result = layoutFile;
    result.insert(at + body.size(), previews);
    return result;
}

// The samples are square, so ignoring the aspect ratio distorts nothing. The alpha channel is
// dropped, which costs nothing for pictures painted on opaque white.
QByteArray PreviewPng(const QImage& sample, int size)
{
    const QImage scaled = sample.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "PNG");
    return png;
}

} // namespace tuvo
