/*
 * Helpers for layout tests that fill a TRenderSettings with random values, write it to XML, read
 * it back and compare two of them as text. randomTemplate draws the values from the caller's
 * generator and mixes in texts that upset parsers. dumpTemplate turns settings into labelled
 * lines, and dumpDifference lists where two such dumps part. The rest keeps tests apart from each
 * other: a reset of the layout's global state registered at program start, and a fixture that
 * silences the layout log while a test runs.
 */
#include "tests/layout/LayoutTestSupport.h"

#include "layout/draw/PictureRaster.h"
#include "layout/template/BuiltInFrames.h"
#include "layout/template/FramePicture.h"
#include "layout/template/LayoutLog.h"
#include "settings/Language.h"
#include "tests/support/TestSupport.h"

#include <QLoggingCategory>
#include <QStringList>

namespace tuvo::test {

namespace {

// Seventeen significant digits are enough to tell any two doubles apart, so a value that changed
// slightly on its way through a file shows in the dump. A float holding 0.1 comes out as
// 0.10000000149011612, while 0.25 stays 0.25.
QString num(long double v)
{
    return QString::number(double(v), 'g', 17);
}

// Appends one line for the font. The prefix p names the place in the template, so a differing line
// can be traced to its area and item. Colours are in hexadecimal, enums and flags are plain
// numbers.
void dumpFont(QStringList& out, const QString& p, const TRenderFont& f)
{
    out << p
               + QStringLiteral("font %1|%2|%3|%4|%5|%6|sel%7")
                     .arg(f.name)
                     .arg(f.size)
                     .arg(f.color, 0, 16)
                     .arg(f.style)
                     .arg(int(f.caseconversion))
                     .arg(int(f.script))
                     .arg(f.selected);
}

// Appends five lines, which keeps a reported difference down to one group of fields. Values are
// written even when their switch is off, for example the gradient colour of a frame without
// gradient, so a loss there is noticed too.
void dumpFrame(QStringList& out, const QString& p, const TRenderFrame& f)
{
    out << p
               + QStringLiteral("pic '%1' picture%2 colorize%3 keep%4 sel%5")
                     .arg(f.apicfile)
                     .arg(f.picture)
                     .arg(f.colorize)
                     .arg(f.KeepAspectRatio)
                     .arg(f.selected);
    out << p
               + QStringLiteral("pad %1 %2 %3 %4 margin %5 %6 %7 %8 indent %9")
                     .arg(f.FPaddingTop)
                     .arg(f.FPaddingBottom)
                     .arg(f.FPaddingLeft)
                     .arg(f.FPaddingRight)
                     .arg(f.FMarginTop)
                     .arg(f.FMarginBottom)
                     .arg(f.FMarginLeft)
                     .arg(f.FMarginRight)
                     .arg(num(f.Indent));
    out << p
               + QStringLiteral("size %1 %2 %3 %4 break %5")
                     .arg(int(f.WidthMode))
                     .arg(f.WidthSetup)
                     .arg(int(f.HeightMode))
                     .arg(f.HeightSetup)
                     .arg(int(f.pagebreakbefore));
    out << p
               + QStringLiteral("line %1 %2 %3 fill %4 %5 gradient %6 %7 %8")
                     .arg(f.line)
                     .arg(f.linecolor, 0, 16)
                     .arg(num(f.linewidth))
                     .arg(f.fill)
                     .arg(f.fillcolor, 0, 16)
                     .arg(f.gradient)
                     .arg(f.gradientcolor, 0, 16)
                     .arg(f.gradientangle);
    out << p
               + QStringLiteral("shadow %1 %2 %3 %4 %5 %6")
                     .arg(f.shadow)
                     .arg(num(f.shadowxmm), num(f.shadowymm), num(f.shadowgaussmm))
                     .arg(f.shadowcolor, 0, 16)
                     .arg(num(f.shadowalpha));
}

void dumpAffix(QStringList& out, const QString& p, const TRenderPrefix& a)
{
    // Both texts go in through one arg call, which fills the markers in a single pass, so a
    // percent sign in the first text cannot take up the second. The quotes make empty and blank
    // texts visible.
    out << p + QStringLiteral("%1 '%2' '%3'").arg(a.enabled).arg(a.str, a.fontname);
}

void dumpSort(QStringList& out, const QString& p, const TSortList& list)
{
    // An empty list adds no line at all, so a lost entry shows as a missing line and shifts the
    // lines after it.
    for (const auto& e : list.items)
        out << p
                   + QStringLiteral("'%1' null%2 sub%3 #%4 asc%5 tmp'%6'")
                         .arg(e->infostr)
                         .arg(int(e->nullhandling))
                         .arg(e->createsubheader)
                         .arg(e->subheadernum)
                         .arg(e->ascending)
                         .arg(e->temp_lastsubheader);
}

// Texts that break naive writers and readers.
const QString kHostile[] = {
    QStringLiteral("}"),
    QStringLiteral("/*"),
    QStringLiteral("*/"),
    QStringLiteral("\""),
    QStringLiteral("&lt;"),
    QStringLiteral("]]>"),
    QStringLiteral("\r\n"),
    QStringLiteral("\n"),
    QStringLiteral("\r"),
    QStringLiteral("<"),
    QStringLiteral("&"),
    QStringLiteral("&amp;"),
    QStringLiteral(";"),
    QStringLiteral("{"),
    QStringLiteral("("),
    QStringLiteral(")"),
    QStringLiteral("\\"),
    QStringLiteral("'"),
    QStringLiteral(" "),
    QStringLiteral("\t"),
    QStringLiteral("&#92;"),
    QStringLiteral("="),
    QStringLiteral(":"),
    QStringLiteral("<NEWLINE"),
    QString::fromUtf8("\xF0\x9F\x98\x80"),
    QString::fromUtf8("\xC3\xA9\xE2\x80\xA0"),
};

// Joins up to five pieces, each either a troublesome text or a slice of an ordinary field name.
// With allowEmpty false there is at least one piece, and as no piece can be empty the result is
// not empty either, though it may be nothing but white space.
QString hostileText(QRandomGenerator& rng, bool allowEmpty = true)
{
    const int parts = int(rng.bounded(allowEmpty ? 0 : 1, 6));
    QString out;
    for (int i = 0; i < parts; ++i) {
        if (rng.bounded(2))
            out += kHostile[rng.bounded(int(std::size(kHostile)))];
        else
            out += QStringLiteral("BIRT.DATE").mid(int(rng.bounded(5)), int(rng.bounded(1, 5)));
    }
    return out;
}

TColor randomColor(QRandomGenerator& rng)
{
    // The upper bound is exclusive, so the colours run from 0 to 0xFFFFFF.
    return rng.bounded(0x1000000u);
}

// Values with few digits, exact in a float.
float quarter(QRandomGenerator& rng, int range)
{
    // Counts in quarters and divides at the end: a range of 20 draws a whole number from -80 to
    // 80, giving -20.0 to 20.0 in steps of 0.25. The added 1 makes the upper end reachable.
    return float(int(rng.bounded(-4 * range, 4 * range + 1))) / 4.0f;
}

// Sets the fields that describe the look of the font and leaves f.selected as it was. One name in
// four is a hostile text, never an empty one.
void randomFont(QRandomGenerator& rng, TRenderFont& f)
{
    static const char* const names[] = {"Arial", "Times New Roman", "Tahoma", "Monotype Corsiva"};
    f.name = rng.bounded(4) == 0 ? hostileText(rng, false) : QString::fromLatin1(names[rng.bounded(4)]);
    f.size = int(rng.bounded(1, 73));
    f.color = randomColor(rng);
    // Sixteen values cover all combinations of four style bits, including none.
    f.style = TFontStyles(rng.bounded(16));
    f.caseconversion = TCaseConversion(rng.bounded(3));
    f.script = TFontScript(rng.bounded(3));
}

// Overwrites the frame's fields in place, so it can be used on a new frame as well as on a copy of
// another one. The ranges are wide enough to tell fields apart but are not tuned to give a
// sensible picture.
void randomFrame(QRandomGenerator& rng, TRenderFrame& f)
{
    f.FPaddingTop = int(rng.bounded(0, 30));
    f.FPaddingBottom = int(rng.bounded(0, 30));
    f.FPaddingLeft = int(rng.bounded(0, 30));
    f.FPaddingRight = int(rng.bounded(0, 30));
    // The top margin is the one distance here that may be negative, from -5 to 29; the other
    // margins and the paddings start at 0.
    f.FMarginTop = int(rng.bounded(-5, 30));
    f.FMarginBottom = int(rng.bounded(0, 30));
    f.FMarginLeft = int(rng.bounded(0, 30));
    f.FMarginRight = int(rng.bounded(0, 30));
    f.WidthMode = TSizeMode(rng.bounded(3));
    f.WidthSetup = int(rng.bounded(0, 5000));
    f.HeightMode = TSizeMode(rng.bounded(3));
    f.HeightSetup = int(rng.bounded(0, 5000));
    f.Indent = int(rng.bounded(-10, 11));
    f.pagebreakbefore = TPageBreakBefore(rng.bounded(6));
    f.line = rng.bounded(2);
    f.linecolor = randomColor(rng);
    f.linewidth = float(rng.bounded(0, 200)) / 2.0f;
    f.fill = rng.bounded(2);
    f.fillcolor = randomColor(rng);
    f.gradient = rng.bounded(2);
    f.gradientcolor = randomColor(rng);
    f.gradientangle = int(rng.bounded(0, 360));
    f.shadow = rng.bounded(2);
    f.shadowxmm = quarter(rng, 20);
    f.shadowymm = quarter(rng, 20);
    f.shadowgaussmm = std::abs(quarter(rng, 5));
    f.shadowcolor = randomColor(rng);
    // Hundredths such as 0.37 have no exact binary form, unlike the quarters above, so this field
    // also tests whether rounding in the written text is undone on reading.
    f.shadowalpha = float(rng.bounded(0, 101)) / 100.0f;
    f.picture = rng.bounded(3) == 0;
    // apicfile is touched only when the frame has a picture. Otherwise it keeps its earlier value,
    // which in a copied frame may be a name left beside a picture switch that is off.
    if (f.picture) {
        switch (rng.bounded(4)) {
        case 0:
            // Yields the names *CFRAME00 to *CFRAME08. The other cases are a data URL, a path with
            // blanks and brackets, and a path with hostile text in it.
            f.apicfile = QStringLiteral("*CFRAME0") + QString::number(rng.bounded(9));
            break;
        case 1:
            f.apicfile = QStringLiteral("data:image/png;base64,iVBORw0KGgo=");
            break;
        case 2:
            f.apicfile = QStringLiteral("/no such folder/a (b) c.png");
            break;
        default:
            f.apicfile = QStringLiteral("/x/") + hostileText(rng) + QStringLiteral(".jpg");
        }
    }
    f.colorize = rng.bounded(2);
    f.KeepAspectRatio = rng.bounded(2);
    f.selected = rng.bounded(2);
}

// The empty and the blank condition are here on purpose, because randomCondition asks hostileText
// for non-empty texts and would otherwise hardly produce them. The last entry mixes characters
// with a meaning in XML, in comments and in quoted strings.
const char* const kConditions[] = {"SEX=\"M\"", "SEX=\"F\"", "BIRT.YEAR<1900", "", "  ", "A&B}/*\\"};

QString randomCondition(QRandomGenerator& rng)
{
    if (rng.bounded(4) == 0)
        return hostileText(rng, false);
    return QString::fromUtf8(kConditions[rng.bounded(int(std::size(kConditions)))]);
}

// Fills one area with a basic frame, perhaps conditional frames, and up to six items. An area
// without conditional frames keeps whatever pointer it had, normally none, so callers pass fresh
// settings.
void randomArea(QRandomGenerator& rng, TRenderContents& area)
{
    randomFrame(rng, area.basicframe);
    area.caption = hostileText(rng);
    area.captionorientation = TCaptionOrientation(rng.bounded(3));
    if (rng.bounded(2)) {
        area.conditionalframes = std::make_unique<TConditionalRenderFrames>();
        // Draws the number once and counts down, which gives one to three frames; the list is not
        // created without an entry.
        for (int i = int(rng.bounded(1, 4)); i > 0; --i) {
            auto frame = std::make_unique<TRenderFrame>();
            if (rng.bounded(2))
                frame->Assign(area.basicframe); // a variant of the basic frame, as designs make them
            // Runs also after Assign, so of the copied values only those that randomFrame skips
            // remain, such as apicfile when no picture is drawn.
            randomFrame(rng, *frame);
            area.conditionalframes->Add(randomCondition(rng), std::move(frame));
        }
    }
    static const char* const paths[] = {"LASTNAME", "FIRSTNAMES", "BIRT.DATE", "\"*\"",
                                        "=\"x\"",   "lower",      "",          "A2"};
    for (int n = int(rng.bounded(0, 7)); n > 0; --n) {
        std::unique_ptr<TRenderContent> item;
        // Drawn before the choice of item, so that the newline item, whose factory takes no
        // alignment, can be given one as well further down.
        const auto alignment = TRenderAlignment(rng.bounded(7));
        switch (rng.bounded(6)) {
        case 0:
            item = TRenderContent::CreateNewline();
            break;
        case 1:
            item = std::make_unique<TRenderContent>(
                (rng.bounded(2) ? QStringLiteral("MARR[ALL]") : hostileText(rng))
                    + QStringLiteral(".<NEWLINE>"),
                alignment);
            break;
        case 2:
            item = std::make_unique<TRenderContent>(hostileText(rng), alignment);
            break;
        default:
            // Cases 3 to 5 end up here, so about half of the items have an ordinary path. The
            // bound 8 has to match the length of `paths`, which includes an empty text.
            item = std::make_unique<TRenderContent>(QString::fromLatin1(paths[rng.bounded(8)]), alignment);
        }
        item->alignment = alignment;
        randomFont(rng, item->basicfont);
        item->tabpos = quarter(rng, 50);
        if (rng.bounded(2)) {
            item->conditionalfonts = std::make_unique<TConditionalRenderFonts>();
            for (int i = int(rng.bounded(1, 4)); i > 0; --i) {
                auto font = std::make_unique<TRenderFont>();
                // Three fonts in four are drawn anew after the copy, and the fourth stays equal to
                // the basic font. That covers a conditional font that changes nothing, which must
                // still survive as an entry of its own.
                font->Assign(item->basicfont);
                if (rng.bounded(4))
                    randomFont(rng, *font);
                item->conditionalfonts->Add(randomCondition(rng), std::move(font));
            }
        }
        for (TRenderPrefix* affix : {&item->prefix, &item->postfix}) {
            // The texts are set whether or not the affix is enabled, so a writer that drops the
            // texts of a disabled affix is found out by the dump.
            affix->enabled = rng.bounded(2);
            affix->str = hostileText(rng);
            affix->fontname = rng.bounded(2) ? hostileText(rng) : QString();
        }
        if (rng.bounded(3) == 0) {
            item->frame = std::make_unique<TRenderFrame>();
            randomFrame(rng, *item->frame);
        }
        // Hands the item over to the area; `item` is empty afterwards, so everything has to be set
        // before this.
        area.Add(std::move(item));
    }
}

// Adds up to three entries. The list owns them, and the pointer from AddSort is only used here to
// set the remaining fields. One entry in four gets its own subheadernum from 0 to 4; the others
// keep the one they were created with.
void randomSort(QRandomGenerator& rng, TSortList& list)
{
    for (int n = int(rng.bounded(0, 4)); n > 0; --n) {
        TSortEntry* e = list.AddSort(hostileText(rng), TSortNullMode(rng.bounded(3)), rng.bounded(2));
        e->ascending = rng.bounded(2);
        e->temp_lastsubheader = hostileText(rng);
        if (rng.bounded(4) == 0)
            e->subheadernum = int(rng.bounded(5));
    }
}

} // namespace

// Goes through the settings in a fixed order, so equal settings give equal text. A text that
// contains a line feed is written as it is and spreads over several lines of the dump. Conditional
// lists that are absent and those that are empty look the same here, as neither adds a line.
QString dumpTemplate(const TRenderSettings& s)
{
    QStringList out;
    out << QStringLiteral("kind %1").arg(int(s.graphtype));
    for (int i = 0; i < kContentAreaCount; ++i) {
        const TRenderContents& a = s.Area(i);
        // The area's name begins all of its lines, since the same frame and font lines recur for
        // the other areas.
        const QString p = kContentAreaNames[i].toString() + u' ';
        out << p
                   + QStringLiteral("mode %1 caption '%2' %3")
                         .arg(int(a.datamode))
                         .arg(a.caption)
                         .arg(int(a.captionorientation));
        dumpFrame(out, p + QStringLiteral("frame "), a.basicframe);
        if (a.conditionalframes)
            for (const auto& c : a.conditionalframes->items) {
                // The condition goes on a line before its frame, so a changed condition and a
                // changed frame are reported separately. The conditional fonts below are handled
                // the same way.
                out << p + QStringLiteral("if '%1'").arg(c->condition);
                dumpFrame(out, p + QStringLiteral("  frame "), *c->renderframe);
            }
        for (int n = 0; n < a.Count(); ++n) {
            const TRenderContent& item = *a.GetItem(n);
            const QString q = p + QStringLiteral("item%1 ").arg(n);
            out << q
                       + QStringLiteral("'%1' newline%2 align%3 tab%4")
                             .arg(item.infostr)
                             .arg(item.newline)
                             .arg(int(item.alignment))
                             .arg(num(item.tabpos));
            dumpFont(out, q, item.basicfont);
            if (item.conditionalfonts)
                for (const auto& c : item.conditionalfonts->items) {
                    out << q + QStringLiteral("if '%1'").arg(c->condition);
                    dumpFont(out, q + QStringLiteral("  "), *c->renderfont);
                }
            dumpAffix(out, q + QStringLiteral("prefix "), item.prefix);
            dumpAffix(out, q + QStringLiteral("postfix "), item.postfix);
            if (item.frame)
                dumpFrame(out, q + QStringLiteral("frame "), *item.frame);
        }
    }
    const TRenderConnector& c = s.ConnectorStyle;
    out << QStringLiteral("lines %1 %2 %3 %4 %5 %6 %7 %8 style%9")
               .arg(c.linecolorMarried, 0, 16)
               .arg(c.linecolorUnmarried, 0, 16)
               .arg(c.linecolorDivorced, 0, 16)
               .arg(c.linecolorMarriageUnknown, 0, 16)
               .arg(c.linecolorMarriageUnsecured, 0, 16)
               .arg(c.linecolorChild, 0, 16)
               .arg(c.linecolorAdopted, 0, 16)
               .arg(c.linecolorChildUnsecured, 0, 16)
               .arg(int(c.linkstyle));
    out << QStringLiteral("lines width %1 radius %2 sel%3")
               .arg(num(c.linewidth), num(c.lineradius))
               .arg(c.selected);
    dumpSort(out, QStringLiteral("sort "), s.SortList);
    dumpSort(out, QStringLiteral("sort2 "), s.SortList2);
    out << QStringLiteral("condition '%1'").arg(s.Condition);
    out << QStringLiteral("options %1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(s.AutoOrientation)
               .arg(s.AutoMinMargins)
               .arg(s.GenerationLimitPerPage)
               .arg(s.GenerationLimitAncestors)
               .arg(s.GenerationLimitDescendants)
               .arg(s.CreateFamilyFrames)
               .arg(s.CreateGenerationHeaders)
               .arg(int(s.CreateAssociatedElements))
               .arg(s.IncludeGeneration0Siblings);
    out << QStringLiteral("implex %1 indent %2 page %3 %4 %5 %6 %7 %8 %9")
               .arg(int(s.ImplexHandling))
               .arg(s.IndentGenerations)
               .arg(num(s.LeftMargin), num(s.TopMargin), num(s.RightMargin), num(s.BottomMargin),
                    num(s.Overlap), num(s.PaperWidth), num(s.PaperHeight))
        << QStringLiteral("print %1 %2").arg(num(s.PrintWidth), num(s.PrintHeight));
    return out.join(u'\n');
}

// Compares line by line at the same index, without trying to realign: one extra line makes the
// following ones differ as well, so the first reported line is the one to look at. Equal dumps
// give an empty string.
std::string dumpDifference(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(u'\n');
    const QStringList e = expected.split(u'\n');
    QString out;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(a.size(), e.size()) && shown < 8; ++i) {
        const QString la = i < a.size() ? a[i] : QStringLiteral("<none>");
        const QString le = i < e.size() ? e[i] : QStringLiteral("<none>");
        if (la != le) {
            // Both lines are passed in one call so that markers occurring in the first are not
            // filled with the second.
            out += QStringLiteral("line %1\n  actual:   %2\n  expected: %3\n").arg(i).arg(la, le);
            ++shown;
        }
    }
    return out.toStdString();
}

// The values need not make a usable layout; they only have to survive being stored. Of the page
// measures just LeftMargin and PaperWidth are drawn, and either can be negative. Whatever is not
// set here, including about one area in three, stays as the caller passed it.
void randomTemplate(QRandomGenerator& rng, TRenderSettings& s)
{
    s.graphtype = TGraphType(rng.bounded(kGraphTypeCount));
    for (int i = 0; i < kContentAreaCount; ++i)
        if (rng.bounded(3))
            randomArea(rng, s.Area(i));
    TRenderConnector& c = s.ConnectorStyle;
    for (TColor* color :
         {&c.linecolorMarried, &c.linecolorUnmarried, &c.linecolorDivorced, &c.linecolorMarriageUnknown,
          &c.linecolorMarriageUnsecured, &c.linecolorChild, &c.linecolorAdopted, &c.linecolorChildUnsecured})
        *color = randomColor(rng);
    c.linkstyle = TConnectorLinkStyle(rng.bounded(5));
    c.linewidth = float(rng.bounded(0, 100)) / 2.0f;
    c.lineradius = quarter(rng, 10);
    c.selected = rng.bounded(2);
    randomSort(rng, s.SortList);
    randomSort(rng, s.SortList2);
    s.Condition = rng.bounded(2) ? hostileText(rng) : QString();
    s.AutoOrientation = rng.bounded(2);
    s.AutoMinMargins = rng.bounded(2);
    s.GenerationLimitPerPage = int(rng.bounded(-5, 100));
    s.GenerationLimitAncestors = int(rng.bounded(0, 1000));
    s.GenerationLimitDescendants = int(rng.bounded(0, 1000));
    s.CreateFamilyFrames = rng.bounded(2);
    s.CreateGenerationHeaders = rng.bounded(2);
    s.CreateAssociatedElements = TCreateAssociatedElements(rng.bounded(3));
    s.IncludeGeneration0Siblings = rng.bounded(2);
    s.ImplexHandling = TImplexHandling(rng.bounded(3));
    s.IndentGenerations = int(rng.bounded(0, 30));
    s.LeftMargin = quarter(rng, 30);
    s.PaperWidth = quarter(rng, 300);
}

QByteArray writeTemplate(TRenderSettings& settings, bool bookmark)
{
    QByteArray bytes;
    settings.SaveToXMLstream(bytes, bookmark);
    return bytes;
}

// The kind is set before loading, so LoadFromXML starts from settings of that kind. The settings
// come back even when loading fails, in whatever state it left them; the caller learns of the
// failure only through `ok`, which may be null.
std::unique_ptr<TRenderSettings> readTemplate(const QByteArray& bytes, TGraphType kind, bool* ok)
{
    auto settings = std::make_unique<TRenderSettings>();
    settings->graphtype = kind;
    const bool result = settings->LoadFromXML(bytes);
    if (ok)
        *ok = result;
    return settings;
}

// Puts the layout's shared state back to its start. The built-in frames are cleared first and
// registered again afterwards; the other way round the tests would be left without them.
void resetLayoutGlobals()
{
    Clearcache();
    ClearScaledPictureCache();
    ClearBuiltInFrames();
    setLayoutDiagnosticSink({});
    RegisterBuiltInFrames();
    resetLanguage();
}

namespace {
// The variable exists for the call in its initialiser, which registers the reset while the
// program's static objects are being set up, so no test has to ask for it.
const bool layoutResetRegistered = addGlobalReset(&resetLayoutGlobals);
}

void QuietLayoutTest::SetUp()
{
    TuvoTest::SetUp();
    // The filter applies to the whole process and replaces earlier rules. It turns off the
    // messages of the category tuvo.layout, which tests with damaged or random templates would
    // otherwise cause in numbers.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.layout=false"));
}

void QuietLayoutTest::TearDown()
{
    // Empty rules lift the filter again, before the base class cleans up, so later tests get their
    // layout messages back.
    QLoggingCategory::setFilterRules(QString());
    TuvoTest::TearDown();
}

} // namespace tuvo::test
