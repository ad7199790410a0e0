#include "layout/template/LayoutFileText.h"
#include "layout/template/RenderSettings.h"

#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "platform/NumberText.h"
#include "platform/TextRoutines.h"
#include "platform/XmlEscape.h"

#include <algorithm>

// What a layout file keeps of a template, in one place. A written file read back gives
// the template as this function leaves it; everything it changes is what the format does
// not hold:
//
// - run-time state: captions and their orientation, selection marks, class names, the
//   sort entries' last subheader texts;
// - what the page set-up and the outputs fill: page geometry, AutoOrientation,
//   AutoMinMargins, IndentGenerations, CreateAssociatedElements;
// - options the template's kind does not use (they read back as their defaults), and the
//   connector's link style (set by kind when reading);
// - connector widths in whole tenths and radii in whole millimetres;
// - colours beyond 24 bits (the "no colour" mark);
// - numbers written with 5 significant digits;
// - alignments other than left, right and centre (read as left), tab positions;
// - the alignment of a line break (it takes that of its division), its font (the area's
//   first item's), its prefix, suffix, own frame and a text that is not a repeat path;
//   a repeat path loses blanks at its ends, line breaks become blanks, and a ";" outside
//   quotes and parentheses ends it;
// - empty font names (the inherited name is used), underline together with strike-out
//   (strike-out wins);
// - conditional fonts and frames with a blank condition, later entries with the same
//   condition (the first always wins anyway), conditional fonts equal to their basic font;
//   conditional fonts of an item whose condition is also a conditional frame's come
//   first, in the frames' order;
// - a disabled prefix or suffix, or one with an empty text;
// - frames: smConstrained (read as smConstant), KeepAspectRatio, pbbUnknown (read as
//   pbbAuto), whole-millimetre indents; the border's colour and width while it is off, the
//   fill colour and gradient while they are not drawn, the shadow's settings while it is
//   off (a conditional frame keeps those of its basic frame), colourising without a
//   picture; a picture always comes with fill; a picture path "res://tuvo.exe/NAME" reads
//   as the built-in "*NAME"; data addresses lose their blanks;
// - characters XML cannot carry, which become U+FFFD.
namespace tuvo {

namespace {

TColor rgb(TColor color)
{
    return color & 0xFFFFFF;
}

// A number as it reads back from the file.
long double viaText(long double value, int exponentDigits)
{
    return NumberText::parseNumber(FloatToXMLformat(value, exponentDigits)).value_or(0.0L);
}

std::int32_t roundInt(long double value)
{
    return std::int32_t(RoundHalfEven(value));
}

QString xml(const QString& text)
{
    return XmlCharactersOnly(text);
}

void keepFont(TRenderFont& font, const QString& inheritedName)
{
    font.name = font.name.isEmpty() ? inheritedName : xml(font.name);
    font.color = rgb(font.color);
    if ((font.style & fsUnderline) && (font.style & fsStrikeOut))
        font.style &= ~fsUnderline;
    font.style &= 0x0F;
    font.selected = false;
}

// kept holds what reading starts from (a fresh frame, or a copy of the basic frame for a
// conditional one); the properties the file carries are taken from frame.
void keepFrame(TRenderFrame& kept, const TRenderFrame& frame)
{
    kept.pagebreakbefore = frame.pagebreakbefore == pbbUnknown ? pbbAuto : frame.pagebreakbefore;
    kept.FPaddingTop = frame.FPaddingTop;
    kept.FPaddingBottom = frame.FPaddingBottom;
    kept.FPaddingRight = frame.FPaddingRight;
    kept.FMarginTop = frame.FMarginTop;
    kept.FMarginBottom = frame.FMarginBottom;
    kept.FMarginLeft = frame.FMarginLeft;
    kept.FMarginRight = frame.FMarginRight;
    kept.Indent = frame.Indent == 0 ? 0.0 : 0.0 - double(roundInt(viaText(-frame.Indent, 3)));
    kept.FPaddingLeft =
        frame.Indent > 0 ? roundInt(viaText(frame.Indent + frame.FPaddingLeft, 3)) : frame.FPaddingLeft;
    if (kept.Indent > 0)
        kept.FPaddingLeft = roundInt(kept.FPaddingLeft - kept.Indent);

    kept.line = frame.line;
    if (frame.line) {
        kept.linecolor = rgb(frame.linecolor);
        kept.linewidth = float(viaText(frame.linewidth / 10.0L, 2) * 10);
    }
    if (frame.picture) {
        kept.picture = true;
        kept.fill = true;
        kept.gradient = false;
        QString reference = xml(frame.apicfile);
        if (reference.startsWith(QLatin1String("data:")))
            reference.remove(u' ').remove(u'\r').remove(u'\n').remove(u'\t');
        else if (reference.startsWith(QLatin1String("res://tuvo.exe/")))
            reference = u'*' + reference.mid(15);
        kept.SetPicFile(reference);
    } else if (frame.fill && frame.gradient) {
        kept.picture = false;
        kept.fill = kept.gradient = true;
        kept.fillcolor = rgb(frame.fillcolor);
        kept.gradientcolor = rgb(frame.gradientcolor);
        kept.gradientangle = roundInt(viaText(qint64(frame.gradientangle) - 180, 3)) + 180;
    } else if (frame.fill) {
        kept.picture = kept.gradient = false;
        kept.fill = true;
        kept.fillcolor = rgb(frame.fillcolor);
    } else {
        kept.picture = false;
        kept.fill = false;
    }
    kept.colorize = frame.picture && frame.colorize;
    if (kept.colorize) {
        kept.fillcolor = rgb(frame.fillcolor);
        kept.linecolor = rgb(frame.linecolor);
    }
    kept.shadow = frame.shadow;
    if (frame.shadow) {
        kept.shadowxmm = float(viaText(frame.shadowxmm, 3));
        kept.shadowymm = float(viaText(frame.shadowymm, 3));
        kept.shadowgaussmm = float(viaText(frame.shadowgaussmm, 3));
        kept.shadowcolor = rgb(frame.shadowcolor);
        kept.shadowalpha = float(1.0L - viaText(1.0L - frame.shadowalpha, 3));
    }
    kept.WidthMode = frame.WidthMode == smNoConstraint ? smNoConstraint : smConstant;
    if (frame.WidthMode != smNoConstraint)
        kept.WidthSetup = roundInt(viaText(frame.WidthSetup, 3));
    kept.HeightMode = frame.HeightMode == smNoConstraint ? smNoConstraint : smConstant;
    if (frame.HeightMode != smNoConstraint)
        kept.HeightSetup = roundInt(viaText(frame.HeightSetup, 3));
}

bool usable(const QString& condition)
{
    return !condition.trimmed().isEmpty();
}

QString keptRepeatPath(const QString& infostr)
{
    if (!infostr.endsWith(QLatin1String(".<NEWLINE>")))
        return QString();
    const QString path = infostr.left(infostr.size() - 10);
    const auto style = TCSSdeclarations::CreateFromString(QStringLiteral("-tuvo-repeat:") + xml(path));
    QString result;
    for (const TCSSdeclaration& d : style.items)
        if (d.FpropertyName == QLatin1String("-tuvo-repeat"))
            result += d.FValueText + QStringLiteral(".<NEWLINE>");
    return result;
}

void keepAffix(TRenderPrefix& affix)
{
    if (!affix.enabled || affix.str.isEmpty()) {
        affix = TRenderPrefix();
        return;
    }
    affix.str = xml(affix.str);
    affix.fontname = xml(affix.fontname);
}

TRenderAlignment keptAlignment(TRenderAlignment alignment)
{
    return alignment <= raCenter ? alignment : raLeft;
}

void keepArea(TRenderContents& area)
{
    area.caption.clear();
    area.captionorientation = coLeft;

    TRenderFrame basic;
    keepFrame(basic, area.basicframe);
    QStringList frameConditions;
    if (area.conditionalframes) {
        auto kept = std::make_unique<TConditionalRenderFrames>();
        for (const auto& entry : area.conditionalframes->items) {
            const QString condition = xml(entry->condition);
            if (!entry->renderframe || !usable(condition) || frameConditions.contains(condition))
                continue;
            frameConditions.append(condition);
            auto frame = std::make_unique<TRenderFrame>();
            frame->Assign(basic);
            keepFrame(*frame, *entry->renderframe);
            kept->Add(condition, std::move(frame));
        }
        area.conditionalframes = kept->Count() ? std::move(kept) : nullptr;
    }
    area.basicframe.Assign(basic);

    if (area.items.empty())
        return;
    TRenderFont first;
    first.Assign(area.items.front()->basicfont);
    keepFont(first, QStringLiteral("Arial"));

    TRenderAlignment division = raLeft;
    const TRenderContent* lastValue = nullptr;
    bool started = false;
    for (const auto& item : area.items) {
        item->newline = item->newline || item->infostr.contains(QLatin1String("<NEWLINE>"));
        if (!started || (!item->newline && (!lastValue || lastValue->alignment != item->alignment)))
            division = keptAlignment(item->alignment);
        started = true;
        if (!item->newline)
            lastValue = item.get();
        item->alignment = division;
        item->tabpos = 12.0f;
        item->tmp_cssclass.clear();
        if (item->newline) {
            item->infostr = keptRepeatPath(item->infostr);
            // Its font is written when it is not the area's.
            keepFont(item->basicfont, first.name);
            item->conditionalfonts.reset();
            item->prefix = item->postfix = TRenderPrefix();
            item->frame.reset();
            continue;
        }
        item->infostr = xml(item->infostr);
        keepFont(item->basicfont, first.name);
        if (item->conditionalfonts) {
            std::vector<std::unique_ptr<TConditionalRenderfont>> fonts;
            QStringList seen;
            for (auto& entry : item->conditionalfonts->items) {
                entry->condition = xml(entry->condition);
                if (!entry->renderfont || !usable(entry->condition) || seen.contains(entry->condition))
                    continue;
                seen.append(entry->condition);
                keepFont(*entry->renderfont, item->basicfont.name);
                if (FontIsDifferent(*entry->renderfont, &item->basicfont))
                    fonts.push_back(std::move(entry));
            }
            // Reading makes the fonts of the frames' conditions first, in the frames' order.
            const auto others = std::stable_partition(fonts.begin(), fonts.end(), [&](const auto& entry) {
                return frameConditions.contains(entry->condition);
            });
            std::stable_sort(fonts.begin(), others, [&](const auto& a, const auto& b) {
                return frameConditions.indexOf(a->condition) < frameConditions.indexOf(b->condition);
            });
            item->conditionalfonts->items = std::move(fonts);
            if (item->conditionalfonts->items.empty())
                item->conditionalfonts.reset();
        }
        keepAffix(item->prefix);
        keepAffix(item->postfix);
        if (item->frame) {
            auto frame = std::make_unique<TRenderFrame>();
            keepFrame(*frame, *item->frame);
            item->frame = std::move(frame);
        }
    }
}

bool kindIn(TGraphType type, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), int(type)) != kinds.end();
}

bool kindBetween(TGraphType type, int from, int to)
{
    return int(type) >= from && int(type) <= to;
}

void keepSortList(TSortList& list)
{
    TSortList kept;
    for (const auto& entry : list.items) {
        TSortEntry* copy = kept.AddSort(xml(entry->infostr), entry->nullhandling, entry->createsubheader);
        copy->ascending = entry->ascending;
    }
    list.Assign(kept);
}

} // namespace

void KeepOnlyWhatLayoutFilesHold(TRenderSettings& s)
{
    for (int i = 0; i < kContentAreaCount; ++i)
        keepArea(s.Area(i));

    const TGraphType t = s.graphtype;
    if (kindIn(t, {9, 10}) || kindBetween(t, 12, 20) || kindBetween(t, 22, 30)) {
        keepSortList(s.SortList);
        keepSortList(s.SortList2);
    } else {
        s.SortList.Clear();
        s.SortList2.Clear();
    }
    if (t != gtAncestorsPage)
        s.GenerationLimitPerPage = 5;
    if (!kindIn(t, {2, 4, 6, 8, 9, 10, 16}))
        s.GenerationLimitAncestors = 99;
    if (!kindIn(t, {3, 4, 11, 12, 13}))
        s.GenerationLimitDescendants = 99;
    if (!kindBetween(t, 2, 8))
        s.CreateGenerationHeaders = false;
    if (!kindIn(t, {2, 4, 5, 9, 10}))
        s.IncludeGeneration0Siblings = false;
    if (!kindIn(t, {8, 9}))
        s.CreateFamilyFrames = false;
    if (!kindBetween(t, 2, 5) || s.ImplexHandling > ihCopy)
        s.ImplexHandling = ihLink;
    s.Condition = kindBetween(t, 2, 6) || kindBetween(t, 8, 30) ? xml(s.Condition) : QString();

    TRenderConnector& c = s.ConnectorStyle;
    c.linkstyle = t == gtAncestorsPage ? clPerpendicularHFirst : clHintedY;
    c.linewidth = float(RoundHalfEven(viaText(c.linewidth / 10.0L, 1) * 10));
    c.lineradius = float(RoundHalfEven(viaText(c.lineradius, 0)));
    for (TColor* color :
         {&c.linecolorMarried, &c.linecolorUnmarried, &c.linecolorDivorced, &c.linecolorMarriageUnknown,
          &c.linecolorMarriageUnsecured, &c.linecolorChild, &c.linecolorAdopted, &c.linecolorChildUnsecured})
        *color = rgb(*color);
    c.selected = false;

    s.AutoOrientation = false;
    s.AutoMinMargins = false;
    s.IndentGenerations = 12;
    s.CreateAssociatedElements = caeNone;
    s.LeftMargin = s.TopMargin = s.RightMargin = s.BottomMargin = 0;
    s.Overlap = s.PaperWidth = s.PaperHeight = s.PrintWidth = s.PrintHeight = 0;
}

} // namespace tuvo
