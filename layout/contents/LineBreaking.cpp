#include "layout/contents/LineBreaking.h"

#include "layout/contents/BuildList.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RenderList.h"
#include "layout/contents/Rep.h"
#include "layout/template/RenderSettings.h"

#include <algorithm>
#include <climits>

namespace tuvo {

namespace {

// Tolerances: of the wrap test and the vertical fit of text; of a line that counts as empty
// for right tabs; the smallest picture height that still counts.
constexpr double kFitTolerance = 0.2;
constexpr double kEmptyLine = 0.01;
constexpr double kSmallestPicture = 0.1;

const TRenderContent* itemOf(const TRenderContents& block, const TRenderListEntry& run)
{
    return run.idx >= 0 && run.idx < block.Count() ? block.GetItem(run.idx) : nullptr;
}

// How many leading characters stay on the line: up to the last space before the first
// character that no longer fits, else every character that fits. Never fewer than one, so
// that a tab or indent beyond the box still moves on, and never half a surrogate pair. The
// text's length when all of it fits.
qsizetype cutPosition(const QString& s, const std::vector<int>& prefixWidths, double lwmm, double maxdxmm,
                      double horzdpmm)
{
    const auto exceeds = [&](int pixels) { return lwmm + pixels / horzdpmm > maxdxmm; };
    const auto first = std::find_if(prefixWidths.begin(), prefixWidths.end(), exceeds);
    const qsizetype fitting = qsizetype(first - prefixWidths.begin());
    const qsizetype space = s.left(std::min(fitting + 1, s.size())).lastIndexOf(QLatin1Char(' '));
    if (space >= 0)
        return std::max<qsizetype>(space + 1, 1);
    qsizetype c = std::max<qsizetype>(fitting, 1);
    if (c < s.size() && s.at(c - 1).isHighSurrogate() && s.at(c).isLowSurrogate())
        c = c > 1 ? c - 1 : c + 1;
    // A single character kept against the width may be followed by a space: that space is
    // the cut, as it would have been had the character fitted.
    if (c < s.size() && s.at(c) == QLatin1Char(' '))
        ++c;
    return c;
}

// Cuts the run where it stops fitting; the rest becomes a new run, returned to be handled
// next. nullptr when no cut leaves something on both sides.
std::unique_ptr<TRenderListEntry> splitRun(TRenderListEntry& run, TMeasureCanvas& canvas, double lwmm,
                                           double maxdxmm, double horzdpmm)
{
    canvas.SetFontName(run.f_name);
    canvas.SetFontSize(run.f_size);
    canvas.SetFontStyle(run.f_style);
    const QString s = run.s;
    const qsizetype c = cutPosition(s, canvas.PrefixWidths(s), lwmm, maxdxmm, horzdpmm);
    if (c >= s.size())
        return nullptr;
    auto piece = std::make_unique<TRenderListEntry>();
    piece->f_name = run.f_name;
    piece->f_style = run.f_style;
    piece->f_size = run.f_size;
    piece->f_color = run.f_color;
    piece->wmm_space = run.wmm_space;
    piece->baselinemm = run.baselinemm;
    piece->baselineoffsetmm = run.baselineoffsetmm;
    piece->idx = run.idx;
    piece->hmm = run.hmm;
    piece->wmm_postfix = run.wmm_postfix;
    run.wmm_postfix = 0;
    piece->s = s.mid(c);
    piece->u_start = run.u_start - std::int32_t(c);
    piece->u_end = run.u_end - std::int32_t(c);
    if (piece->u_start < 1) {
        if (piece->u_end >= 1) {
            piece->u_start = 1;
        } else {
            piece->u_start = 0;
            piece->u_end = 0;
        }
    }
    run.s = s.left(c);
    if (run.s.endsWith(QLatin1Char(' ')))
        run.s.chop(1);
    if (c < run.u_start)
        run.u_start = run.u_end = 0;
    else if (c < run.u_end)
        run.u_end = std::int32_t(c);
    run.wmm = float(canvas.TextWidth(run.s) / horzdpmm) + run.wmm_prefix;
    piece->wmm = float(canvas.TextWidth(piece->s) / horzdpmm) + piece->wmm_postfix;
    return piece;
}

void freeOverflow(TRep& rep)
{
    // A second pass over an overflow rep that already overflowed: the old continuation goes.
    if (rep.overflow) {
        TRep* old = rep.overflow;
        rep.overflow = nullptr;
        std::unique_ptr<TRep> owned = rep.parentlist ? rep.parentlist->Extract(old) : nullptr;
        if (!owned)
            owned.reset(old);
    }
}

} // namespace

void CalcNewlines(const TRenderContents& block, TRenderList& list, TRenderList* overflowlist,
                  TMeasureCanvas* canvas, double indentmm, double maxdxmm, double maxdymm, double horzdpmm)
{
    if (maxdxmm < 0)
        return;
    horzdpmm = horzdpmm == 0 ? 1.0 : horzdpmm;
    double cymm = 0;
    double lhmm = 0;
    double lwmm = indentmm < 0 ? -indentmm : 0;
    // Where the current line starts: a negatively indented first line holds nothing yet at
    // its indent, and must not be broken before its first run.
    double linestartmm = lwmm;
    int LastValid = -1;
    for (int i = 0; i < list.Count(); ++i) {
        TRenderListEntry& run = *list.GetItem(i);
        const TRenderContent* item = itemOf(block, run);
        const TRenderAlignment alignment = item ? item->alignment : raLeft;
        const double tabpos = item ? item->tabpos : 0;
        const bool neednewline =
            (alignment == raTabLeft && tabpos < lwmm)
            || (alignment == raTabRight && lwmm + run.wmm > tabpos && lwmm > kEmptyLine)
            || (item && item->newline) || run.newline
            || (lwmm + run.wmm > maxdxmm + kFitTolerance && lwmm > indentmm && lwmm > linestartmm);
        if (neednewline) {
            cymm += lhmm;
            lwmm = indentmm > 0 ? indentmm : 0;
            linestartmm = lwmm;
            lhmm = 0;
        }
        if (alignment == raTabLeft)
            lwmm = tabpos;
        else if (alignment == raTabRight)
            lwmm = std::max(0.0, tabpos - run.wmm);
        const bool picture = isPicture(run.s);
        if (canvas && lwmm + run.wmm > maxdxmm + kFitTolerance && !run.s.isEmpty() && !picture)
            if (auto piece = splitRun(run, *canvas, lwmm, maxdxmm, horzdpmm))
                list.Insert(i + 1, std::move(piece));
        run.xmm = float(lwmm);
        run.ymm = float(cymm);
        bool fits;
        if (picture) {
            run.wmm = std::min(run.wmm, float(maxdxmm));
            if (cymm + run.hmm > maxdymm)
                run.hmm = float(maxdymm - cymm);
            fits = run.hmm > kSmallestPicture;
        } else {
            fits = cymm + run.hmm - kFitTolerance <= maxdymm;
        }
        if (fits)
            LastValid = i;
        lhmm = std::max(lhmm, double(run.hmm));
        if (run.wmm > 0)
            lwmm += run.wmm + run.wmm_space;
    }
    while (list.Count() > LastValid + 1) {
        std::unique_ptr<TRenderListEntry> moved = list.Extract(LastValid + 1);
        if (overflowlist)
            overflowlist->Add(std::move(moved));
    }
}

void CalcAlignment(const TRenderContents& block, TRenderList& list, const TRep& rep)
{
    const TRenderFrame* frame = Frame(block, rep.RecordRep());
    const double W = frame ? rep.dx - frame->FPaddingLeft - frame->FPaddingRight : rep.dx;
    const int count = list.Count();
    // The lines, as maximal stretches of runs at one height.
    std::vector<std::pair<int, int>> lines;
    for (int i = 0; i < count;) {
        int j = i;
        while (j + 1 < count && list.GetItem(j + 1)->ymm == list.GetItem(i)->ymm)
            ++j;
        lines.emplace_back(i, j);
        i = j + 1;
    }
    for (int i = 0; i < count;) {
        const TRenderContent* item = itemOf(block, *list.GetItem(i));
        if (item && item->newline) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < count && list.GetItem(j + 1)->ymm == list.GetItem(i)->ymm)
            ++j;
        const TRenderListEntry& last = *list.GetItem(j);
        const double w = j == i ? last.wmm : last.xmm + last.wmm;
        const TRenderAlignment alignment = item ? item->alignment : raLeft;
        const double move = alignment == raCenter ? (W - w) / 2 : alignment == raRight ? W - w : 0;
        if (move != 0)
            for (int k = i; k <= j; ++k)
                list.GetItem(k)->xmm += float(move);
        i = j + 1;
    }
    for (const auto& [first, last] : lines) {
        float baseline = 0;
        for (int k = first; k <= last; ++k)
            if (!list.GetItem(k)->s.isEmpty())
                baseline = std::max(baseline, list.GetItem(k)->baselinemm);
        for (int k = first; k <= last; ++k) {
            TRenderListEntry& run = *list.GetItem(k);
            if (!isPicture(run.s))
                run.ymm += baseline - run.baselinemm + run.baselineoffsetmm;
        }
    }
    const float left = frame ? float(frame->FPaddingLeft) : 0;
    const float top = frame ? float(frame->FPaddingTop) : 0;
    for (auto& run : list.items) {
        run->xmm += left;
        run->ymm += top;
    }
}

void Calc(TRenderContents& block, TMeasureCanvas* canvas, double horzdpmm, double vertdpmm, TRep& rep,
          bool RemoveEmptyLines, double maxdx, double maxdy, double& dx, double& dy, double forcedx)
{
    const TRenderFrame* frame = Frame(block, rep.RecordRep());
    if (!rep.IsOverflow())
        rep.ThrowDisplayList();
    horzdpmm = horzdpmm == 0 ? 1.0 : horzdpmm;
    vertdpmm = vertdpmm == 0 ? 1.0 : vertdpmm;
    const double padL = frame ? frame->FPaddingLeft : 0, padR = frame ? frame->FPaddingRight : 0;
    const double padT = frame ? frame->FPaddingTop : 0, padB = frame ? frame->FPaddingBottom : 0;
    double width = maxdx != 0 ? (maxdx - padL - padR) * horzdpmm : double(INT_MAX);
    if (frame && frame->WidthMode != smNoConstraint)
        width = std::min(width, (frame->WidthSetup - padL - padR) * horzdpmm);
    const double height = maxdy != 0 ? (maxdy - padT - padB) * vertdpmm : double(INT_MAX);

    std::unique_ptr<TRenderList> list;
    if (rep.IsOverflow()) {
        list = rep.displaylist ? std::move(rep.displaylist) : std::make_unique<TRenderList>();
        freeOverflow(rep);
    } else {
        list = std::make_unique<TRenderList>();
        BuildList(block, canvas, &rep, horzdpmm, vertdpmm, *list, RemoveEmptyLines);
    }
    auto overflowlist = std::make_unique<TRenderList>();
    CalcNewlines(block, *list, overflowlist.get(), canvas, frame ? frame->Indent : 0, width / horzdpmm,
                 height / vertdpmm, horzdpmm);
    if (overflowlist->Count() > 0) {
        auto* continuation = new TOverflowRep(&rep, std::move(overflowlist));
        // Owned by the list after the rep; a rep in no list keeps it through its link.
        const int at = rep.parentlist ? rep.parentlist->IndexOf(&rep) : -1;
        if (at >= 0)
            rep.parentlist->Insert(at + 1, std::unique_ptr<TRep>(continuation));
    }
    dx = 0;
    dy = 0;
    for (const auto& run : list->items) {
        if (run->wmm > 0)
            dx = std::max(dx, double(run->xmm) + run->wmm);
        dy = std::max(dy, double(run->ymm) + run->hmm);
    }
    if (frame && (dx != 0 || dy != 0)) {
        dx += padL + padR;
        dy += padT + padB;
    }
    rep.dx = forcedx >= 0 ? forcedx : dx;
    rep.dy = dy;
    rep.displaylist = std::move(list);
    CalcAlignment(block, *rep.displaylist, rep);
}

} // namespace tuvo
