/*
 * Fills the render settings from a template in XML. A file, a resource or a byte array ends up in
 * one parsed document, whose head yields the style sheet and whose body yields area blocks and the
 * options for the graph kind. Each area turns its spans and line breaks into content items, and
 * matching style rules are applied to their fonts and frames in order, so a later declaration
 * overrides an earlier one. Rules under a defined flag go to conditional copies of a style. The
 * graph type must be set before loading, since it selects the options block.
 */
#include "layout/template/RenderSettings.h"

#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "layout/template/FramePicture.h"
#include "layout/template/LayoutNames.h"
#include "platform/TextRoutines.h"
#include "settings/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <cfloat>
#include <limits>

// The reader of layout files. The template's style sheet is applied as a cascade in
// source order: each element of the body is described by a context string
// ("body div.indi span.BIRTDATE") and every rule set whose selector matches it is applied.
namespace tuvo {

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString attr(const pugi::xml_node& node, const char* name)
{
    return text(node.attribute(name).value());
}

bool hasAttr(const pugi::xml_node& node, const char* name)
{
    return bool(node.attribute(name));
}

// The node's own text: its text and CDATA children, joined.
QString ownText(const pugi::xml_node& node)
{
    QString out;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += text(child.value());
    return out;
}

QString classWithoutBlock(const pugi::xml_node& node)
{
    QString cls = attr(node, "class");
    // The prefix is 12 characters with its blank, so "layoutblock indi" becomes "indi". A class of
    // "layoutblock" alone has no blank and is returned whole.
    if (cls.startsWith(QLatin1String("layoutblock ")))
        cls.remove(0, 12);
    return cls;
}

// Elements marked for another language than the program's are passed over.
bool otherLanguage(const pugi::xml_node& node)
{
    return hasAttr(node, "lang") && attr(node, "lang") != getLNG(6);
}

std::int32_t roundToInt(long double value)
{
    const std::int64_t rounded = RoundHalfEven(value);
    if (rounded > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (rounded < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(rounded);
}

float toFloat(long double value)
{
    // Converting a value beyond float's range is undefined in C++, so it is cut to the largest
    // finite float first. A NaN fails both comparisons and comes out as NaN.
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return float(value);
}

int areaIndex(const QString& name)
{
    for (int i = 0; i < kContentAreaCount; ++i)
        if (kContentAreaNames[i] == name)
            return i;
    return -1;
}

// Opacity of a shadow colour: its alpha when it has one, else fully covering.
float shadowOpacity(const TCSSdeclaration& d, int index)
{
    const QString token = d.GetValue(index);
    // Three commas mean a fourth component: "rgba(0,0,0,0.5)" has its alpha read, while
    // "rgb(0,0,0)" or a named colour counts as 1.
    if (token.startsWith(QLatin1String("rgba(")) && token.count(u',') >= 3)
        return toFloat(d.GetValueAsAlpha(index));
    return 1.0f;
}

void defineFlag(const TCSSdeclaration& d, QStringList* conditions, QStringList* flagnames)
{
    if (!conditions || !flagnames)
        return;
    const QString condition = StyleTextDecode(d.GetValue(1));
    if (condition.trimmed().isEmpty())
        return;
    // Both lists grow together, so that one index finds a flag and its condition. A blank
    // condition therefore has to leave before either append; FlagTargets relies on this.
    flagnames->append(unescape(d.GetValue(0)));
    conditions->append(condition);
}

bool isFontProperty(const QString& name)
{
    // CreateFromXmlNode uses this list to route a declaration to the font or to the frame. A
    // property handled in applyFontCSS but missing here would never reach the font.
    static const QStringList names = {
        QStringLiteral("font-family"),    QStringLiteral("font-size"),    QStringLiteral("color"),
        QStringLiteral("font-weight"),    QStringLiteral("font-style"),   QStringLiteral("text-decoration"),
        QStringLiteral("text-transform"), QStringLiteral("font-variant"), QStringLiteral("vertical-align"),
    };
    return names.contains(name);
}

void applyFontCSS(TRenderFont& font, const TCSSdeclaration& d)
{
    const QString& p = d.FpropertyName;
    const QString v = d.GetValue(0);
    auto setStyle = [&](int bit, bool on) { font.style = on ? (font.style | bit) : (font.style & ~bit); };
    if (p == QLatin1String("font-family")) {
        if (!v.isEmpty())
            font.name = StyleTextDecode(v);
    } else if (p == QLatin1String("font-size")) {
        font.size = roundToInt(d.GetValueAsPt(0));
    } else if (p == QLatin1String("color")) {
        font.color = d.GetValueAsColor(0);
    } else if (p == QLatin1String("font-weight")) {
        if (v == QLatin1String("bold") || v == QLatin1String("normal"))
            setStyle(fsBold, v == QLatin1String("bold"));
    } else if (p == QLatin1String("font-style")) {
        if (v == QLatin1String("italic") || v == QLatin1String("normal"))
            setStyle(fsItalic, v == QLatin1String("italic"));
    } else if (p == QLatin1String("text-decoration")) {
        if (v == QLatin1String("underline")) {
            setStyle(fsUnderline, true);
            setStyle(fsStrikeOut, false);
        } else if (v == QLatin1String("line-through")) {
            setStyle(fsStrikeOut, true);
            setStyle(fsUnderline, false);
        } else if (v == QLatin1String("none")) {
            setStyle(fsUnderline, false);
            setStyle(fsStrikeOut, false);
        }
    } else if (p == QLatin1String("text-transform")) {
        // Upper case and small caps share one field although two properties set them. Each
        // property's reset value therefore undoes its own setting alone: after "font-variant:
        // small-caps", a "text-transform: none" leaves the small caps in place.
        if (v == QLatin1String("uppercase"))
            font.caseconversion = ccUpperCase;
        else if (v == QLatin1String("none") && font.caseconversion == ccUpperCase)
            font.caseconversion = ccNormal;
    } else if (p == QLatin1String("font-variant")) {
        if (v == QLatin1String("small-caps"))
            font.caseconversion = ccSmallCaps;
        else if (v == QLatin1String("normal") && font.caseconversion == ccSmallCaps)
            font.caseconversion = ccNormal;
    } else if (p == QLatin1String("vertical-align")) {
        if (v == QLatin1String("baseline"))
            font.script = normalscript;
        else if (v == QLatin1String("sub"))
            font.script = subscript;
        else if (v == QLatin1String("super"))
            font.script = superscript;
    }
}

// One to four lengths as in CSS: all; top-bottom and right-left; top, right-left and
// bottom; top, right, bottom, left.
void applyFourSides(const TCSSdeclaration& d, std::int32_t& top, std::int32_t& right, std::int32_t& bottom,
                    std::int32_t& left)
{
    const int n = d.GetCount();
    if (n < 1)
        return;
    const std::int32_t a = roundToInt(d.GetValueAsMM(0));
    const std::int32_t b = n >= 2 ? roundToInt(d.GetValueAsMM(1)) : a;
    const std::int32_t c = n >= 3 ? roundToInt(d.GetValueAsMM(2)) : a;
    // A missing side falls back to its opposite, so bottom starts from top and left from right:
    // the values 1 2 3 give top 1, right 2, bottom 3 and left 2.
    const std::int32_t e = n >= 4 ? roundToInt(d.GetValueAsMM(3)) : b;
    top = a;
    right = b;
    bottom = c;
    left = e;
}

} // namespace

// Applies one declaration, changing just the fields its property concerns, so calling it for the
// rules in cascade order lets the last one win. Unknown properties are passed over. The two lists
// collect "-tuvo-define" entries; with null lists those are dropped.
void TRenderFrame::ApplyCSS(const TCSSdeclaration& d, QStringList* conditions, QStringList* flagnames)
{
    const QString& p = d.FpropertyName;
    const QString v = d.GetValue(0);
    if (p == QLatin1String("page-break-before")) {
        static const QStringList names = {QStringLiteral("auto"), QStringLiteral("always"),
                                          QStringLiteral("left"), QStringLiteral("right"),
                                          QStringLiteral("avoid")};
        const qsizetype i = names.indexOf(v);
        // The names stand in the order of the enumerators from pbbAuto on: "left" is index 2 and
        // gives pbbAuto + 2. Reordering one side means reordering the other. An unknown word keeps
        // the old value.
        if (i >= 0)
            pagebreakbefore = TPageBreakBefore(pbbAuto + i);
    } else if (p == QLatin1String("padding-top")) {
        FPaddingTop = roundToInt(d.GetValueAsMM(0));
    } else if (p == QLatin1String("padding-bottom")) {
        FPaddingBottom = roundToInt(d.GetValueAsMM(0));
    } else if (p == QLatin1String("padding-left")) {
        FPaddingLeft = roundToInt(d.GetValueAsMM(0));
    } else if (p == QLatin1String("padding-right")) {
        FPaddingRight = roundToInt(d.GetValueAsMM(0));
    } else if (p == QLatin1String("margin-top")) {
        FMarginTop = roundToInt(d.GetValueAsMM(0));
    } else if (p == QLatin1String("margin-bottom")) {
        FMarginBottom = roundToInt(d.GetValueAsMM(0));
    } else if (p == QLatin1String("margin-left")) {
        FMarginLeft = roundToInt(d.GetValueAsMM(0));
    } else if (p == QLatin1String("margin-right")) {
        FMarginRight = roundToInt(d.GetValueAsMM(0));
    } else if (p == QLatin1String("padding")) {
        applyFourSides(d, FPaddingTop, FPaddingRight, FPaddingBottom, FPaddingLeft);
    } else if (p == QLatin1String("margin")) {
        applyFourSides(d, FMarginTop, FMarginRight, FMarginBottom, FMarginLeft);
    } else if (p == QLatin1String("border-color")) {
        linecolor = d.GetValueAsColor(0);
        line = true;
    } else if (p == QLatin1String("border-width")) {
        linewidth = toFloat(d.GetValueAsMM(0) * 10);
        line = true;
    } else if (p == QLatin1String("border-style")) {
        SetBorderStyle(v);
    } else if (p == QLatin1String("border")) {
        if (d.GetCount() > 0) {
            linewidth = toFloat(d.GetValueAsMM(0) * 10);
            line = true;
        }
        if (d.GetCount() > 1)
            SetBorderStyle(d.GetValue(1));
        if (d.GetCount() > 2) {
            linecolor = d.GetValueAsColor(2);
            line = true;
        }
    } else if (p == QLatin1String("background-image")) {
        if (v.startsWith(QLatin1String("linear-gradient("))) {
            TCSSdeclaration inner;
            // The prefix is 16 characters long and the closing parenthesis goes too, hence size
            // minus 17. What remains is split anew into angle, first colour and second colour. An
            // angle of 90 is then stored as 270.
            inner.SetValues(v.mid(16, v.size() - 17));
            gradientangle = roundToInt(inner.GetValueAsDeg(0)) + 180;
            fillcolor = inner.GetValueAsColor(1);
            gradientcolor = inner.GetValueAsColor(2);
            gradient = true;
            fill = true;
        } else if (v.startsWith(QLatin1String("url("))) {
            // Skips "url(" and drops the closing parenthesis, 5 characters in all; without that
            // parenthesis a length of -1 takes the whole rest.
            QString reference = v.mid(4, v.endsWith(u')') ? v.size() - 5 : -1);
            if (reference.startsWith(QLatin1String("data:"))) {
                // A data address may be broken over several lines in the style sheet; its blanks
                // are removed so that the data is one piece. It also skips the text decoding that
                // other references get.
                reference.remove(u' ').remove(u'\r').remove(u'\n').remove(u'\t');
            } else {
                reference = StyleTextDecode(reference);
                if (reference.startsWith(QLatin1String("res://tuvo.exe/")))
                    reference = u'*' + reference.mid(15);
            }
            SetPicFile(reference);
            picture = true;
            fill = true;
        } else if (v == QLatin1String("none")) {
            gradient = false;
            picture = false;
        }
    } else if (p == QLatin1String("background-color")) {
        if (v == QLatin1String("transparent")) {
            fill = false;
        } else {
            fillcolor = d.GetValueAsColor(0);
            fill = true;
        }
        // Both branches drop the picture, so a background-image has to follow the background-color
        // to be kept. A gradient is not touched here.
        picture = false;
    } else if (p == QLatin1String("-tuvo-background-colorize")) {
        if (v == QLatin1String("none")) {
            colorize = false;
        } else {
            colorize = true;
            fillcolor = d.GetValueAsColor(0);
            linecolor = d.GetValueAsColor(1);
        }
    } else if (p == QLatin1String("box-shadow")) {
        if (v == QLatin1String("none")) {
            shadow = false;
            return;
        }
        shadowxmm = toFloat(d.GetValueAsMM(0));
        shadowymm = toFloat(d.GetValueAsMM(1));
        // Blur and colour are optional, so they are reset first; otherwise those of an earlier
        // box-shadow would remain. The third value may be either: "1mm 1mm red" has its colour at
        // index 2, "1mm 1mm 2mm red" at index 3.
        shadowgaussmm = 0;
        shadowcolor = 0;
        shadowalpha = 0;
        if (d.GetCount() > 2) {
            if (d.ValueIsColor(2)) {
                shadowcolor = d.GetValueAsColor(2);
                shadowalpha = shadowOpacity(d, 2);
            } else {
                shadowgaussmm = toFloat(d.GetValueAsMM(2));
                if (d.GetCount() > 3 && d.ValueIsColor(3)) {
                    shadowcolor = d.GetValueAsColor(3);
                    shadowalpha = shadowOpacity(d, 3);
                }
            }
        }
        shadow = true;
    } else if (p == QLatin1String("text-indent")) {
        // The indent is stored with its sign turned: -5 becomes 5, a hanging indent, and is taken
        // off the left padding, so 20 becomes 15. The padding has to be declared before
        // text-indent, since a later padding-left replaces the reduced value. Subtracting from 0.0
        // avoids a negative zero.
        Indent = 0.0 - double(roundToInt(d.GetValueAsMM(0)));
        if (Indent > 0)
            FPaddingLeft = roundToInt(FPaddingLeft - Indent);
    } else if (p == QLatin1String("width")) {
        if (v == QLatin1String("auto")) {
            WidthMode = smNoConstraint;
        } else {
            WidthMode = smConstant;
            WidthSetup = roundToInt(d.GetValueAsMM(0));
        }
    } else if (p == QLatin1String("height")) {
        if (v == QLatin1String("auto")) {
            HeightMode = smNoConstraint;
        } else {
            HeightMode = smConstant;
            HeightSetup = roundToInt(d.GetValueAsMM(0));
        }
    } else if (p == QLatin1String("-tuvo-define")) {
        defineFlag(d, conditions, flagnames);
    }
}

namespace {

// The flags an element has defined so far ("-tuvo-define name condition", in definition
// order) and the conditional copies of its style made for them. A rule for the flag F
// targets, for every definition named F, the copy for that definition's condition, made
// from the basic style when missing; the last one wins. A definition met again finds its
// copy made already, so each rule looks only at the definitions that are new since the
// last rule for F, and a flag defined many times costs no more than its definitions.
template <class Style>
class FlagTargets {
public:
    // Parallel lists: conditions[i] belongs to flagnames[i]. defineFlag appends to them from
    // outside. Entries must not be removed or reordered, because m_seen and the stored indices
    // count on their positions.
    QStringList conditions, flagnames;

    // Null when the flags are empty or name no definition: the basic style is the target.
    // make(condition) appends a copy of the basic style in its present state.
    template <class Make>
    Style* target(const QString& flags, Make make)
    {
        if (flags.isEmpty())
            return nullptr;
        // Definitions added since the last call are filed under their names here. The callers ask
        // for a target before they apply a rule, so a definition takes effect from the next rule
        // on, not within its own.
        for (; m_seen < flagnames.size(); ++m_seen)
            m_byName[flagnames[m_seen]].definitions.push_back(m_seen);
        const auto named = m_byName.find(flags);
        if (named == m_byName.end())
            return nullptr;
        Named& definitions = *named;
        for (; definitions.made < definitions.definitions.size(); ++definitions.made) {
            const QString& condition = conditions[definitions.definitions[definitions.made]];
            // Copies are keyed by condition, not by flag, so two flags with the same condition
            // share one. The reference points into the hash, so make must not call back into this
            // object.
            Style*& copy = m_copies[condition];
            if (!copy)
                copy = make(condition);
        }
        return m_copies.value(conditions[definitions.definitions.back()]);
    }

private:
    struct Named {
        std::vector<qsizetype> definitions;
        std::size_t made = 0;
    };
    QHash<QString, Named> m_byName;
    // Not owned: the copies belong to the conditional list they were added to. The pointers
    // survive growth of that list because each style is a separate heap object, but not the
    // erasing of its entry.
    QHash<QString, Style*> m_copies;
    qsizetype m_seen = 0;
};

// Builds one item from a span or a line break; other elements give null, which the caller skips.
// Its look comes from the sheet rules that match its context; of its own style attribute just
// "-tuvo-repeat" is read.
std::unique_ptr<TRenderContent> CreateFromXmlNode(const pugi::xml_node& element, const TCSSstylesheet& sheet,
                                                  const QString& area)
{
    const QString name = text(element.name());
    std::unique_ptr<TRenderContent> item;
    if (name == QLatin1String("br"))
        item = TRenderContent::CreateNewline();
    else if (name == QLatin1String("span"))
        item = std::make_unique<TRenderContent>(ownText(element), raLeft);
    else
        return nullptr;

    QString context = QStringLiteral("body div.") + area + u' ' + name;
    if (hasAttr(element, "class"))
        context += u'.' + attr(element, "class");

    if (hasAttr(element, "style")) {
        const auto style = TCSSdeclarations::CreateFromString(attr(element, "style"));
        for (const TCSSdeclaration& d : style.items)
            if (d.FpropertyName == QLatin1String("-tuvo-repeat"))
                item->infostr += d.FValueText + QStringLiteral(".<NEWLINE>");
    }

    FlagTargets<TRenderFont> defined;
    for (const TCSSmatch& match : sheet.MatchingRules(ParseSelector(context))) {
        const TCSSruleset& rule = *match.rule;
        const QString& flags = match.flags;
        const QString& pseudo = match.pseudoelement;
        TRenderFont* target = &item->basicfont;
        if (TRenderFont* copy = defined.target(flags, [&](const QString& condition) {
                if (!item->conditionalfonts)
                    item->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
                auto font = std::make_unique<TRenderFont>();
                font->Assign(item->basicfont);
                return item->conditionalfonts->Add(condition, std::move(font))->renderfont.get();
            }))
            target = copy;
        if (pseudo == QLatin1String("before") || pseudo == QLatin1String("after")) {
            TRenderPrefix& affix = pseudo == QLatin1String("before") ? item->prefix : item->postfix;
            for (const TCSSdeclaration& d : rule.declarations->items) {
                if (d.FpropertyName == QLatin1String("content")) {
                    affix.str = StyleTextDecode(d.GetValue(0));
                    affix.enabled = !affix.str.isEmpty();
                } else if (d.FpropertyName == QLatin1String("font-family") && !d.GetValue(0).isEmpty()) {
                    affix.fontname = StyleTextDecode(d.GetValue(0));
                }
            }
            continue;
        }
        if (!pseudo.isEmpty())
            continue;
        for (const TCSSdeclaration& d : rule.declarations->items) {
            if (isFontProperty(d.FpropertyName)) {
                applyFontCSS(*target, d);
                // A plain rule that comes after a copy was made has to change the copy too, or
                // source order would be lost: if a rule for a flag made its copy bold and a later
                // plain rule sets red, both the basic font and the bold copy turn red.
                if (flags.isEmpty() && item->conditionalfonts)
                    for (const auto& entry : item->conditionalfonts->items)
                        applyFontCSS(*entry->renderfont, d);
            } else if (d.FpropertyName == QLatin1String("-tuvo-define")) {
                defineFlag(d, &defined.conditions, &defined.flagnames);
            } else if (d.FpropertyName == QLatin1String("display")) {
                // The frame exists from the first inline-block on. Frame properties that come
                // earlier in the cascade find no frame and are dropped, so display has to precede
                // borders and padding. Testing for an existing frame keeps a repeated display from
                // wiping it.
                if (unescape(d.GetValue(0)) == QLatin1String("inline-block") && !item->frame)
                    item->frame = std::make_unique<TRenderFrame>();
            } else if (item->frame) {
                item->frame->ApplyCSS(d, nullptr, nullptr);
            }
        }
    }
    // Copies that ended up equal to the basic font are removed. This has to wait until the rules
    // have run, as a later one could still make them differ, and because "defined" holds plain
    // pointers to them.
    if (item->conditionalfonts) {
        auto& fonts = item->conditionalfonts->items;
        std::erase_if(
            fonts, [&](const auto& entry) { return !FontIsDifferent(*entry->renderfont, &item->basicfont); });
        if (fonts.empty())
            item->conditionalfonts.reset();
    }
    return item;
}

} // namespace

void TRenderContents::LoadFromXMLnode(const pugi::xml_node& block, const QString& area,
                                      const TCSSstylesheet& sheet)
{
    Clear();
    // Carried from one division to the next: a division without text-align gets "left" by default,
    // while an unknown value such as "justify" matches no branch and keeps the alignment of the
    // division before.
    TRenderAlignment alignment = raLeft;
    for (pugi::xml_node division : block.children()) {
        if (division.type() != pugi::node_element || text(division.name()) != QLatin1String("div"))
            continue;
        const auto style = TCSSdeclarations::CreateFromString(attr(division, "style"));
        const QString align = style.Get(QStringLiteral("text-align"), QStringLiteral("left"));
        if (align == QLatin1String("left"))
            alignment = raLeft;
        else if (align == QLatin1String("right"))
            alignment = raRight;
        else if (align == QLatin1String("center"))
            alignment = raCenter;
        for (pugi::xml_node element : division.children()) {
            if (element.type() != pugi::node_element)
                continue;
            if (auto item = CreateFromXmlNode(element, sheet, area)) {
                item->alignment = alignment;
                items.push_back(std::move(item));
            }
        }
    }

    const TCSSselector context = ParseSelector(QString(QStringLiteral("body div.") + area));
    FlagTargets<TRenderFrame> defined;
    for (const TCSSmatch& match : sheet.MatchingRules(context)) {
        TRenderFrame* target = &basicframe;
        // A frame copy starts from the basic frame in its present state, so flagged rules have to
        // follow the plain ones they build on.
        if (TRenderFrame* copy = defined.target(match.flags, [&](const QString& condition) {
                if (!conditionalframes)
                    conditionalframes = std::make_unique<TConditionalRenderFrames>();
                auto frame = std::make_unique<TRenderFrame>();
                frame->Assign(basicframe);
                return conditionalframes->Add(condition, std::move(frame))->renderframe.get();
            }))
            target = copy;
        for (const TCSSdeclaration& d : match.rule->declarations->items)
            target->ApplyCSS(d, &defined.conditions, &defined.flagnames);
    }

    // Applied last, and to each conditional frame as well, so the block's own style wins over the
    // sheet whichever condition holds. The lists are null because a flag defined here would come
    // after the rules that could use it.
    if (hasAttr(block, "style")) {
        const auto style = TCSSdeclarations::CreateFromString(attr(block, "style"));
        for (const TCSSdeclaration& d : style.items) {
            basicframe.ApplyCSS(d, nullptr, nullptr);
            if (conditionalframes)
                for (const auto& entry : conditionalframes->items)
                    entry->renderframe->ApplyCSS(d, nullptr, nullptr);
        }
    }
}

void TRenderConnector::LoadFromXMLnode(const QString& kindname, const TCSSstylesheet& sheet)
{
    linkstyle = kindname == QLatin1String("AncestorsPage") ? clPerpendicularHFirst : clHintedY;
    for (const TCSSmatch& match : sheet.MatchingRules(ParseSelector(u"body .lines"))) {
        const QString& flags = match.flags;
        for (const TCSSdeclaration& d : match.rule->declarations->items) {
            if (d.FpropertyName == QLatin1String("border-width")) {
                linewidth = float(roundToInt(d.GetValueAsMM(0) * 10));
            } else if (d.FpropertyName == QLatin1String("border-radius")) {
                lineradius = float(roundToInt(d.GetValueAsMM(0)));
            } else if (d.FpropertyName == QLatin1String("border-color")) {
                const TColor c = d.GetValueAsColor(0);
                // The flags here are fixed words for kinds of partnership and child, not names
                // from "-tuvo-define". A plain rule sets all eight colours, so it has to come
                // before the flagged rules, whose colours it would overwrite.
                if (flags.isEmpty()) {
                    linecolorMarried = linecolorUnmarried = linecolorDivorced = linecolorMarriageUnknown = c;
                    linecolorMarriageUnsecured = linecolorChild = linecolorAdopted = linecolorChildUnsecured =
                        c;
                } else if (flags == QLatin1String("partnership-married")) {
                    linecolorMarried = c;
                } else if (flags == QLatin1String("partnership-unmarried")) {
                    linecolorUnmarried = c;
                } else if (flags == QLatin1String("partnership-divorced")) {
                    linecolorDivorced = c;
                } else if (flags == QLatin1String("partnership-unknown")) {
                    linecolorMarriageUnknown = c;
                } else if (flags == QLatin1String("partnership-unsecured")
                           || flags == QLatin1String("partnership-uncertain")) {
                    linecolorMarriageUnsecured = c;
                } else if (flags == QLatin1String("child-natural")) {
                    linecolorChild = c;
                } else if (flags == QLatin1String("child-adopted")) {
                    linecolorAdopted = c;
                } else if (flags == QLatin1String("child-unsecured")
                           || flags == QLatin1String("child-uncertain")) {
                    linecolorChildUnsecured = c;
                }
            }
        }
    }
}

void TSortList::LoadFromXMLnode(const pugi::xml_node& division)
{
    Clear();
    // Subheaders are numbered here as AddSort numbers them, without AddSort counting the
    // list again for every entry of a long one.
    int subheaders = 0;
    for (pugi::xml_node child : division.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString cls = attr(child, "class");
        TSortNullMode nulls = sortnullslast;
        // The words are found as substrings, in whatever order they stand. With both present
        // suppressnulls wins, being tested first; with neither, sortnullslast remains.
        if (cls.contains(QLatin1String("suppressnulls")))
            nulls = suppressnulls;
        else if (cls.contains(QLatin1String("nullsfirst")))
            nulls = sortnullsfirst;
        // The entry is made without a subheader and completed below. With subheaders on the first
        // and third of three entries, those get the numbers 1 and 2.
        TSortEntry* entry = AddSort(ownText(child), nulls, false);
        if (cls.contains(QLatin1String("createsubheader"))) {
            entry->createsubheader = true;
            entry->subheadernum = ++subheaders;
        }
        entry->ascending = !cls.contains(QLatin1String("descending"));
    }
}

namespace {

void readOption(TRenderSettings& s, const pugi::xml_node& child, const QString& cls,
                const TCSSstylesheet& sheet)
{
    // The text is compared as it stands, without trimming, so "true" with a blank beside it counts
    // as false.
    const QString value = ownText(child);
    if (cls == QLatin1String("sort"))
        s.SortList.LoadFromXMLnode(child);
    else if (cls == QLatin1String("sort2"))
        s.SortList2.LoadFromXMLnode(child);
    else if (cls == QLatin1String("GenerationLimitPerPage"))
        s.GenerationLimitPerPage = ParseIntOr(value, 5);
    else if (cls == QLatin1String("GenerationLimitAncestors"))
        s.GenerationLimitAncestors = ParseIntOr(value, 99);
    else if (cls == QLatin1String("GenerationLimitDescendants"))
        s.GenerationLimitDescendants = ParseIntOr(value, 99);
    else if (cls == QLatin1String("CreateGenerationHeaders"))
        s.CreateGenerationHeaders = value == QLatin1String("true");
    else if (cls == QLatin1String("IncludeGeneration0Siblings"))
        s.IncludeGeneration0Siblings = value == QLatin1String("true");
    else if (cls == QLatin1String("CreateFamilyFrames"))
        s.CreateFamilyFrames = value == QLatin1String("true");
    else if (cls == QLatin1String("ImplexHandling")) {
        if (value == QLatin1String("link"))
            s.ImplexHandling = ihLink;
        else if (value == QLatin1String("cut-off"))
            s.ImplexHandling = ihCutOff;
        else if (value == QLatin1String("copy"))
            s.ImplexHandling = ihCopy;
    } else if (cls == QLatin1String("Condition")) {
        s.Condition = value;
    } else if (const int area = areaIndex(cls); area >= 0) {
        // An area may also stand inside the options block and then applies to this graph kind
        // alone. Loading starts by clearing the area, so of two blocks for the same area the later
        // one in the document supplies the items.
        s.Area(area).LoadFromXMLnode(child, cls, sheet);
    }
}

} // namespace

bool TRenderSettings::LoadFromXMLnode(const pugi::xml_node& root)
{
    GenerationLimitPerPage = 5;
    GenerationLimitAncestors = 99;
    GenerationLimitDescendants = 99;
    CreateGenerationHeaders = false;
    IncludeGeneration0Siblings = false;
    CreateFamilyFrames = false;
    ImplexHandling = ihLink;
    Condition.clear();
    try {
        // Only style elements make the style sheet; the browser's own (media "screen") is
        // not the template's.
        QString styleText;
        // The text is assigned, not joined: of several such elements the last one supplies the
        // sheet, and with none the sheet is made from an empty text.
        for (pugi::xml_node node : root.child("head").children("style"))
            if (attr(node, "media") != QLatin1String("screen"))
                styleText = ownText(node);
        const TCSSstylesheet sheet = TCSSstylesheet::CreateFromString(styleText);
        const QString kind = GraphTypeName(graphtype);
        ConnectorStyle.LoadFromXMLnode(kind, sheet);

        for (pugi::xml_node child : root.child("body").children()) {
            if (child.type() != pugi::node_element || otherLanguage(child))
                continue;
            const QString cls = classWithoutBlock(child);
            if (const int area = areaIndex(cls); area >= 0) {
                Area(area).LoadFromXMLnode(child, cls, sheet);
            } else if (cls == QLatin1String("options") && attr(child, "id") == kind) {
                for (pugi::xml_node option : child.children())
                    if (option.type() == pugi::node_element && !otherLanguage(option))
                        readOption(*this, option, classWithoutBlock(option), sheet);
            }
        }
    } catch (const TCSSConversionError&) {
        // A value that cannot be converted ends the load at that point. Settings read before it
        // stay changed, so after false the object may be partly filled and must not be taken for
        // its earlier state.
        return false;
    }
    return true;
}

bool TRenderSettings::LoadFromXML(const QByteArray& xml)
{
    const LayoutPictureFolder pictures;
    pugi::xml_document document;
    // CDATA sections are kept as nodes because ownText reads them. Text of nothing but blanks is
    // normally discarded by pugixml; parse_ws_pcdata_single keeps it where it is an element's sole
    // child, so a span holding one blank still yields that blank.
    const unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol
                             | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata_single;
    // The nodes belong to the local document and end with it, so the texts that are kept are
    // copied into QString while reading.
    const pugi::xml_parse_result result =
        document.load_buffer(xml.constData(), std::size_t(xml.size()), options, pugi::encoding_utf8);
    if (!result)
        return false;
    const pugi::xml_node root = document.document_element();
    if (!root)
        return false;
    return LoadFromXMLnode(root);
}

bool TRenderSettings::LoadFromXMLFile(const QString& filename)
{
    const LayoutPictureFolder pictures(QFileInfo(filename).absolutePath());
    QFile file(filename);
    // The size is checked before anything is read, so a huge file is not pulled into memory. A
    // file of exactly 16777216 bytes is still accepted.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLayoutFileBytes)
        return false;
    return LoadFromXML(file.readAll());
}

bool TRenderSettings::LoadFromXMLResource(const QString& name)
{
    const QDir folder(QStringLiteral(":/layouts"));
    // Resource paths are case-sensitive in Qt, so the folder is searched and the entry's own
    // spelling opens the file: "standard_tuvochartlayout" finds "Standard_TuvoChartLayout".
    // Without a match the result is false and the settings are untouched.
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return LoadFromXMLFile(folder.filePath(entry));
    return false;
}

} // namespace tuvo
