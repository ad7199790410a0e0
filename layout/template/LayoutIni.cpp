/*
 * Fills TRenderSettings from an old INI layout or from a built-in design.
 * TRenderSettings::LoadFromIniFile chooses the source and hands one INI pointer down through areas
 * to items, fonts and frames; a null pointer stands for a built-in design, whose look comes from
 * comparisons with the layout name. Defaults are laid down first and then overwritten by what the
 * file holds, so the order of steps matters. Margins come after the areas because they are written
 * into frames that must already exist. A padding that is not a whole number throws, and the load
 * then ends with false.
 */
#include "layout/template/RenderSettings.h"

#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "layout/template/FramePicture.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/TextRoutines.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <functional>

// Layouts of earlier versions: INI files "<name>.layout" with a main section ("Trees" or
// "Lists") for frames, fonts and lines and one section per output kind for the items,
// sort keys and options. They are only read, to be converted into layout files. Six names
// stand for the built-in designs of those versions and read no file.
namespace tuvo {

namespace {

// LoadFromIniFile checks this list before it looks at an INI passed in, so these names win over
// it. The names are compared literally further down; a spelling changed here alone would lose that
// design's fonts and line colours.
const QStringList kBuiltInDesigns = {QStringLiteral("Standard"),         QStringLiteral("Color"),
                                     QStringLiteral("Hamburg by Night"), QStringLiteral("Glow"),
                                     QStringLiteral("Tahiti"),           QStringLiteral("Pinned")};

// A whole number, or a conversion error (the old reader stopped there).
std::int32_t strictInteger(const QString& value, const QString& key)
{
    // Parsing twice with different fallbacks tells a real zero from a failure: "0" gives 0 both
    // times and is accepted, while "abc" gives 0 and then 1 and throws. LoadFromIniFile catches
    // the exception.
    const int a = ParseIntOr(value, 0);
    if (a == 0 && ParseIntOr(value, 1) == 1)
        throw TCSSConversionError(
            QStringLiteral("%1: \"%2\" is not a whole number").arg(key, value).toStdString());
    return a;
}

// Floats in the user's number format, as the old versions wrote them.
float userFloat(const IniFile& ini, const QString& section, const QString& key, float def)
{
    // QLocale() is the program's default locale, so "0,5" reads as 0.5 where the comma is the
    // decimal sign. Text that does not parse, an infinity or NaN gives def.
    bool ok = false;
    const double value = QLocale().toDouble(ini.readString(section, key), &ok);
    return ok && std::isfinite(value) ? float(value) : def;
}

TColor iniColor(const IniFile& ini, const QString& section, const QString& key, const QString& def)
{
    return HTMLtoColor(ini.readString(section, key, def));
}

// Counts in old files are trusted only as far as the section has lines for them.
int boundedCount(const IniFile& ini, const QString& section, int count)
{
    // With 40 keys in the section a count of 1000000 becomes 40 and a count of -3 becomes 0, so
    // the loops over numbered entries stay short whatever the file says.
    const int lines = int(ini.keys(section).size());
    return count < 0 ? 0 : count > lines ? lines : count;
}

// What replaces one frame name of the old versions. These values override the picture, colouring,
// border and fill colour read from the INI; padding, size and shadow still come from the file.
struct OldFrame {
    const char* name;
    const char* reference; // empty: no picture
    bool colorize;
    bool line;
    TColor linecolor;
    TColor fillcolor;
};

const OldFrame kOldFrames[] = {
    {"*FRAME00", "*CFRAME01", true, false, 0x005886C2, 0x00FFFFFF},
    {"*FRAME01", "*CFRAME04", true, false, 0x006F7EF6, 0x00FFFFFF},
    {"*FRAME02", "*CFRAME04", true, false, 0x0000C9FD, 0x00FFFFFF},
    {"*FRAME03", "*CFRAME02", true, false, 0x007EDCAC, 0x00FFFFFF},
    {"*FRAME04", "*CFRAME06", true, false, 0x0000FFFF, 0x00F0F0F0},
    {"*FRAME05", "*CFRAME06", true, false, 0x00F7F7F7, 0x00C0F2F3},
    {"*FRAME06", "", false, true, 0x00000000, 0x00F7F7F7},
    {"*FRAME07", "*CFRAME03", true, false, 0x00000000, 0x00F7F7F7},
};

// Applies one change to the basic font and to the conditional fonts present at the time of the
// call. Fonts added to the item later are not reached, so calls have to follow the step that
// creates them.
void forAllFonts(TRenderContent& item, const std::function<void(TRenderFont&)>& change)
{
    change(item.basicfont);
    if (item.conditionalfonts)
        for (const auto& entry : item.conditionalfonts->items)
            change(*entry->renderfont);
}

// Resets name, style and case conversion but leaves size and colour, so a design can set those
// separately before or after.
void plainFonts(TRenderContent& item, const QString& name)
{
    forAllFonts(item, [&](TRenderFont& f) {
        f.name = name;
        f.style = 0;
        f.caseconversion = ccNormal;
    });
}

// Throws away the item's earlier conditional fonts. The two new ones start from a default
// TRenderFont with just the colour set, not from the item's basic font, so a name or size they
// should share has to be set afterwards through forAllFonts.
void fontsBySex(TRenderContent& item, TColor male, TColor female)
{
    item.conditionalfonts = std::make_unique<TConditionalRenderFonts>();
    for (const auto& [condition, color] :
         {std::pair{QStringLiteral("SEX=\"M\""), male}, std::pair{QStringLiteral("SEX=\"F\""), female}}) {
        auto font = std::make_unique<TRenderFont>();
        font->color = color;
        item.conditionalfonts->Add(condition, std::move(font));
    }
}

// Margins must agree between the basic frame and the conditional ones; otherwise the spacing of a
// box would depend on which condition applies to the person.
void setMargins(TRenderContents& area, const std::function<void(TRenderFrame&)>& change)
{
    change(area.basicframe);
    if (area.conditionalframes)
        for (const auto& entry : area.conditionalframes->items)
            change(*entry->renderframe);
}

void defaultSortKeys(TSortList& list, const QString& section)
{
    // Appends to the list in call order, so the first key is the leading one. The returned entry
    // lets a caller change what AddSort does not take, such as the direction. A section that
    // matches none of the names below gets no keys.
    auto key = [&](const char* info, TSortNullMode nulls = sortnullslast, bool subheader = false) {
        return list.AddSort(QString::fromLatin1(info), nulls, subheader);
    };
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (section == QLatin1String(name))
                return true;
        return false;
    };
    if (is({"IndividualList"})) {
        key("LASTNAME", sortnullslast, true);
        for (const char* info : {"FIRSTNAMES", "BIRT.YEAR", "BIRT.MONTH", "BIRT.DAY"})
            key(info);
    } else if (is({"FamilyList"})) {
        key("HUSB.LASTNAME", sortnullslast, true);
        for (const char* info : {"WIFE.LASTNAME", "MARR.YEAR", "MARR.MONTH", "MARR.DAY"})
            key(info);
    } else if (is({"AncestorList", "TopOfLineList", "FathersLineList", "MothersLineList"})) {
        key("GENERATION", suppressnulls, true);
        key("KEKULE");
    } else if (is({"DescendantList"})) {
        // The one default key that sorts downwards: higher generation numbers come first, and
        // entries without a generation stand before them.
        key("GENERATION", sortnullsfirst, true)->ascending = false;
        key("HENRY_MODERN");
    } else if (is({"BirthdayList"})) {
        key("BIRT.MONTH", suppressnulls, true);
        key("BIRT.DAY");
    } else if (is({"LocationList"})) {
        key("NAME", suppressnulls);
    } else if (is({"TaskList"})) {
        key("TITLE", suppressnulls);
        key("TEXT");
    } else if (is({"SourceList"})) {
        key("ABBR", suppressnulls);
        key("TITLE");
    } else if (is({"IndividualGroupList", "FamilyGroupList"})) {
        for (const char* info : {"WIFE.LASTNAME", "HUSB.BIRT.YEAR", "HUSB.BIRT.MONTH", "HUSB.BIRT.DAY"})
            key(info);
        // Marriage dates differ from the other keys of the group lists: families without one come
        // first, whereas missing names and birth dates sort last.
        for (const char* info : {"MARR.YEAR", "MARR.MONTH", "MARR.DAY"})
            key(info, sortnullsfirst);
        for (const char* info : {"WIFE.BIRT.YEAR", "WIFE.BIRT.MONTH", "WIFE.BIRT.DAY"})
            key(info);
    } else if (is({"flawOccupationsList"})) {
        key("OCCU.TYPE", suppressnulls, true);
    } else if (is({"OccupationsList"})) {
        key("TYPE", suppressnulls, true);
    } else if (is({"CauseOfDeathList"})) {
        key("CAUSE", suppressnulls, true);
    } else if (is({"Events"})) {
        key("TYPE", sortnullslast, true);
    }
}

} // namespace

// Replaces name, size, colour and style, with Arial 9 in black for missing keys. The flags count
// as set when above zero, so -1 means off. Case conversion is changed just when "uppercase" is
// set; otherwise the font keeps the one it had.
void TRenderFont::ReadIniFont(const IniFile& ini, const QString& section, const QString& prefix)
{
    name = ini.readString(section, prefix + QStringLiteral("face"), QStringLiteral("Arial"));
    size = ini.readInteger(section, prefix + QStringLiteral("size"), 9);
    color = iniColor(ini, section, prefix + QStringLiteral("color"), QStringLiteral("000000"));
    style = 0;
    if (ini.readInteger(section, prefix + QStringLiteral("bold"), 0) > 0)
        style |= fsBold;
    if (ini.readInteger(section, prefix + QStringLiteral("italic"), 0) > 0)
        style |= fsItalic;
    if (ini.readInteger(section, prefix + QStringLiteral("underline"), 0) > 0)
        style |= fsUnderline;
    if (ini.readInteger(section, prefix + QStringLiteral("uppercase"), 0) > 0)
        caseconversion = ccUpperCase;
}

void TRenderFrame::LoadFromIni(const IniFile* ini, const QString& section, const QString& prefix)
{
    if (!ini || !ini->sectionExists(section))
        return;
    auto value = [&](const char* key, const QString& def = QString()) {
        return ini->readString(section, prefix + QLatin1String(key), def);
    };
    auto integer = [&](const char* key, int def) {
        return ini->readInteger(section, prefix + QLatin1String(key), def);
    };
    // The top margin marks whether the file describes this frame at all. Without it the frame
    // keeps what it had, which is how a default frame set earlier survives.
    const QString top = value("margin.top");
    if (top.isEmpty())
        return;
    // "margin" meant the distance between border and text: the padding.
    FPaddingTop = strictInteger(top, prefix + QStringLiteral("margin.top"));
    FPaddingBottom =
        strictInteger(value("margin.bottom", QStringLiteral("0")), prefix + QStringLiteral("margin.bottom"));
    FPaddingLeft =
        strictInteger(value("margin.left", QStringLiteral("0")), prefix + QStringLiteral("margin.left"));
    FPaddingRight =
        strictInteger(value("margin.right", QStringLiteral("0")), prefix + QStringLiteral("margin.right"));
    // Unlike the paddings, these fall back through readInteger instead of strictInteger. WidthMode
    // and HeightMode are not touched here; LoadIniStyle sets them before it calls this method.
    Indent = integer("indent", 0);
    WidthSetup = integer("width", 0);
    HeightSetup = integer("height", 0);
    const QString lineColor = value("line.color");
    // There are no on/off keys for border, fill, gradient and shadow: a colour that is present
    // switches the feature on, and an empty one switches it off.
    line = !lineColor.isEmpty();
    linecolor = line ? HTMLtoColor(lineColor) : 0;
    linewidth = line ? float(integer("line.width", 2)) : 2.0f;
    const QString fillColor = value("fill.color");
    fill = !fillColor.isEmpty();
    fillcolor = fill ? HTMLtoColor(fillColor) : 0xFFFFFF;
    const QString gradientColor = value("fill.gradientcolor");
    gradient = !gradientColor.isEmpty();
    gradientcolor = gradient ? HTMLtoColor(gradientColor) : 0xFF0000;
    gradientangle = integer("fill.gradientangle", 0);
    const QString shading = value("picture.shadingcolor1");
    colorize = !shading.isEmpty();
    // A colourised picture uses fillcolor and linecolor as its two shading colours. This has to
    // follow the reading of border and fill, whose colours it overwrites.
    if (colorize) {
        fillcolor = HTMLtoColor(shading);
        linecolor = HTMLtoColor(value("picture.shadingcolor2"));
    }
    QString reference = value("picture.filename");
    picture = !reference.isEmpty();
    // A picture counts as a kind of fill, so fill must be on even when the file names no fill
    // colour.
    fill = fill || picture;
    // Runs after the INI values so that the table wins. "*FRAME00" becomes "*CFRAME01", colourised
    // and without a border. No replacement is itself a name in the table, so going on after a
    // match cannot replace the reference twice.
    for (const OldFrame& old : kOldFrames) {
        if (reference != QLatin1String(old.name))
            continue;
        reference = QLatin1String(old.reference);
        colorize = old.colorize;
        line = old.line;
        linecolor = old.linecolor;
        fillcolor = old.fillcolor;
        // This is the case of "*FRAME06": no picture remains, just a box filled with 0xF7F7F7 and
        // a black border. Its width is still the one read from "line.width", or 2.
        if (reference.isEmpty()) {
            fill = true;
            picture = false;
        }
    }
    // A picture that cannot be loaded leaves the frame without one, but its reference
    // stays: the built-in frames may be there when the converted layout is used.
    SetPicFile(reference);
    const QString shadowColor = value("shadow.color");
    shadow = !shadowColor.isEmpty();
    shadowcolor = shadow ? HTMLtoColor(shadowColor) : 0;
    if (shadow) {
        shadowxmm = userFloat(*ini, section, prefix + QStringLiteral("shadow.xoffset"), 1.0f);
        shadowymm = userFloat(*ini, section, prefix + QStringLiteral("shadow.yoffset"), 1.0f);
        shadowgaussmm = userFloat(*ini, section, prefix + QStringLiteral("shadow.blurradius"), 0.5f);
        shadowalpha = userFloat(*ini, section, prefix + QStringLiteral("shadow.alpha"), 0.5f);
    } else {
        // Without a shadow the values are reset to the same numbers that serve as defaults above,
        // so nothing of an earlier shadow remains in the frame.
        shadowxmm = shadowymm = 1.0f;
        shadowgaussmm = shadowalpha = 0.5f;
    }
}

void TRenderContent::LoadIniStyle(const IniFile* ini, const QString& layoutname, const QString& itemprefix,
                                  const QString& storedinfo, const QString& mainsection)
{
    // Cuts the item's prefix down to its area: "indi.3." becomes "indi.".
    const QString block = itemprefix.left(itemprefix.indexOf(u'.') + 1);
    const QString& info = infostr;
    // Styles are stored by area and text, not by item number, for instance under
    // indi."BIRT.DATE".font.1.face. Items with the same text in one area therefore share a style.
    // The key needs the text as stored, with its escapes, or the lookup finds nothing.
    const QString K = block + u'"' + storedinfo + QStringLiteral("\".");

    // From here to the check of the main section the look depends on item text and design name
    // alone. The first two rules apply under every layout name, and the design branches run after
    // them and may override them.
    if (info.contains(QLatin1String("SOURCES")))
        plainFonts(*this, QStringLiteral("Times New Roman"));
    // The count leaves out texts in which "TEXT" occurs more than once, even if they end with it.
    if (info.endsWith(QLatin1String("TEXT")) && info.count(QLatin1String("TEXT")) == 1)
        forAllFonts(*this, [](TRenderFont& f) {
            f.style |= fsItalic;
            f.caseconversion = ccNormal;
            f.size = 8;
        });
    if (layoutname == QLatin1String("Color")) {
        // Gives the person areas different colours for the two sexes. The bold and size rules
        // below go through forAllFonts and so reach these new conditional fonts as well.
        if (block == QLatin1String("indi.") || block == QLatin1String("indi2."))
            fontsBySex(*this, 0xA00000, 0x0000A0);
        // HUSB and WIFE items name the partner in the text itself, so a plain colour on the basic
        // font is enough and no condition is needed.
        if (info.startsWith(QLatin1String("HUSB")))
            basicfont.color = 0xA00000;
        else if (info.startsWith(QLatin1String("WIFE")))
            basicfont.color = 0x0000A0;
        if (info.endsWith(QLatin1String("LASTNAME")) || info == QLatin1String("INDI_NO")
            || info == QLatin1String("FAM_NO"))
            forAllFonts(*this, [](TRenderFont& f) {
                f.style |= fsBold;
                f.caseconversion = ccNormal;
            });
        for (const char* start : {"BIRT", "DEAT", "MARR", "PARENTS"})
            if (info.startsWith(QLatin1String(start)))
                forAllFonts(*this, [](TRenderFont& f) { f.size = 8; });
    } else if (layoutname == QLatin1String("Hamburg by Night")) {
        if (block != QLatin1String("header."))
            forAllFonts(*this, [](TRenderFont& f) { f.color = 0xFFFFFF; });
    } else if (layoutname == QLatin1String("Glow")) {
        plainFonts(*this, QStringLiteral("Tahoma"));
        if (info == QLatin1String("KEKULE"))
            forAllFonts(*this, [](TRenderFont& f) { f.size = 12; });
        if (info == QLatin1String("LASTNAME"))
            forAllFonts(*this, [](TRenderFont& f) {
                f.size = 12;
                f.caseconversion = ccUpperCase;
            });
    } else if (layoutname == QLatin1String("Tahiti")) {
        if (block == QLatin1String("partnership."))
            forAllFonts(*this, [](TRenderFont& f) { f.color = 0xFFFFFF; });
    } else if (layoutname == QLatin1String("Pinned")) {
        plainFonts(*this, QStringLiteral("Monotype Corsiva"));
        if (info == QStringView(u"\"\u00D0\u00D1\"") || info == QStringView(u"\"\u00D4\u00CD\"")) {
            // Order matters: plainFonts has set the design's font, fontsBySex then adds two fresh
            // fonts, and forAllFonts at last gives all three the symbol font Wingdings at size 12.
            // The basic font is black for persons whose sex matches neither condition.
            fontsBySex(*this, 0x800000, 0x000080);
            basicfont.color = 0;
            forAllFonts(*this, [](TRenderFont& f) {
                f.name = QStringLiteral("Wingdings");
                f.size = 12;
            });
        }
    }

    if (!ini || !ini->sectionExists(mainsection))
        return;
    // The file describes its conditional fonts completely, so those of the steps above are
    // dropped. The basic font stays and is replaced only if a font is found below.
    conditionalfonts.reset();
    auto has = [&](int n) {
        return !ini->readString(mainsection, K + QStringLiteral("font.%1.face").arg(n)).isEmpty();
    };
    auto fontPrefix = [&](int n) { return K + QStringLiteral("font.%1.").arg(n); };
    // The meaning of a font number depends on how many there are. One font is the basic font. With
    // two, font 1 is for "M" and font 2 is the basic font for everyone else. With three, fonts 1
    // and 2 are for "M" and "F", and font 3 is the basic font.
    const bool f1 = has(1), f2 = has(2), f3 = has(3);
    auto addConditional = [&](const QString& condition, int n) {
        auto font = std::make_unique<TRenderFont>();
        font->ReadIniFont(*ini, mainsection, fontPrefix(n));
        if (!conditionalfonts)
            conditionalfonts = std::make_unique<TConditionalRenderFonts>();
        conditionalfonts->Add(condition, std::move(font));
    };
    if (f1) {
        if (f2)
            addConditional(QStringLiteral("SEX=\"M\""), 1);
        else
            basicfont.ReadIniFont(*ini, mainsection, fontPrefix(1));
    }
    if (f2) {
        if (f3)
            addConditional(QStringLiteral("SEX=\"F\""), 2);
        else
            basicfont.ReadIniFont(*ini, mainsection, fontPrefix(2));
    }
    if (f3)
        basicfont.ReadIniFont(*ini, mainsection, fontPrefix(3));

    // Tests the same key that LoadFromIni requires, so an item without a stored frame keeps a null
    // pointer instead of getting an empty frame. The modes are set here because LoadFromIni reads
    // the sizes but not the modes.
    if (!ini->readString(mainsection, K + QStringLiteral("frame.margin.top")).isEmpty()) {
        frame = std::make_unique<TRenderFrame>();
        frame->WidthMode = frame->HeightMode = smConstant;
        frame->LoadFromIni(ini, mainsection, K + QStringLiteral("frame."));
    }
    prefix.str = ini->readString(mainsection, K + QStringLiteral("prefix.text"));
    // There is no separate switch in the file: an affix is enabled exactly when it has a text.
    prefix.enabled = !prefix.str.isEmpty();
    prefix.fontname = ini->readString(mainsection, K + QStringLiteral("prefix.font.face"));
    postfix.str = ini->readString(mainsection, K + QStringLiteral("suffix.text"));
    postfix.enabled = !postfix.str.isEmpty();
    postfix.fontname = ini->readString(mainsection, K + QStringLiteral("suffix.font.face"));
}

std::unique_ptr<TRenderContent> TRenderContent::CreateFromIni(const IniFile* ini, const QString& itemprefix,
                                                              const QString& section,
                                                              const QString& mainsection,
                                                              const QString& layoutname)
{
    // Needs a non-null ini; TRenderContents::LoadFromIni calls this after it has checked the
    // pointer.
    const QString stored = ini->readString(section, itemprefix + QStringLiteral("info"));
    if (ini->readInteger(section, itemprefix + QStringLiteral("newline"), 0) == 1) {
        auto item = CreateNewline();
        // The stored text stays on the line break as it is, without the unescaping that other
        // items get at the end.
        item->infostr = stored;
        item->LoadIniStyle(ini, layoutname, itemprefix, stored, mainsection);
        return item;
    }
    const int alignment = ini->readInteger(section, itemprefix + QStringLiteral("alignment"), 0);
    // The range check comes before the cast, so a number outside the enumeration becomes left
    // alignment.
    auto item = std::make_unique<TRenderContent>(
        stored, alignment >= raLeft && alignment <= raTabRight ? TRenderAlignment(alignment) : raLeft);
    // Must run before the escapes are resolved, because the style keys contain the text in its
    // stored form.
    item->LoadIniStyle(ini, layoutname, itemprefix, stored, mainsection);
    // An equals sign would end the key in an INI line, so the file writes it as \e and quotes as
    // \". The stored text SEX\e\"M\" becomes SEX="M".
    item->infostr.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    item->infostr.replace(QStringLiteral("\\e"), QStringLiteral("="));
    return item;
}

void TRenderContents::LoadFromIni(const IniFile* ini, const QString& layoutname, const QString& prefix,
                                  const QString& section, const QString& mainsection)
{
    Clear();
    // Default frames come first, since a frame without "margin.top" in the file leaves them in
    // place.
    LoadDefaultFrames(layoutname, mainsection, prefix, section);
    // Without a section for this output kind the default contents are used, and the frames of the
    // main section are not read here either.
    if (!ini || !ini->sectionExists(section)) {
        LoadDefaultContents(ini, layoutname, prefix, section, mainsection);
        return;
    }
    // A second frame decides how the numbers are read: with it, frames 1 and 2 belong to "M" and
    // "F" and frame 3 is the basic one; without it, frame 1 is the basic one. Conditional frames
    // start from a fresh TRenderFrame, not from the design's default.
    if (!ini->readString(mainsection, prefix + QStringLiteral("frame.2.margin.top")).isEmpty()) {
        conditionalframes = std::make_unique<TConditionalRenderFrames>();
        for (const auto& [condition, n] :
             {std::pair{QStringLiteral("SEX=\"M\""), 1}, std::pair{QStringLiteral("SEX=\"F\""), 2}}) {
            auto frame = std::make_unique<TRenderFrame>();
            frame->LoadFromIni(ini, mainsection, prefix + QStringLiteral("frame.%1.").arg(n));
            conditionalframes->Add(condition, std::move(frame));
        }
        basicframe.LoadFromIni(ini, mainsection, prefix + QStringLiteral("frame.3."));
    } else {
        basicframe.LoadFromIni(ini, mainsection, prefix + QStringLiteral("frame.1."));
    }
    const int count =
        boundedCount(*ini, section, ini->readInteger(section, prefix + QStringLiteral("count"), 0));
    // Item numbers in the file start at 1, as in "indi.1.info", and the items keep that order.
    for (int n = 1; n <= count; ++n)
        items.push_back(TRenderContent::CreateFromIni(ini, prefix + QString::number(n) + u'.', section,
                                                      mainsection, layoutname));
}

void TSortList::LoadFromIni(const IniFile* ini, const QString& prefix, const QString& section)
{
    if (!ini || !ini->sectionExists(section))
        return;
    // The default -1 separates a missing count from a stored 0. When it is missing, the list keeps
    // the default keys; a stored 0 clears them and leaves the list unsorted.
    const int count = ini->readInteger(section, prefix + QStringLiteral("count"), -1);
    if (count < 0)
        return;
    Clear();
    for (int n = 1, last = boundedCount(*ini, section, count); n <= last; ++n) {
        const QString key = prefix + QString::number(n) + u'.';
        const QString info = ini->readString(section, key + QStringLiteral("info"));
        // Entries without a text are skipped, so the list may end up shorter than the count.
        if (info.isEmpty())
            continue;
        const int nulls = ini->readInteger(section, key + QStringLiteral("nullhandling"), 0);
        TSortEntry* entry = AddSort(
            info, nulls >= sortnullsfirst && nulls <= suppressnulls ? TSortNullMode(nulls) : sortnullsfirst,
            ini->readInteger(section, key + QStringLiteral("subheader"), 0) != 0);
        entry->ascending = ini->readInteger(section, key + QStringLiteral("ascending"), 1) != 0;
    }
}

bool TRenderSettings::LoadFromIniFile(const QString& layoutname, const QString& mainsection,
                                      const QString& section, const IniFile* loadfromini,
                                      const QString& layoutfolder)
{
    // Owns a file opened here. It is declared at function level because ini points into it until
    // the end of the load.
    std::optional<IniFile> opened;
    const IniFile* ini = nullptr;
    const QString folder = layoutfolder.isEmpty() ? AppFolders::documentsFolder() : layoutfolder;
    // Created before any frame sets its picture and kept until the function returns. With an INI
    // passed in, the folder goes through as given, even if empty; the documents folder stands in
    // just for files opened here.
    const LayoutPictureFolder pictures(loadfromini ? layoutfolder : folder);
    if (!kBuiltInDesigns.contains(layoutname)) {
        if (loadfromini) {
            ini = loadfromini;
        } else {
            const QString path = folder + u'/' + layoutname + QStringLiteral(".layout");
            // Both failures in this block return before a setting has been changed.
            if (!QFileInfo(path).isFile())
                return false;
            opened = IniFile::load(path);
            if (!opened)
                return false;
            ini = &*opened;
        }
    }

    SortList.Clear();
    SortList2.Clear();
    // Must come before SortList.LoadFromIni, which leaves these keys alone when the file stores no
    // count. The second list gets no defaults and stays empty.
    defaultSortKeys(SortList, section);
    try {
        for (int i = 0; i < kContentAreaCount; ++i)
            Area(i).LoadFromIni(ini, layoutname, kContentAreaNames[i].toString() + u'.', section,
                                mainsection);
    } catch (const TCSSConversionError&) {
        // By now the sort lists and some of the areas have been replaced, so after false the
        // settings are a mixture and should not be used as a layout.
        return false;
    }
    SortList.LoadFromIni(ini, QStringLiteral("sort."), section);

    AutoOrientation = false;
    AutoMinMargins = false;
    LeftMargin = TopMargin = RightMargin = BottomMargin = 10;
    ConnectorStyle.linkstyle = section == QLatin1String("AncestorsPage") ? clPerpendicularHFirst : clHintedY;

    TRenderConnector& c = ConnectorStyle;
    if (ini && ini->sectionExists(mainsection)) {
        auto integer = [&](const char* key, int def) {
            return ini->readInteger(mainsection, QLatin1String(key), def);
        };
        auto color = [&](const char* key, const char* def) {
            return iniColor(*ini, mainsection, QLatin1String(key), QLatin1String(def));
        };
        GenerationLimitPerPage = integer("limit.generations.perpage", 5);
        GenerationLimitAncestors = integer("limit.generations.ancestors", 99);
        GenerationLimitDescendants = integer("limit.generations.descendants", 99);
        const int partnershipTop = integer("spacing.partnership.top", 2);
        const int partnershipBottom = integer("spacing.partnership.bottom", 2);
        const int linesTop = integer("spacing.lines.top", 3);
        const int linesBottom = integer("spacing.lines.bottom", 3);
        const int partnershipLeft = integer("spacing.partnership.left", 0);
        const int partnershipRight = integer("spacing.partnership.right", 0);
        const int indiHorizontal = integer("spacing.indi.horizontal", 3);
        // Each distance lies between two boxes, so the names cross over: a person's lower margin
        // is the space above the partnership, and the upper margin is the space below the lines.
        // With the defaults a person gets 2 below and 3 above. This has to follow the loading of
        // the areas, which creates the conditional frames.
        setMargins(IndiContents(), [&](TRenderFrame& f) {
            f.FMarginBottom = partnershipTop;
            f.FMarginTop = linesBottom;
            f.FMarginLeft = f.FMarginRight = indiHorizontal;
        });
        setMargins(MarriageContents(), [&](TRenderFrame& f) {
            f.FMarginTop = partnershipBottom;
            f.FMarginBottom = linesTop;
            f.FMarginLeft = partnershipLeft;
            f.FMarginRight = partnershipRight;
        });
        c.linewidth = float(integer("lines.width", 2));
        c.lineradius = float(integer("lines.radius", 1));
        // The numbers in the file follow their own order, not that of the fields: 5 and 6 are the
        // unsecured links, 7 is the unknown marriage and 8 the divorce.
        c.linecolorMarried = color("lines.1.color", "000000");
        c.linecolorUnmarried = color("lines.2.color", "000000");
        c.linecolorChild = color("lines.3.color", "000000");
        c.linecolorAdopted = color("lines.4.color", "000000");
        c.linecolorChildUnsecured = color("lines.5.color", "FF0000");
        c.linecolorMarriageUnsecured = color("lines.6.color", "FF0000");
        c.linecolorMarriageUnknown = color("lines.7.color", "000000");
        c.linecolorDivorced = color("lines.8.color", "000000");
        // The three options belong to the output kind and are read from section, while the limits,
        // spacings and lines above come from the main section shared by several kinds.
        CreateFamilyFrames = ini->readInteger(section, QStringLiteral("options.familyframes"), 0) == 1;
        CreateGenerationHeaders =
            ini->readInteger(section, QStringLiteral("options.generationheaders"), 0) == 1;
        IncludeGeneration0Siblings =
            ini->readInteger(section, QStringLiteral("options.generation0siblings"), 0) == 1;
    } else {
        // Reached by the built-in designs, which have no INI, and by files that lack the main
        // section.
        GenerationLimitPerPage = 5;
        GenerationLimitAncestors = 99;
        GenerationLimitDescendants = 99;
        auto margins = [&](TRenderContents& area, int top, int bottom, int left, int right) {
            setMargins(area, [&](TRenderFrame& f) {
                f.FMarginTop = top;
                f.FMarginBottom = bottom;
                f.FMarginLeft = left;
                f.FMarginRight = right;
            });
        };
        margins(MarriageContents(), 2, 2, 0, 0);
        margins(IndiContents(), 2, 2, 3, 3);
        c.linewidth = 2;
        c.lineradius = 1;
        // Leaves out the two unsecured colours, which therefore stay 0x0000FF in every design, the
        // counterpart of the "FF0000" default in the branch above.
        auto sixColors = [&](TColor color) {
            c.linecolorMarried = c.linecolorUnmarried = c.linecolorDivorced = color;
            c.linecolorChild = c.linecolorAdopted = c.linecolorMarriageUnknown = color;
        };
        sixColors(0);
        c.linecolorMarriageUnsecured = c.linecolorChildUnsecured = 0x0000FF;
        CreateFamilyFrames = CreateGenerationHeaders = IncludeGeneration0Siblings = false;
        if (layoutname == QLatin1String("Hamburg by Night")) {
            sixColors(0xFFFFFF);
        } else if (layoutname == QLatin1String("Glow")) {
            sixColors(0xC0C0C0);
            c.lineradius = 3;
            c.linewidth = 8;
            margins(IndiContents(), 4, 5, 3, 3);
            // Changes just top and bottom, so the left and right margins keep the 0 set for
            // partnerships above.
            setMargins(MarriageContents(), [](TRenderFrame& f) {
                f.FMarginTop = 4;
                f.FMarginBottom = 5;
            });
        } else if (layoutname == QLatin1String("Tahiti")) {
            sixColors(0xFFFFFF);
            c.lineradius = 0;
            c.linewidth = 4;
        } else if (layoutname == QLatin1String("Pinned")) {
            CreateGenerationHeaders = true;
        }
    }
    return true;
}

} // namespace tuvo
