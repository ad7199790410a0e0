#include "layout/contents/BuildList.h"

#include "layout/contents/Conditions.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RenderList.h"
#include "layout/contents/Rep.h"
#include "layout/template/LayoutLog.h"
#include "layout/template/RenderSettings.h"

#include "model/PropertyPaths.h"
#include "model/StringTools.h"

#include <cmath>

namespace tuvo {

namespace {

const QString kAll = QStringLiteral("[ALL]");
constexpr qsizetype kAllLength = 5;

// The value's ends lose blanks and control characters.
QString trimmedValue(const QString& s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

// The item's path with every [ALL] replaced by the current element of its level; levels
// met for the first time start here. False when the path nests too deep.
bool rewritePath(const QString& path, int itemIndex, const TRep* rep, TBuildListLoops& loops,
                 QString& rewritten)
{
    if (path.count(kAll) > maxloopdepth)
        return false;
    rewritten = path;
    qsizetype segmentStart = 0; // in the unrewritten path
    qsizetype originalFrom = 0;
    for (int level = 1;; ++level) {
        const qsizetype original = path.indexOf(kAll, originalFrom);
        const qsizetype at = rewritten.indexOf(kAll);
        if (original < 0 || at < 0)
            break;
        const qsizetype segmentEnd = std::min(original + kAllLength + 1, path.size());
        TBuildListLoop& loop = loops.stack[std::size_t(level)];
        if (loops.depth < level) {
            loops.depth = level;
            loop.startitem = itemIndex;
            loop.infostr = path.mid(segmentStart, segmentEnd - segmentStart);
            loop.count = rep ? rep->GetInfoCount(rewritten) : 0;
            loop.cycle = 1;
        }
        rewritten.replace(at, kAllLength, QLatin1Char('[') + QString::number(loop.cycle) + QLatin1Char(']'));
        segmentStart = segmentEnd;
        originalFrom = original + kAllLength;
    }
    return true;
}

QString repetitionPrefix(const TBuildListLoops& loops)
{
    QString prefix;
    for (int level = 1; level <= loops.depth; ++level)
        prefix += loops.stack[std::size_t(level)].infostr;
    return prefix;
}

// The index of the item to process next: the next one, or the start of the innermost
// repetition that has another cycle.
int nextItem(const TRenderContents& block, int index, TBuildListLoops& loops)
{
    while (loops.depth > 0) {
        if (index < block.Count() && block.GetItem(index)->infostr.startsWith(repetitionPrefix(loops)))
            return index;
        TBuildListLoop& loop = loops.stack[std::size_t(loops.depth)];
        ++loop.cycle;
        if (loop.cycle <= loop.count)
            return loop.startitem;
        --loops.depth;
    }
    return index;
}

QString itemValue(const TRenderContent& item, QString path, const TRep* rep)
{
    if (item.newline && !path.contains(kNewLineStep))
        path += kNewLineStep;
    if (path.isEmpty())
        return {};
    if (path.startsWith(QLatin1String("\"=")))
        return evaluate(rep, path.mid(2, path.size() - 3));
    if (path.startsWith(QLatin1Char('"')))
        return path.mid(1, path.size() - 2);
    return rep ? trimmedValue(rep->GetInfo(path)) : QString();
}

double orOne(double dpmm)
{
    return dpmm == 0 ? 1.0 : dpmm;
}

// Prefix and postfix texts measured straight on the canvas, which ExTextSize left at three
// times the size.
double canvasWidthMm(TMeasureCanvas& canvas, const QString& text, double horzdpmm)
{
    return canvas.TextWidth(text) / 3.0 / horzdpmm;
}

void addRuns(TRenderContents& block, int index, QString value, TMeasureCanvas* canvas, const TRep* rep,
             double horzdpmm, double vertdpmm, TRenderList& list, bool RemoveEmptyLines)
{
    TRenderContent& item = *block.GetItem(index);
    bool firstLine = true;
    do {
        QString line;
        StripFirstLine(value, line);
        const bool lastLine = value.isEmpty();
        auto run = std::make_unique<TRenderListEntry>();
        run->newline = firstLine ? item.newline : true;
        CalcUnderLinePositions(line, run->u_start, run->u_end);
        const bool picture = isPicture(line);
        if (picture && !item.frame) {
            // The picture keeps this frame with the item from now on.
            item.frame = std::make_unique<TRenderFrame>();
            item.frame->WidthMode = smConstant;
            item.frame->HeightMode = smConstant;
        }
        const TRenderFont* font = RenderFont(item, rep);
        if (font) {
            if (font->caseconversion == ccUpperCase)
                line = UpperCaseEx(line);
            run->f_name = font->name;
            run->f_size = font->size;
            run->f_style = font->style;
            run->f_color = font->color;
            if (font->script != normalscript)
                run->f_size = std::int32_t(std::nearbyint(font->size * 0.65));
        } else {
            run->f_size = 1;
            run->f_name = QStringLiteral("none");
        }
        run->s = line;
        if (!line.isEmpty())
            run->wmm = run->hmm = 1;
        if (picture && item.frame) {
            run->wmm = item.frame->WidthMode == smNoConstraint ? 40.0f : float(item.frame->WidthSetup);
            run->hmm = item.frame->HeightMode == smNoConstraint ? 40.0f : float(item.frame->HeightSetup);
        } else if (canvas && font) {
            const TTextSize size = ExTextSize(canvas, run->f_name, run->f_size, run->f_style, line);
            run->wmm = float(size.width / horzdpmm);
            run->hmm = float(size.height / vertdpmm);
            run->wmm_space = float(size.space / horzdpmm);
            run->baselinemm = float(size.ascent / vertdpmm);
            run->baselineoffsetmm = 0;
            if (font->script == superscript)
                run->baselineoffsetmm = -0.35f * run->hmm;
            else if (font->script == subscript)
                run->baselineoffsetmm = float(size.ascent / 3 / vertdpmm);
            if (run->newline && run->wmm == 0 && RemoveEmptyLines)
                run->hmm = 0;
        }
        if (firstLine && item.prefix.enabled && run->wmm > 0) {
            if (!item.prefix.fontname.isEmpty()) {
                // Drawn in its own font at the size and style the canvas still has.
                if (canvas) {
                    canvas->SetFontName(item.prefix.fontname);
                    run->wmm_prefix = float(canvasWidthMm(*canvas, item.prefix.str, horzdpmm));
                } else {
                    run->wmm_prefix = 1;
                }
                run->wmm += run->wmm_prefix;
            } else {
                if (canvas)
                    run->wmm += float(canvasWidthMm(*canvas, item.prefix.str, horzdpmm));
                run->s = item.prefix.str + run->s;
                if (run->u_start != 0) {
                    run->u_start += std::int32_t(item.prefix.str.size());
                    run->u_end += std::int32_t(item.prefix.str.size());
                }
            }
        }
        if (lastLine && item.postfix.enabled && run->wmm > 0) {
            if (!item.postfix.fontname.isEmpty()) {
                if (canvas) {
                    canvas->SetFontName(item.postfix.fontname);
                    run->wmm_postfix = float(canvasWidthMm(*canvas, item.postfix.str, horzdpmm));
                    run->wmm += run->wmm_postfix;
                    canvas->SetFontName(run->f_name);
                } else {
                    run->wmm_postfix = 1;
                }
            } else {
                if (canvas)
                    run->wmm += float(canvasWidthMm(*canvas, item.postfix.str, horzdpmm));
                run->s += item.postfix.str;
            }
        }
        run->idx = index;
        list.Add(std::move(run));
        firstLine = false;
    } while (!value.isEmpty());
}

} // namespace

bool isPicture(const QString& s)
{
    return s.size() >= 2 && s.startsWith(QLatin1Char('@'));
}

void StripFirstLine(QString& fromstr, QString& firstline)
{
    const qsizetype cr = fromstr.indexOf(QLatin1Char('\r'));
    if (cr < 0) {
        firstline = fromstr;
        fromstr.clear();
        return;
    }
    firstline = fromstr.left(cr);
    qsizetype next = cr + 1;
    if (next < fromstr.size() && fromstr.at(next) == QLatin1Char('\n'))
        ++next;
    fromstr = fromstr.mid(next);
}

void CalcUnderLinePositions(QString& s, std::int32_t& u_start, std::int32_t& u_end)
{
    if (isPicture(s))
        return;
    const qsizetype first = s.indexOf(QLatin1Char('_'));
    if (first < 0)
        return;
    // A single underscore marks nothing: it is part of the text ("Lionel of_Antwerp", as a
    // file may name him) and stays.
    const qsizetype next = s.indexOf(QLatin1Char('_'), first + 1);
    if (next < 0) {
        u_start = u_end = 0;
        return;
    }
    s.remove(first, 1);
    const qsizetype second = next - 1; // its place once the first is gone
    s.remove(second, 1);
    u_start = std::int32_t(first + 1);
    u_end = std::int32_t(second);
}

void BuildList(TRenderContents& block, TMeasureCanvas* canvas, const TRep* rep, double horzdpmm,
               double vertdpmm, TRenderList& list, bool RemoveEmptyLines)
{
    horzdpmm = orOne(horzdpmm);
    vertdpmm = orOne(vertdpmm);
    TBuildListLoops loops;
    int index = 0;
    while (index < block.Count()) {
        const TRenderContent& item = *block.GetItem(index);
        QString path;
        if (!rewritePath(item.infostr, index, rep, loops, path)) {
            layoutDiagnostic(
                QStringLiteral("A field path repeats more than %1 levels deep and is left out: %2")
                    .arg(maxloopdepth)
                    .arg(item.infostr));
        } else {
            QString value = itemValue(item, path, rep);
            const bool skipLeadingBreak = index == 0 && item.newline && loops.depth > 0
                                          && loops.stack[std::size_t(loops.depth)].cycle == 1
                                          && path != kNewLineStep;
            if (!value.isEmpty() && !skipLeadingBreak) {
                if (item.newline)
                    value.clear();
                addRuns(block, index, value, canvas, rep, horzdpmm, vertdpmm, list, RemoveEmptyLines);
            }
        }
        index = nextItem(block, index + 1, loops);
    }
}

} // namespace tuvo
