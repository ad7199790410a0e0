/*
 * Turns a template's settings into bytes by appending line after line to one QByteArray.
 * SaveToXMLFile and SaveToXMLstring both go through SaveToXMLstream, which writes the styles
 * before the previews, options and contents. That order is needed because the style pass stores a
 * class name in each item's tmp_cssclass and the content pass reads it. Within an area, conditions
 * become numbered flags that the rules for conditional frames and fonts refer to. Such rules hold
 * mostly differences from the basic frame or font, so a feature that is switched off needs a line
 * of its own.
 */
#include "layout/template/LayoutFileText.h"
#include "layout/template/RenderSettings.h"

#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "platform/SafeReplace.h"
#include "platform/XmlEscape.h"

#include <algorithm>

// The writer of layout files: an XHTML document whose head holds the template's style
// sheet and whose body holds the options and the sixteen content areas. The bytes are
// fixed: CR LF after every line, UTF-8, two-blank indents.
namespace tuvo {

namespace {

// Existing bytes stay in place, so the writers below can share one growing buffer. Callers pass
// text without a final line end, as it is added here after the conversion to UTF-8.
void StreamWrite(QByteArray& stream, const QString& text)
{
    stream += text.toUtf8();
    stream += "\r\n";
}

QString BoolToStr(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The unit follows the number without a blank. The digit count is handed to FloatToXMLformat:
// frame borders ask for 2, connector widths for 1, connector radii for 0.
QString mm(long double value, int exponentDigits = 3)
{
    return FloatToXMLformat(value, exponentDigits) + QStringLiteral("mm");
}

// A quoted text inside the style sheet.
QString quoted(const QString& text)
{
    return u'"' + StyleTextEncode(XmlCharactersOnly(text)) + u'"';
}

// The dot belongs to the test: a plain line break item does not match, only one with a path and a
// dot before the marker.
bool isRepeatBreak(const TRenderContent& item)
{
    return item.infostr.endsWith(QLatin1String(".<NEWLINE>"));
}

// Conditions that can be named by a flag: not blank.
bool usableCondition(const QString& condition)
{
    return !condition.trimmed().isEmpty();
}

// SaveToXMLstream puts these lines, in array order, into a screen style sheet apart from the
// template's own and leaves them out of bookmarks.
const QLatin1String kBrowserStyles[] = {
    QLatin1String("/* these css styles have no effect on Tuvo!, their sole purpose is to make the contents "
                  "more readable in a browser */"),
    QLatin1String(".options:before { content: attr(id); display:block; font-family:sans-serif; "
                  "font-weight:normal; margin-top:10px; background-color:#c8cfff;    color:#0000FF;    "
                  "font-size:14px;    width:150px;    text-align:left;}"),
    QLatin1String(".options { background-color:#eee; font-family:sans-serif; font-weight:normal; "
                  "font-size:10px; margin-bottom:20px;    }"),
    QLatin1String(".sort { margin-left:50px; }"),
    QLatin1String(".sort:before { counter-reset:sortindex; content:\"order by:\"; display:block; "
                  "font-family:sans-serif; font-weight:normal; margin-top:10px; background-color:#c8cfff;    "
                  "color:#0000FF;    font-size:10px;    width:150px;    text-align:left;}"),
    QLatin1String(
        ".sort span { display:block; font-family:sans-serif; font-weight:normal; font-size:10px; }"),
    QLatin1String(".sort span:before                             { counter-increment: sortindex; "
                  "content:counter(sortindex) \". \";color:#0000FF;   }"),
    QLatin1String(".sort span[subheader]:after                   { content:\" (generates subheader)\";       "
                  "      color:#0000FF; }"),
    QLatin1String(".sort span[subheader][order=descending]:after { content:\" (descending, generates "
                  "subheader)\"; color:#0000FF; }"),
    QLatin1String(".sort span[order=descending]:after            { content:\" (descending)\";               "
                  "       color:#0000FF; }"),
    QLatin1String(".layoutblock:before { content:attr(class); display:block; font-family:sans-serif; "
                  "font-weight:normal; margin-top:10px; background-color:#c8cfff;    color:#0000FF;    "
                  "font-size:10px;    width:150px;    text-align:left;}"),
};

// The conditional fonts a file holds: usable conditions, the first entry of each, and
// only fonts that differ from the basic font.
std::vector<const TConditionalRenderfont*> writtenConditionalFonts(const TRenderContent& item)
{
    // This list feeds both the flag definitions of an area and the rules that use the flags. Since
    // both sides call this function, a rule finds its condition among the defined ones.
    std::vector<const TConditionalRenderfont*> result;
    if (!item.conditionalfonts)
        return result;
    QStringList seen;
    for (const auto& entry : item.conditionalfonts->items) {
        const QString condition = XmlCharactersOnly(entry->condition);
        // An entry without a font is skipped before its condition is noted, so a later entry with
        // the same condition can still supply the font.
        if (!entry->renderfont || !usableCondition(condition) || seen.contains(condition))
            continue;
        // The condition is noted before the font is compared. If two entries share a condition and
        // the first holds the basic font, the first is dropped as equal and the second as a
        // duplicate, so nothing is written for that condition.
        seen.append(condition);
        if (FontIsDifferent(*entry->renderfont, &item.basicfont))
            result.push_back(entry.get());
    }
    return result;
}

// The kinds are given as plain enumeration values, so the lists in this file depend on the order
// of TGraphType: 9 is gtAncestorsList and 10 is gtAhnentafel.
bool inKinds(TGraphType type, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), int(type)) != kinds.end();
}

// Both ends belong to the range: 2 to 5 runs from gtAncestors to gtSingleFamily.
bool inRange(TGraphType type, int from, int to)
{
    return int(type) >= from && int(type) <= to;
}

// Between 9 and 30 this leaves out 11, gtDescendantsOutline, and 21, gtFamilyGroupSheets. Kinds
// below 9 or above 30 have no sort list either.
bool writesSortList(TGraphType type)
{
    return inKinds(type, {9, 10}) || inRange(type, 12, 20) || inRange(type, 22, 30);
}

} // namespace

// Keeps the ASCII digits and capitals and drops the rest, so INDI.BIRT.DATE becomes INDIBIRTDATE.
// Different infos can give the same name; TRenderContents::SaveStyleToXMLstream makes the names
// unique within an area.
QString InfoToCSSclass(const QString& info)
{
    if (info.isEmpty())
        return QStringLiteral("EMPTY");
    // A text that begins with a quotation mark gets a fixed name, so its wording does not enter
    // the class name.
    if (info.startsWith(u'"'))
        return QStringLiteral("USER");
    QString name;
    for (QChar c : info)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            name += c;
    // A text without digits or capitals still needs a class of its own; an empty one would
    // match every item of the area.
    return name.isEmpty() ? QStringLiteral("ITEM") : name;
}

// Without an inherited font the block is complete: size, colour, weight and slant are written even
// at their plain values. With one, a property is written where the two fonts differ, so both
// directions need a line, bold to normal as well as normal to bold.
void StreamWriteFont(QByteArray& stream, const TRenderFont& font, const TRenderFont* inherited)
{
    const bool full = !inherited;
    // This font only gives the reference below something to bind to. In a full block its values do
    // not decide whether a line is written.
    const TRenderFont none;
    const TRenderFont& base = inherited ? *inherited : none;
    // Underline and strike-out exclude each other in the file: strike-out wins, whichever
    // font has both.
    auto has = [](const TRenderFont& f, int bit) {
        const bool struck = (f.style & fsStrikeOut) != 0;
        return bit == fsUnderline ? (f.style & fsUnderline) != 0 && !struck : (f.style & bit) != 0;
    };
    if (!font.name.isEmpty() && (full || font.name != base.name))
        StreamWrite(stream, QStringLiteral("  font-family:") + quoted(font.name) + u';');
    if (full || font.size != base.size)
        StreamWrite(stream, QStringLiteral("  font-size:%1pt;").arg(font.size));
    // The top byte is masked off, so colours that differ only there count as equal.
    if (full || (font.color & 0xFFFFFF) != (base.color & 0xFFFFFF))
        StreamWrite(stream, QStringLiteral("  color:#") + ColorToHtml(font.color) + u';');
    if (full || has(font, fsBold) != has(base, fsBold))
        StreamWrite(stream, has(font, fsBold) ? QStringLiteral("  font-weight:bold;")
                                              : QStringLiteral("  font-weight:normal;"));
    if (full || has(font, fsItalic) != has(base, fsItalic))
        StreamWrite(stream, has(font, fsItalic) ? QStringLiteral("  font-style:italic;")
                                                : QStringLiteral("  font-style:normal;"));
    // Underline and strike-out share one CSS property, so a new decoration replaces the inherited
    // one without a reset. Going from struck to underlined writes underline alone; going from
    // struck to undecorated writes none.
    const bool baseDecorated = !full && (has(base, fsUnderline) || has(base, fsStrikeOut));
    if (has(font, fsUnderline) && (full || !has(base, fsUnderline)))
        StreamWrite(stream, QStringLiteral("  text-decoration:underline;"));
    if (has(font, fsStrikeOut) && (full || !has(base, fsStrikeOut)))
        StreamWrite(stream, QStringLiteral("  text-decoration:line-through;"));
    if (baseDecorated && !has(font, fsUnderline) && !has(font, fsStrikeOut))
        StreamWrite(stream, QStringLiteral("  text-decoration:none;"));
    // Upper case and small capitals are two separate CSS properties, so a change between them
    // takes two lines. From small capitals to upper case, text-transform becomes uppercase and
    // font-variant goes back to normal.
    const TCaseConversion baseCase = full ? ccNormal : base.caseconversion;
    if (font.caseconversion == ccUpperCase && baseCase != ccUpperCase)
        StreamWrite(stream, QStringLiteral("  text-transform: uppercase;"));
    if (font.caseconversion == ccSmallCaps && baseCase != ccSmallCaps)
        StreamWrite(stream, QStringLiteral("  font-variant: small-caps;"));
    if (baseCase == ccSmallCaps && font.caseconversion != ccSmallCaps)
        StreamWrite(stream, QStringLiteral("  font-variant: normal;"));
    if (baseCase == ccUpperCase && font.caseconversion != ccUpperCase)
        StreamWrite(stream, QStringLiteral("  text-transform: none;"));
    // Subscript and superscript share vertical-align, so one replaces the other directly, and
    // baseline is needed only on the way back to normal script.
    const TFontScript baseScript = full ? normalscript : base.script;
    if (font.script != normalscript && font.script != baseScript)
        StreamWrite(stream, font.script == subscript ? QStringLiteral("  vertical-align:sub;")
                                                     : QStringLiteral("  vertical-align:super;"));
    if (font.script == normalscript && baseScript != normalscript)
        StreamWrite(stream, QStringLiteral("  vertical-align:baseline;"));
}

// The base is null for an area's basic frame and for an item's own frame; a conditional frame gets
// the basic frame. Without a base, a feature that is off is simply left out. With one, it is
// switched off by an explicit line if the base has it.
void TRenderFrame::SaveStyleToXMLStream(QByteArray& stream, const TRenderFrame* base) const
{
    // Indexed by TPageBreakBefore, where pbbAlways is 2 and pbbAvoid is 5. The first two entries
    // hold the places of pbbUnknown and pbbAuto, which the range test below keeps from being
    // looked up.
    static const QString breaks[] = {QString(),
                                     QString(),
                                     QStringLiteral("always"),
                                     QStringLiteral("left"),
                                     QStringLiteral("right"),
                                     QStringLiteral("avoid")};
    if (pagebreakbefore >= pbbAlways && pagebreakbefore <= pbbAvoid)
        StreamWrite(stream, QStringLiteral("  page-break-before: ") + breaks[pagebreakbefore] + u';');
    else if (base && base->pagebreakbefore >= pbbAlways)
        StreamWrite(stream, QStringLiteral("  page-break-before: auto;"));

    // Paddings and margins are written even when zero or equal to the base, so a conditional frame
    // replaces the basic values without a comparison.
    StreamWrite(stream, QStringLiteral("  padding-top:%1mm;").arg(FPaddingTop));
    StreamWrite(stream, QStringLiteral("  padding-bottom:%1mm;").arg(FPaddingBottom));
    // A positive Indent is a hanging indent, split over two properties. Indent 5 with a left
    // padding of 2 gives padding-left 7 mm here and text-indent -5 mm further down, so the first
    // line starts at 2 mm and the following ones at 7 mm.
    if (Indent > 0)
        StreamWrite(stream, QStringLiteral("  padding-left:") + mm(Indent + FPaddingLeft) + u';');
    else
        StreamWrite(stream, QStringLiteral("  padding-left:%1mm;").arg(FPaddingLeft));
    StreamWrite(stream, QStringLiteral("  padding-right:%1mm;").arg(FPaddingRight));
    StreamWrite(stream, QStringLiteral("  margin-top:%1mm;").arg(FMarginTop));
    StreamWrite(stream, QStringLiteral("  margin-bottom:%1mm;").arg(FMarginBottom));
    StreamWrite(stream, QStringLiteral("  margin-left:%1mm;").arg(FMarginLeft));
    StreamWrite(stream, QStringLiteral("  margin-right:%1mm;").arg(FMarginRight));

    if (line) {
        StreamWrite(stream, QStringLiteral("  border-color:#") + ColorToHtml(linecolor) + u';');
        // linewidth counts tenths of a millimetre: 5 is written as half a millimetre.
        StreamWrite(stream, QStringLiteral("  border-width:") + mm(linewidth / 10.0L, 2) + u';');
        StreamWrite(stream, QStringLiteral("  border-style:solid;"));
    } else if (base && base->line) {
        StreamWrite(stream, QStringLiteral("  border-style:none;"));
    }

    // A conditional frame is read as a copy of the basic frame: switch off what that copy
    // would bring along.
    if (base && base->gradient && (picture || (fill && !gradient)))
        StreamWrite(stream, QStringLiteral("  background-image:none;"));
    // A picture takes precedence over a gradient, and a gradient over a plain fill; the conditions
    // here and below keep these cases apart.
    if (fill && gradient && !picture) {
        if (base && base->picture)
            StreamWrite(stream, QStringLiteral("  background-color:#") + ColorToHtml(fillcolor) + u';');
        // The stored angle is turned by half a circle for CSS: 270 becomes 90deg. The signed
        // 64-bit conversion comes before the subtraction, so an angle below 180 gives a negative
        // number, such as 90 giving -90deg.
        StreamWrite(stream, QStringLiteral("  background-image:linear-gradient(%1deg, #%2, #%3 );")
                                .arg(QString::number(qint64(gradientangle) - 180), ColorToHtml(fillcolor),
                                     ColorToHtml(gradientcolor)));
    }
    if (fill && !gradient && !picture)
        StreamWrite(stream, QStringLiteral("  background-color:#") + ColorToHtml(fillcolor) + u';');
    if (!fill && !picture && base && (base->fill || base->picture))
        StreamWrite(stream, QStringLiteral("  background-color:transparent;"));
    if (picture) {
        if (apicfile.startsWith(QLatin1String("data:"))) {
            // Blanks and line ends go first, so the cut counts payload characters alone. The part
            // up to the comma stays on the url line and the rest follows in pieces of 76: a
            // payload of 100 gives lines of 76 and 24. Without a comma the whole text goes into
            // the pieces.
            QString uri = XmlCharactersOnly(apicfile);
            uri.remove(u' ').remove(u'\r').remove(u'\n').remove(u'\t');
            const qsizetype comma = uri.indexOf(u',');
            StreamWrite(stream, QStringLiteral("  background-image:url(") + uri.left(comma + 1));
            const QString data = uri.mid(comma + 1);
            for (qsizetype at = 0; at < data.size(); at += 76)
                StreamWrite(stream, QStringLiteral("    ") + data.mid(at, 76));
            StreamWrite(stream, QStringLiteral("  );"));
        } else if (apicfile.startsWith(u'*')) {
            // A leading star marks a picture from the program's resources. The star is dropped and
            // the rest becomes the end of a res address.
            StreamWrite(stream, QStringLiteral("  background-image:url(")
                                    + quoted(QStringLiteral("res://tuvo.exe/") + apicfile.mid(1))
                                    + QStringLiteral(");"));
        } else {
            StreamWrite(stream,
                        QStringLiteral("  background-image:url(") + quoted(apicfile) + QStringLiteral(");"));
        }
        StreamWrite(stream, QStringLiteral("  background-size:100%;"));
    }
    // The two colours are fillcolor and then linecolor. They are written here even if fill or line
    // is off, so both fields matter to a colorized picture.
    if (picture && colorize)
        StreamWrite(stream, QStringLiteral("  -tuvo-background-colorize:#") + ColorToHtml(fillcolor)
                                + QStringLiteral(" #") + ColorToHtml(linecolor) + u';');
    else if (base && base->colorize)
        StreamWrite(stream, QStringLiteral("  -tuvo-background-colorize:none;"));
    if (shadow)
        StreamWrite(stream, QStringLiteral("  box-shadow: ") + mm(shadowxmm) + u' ' + mm(shadowymm) + u' '
                                + mm(shadowgaussmm) + u' ' + ColorToHtmlRGBA(shadowcolor, shadowalpha)
                                + u';');
    else if (base && base->shadow)
        StreamWrite(stream, QStringLiteral("  box-shadow:none;"));
    // The sign is reversed because Indent counts how far the later lines stand in from the first.
    // A negative Indent of -5 leaves the padding as it is and moves the first line in by 5 mm.
    if (Indent != 0)
        StreamWrite(stream, QStringLiteral("  text-indent: ") + mm(-Indent) + u';');
    else if (base && base->Indent != 0)
        StreamWrite(stream, QStringLiteral("  text-indent: 0mm;"));
    if (WidthMode != smNoConstraint)
        StreamWrite(stream, QStringLiteral("  width: ") + mm(WidthSetup) + u';');
    else if (base && base->WidthMode != smNoConstraint)
        StreamWrite(stream, QStringLiteral("  width: auto;"));
    if (HeightMode != smNoConstraint)
        StreamWrite(stream, QStringLiteral("  height: ") + mm(HeightSetup) + u';');
    else if (base && base->HeightMode != smNoConstraint)
        StreamWrite(stream, QStringLiteral("  height: auto;"));
}

void TRenderContent::SaveStyleToXMLstream(QByteArray& stream, const QString& area,
                                          const QStringList& conditions, const TRenderFont* inherited) const
{
    // tmp_cssclass must already be set; TRenderContents::SaveStyleToXMLstream names all items of
    // the area before it calls this method.
    const QString selector = u'.' + area + QStringLiteral(" .") + tmp_cssclass;
    // A frame needs the block even if the font equals the area's. In that case the font writer
    // adds no more than the differences it finds.
    if (FontIsDifferent(basicfont, inherited) || frame) {
        StreamWrite(stream, selector + QStringLiteral(" {"));
        StreamWriteFont(stream, basicfont, inherited);
        if (frame) {
            StreamWrite(stream, QStringLiteral("  display:inline-block;"));
            frame->SaveStyleToXMLStream(stream);
        }
        StreamWrite(stream, QStringLiteral("}"));
    }
    for (const TConditionalRenderfont* entry : writtenConditionalFonts(*this)) {
        const QString condition = XmlCharactersOnly(entry->condition);
        // The flag sits on the area and the class on the item, so the rule reaches this one item
        // while the condition holds. The flag number is the condition's place in the area's list,
        // the same number that the area's rule defines.
        StreamWrite(stream, u'.' + area + QStringLiteral("[flag%1] .").arg(conditions.indexOf(condition))
                                + tmp_cssclass + QStringLiteral(" {"));
        // The comparison is with the item's basic font and not with the area's, because the item's
        // own rule already covers the step between those two.
        StreamWriteFont(stream, *entry->renderfont, &basicfont);
        StreamWrite(stream, QStringLiteral("}"));
    }
    const struct {
        const TRenderPrefix& affix;
        const char* pseudo;
    } affixes[] = {{prefix, ":before {"}, {postfix, ":after {"}};
    for (const auto& [affix, pseudo] : affixes) {
        // An empty text reads back as no prefix at all.
        if (!affix.enabled || affix.str.isEmpty())
            continue;
        StreamWrite(stream, selector + QLatin1String(pseudo));
        StreamWrite(stream, QStringLiteral("  content:") + quoted(affix.str) + u';');
        if (!affix.fontname.isEmpty())
            StreamWrite(stream, QStringLiteral("  font-family:") + quoted(affix.fontname) + u';');
        StreamWrite(stream, QStringLiteral("}"));
    }
}

void TRenderContent::SaveContentToXMLstream(QByteArray& stream) const
{
    if (!newline) {
        StreamWrite(stream, QStringLiteral("  <span class=\"") + tmp_cssclass + QStringLiteral("\">")
                                + layoutfile::elementText(infostr) + QStringLiteral("</span>"));
    } else {
        // A line break with a font of its own names its class.
        const QString classed = tmp_cssclass.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" class=\"") + tmp_cssclass + QStringLiteral("\"");
        // The marker is cut off and the path before it goes into the style attribute. Adding the
        // marker to that path gives the item's infostr again.
        if (isRepeatBreak(*this)) {
            const QString path = infostr.left(infostr.size() - QLatin1String(".<NEWLINE>").size());
            StreamWrite(stream, QStringLiteral("  <br") + classed + QStringLiteral(" style=\"-tuvo-repeat:")
                                    + layoutfile::attributeText(path) + QStringLiteral("\" />"));
        } else {
            StreamWrite(stream, QStringLiteral("  <br") + classed + QStringLiteral("/>"));
        }
    }
}

// The steps build on each other: class names first, then the flag numbers, the area's own rule,
// its conditional frames and last the items, whose rules use both names and numbers.
void TRenderContents::SaveStyleToXMLstream(QByteArray& stream, const QString& area)
{
    QStringList used;
    for (const auto& item : items) {
        const QString name = InfoToCSSclass(item->infostr);
        QString unique = name;
        // Numbering starts at 2 and checks the names given so far, including those that end in a
        // digit by themselves. Items named A, A and A2 become A, A2 and A22.
        for (int n = 2; used.contains(unique); ++n)
            unique = name + QString::number(n);
        item->tmp_cssclass = unique;
        used.append(unique);
    }
    // The first item's font serves as the font of the whole area, and the other items write their
    // differences from it. An empty area has none and writes no font lines.
    const TRenderFont* first = items.empty() ? nullptr : &items.front()->basicfont;

    QStringList conditions;
    if (conditionalframes)
        for (const auto& entry : conditionalframes->items)
            conditions.append(XmlCharactersOnly(entry->condition));
    // Line breaks are left out because no conditional font rule is written for them below.
    for (const auto& item : items)
        if (!item->newline)
            for (const TConditionalRenderfont* entry : writtenConditionalFonts(*item))
                conditions.append(XmlCharactersOnly(entry->condition));
    // Blank conditions go before the numbering, so they use up no flag number. The frame loop
    // below applies the same test.
    conditions.removeIf([](const QString& c) { return !usableCondition(c); });
    // The case-insensitive order is refined by an exact comparison, so conditions that differ only
    // in case have a fixed order and equal ones stand side by side. The removal of duplicates
    // below needs that: b, A, a, A is sorted to A, A, a, b and leaves A, a, b as flags 0, 1 and 2.
    std::sort(conditions.begin(), conditions.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    conditions.erase(std::unique(conditions.begin(), conditions.end()), conditions.end());

    StreamWrite(stream, u'.' + area + QStringLiteral(" {"));
    basicframe.SaveStyleToXMLStream(stream);
    if (first)
        StreamWriteFont(stream, *first, nullptr);
    // Numbers hold within one area; the next area starts again at flag0.
    for (qsizetype n = 0; n < conditions.size(); ++n)
        StreamWrite(stream, QStringLiteral("  -tuvo-define:flag%1 ").arg(n) + quoted(conditions[n]) + u';');
    StreamWrite(stream, QStringLiteral("}"));

    if (conditionalframes) {
        QStringList written;
        for (const auto& entry : conditionalframes->items) {
            const QString condition = XmlCharactersOnly(entry->condition);
            // Of several entries with the same condition, the first that has a frame is written.
            // An entry without a frame does not claim the condition.
            if (!entry->renderframe || !usableCondition(condition) || written.contains(condition))
                continue;
            written.append(condition);
            StreamWrite(stream,
                        u'.' + area + QStringLiteral("[flag%1] {").arg(conditions.indexOf(condition)));
            entry->renderframe->SaveStyleToXMLStream(stream, &basicframe);
            if (first)
                StreamWriteFont(stream, *first, nullptr);
            StreamWrite(stream, QStringLiteral("}"));
        }
    }
    for (const auto& item : items) {
        if (!item->newline) {
            item->SaveStyleToXMLstream(stream, area, conditions, first);
        } else if (first && FontIsDifferent(item->basicfont, first)) {
            // A line break in another font than the area's (an empty line of another
            // height) keeps it under a class of its own.
            StreamWrite(stream,
                        u'.' + area + QStringLiteral(" .") + item->tmp_cssclass + QStringLiteral(" {"));
            StreamWriteFont(stream, item->basicfont, first);
            StreamWrite(stream, QStringLiteral("}"));
        } else {
            // Without a name the content pass writes the break with no class attribute. The name
            // stays in the used list, so a later break with a font of its own can be called
            // NEWLINE2 although no NEWLINE appears in the file.
            item->tmp_cssclass.clear();
        }
    }
}

// Groups the items into divisions by alignment inside one outer division. An area without items
// still gets the outer one, so it keeps its place in the file.
void TRenderContents::SaveContentToXMLstream(QByteArray& stream, const QString& area) const
{
    StreamWrite(stream, QStringLiteral("<div class=\"layoutblock ") + area + QStringLiteral("\">"));
    bool open = false;
    const TRenderContent* lastValue = nullptr;
    for (const auto& item : items) {
        // A line break opens a division only if none is open; otherwise it stays in the current
        // one whatever its alignment. Break left, value left, break right, value left, value right
        // gives three divisions: the first break alone, then value, break and value, then the last
        // value.
        const bool startsDivision =
            !open || (!item->newline && (!lastValue || lastValue->alignment != item->alignment));
        if (startsDivision) {
            if (open)
                StreamWrite(stream, QStringLiteral("</div>"));
            switch (item->alignment) {
            case raLeft:
                StreamWrite(stream, QStringLiteral("<div style=\"text-align:left\">"));
                break;
            case raRight:
                StreamWrite(stream, QStringLiteral("<div style=\"text-align:right\">"));
                break;
            case raCenter:
                StreamWrite(stream, QStringLiteral("<div style=\"text-align:center\">"));
                break;
            // Float and tab alignments get a division without a text-align.
            default:
                StreamWrite(stream, QStringLiteral("<div>"));
            }
            open = true;
        }
        item->SaveContentToXMLstream(stream);
        // Breaks are passed over here, so a value is compared with the last value before it and
        // not with a break in between.
        if (!item->newline)
            lastValue = item.get();
    }
    if (open)
        StreamWrite(stream, QStringLiteral("</div>"));
    StreamWrite(stream, QStringLiteral("</div>"));
}

// The first rule carries width and corner radius for all lines, and each rule after it adds just
// the colour for one kind of relation. Unlike the numbered flags of the content areas, these flags
// have fixed names.
void TRenderConnector::SaveStyleToXMLstream(QByteArray& stream) const
{
    StreamWrite(stream, QStringLiteral(".lines {"));
    // As with frames, the width is kept in tenths of a millimetre, while the radius is written
    // undivided.
    StreamWrite(stream, QStringLiteral("  border-width :") + mm(linewidth / 10.0L, 1) + u';');
    StreamWrite(stream, QStringLiteral("  border-radius:") + mm(lineradius, 0) + u';');
    StreamWrite(stream, QStringLiteral("}"));
    const struct {
        const char* flag;
        TColor color;
    } colors[] = {
        {"partnership-married", linecolorMarried},
        {"partnership-unmarried", linecolorUnmarried},
        {"partnership-divorced", linecolorDivorced},
        {"partnership-unknown", linecolorMarriageUnknown},
        {"partnership-uncertain", linecolorMarriageUnsecured},
        {"child-natural", linecolorChild},
        {"child-adopted", linecolorAdopted},
        {"child-uncertain", linecolorChildUnsecured},
    };
    for (const auto& c : colors) {
        StreamWrite(stream, QStringLiteral(".lines[") + QLatin1String(c.flag) + QStringLiteral("] {"));
        StreamWrite(stream, QStringLiteral("  border-color :#") + ColorToHtml(c.color) + u';');
        StreamWrite(stream, QStringLiteral("}"));
    }
}

// Entries keep their order, which is the order of the sort keys. Defaults leave no word in the
// class: ascending, nulls last and no subheader give an empty class, while descending with nulls
// first gives both words separated by a blank.
void TSortList::SaveToXMLstream(QByteArray& stream, const QString& classname) const
{
    StreamWrite(stream, QStringLiteral("<div class=\"") + classname + QStringLiteral("\">"));
    for (const auto& entry : items) {
        QStringList flags;
        if (!entry->ascending)
            flags << QStringLiteral("descending");
        if (entry->nullhandling == sortnullsfirst)
            flags << QStringLiteral("nullsfirst");
        else if (entry->nullhandling == suppressnulls)
            flags << QStringLiteral("suppressnulls");
        if (entry->createsubheader)
            flags << QStringLiteral("createsubheader");
        StreamWrite(stream, QStringLiteral("  <span class=\"") + flags.join(u' ') + QStringLiteral("\">")
                                + layoutfile::elementText(entry->infostr) + QStringLiteral("</span>"));
    }
    StreamWrite(stream, QStringLiteral("</div>"));
}

// This changes the items, as class names are stored in them, so it is not const. Call it before
// SaveContentsToXMLStream, and again after items are added or changed, or the contents name
// classes that the style sheet lacks.
void TRenderSettings::SaveStylesToXMLStream(QByteArray& stream)
{
    for (int i = 0; i < kContentAreaCount; ++i)
        Area(i).SaveStyleToXMLstream(stream, kContentAreaNames[i].toString());
    ConnectorStyle.SaveStyleToXMLstream(stream);
}

// The area name becomes a class of the outer division here and the start of the selectors in the
// style pass, so both take it from kContentAreaNames.
void TRenderSettings::SaveContentsToXMLStream(QByteArray& stream) const
{
    for (int i = 0; i < kContentAreaCount; ++i)
        Area(i).SaveContentToXMLstream(stream, kContentAreaNames[i].toString());
}

// An empty picture writes nothing, not even the surrounding division.
void SavePreviewToXMLStream(QByteArray& stream, const QString& id, const QByteArray& png)
{
    if (png.isEmpty())
        return;
    StreamWrite(stream, QStringLiteral("<div class=\"preview\">"));
    const QByteArray base64 = png.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        // The line end goes before each piece but the first, so the closing quotation mark follows
        // the last character directly. 96 bytes of picture become 128 characters, written as 76
        // and 52.
        if (at > 0)
            lines += "\r\n";
        lines += base64.mid(at, 76);
    }
    StreamWrite(stream, QStringLiteral("<img id=\"") + id
                            + QStringLiteral("\" alt=\"\" src=\"data:image/png;base64,")
                            + QString::fromLatin1(lines) + QStringLiteral("\" />"));
    StreamWrite(stream, QStringLiteral("</div>"));
}

namespace {

// The kind decides which options appear. A value set for a kind that does not use it is left out
// of the file.
void SaveOptionsToXMLStream(QByteArray& stream, const TRenderSettings& s)
{
    const TGraphType t = s.graphtype;
    StreamWrite(stream, QStringLiteral("<div class=\"options\" id=\"")
                            + layoutfile::attributeText(GraphTypeName(t)) + QStringLiteral("\">"));
    // The main sort list is written even without entries, the second one only if it has some.
    if (writesSortList(t)) {
        s.SortList.SaveToXMLstream(stream, QStringLiteral("sort"));
        if (s.SortList2.Count() > 0)
            s.SortList2.SaveToXMLstream(stream, QStringLiteral("sort2"));
    }
    auto span = [&](const char* cls, const QString& text) {
        StreamWrite(stream, QStringLiteral("<span class=\"") + QLatin1String(cls) + QStringLiteral("\">")
                                + text + QStringLiteral("</span>"));
    };
    if (t == gtAncestorsPage)
        span("GenerationLimitPerPage", QString::number(s.GenerationLimitPerPage));
    if (inKinds(t, {2, 4, 6, 8, 9, 10, 16}))
        span("GenerationLimitAncestors", QString::number(s.GenerationLimitAncestors));
    if (inKinds(t, {3, 4, 11, 12, 13}))
        span("GenerationLimitDescendants", QString::number(s.GenerationLimitDescendants));
    if (inRange(t, 2, 8))
        span("CreateGenerationHeaders", BoolToStr(s.CreateGenerationHeaders));
    if (inKinds(t, {2, 4, 5, 9, 10}))
        span("IncludeGeneration0Siblings", BoolToStr(s.IncludeGeneration0Siblings));
    if (inKinds(t, {8, 9}))
        span("CreateFamilyFrames", BoolToStr(s.CreateFamilyFrames));
    if (inRange(t, 2, 5)) {
        // Indexed by TImplexHandling; a value beyond ihCopy is written as link instead of reading
        // past the table.
        static const char* const names[] = {"link", "cut-off", "copy"};
        span("ImplexHandling", QLatin1String(names[s.ImplexHandling <= ihCopy ? s.ImplexHandling : 0]));
    }
    // This leaves out kind 7, gtCousins, and the kinds from gtTableOfContents on. For the others,
    // an empty condition leaves no span.
    if ((inRange(t, 2, 6) || inRange(t, 8, 30)) && !s.Condition.isEmpty())
        span("Condition", layoutfile::elementText(s.Condition));
    StreamWrite(stream, QStringLiteral("</div>"));
}

} // namespace

// Appends to the stream without clearing it. The two previews have the same type, and the 96 one
// comes first in the parameters although the 48 one is written first, so swapped arguments would
// compile without a message.
void TRenderSettings::SaveToXMLstream(QByteArray& stream, bool bookmark, const QByteArray& preview96x96,
                                      const QByteArray& preview48x48)
{
    if (!bookmark) {
        // The byte order mark is appended directly, since StreamWrite would put a line end after
        // it. It has to be the first bytes of a file, so the stream must be empty on entry when
        // this is not a bookmark.
        stream += "\xEF\xBB\xBF";
        StreamWrite(stream, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
        StreamWrite(stream, QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\" ["));
        StreamWrite(stream, QStringLiteral("]>"));
    }
    StreamWrite(stream, QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    StreamWrite(stream, QStringLiteral("<head>"));
    StreamWrite(stream, QStringLiteral("<title>Tuvo! Layout File</title>"));
    if (!bookmark) {
        StreamWrite(stream, QStringLiteral("<style type=\"text/css\" media=\"screen\">"));
        for (QLatin1String line : kBrowserStyles)
            StreamWrite(stream, line);
        StreamWrite(stream, QStringLiteral("</style>"));
    }
    StreamWrite(stream, QStringLiteral("<style type=\"text/css\">"));
    // Inside the CDATA section an XML parser takes characters such as the ampersand in the style
    // sheet as plain text.
    StreamWrite(stream, QStringLiteral("<![CDATA["));
    // This has to come before the contents at the end of the body, which use the class names
    // assigned here.
    SaveStylesToXMLStream(stream);
    StreamWrite(stream, QStringLiteral("]]>"));
    StreamWrite(stream, QStringLiteral("</style>"));
    StreamWrite(stream, QStringLiteral("</head>"));
    StreamWrite(stream, QStringLiteral("<body>"));
    SavePreviewToXMLStream(stream, QStringLiteral("preview48x48"), preview48x48);
    SavePreviewToXMLStream(stream, QStringLiteral("preview96x96"), preview96x96);
    SaveOptionsToXMLStream(stream, *this);
    SaveContentsToXMLStream(stream);
    StreamWrite(stream, QStringLiteral("</body>"));
    StreamWrite(stream, QStringLiteral("</html>"));
}

// Replaces the old content of text, unlike SaveToXMLstream, and passes no previews.
void TRenderSettings::SaveToXMLstring(QByteArray& text, bool bookmark)
{
    text.clear();
    SaveToXMLstream(text, bookmark);
}

// The whole document is built in memory before the file is touched. The result and the error text
// come from SafeReplace::writeFile alone.
bool TRenderSettings::SaveToXMLFile(const QString& filename, QString* error, const QByteArray& preview96x96,
                                    const QByteArray& preview48x48)
{
    QByteArray bytes;
    SaveToXMLstream(bytes, false, preview96x96, preview48x48);
    return SafeReplace::writeFile(filename, bytes, {}, error);
}

} // namespace tuvo
