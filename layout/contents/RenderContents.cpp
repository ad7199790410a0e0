#include "layout/contents/RenderContents.h"

#include "layout/contents/BuildList.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/LineBreaking.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/Rep.h"
#include "layout/contents/RepShadow.h"
#include "layout/draw/Canvas.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/draw/ScreenFaces.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/pdf/ShadowFuncs.h"
#include "layout/template/CSS.h"
#include "layout/template/RenderSettings.h"
#include "platform/TextRoutines.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace tuvo {


namespace {

constexpr TColor kHighlightColor = 0xFFCFC8;
// The largest shadow mask made at once; beyond it only the visible part is shaded.
constexpr qint64 kMaxShadowPixels = qint64(16) * 1024 * 1024;

// A whole pixel value, or nothing when it does not fit 32 bits (or is not a number).
std::optional<int> pixel(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const std::int64_t rounded = RoundHalfEven(value);
    if (rounded < std::numeric_limits<std::int32_t>::min()
        || rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return int(rounded);
}

bool fits(double value)
{
    return pixel(value).has_value();
}

const TRep& recordRepOf(const TRep& rep)
{
    const TRep* record = rep.RecordRep();
    return record ? *record : rep;
}

// The canvas font of the runs. Sizes are points on the device; the advances are read on
// the measuring canvas at the size whose pixels there are the device's pixels.
class RunFont {
public:
    RunFont(Canvas& canvas, TMeasureCanvas& measure, double devicedpmm)
        : canvas_(canvas), measure_(measure), devicedpmm_(devicedpmm)
    {
    }

    void set(const QString& name, int pixelSize, std::uint8_t style, TColor color)
    {
        name_ = name;
        size_ = pixelSize;
        style_ = style;
        color_ = color;
    }
    void setName(const QString& name) { name_ = name; }
    std::uint8_t style() const { return style_; }
    void setStyle(std::uint8_t style) { style_ = style; }
    int width(const QString& text)
    {
        select();
        return measure_.TextWidth(text);
    }
    void textOut(int x, int y, const QString& s, int baseline, int w)
    {
        select();
        const int pixels = int(RoundHalfEven(size_ * devicedpmm_ * 25.4 / 72));
        XTextOut(canvas_, measure_, ScreenFont(name_, pixels, style_, measure_.MeasuredFace()), color_, x, y,
                 s, baseline, w);
    }

private:
    void select()
    {
        measure_.SetFontName(name_);
        measure_.SetFontSize(size_ * devicedpmm_ / measure_.dpmm());
        measure_.SetFontStyle(style_);
    }

    Canvas& canvas_;
    TMeasureCanvas& measure_;
    double devicedpmm_;
    QString name_;
    int size_ = -1;
    std::uint8_t style_ = 0;
    TColor color_ = 0;
};

struct RunPixels {
    int prefixX, textX, postfixX, y, textW, lineH, baseline, margin, fullW, prefixW, postfixW;
};

std::optional<RunPixels> runPixels(const TRenderListEntry& run, const TRep& rep, const TDevicePlace& place)
{
    const double z = place.zoom, h = place.horzdpmm, v = place.vertdpmm;
    const double pagex = rep.posx * h;
    const double values[] = {
        z * (run.xmm * h + pagex),
        z * (pagex + (double(run.xmm) + run.wmm_prefix) * h),
        z * (pagex + (double(run.xmm) + run.wmm - run.wmm_postfix) * h),
        z * (rep.posy + run.ymm) * v,
        z * h * (double(run.wmm) - run.wmm_prefix - run.wmm_postfix),
        z * v * run.hmm,
        z * v * run.baselinemm,
        z * h * run.wmm_space * 0.6,
        z * h * run.wmm,
        z * h * run.wmm_prefix,
        z * h * run.wmm_postfix,
    };
    int out[std::size(values)];
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const auto p = pixel(values[i]);
        // Offsets are added later: keep the sums within 32 bits as well.
        if (!p || !fits(double(*p) + place.offx) || !fits(double(*p) + place.offy))
            return std::nullopt;
        out[i] = *p;
    }
    return RunPixels{out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8], out[9], out[10]};
}

// Draws the text part of a run: unsplit, or in three pieces with the middle underlined.
void drawRunText(RunFont& font, const TRenderListEntry& run, int x, int y, int baseline, int w)
{
    const bool underlined = (font.style() & fsUnderline) != 0;
    if (run.u_start <= 0 || underlined) {
        font.textOut(x, y, run.s, baseline, w);
        return;
    }
    // u_start and u_end count from 1.
    const QString parts[3] = {run.s.left(run.u_start - 1),
                              run.s.mid(run.u_start - 1, run.u_end - run.u_start + 1), run.s.mid(run.u_end)};
    const double t1 = font.width(parts[0]), t2 = font.width(parts[1]), t3 = font.width(parts[2]);
    const double total = t1 + t2 + t3;
    if (total <= 0) {
        // Nothing to share the width by: the whole run as it is.
        font.textOut(x, y, run.s, baseline, w);
        return;
    }
    const int w1 = int(RoundHalfEven(w * t1 / total));
    const int w2 = int(RoundHalfEven(w * t2 / total));
    const int w3 = int(RoundHalfEven(w * t3 / total));
    const int x2 = x + w1;
    const int x3 = x + int(RoundHalfEven(w * (t1 + t2) / total));
    font.textOut(x, y, parts[0], baseline, w1);
    const std::uint8_t style = font.style();
    font.setStyle(style | fsUnderline);
    font.textOut(x2, y, parts[1], baseline, w2);
    font.setStyle(style);
    font.textOut(x3, y, parts[2], baseline, w3);
}

void RenderPicture(Canvas& canvas, const QString& s, int x, int y, int w, int h, const TDevicePlace& place,
                   const TRenderFrame* frame, bool showselection)
{
    if (!frame)
        return;
    RenderFrame(*frame, canvas, {0, 0, double(x), double(y), double(w), double(h), 1, 1, 1}, showselection,
                {}, coTop);
    TRenderFrame picture;
    picture.picture = true;
    picture.line = false;
    picture.fill = true;
    picture.KeepAspectRatio = true;
    picture.selected = frame->selected;
    // "@file@": the first and last character dropped. The picture comes from the cache of
    // loaded pictures and its drawn copy from the cache of scaled ones.
    picture.SetPicFile(s.mid(1, s.size() - 2));
    const double zh = place.horzdpmm * place.zoom, zv = place.vertdpmm * place.zoom;
    const double left = double(RoundHalfEven(x + frame->FPaddingLeft * zh));
    const double top = double(RoundHalfEven(y + frame->FPaddingTop * zv));
    const double width = double(RoundHalfEven(w - (frame->FPaddingLeft + frame->FPaddingRight) * zh));
    const double height = double(RoundHalfEven(h - (frame->FPaddingTop + frame->FPaddingBottom) * zv));
    RenderFrame(picture, canvas, {0, 0, left, top, width, height, 1, 1, 1}, false, {}, coTop);
    canvas.setNoBrush();
}

// A shadow is soft: on a device finer than this (a printer) it is made at this resolution,
// twice the screen's, and stretched smoothly over its place. At 600 dpi a page of shadowed
// boxes would otherwise take seconds and hundreds of megabytes.
constexpr double kShadowDotsPerMm = 2 * TMeasureCanvas::kMeasuringDpi / 25.4;

// The shadow of the rep for the visible part of the canvas, from the rep's cache or made
// anew: the frame's silhouette and the runs in black, blurred and coloured. A shadow made
// coarser than the device is not kept (the screen's stays); it is handed over in made.
const TRepShadow* shadowOf(Canvas& canvas, TMeasureCanvas* measure, const TDevicePlace& device, TRep& rep,
                           const TRenderFrame& frame, bool RemoveEmptyLines, std::unique_ptr<TRepShadow>& made)
{
    // The shadow's own pixels: the device's, or fewer on a fine device.
    const double coarser = std::min(1.0, kShadowDotsPerMm / std::max(device.horzdpmm, device.vertdpmm));
    TDevicePlace place = device;
    place.horzdpmm *= coarser;
    place.vertdpmm *= coarser;
    const double zh = place.zoom * place.horzdpmm, zv = place.zoom * place.vertdpmm;
    const auto maskW = pixel(rep.dx * zh), maskH = pixel(rep.dy * zv);
    const auto shadowX = pixel((rep.posx + frame.shadowxmm) * zh),
               shadowY = pixel((rep.posy + frame.shadowymm) * zv);
    if (!maskW || !maskH || !shadowX || !shadowY || *maskW <= 0 || *maskH <= 0)
        return nullptr;
    const float radius = float(frame.shadowgaussmm * zh);
    const int blurMargin = 2 * int(std::trunc(radius + 1));
    // Only what can be seen, widened by the blur, is shaded: a box at a high zoom would
    // otherwise take a mask of gigabytes.
    QRect part(0, 0, *maskW, *maskH);
    const QRect deviceVisible = canvas.visibleRect();
    const QRect visible =
        coarser < 1 ? QRectF(deviceVisible.x() * coarser, deviceVisible.y() * coarser,
                             deviceVisible.width() * coarser, deviceVisible.height() * coarser)
                          .toAlignedRect()
                    : deviceVisible;
    const int offx = int(std::floor(place.offx * coarser)), offy = int(std::floor(place.offy * coarser));
    part &= visible.translated(-(offx + *shadowX), -(offy + *shadowY))
                .adjusted(-blurMargin - 1, -blurMargin - 1, blurMargin + 1, blurMargin + 1);
    if (part.isEmpty() || qint64(part.width()) * part.height() > kMaxShadowPixels)
        return nullptr;
    TRepShadow* kept = rep.shadow.get();
    if (kept && kept->zoom == place.zoom && kept->horzdpmm == place.horzdpmm
        && kept->vertdpmm == place.vertdpmm && kept->part == part)
        return kept;

    TBitmap32 mask = TBitmap32::filled(part.width(), part.height(), 0xFFFFFF);
    {
        QImage maskDevice = mask.paintDevice();
        QPainter painter(&maskDevice);
        painter.translate(-part.left(), -part.top());
        QPainterCanvas maskCanvas(&painter, QRect(part));
        RenderFrameMask(frame, maskCanvas, rep.dx, rep.dy, place.horzdpmm, place.vertdpmm, place.zoom);
        TDevicePlace inMask = place;
        inMask.offx = int(RoundHalfEven(-rep.posx * zh));
        inMask.offy = int(RoundHalfEven(-rep.posy * zv));
        RenderDisplayList(maskCanvas, measure, inMask, rep, RemoveEmptyLines, false, true);
    }
    int margin = 0;
    auto shadow = std::make_unique<TRepShadow>();
    shadow->bitmap = CreateColoredShadow(part.width(), part.height(), mask, radius, frame.shadowcolor, &margin,
                                         std::clamp(frame.shadowalpha, 0.0f, 1.0f));
    shadow->zoom = place.zoom;
    shadow->horzdpmm = place.horzdpmm;
    shadow->vertdpmm = place.vertdpmm;
    shadow->part = part;
    shadow->topLeft = QPoint(*shadowX + part.left() - margin, *shadowY + part.top() - margin);
    shadow->scale = coarser;
    if (coarser < 1) {
        made = std::move(shadow);
        return made.get();
    }
    rep.shadow = std::move(shadow);
    return rep.shadow.get();
}

bool selectedIn(const TRenderContents& block, const TRenderListEntry& run, const TRep& record)
{
    return run.idx >= 0 && run.idx < block.Count() && Selected(*block.GetItem(run.idx), &record);
}

void addOnce(QStringList& list, const QString& text)
{
    if (!list.contains(text, Qt::CaseInsensitive))
        list << text;
}

QString styledName(const TRenderFont& font, bool seperateStyles)
{
    if (!seperateStyles)
        return font.name;
    const bool bold = font.style & fsBold, italic = font.style & fsItalic;
    if (bold && italic)
        return font.name + QStringLiteral("-BoldItalic");
    if (bold)
        return font.name + QStringLiteral("-Bold");
    if (italic)
        return font.name + QStringLiteral("-Italic");
    return font.name;
}

template <typename Apply> void forEachFontOf(TRenderContent& item, Apply apply)
{
    apply(item.basicfont);
    if (item.conditionalfonts)
        for (auto& conditional : item.conditionalfonts->items)
            if (conditional->renderfont)
                apply(*conditional->renderfont);
}

template <typename Apply> void forAllFrames(TRenderContents& block, Apply apply)
{
    apply(block.basicframe);
    if (block.conditionalframes)
        for (auto& conditional : block.conditionalframes->items)
            if (conditional->renderframe)
                apply(*conditional->renderframe);
}

} // namespace

QFont ScreenFont(const QString& name, int pixelSize, std::uint8_t style,
                 const TextMeasurer::MeasuredFace& face)
{
    QFont font(name);
    const QStringList families = ScreenFamiliesOfFile(face.file);
    if (!families.isEmpty()) {
        // The measured face by its family and style name: Qt then draws that file's face and
        // neither a face of its own choice nor a synthesised style.
        font.setFamily(families.contains(face.family, Qt::CaseInsensitive) ? face.family : families.first());
        font.setStyleName(face.style);
    }
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    // The advances are given one by one: no kerning or hinting may move the glyphs.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

std::vector<double> FittedAdvances(TMeasureCanvas& measure, const QString& s, int w)
{
    // The clusters of the text: a surrogate pair or a base with its marks is one glyph
    // that is never pulled apart.
    std::vector<qsizetype> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    for (qsizetype at = 0; at >= 0 && at < s.size(); at = finder.toNextBoundary())
        starts.push_back(at);
    const std::vector<int>& prefix = measure.PrefixWidths(s);
    std::vector<std::int64_t> advances(starts.size());
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : s.size();
        const int before = starts[i] > 0 ? prefix[std::size_t(starts[i] - 1)] : 0;
        advances[i] = prefix[std::size_t(end - 1)] - before;
        sum += advances[i];
    }
    const auto count = std::int64_t(advances.size());
    while (count > 0 && sum != w) {
        const std::int64_t d = sum - w;
        const std::int64_t step = d > 0 ? -1 : 1;
        const std::int64_t n = std::llabs(d);
        if (count <= n) {
            // Every cluster changes as often as the whole difference allows at once.
            const std::int64_t each = step * (n / count);
            for (auto& advance : advances)
                advance += each;
            sum += each * count;
        } else {
            for (std::int64_t k = 0; k < n; ++k)
                advances[std::size_t(RoundHalfEven((long double)(count)*k / n))] += step;
            sum += step * n;
        }
    }
    std::vector<double> units(std::size_t(s.size()), 0.0);
    for (std::size_t i = 0; i < starts.size(); ++i)
        units[std::size_t(starts[i])] = double(advances[i]);
    return units;
}

void XTextOut(Canvas& canvas, TMeasureCanvas& measure, const QFont& font, TColor color, int x, int y,
              const QString& s, int baseline, int w)
{
    if (w == 0 || s.isEmpty() || (s.size() == 1 && s.at(0) == QChar(0)))
        return;
    std::vector<double> advances = FittedAdvances(measure, s, w);
    const QString shown = measure.ShownText(s);
    if (shown.size() != s.size()) {
        // A code became a character beyond the BMP: its advance goes to the pair's first unit.
        std::vector<double> spread;
        spread.reserve(std::size_t(shown.size()));
        for (qsizetype i = 0; i < s.size(); ++i) {
            spread.push_back(advances[std::size_t(i)]);
            if (measure.ShownText(QStringView(s).sliced(i, 1)).size() == 2)
                spread.push_back(0);
        }
        advances = std::move(spread);
    }
    canvas.text(QPointF(x, double(y) + baseline), shown, font, color, advances);
}

void NeedDisplayList(TMeasureCanvas* measure, TRep& Rep, bool RemoveEmptyLines)
{
    if (Rep.displaylist)
        return;
    auto list = std::make_unique<TRenderList>();
    if (Rep.contents && !Rep.IsOverflow()) {
        TRenderContents& block = *Rep.contents;
        const TRenderFrame* frame = Frame(block, &Rep);
        const double padL = frame ? frame->FPaddingLeft : 0, padR = frame ? frame->FPaddingRight : 0;
        const double padT = frame ? frame->FPaddingTop : 0, padB = frame ? frame->FPaddingBottom : 0;
        const double dpmm = measure ? measure->dpmm() : 1;
        BuildList(block, measure, &Rep, dpmm, dpmm, *list, RemoveEmptyLines);
        // No overflow list: what no longer fits is freed, the rep keeps its size.
        CalcNewlines(block, *list, nullptr, measure, frame ? frame->Indent : 0, Rep.dx - padL - padR,
                     Rep.dy - padT - padB, dpmm);
        CalcAlignment(block, *list, Rep);
    }
    Rep.displaylist = std::move(list);
}

void ThrowDisplayList(TRep& Rep)
{
    Rep.displaylist.reset();
    Rep.shadow.reset();
}

const TRenderContent* ContentsAt(const TRep& rep, double px, double py)
{
    if (!rep.displaylist || !rep.contents)
        return nullptr;
    const double x = px - rep.posx, y = py - rep.posy;
    for (const auto& run : rep.displaylist->items) {
        if (x >= run->xmm && x <= double(run->xmm) + run->wmm && y >= run->ymm
            && y <= double(run->ymm) + run->hmm)
            return run->idx >= 0 && run->idx < rep.contents->Count() ? rep.contents->GetItem(run->idx)
                                                                     : nullptr;
    }
    return nullptr;
}

void RenderDisplayList(Canvas& canvas, TMeasureCanvas* measure, const TDevicePlace& place, TRep& Rep,
                       bool RemoveEmptyLines, bool showselection, bool asmask)
{
    NeedDisplayList(measure, Rep, RemoveEmptyLines);
    if (!Rep.contents || !measure)
        return;
    const TRenderContents& block = *Rep.contents;
    const TRep& record = recordRepOf(Rep);
    canvas.setNoBrush();
    bool allSelected = true;
    for (const auto& run : Rep.displaylist->items)
        allSelected = allSelected && selectedIn(block, *run, record);

    RunFont font(canvas, *measure, place.horzdpmm);
    for (const auto& entry : Rep.displaylist->items) {
        const TRenderListEntry& run = *entry;
        if (run.idx < 0 || run.idx >= block.Count())
            continue;
        const TRenderContent& item = *block.GetItem(run.idx);
        const bool picture = isPicture(run.s) && !run.newline;
        const double zoomed = place.zoom * run.f_size;
        // Text whose zoomed size falls below one point still has its place on the page: it
        // is drawn at the smallest size (a page thumbnail of a landscape page showed only
        // its frames).
        const int size = picture ? 1 : zoomed > 0 ? std::max(1, int(std::trunc(zoomed))) : 0;
        if (run.s.isEmpty() || size <= 0)
            continue;
        const auto px = runPixels(run, Rep, place);
        if (!px)
            continue;
        if (showselection && !allSelected && selectedIn(block, run, record)) {
            canvas.setPen(kHighlightColor, 1);
            canvas.setBrush(kHighlightColor);
            canvas.fillRect(QRect(QPoint(px->prefixX + place.offx - px->margin, px->y + place.offy),
                                  QPoint(px->prefixX + place.offx + px->fullW + px->margin - 1,
                                         px->y + place.offy + px->lineH - 1)),
                            kHighlightColor);
            canvas.setNoBrush();
        }
        if (picture) {
            RenderPicture(canvas, run.s, px->textX + place.offx, px->y + place.offy, px->textW, px->lineH,
                          place, item.frame.get(), showselection);
            continue;
        }
        font.set(run.f_name, size, run.f_style, asmask ? 0 : run.f_color);
        const int y = px->y + place.offy;
        if (run.wmm_prefix > 0 && item.prefix.enabled) {
            font.setName(item.prefix.fontname.isEmpty() ? run.f_name : item.prefix.fontname);
            font.textOut(px->prefixX + place.offx, y, item.prefix.str, px->baseline, px->prefixW);
        }
        font.setName(run.f_name);
        drawRunText(font, run, px->textX + place.offx, y, px->baseline, px->textW);
        if (run.wmm_postfix > 0 && item.postfix.enabled) {
            if (!item.postfix.fontname.isEmpty())
                font.setName(item.postfix.fontname);
            font.textOut(px->postfixX + place.offx, y, item.postfix.str, px->baseline, px->postfixW);
        }
    }
}

std::optional<std::vector<QRect>> DisplayListMaskExtents(TMeasureCanvas* measure, const TDevicePlace& place,
                                                         TRep& Rep, bool RemoveEmptyLines)
{
    NeedDisplayList(measure, Rep, RemoveEmptyLines);
    std::vector<QRect> extents;
    if (!Rep.contents || !measure)
        return extents;
    const TRenderContents& block = *Rep.contents;
    // The same runs, sizes and places as RenderDisplayList draws.
    for (const auto& entry : Rep.displaylist->items) {
        const TRenderListEntry& run = *entry;
        if (run.idx < 0 || run.idx >= block.Count())
            continue;
        if (isPicture(run.s) && !run.newline)
            return std::nullopt;
        const double zoomed = place.zoom * run.f_size;
        const int size = zoomed > 0 ? std::max(1, int(std::trunc(zoomed))) : 0;
        if (run.s.isEmpty() || size <= 0)
            continue;
        const auto px = runPixels(run, Rep, place);
        if (!px)
            continue;
        // A glyph's ink may pass its advance (an italic overhang, an accent above a capital)
        // by a fraction of the em: a quarter of the font's pixels on every side covers it.
        const double pixels = double(size) * place.horzdpmm * 25.4 / 72;
        const double room = std::max(2.0, std::ceil(pixels / 4) + 1);
        const double left = std::min({px->prefixX, px->textX, px->postfixX}) + double(place.offx) - room;
        const double right = std::max({double(px->prefixX) + px->fullW, double(px->textX) + px->textW,
                                       double(px->postfixX) + px->postfixW})
                             + place.offx + room;
        // Above the baseline at most the em, below it at most half of it, even in a line
        // drawn tighter than its font.
        const double baseline = double(px->y) + place.offy + px->baseline;
        const double top = std::min(double(px->y) + place.offy, baseline - pixels) - room;
        const double bottom = std::max(double(px->y) + place.offy + px->lineH, baseline + pixels / 2) + room;
        // Beyond 32-bit pixels nothing can be said: the caller draws.
        if (!fits(left) || !fits(right) || !fits(top) || !fits(bottom))
            return std::nullopt;
        extents.emplace_back(QPoint(int(std::floor(left)), int(std::floor(top))),
                             QPoint(int(std::ceil(right)) - 1, int(std::ceil(bottom)) - 1));
    }
    return extents;
}

void Render(Canvas& canvas, TMeasureCanvas* measure, const TDevicePlace& place, TRep* Rep,
            bool RemoveEmptyLines, bool showselection, bool hideshadows)
{
    if (!Rep || !Rep->contents)
        return;
    const double zh = place.zoom * place.horzdpmm, zv = place.zoom * place.vertdpmm;
    if (!fits(Rep->posx * zh + place.offx) || !fits(Rep->posy * zv + place.offy))
        return;
    const TRenderFrame* frame = Frame(*Rep->contents, &recordRepOf(*Rep));
    if (frame && frame->shadow && !hideshadows) {
        std::unique_ptr<TRepShadow> made;
        if (const TRepShadow* shadow = shadowOf(canvas, measure, place, *Rep, *frame, RemoveEmptyLines, made)) {
            if (shadow->scale < 1) {
                const double k = 1 / shadow->scale;
                canvas.blend(shadow->bitmap, QRectF(shadow->topLeft.x() * k + place.offx,
                                                    shadow->topLeft.y() * k + place.offy,
                                                    shadow->bitmap.width() * k, shadow->bitmap.height() * k));
            } else {
                canvas.blend(shadow->bitmap, shadow->topLeft + QPoint(place.offx, place.offy));
            }
        }
    }
    if (frame) {
        FramePlacement at{place.offx,
                          place.offy,
                          Rep->posx * place.zoom,
                          Rep->posy * place.zoom,
                          Rep->dx * place.zoom,
                          Rep->dy * place.zoom,
                          place.horzdpmm,
                          place.vertdpmm,
                          place.zoom};
        RenderFrame(*frame, canvas, at, showselection, Rep->contents->caption,
                    Rep->contents->captionorientation);
    }
    RenderDisplayList(canvas, measure, place, *Rep, RemoveEmptyLines, showselection, false);
}

void AddFontNames(const TRenderContent& item, QStringList& fontlist, bool seperateStyles)
{
    addOnce(fontlist, styledName(item.basicfont, seperateStyles));
    if (item.conditionalfonts)
        for (const auto& conditional : item.conditionalfonts->items)
            if (conditional->renderfont)
                addOnce(fontlist, styledName(*conditional->renderfont, seperateStyles));
    if (!item.prefix.fontname.isEmpty())
        addOnce(fontlist, item.prefix.fontname);
    if (!item.postfix.fontname.isEmpty())
        addOnce(fontlist, item.postfix.fontname);
}

void AddFontNames(const TRenderContents& block, QStringList& fontlist, bool seperateStyles)
{
    for (const auto& item : block.items)
        AddFontNames(*item, fontlist, seperateStyles);
}

void AddColors(const TRenderContent& item, QStringList& colorlist)
{
    addOnce(colorlist, ColorToStr(item.basicfont.color));
    if (item.conditionalfonts)
        for (const auto& conditional : item.conditionalfonts->items)
            if (conditional->renderfont)
                addOnce(colorlist, ColorToStr(conditional->renderfont->color));
}

void AddColors(const TRenderContents& block, QStringList& colorlist)
{
    for (const auto& item : block.items)
        AddColors(*item, colorlist);
    const auto frameColors = [&colorlist](const TRenderFrame& frame) {
        if (frame.line)
            addOnce(colorlist, ColorToStr(frame.linecolor));
        if (frame.fill)
            addOnce(colorlist, ColorToStr(frame.fillcolor));
    };
    frameColors(block.basicframe);
    if (block.conditionalframes)
        for (const auto& conditional : block.conditionalframes->items)
            if (conditional->renderframe)
                frameColors(*conditional->renderframe);
}

void EnumFontNames(const TRenderSettings& settings, QStringList& fontlist, bool seperatestyles)
{
    for (int area = 0; area < kContentAreaCount; ++area)
        AddFontNames(settings.Area(area), fontlist, seperatestyles);
}

void EnumColors(const TRenderSettings& settings, QStringList& colorlist)
{
    for (int area = 0; area < kContentAreaCount; ++area)
        AddColors(settings.Area(area), colorlist);
}

void SetAllFontNames(TRenderContent& item, const QString& AFontName)
{
    forEachFontOf(item, [&](TRenderFont& font) { font.name = AFontName; });
}

void SetAllFontSizes(TRenderContent& item, int ASize)
{
    if (ASize != 0)
        forEachFontOf(item, [&](TRenderFont& font) { font.size = ASize; });
}

void SetAllFontColors(TRenderContent& item, TColor Acolor)
{
    if (Acolor != kNoColor)
        forEachFontOf(item, [&](TRenderFont& font) { font.color = Acolor; });
}

void SetAllFontStyles(TRenderContent& item, std::uint8_t Astyles, TCaseConversion ACaseConversion)
{
    forEachFontOf(item, [&](TRenderFont& font) {
        font.style = Astyles;
        font.caseconversion = ACaseConversion;
    });
}

void SetAllFonts(TRenderContent& item, const QString& AFontName, int ASize, TColor Acolor,
                 std::uint8_t Astyles, TCaseConversion ACaseConversion)
{
    if (!AFontName.isEmpty())
        SetAllFontNames(item, AFontName);
    SetAllFontSizes(item, ASize);
    SetAllFontColors(item, Acolor);
    SetAllFontStyles(item, Astyles, ACaseConversion);
}

void ClearConditionals(TRenderContent& item)
{
    item.conditionalfonts.reset();
}

void SetAllLeftMargins(TRenderContents& block, int AValue)
{
    forAllFrames(block, [&](TRenderFrame& frame) { frame.FMarginLeft = AValue; });
}

void SetAllRightMargins(TRenderContents& block, int AValue)
{
    forAllFrames(block, [&](TRenderFrame& frame) { frame.FMarginRight = AValue; });
}

void SetAllTopMargins(TRenderContents& block, int AValue)
{
    forAllFrames(block, [&](TRenderFrame& frame) { frame.FMarginTop = AValue; });
}

void SetAllBottomMargins(TRenderContents& block, int AValue)
{
    forAllFrames(block, [&](TRenderFrame& frame) { frame.FMarginBottom = AValue; });
}

void SetAllPageBreakBefore(TRenderContents& block, TPageBreakBefore AValue)
{
    forAllFrames(block, [&](TRenderFrame& frame) { frame.pagebreakbefore = AValue; });
}

void AddNewline(TRenderContents& block)
{
    block.Add(TRenderContent::CreateNewline());
}

} // namespace tuvo
