/*
 * Describes the ready-made contents of a layout area and writes them into a layout. ContentPreset
 * picks a builder by area name; the builder collects items and, for some target kinds, switches
 * that belong to the layout as a whole. Nothing in a layout changes until ApplyContentPreset turns
 * that description into render contents. GetRendercontentsbyName finds an area by its name.
 * Several choices compare graph kinds as numbers, so they depend on the order of the TGraphType
 * values.
 */
#include "chartwindow/ContentPresets.h"

#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"

#include <initializer_list>

namespace tuvo {

namespace {

// The area number is the index passed to TRenderSettings::Area, so reordering the layout's areas
// means changing the table as well.
struct AreaName {
    const char* name;
    int area; // index in the layout's fixed order
};

// Compared in this order; "partnership" and "family" name the same area.
constexpr AreaName kAreaNames[] = {
    {"indi", 1},       {"indi2", 2},      {"partnership", 3}, {"family", 3},     {"header", 5},
    {"footer", 10},    {"background", 0}, {"subheader", 6},   {"subheader2", 7}, {"subheader3", 8},
    {"subheader4", 9}, {"event", 4},      {"source", 11},     {"location", 12},  {"task", 13},
    {"toc", 14},       {"user", 15},
};

// Both ends are included, so inserting or moving a graph kind changes which kinds fall into a
// range.
bool kindIn(TGraphType kind, int from, int to)
{
    return int(kind) >= from && int(kind) <= to;
}

// Collects the items of one preset.
class Items {
public:
    // Keeps a reference to the caller's vector, so two collectors with different alignments can
    // fill the same preset.
    Items(std::vector<TPresetItem>& items, TRenderAlignment alignment)
        : m_items(items), m_alignment(alignment)
    {
    }
    // The reference returned points into the vector and may dangle after the next add, so set
    // further fields on it before adding anything else.
    TPresetItem& add(const QString& info)
    {
        TPresetItem item;
        item.info = info;
        item.alignment = m_alignment;
        m_items.push_back(item);
        return m_items.back();
    }
    TPresetItem& add(const char* info) { return add(QString::fromUtf8(info)); }
    void add(std::initializer_list<const char*> infos)
    {
        for (const char* info : infos)
            add(info);
    }
    // Leaves info empty; ApplyContentPreset goes by the flag and makes a plain line break that
    // does not depend on a field.
    void linebreak()
    {
        TPresetItem item;
        item.linebreak = true;
        m_items.push_back(item);
    }
    TPresetItem& heading(const QString& info, int size)
    {
        TPresetItem& item = add(info);
        item.fontsize = size;
        item.bold = true;
        return item;
    }
    void picture(bool tree)
    {
        add("PICTURE.PICTURE").pictureframe = true;
        // The break is tied to the picture field, unlike linebreak(), so a record without a
        // picture gets no empty line above its name.
        if (tree)
            add("PICTURE.<NEWLINE>");
    }
    // Every event with its attendees, notes and sources, then the record's notes and
    // sources; attendeeName are the name fields of an attendee.
    void eventBlock(std::initializer_list<const char*> attendeeName)
    {
        // Each nested group opens with its own line break path, which puts every event, attendee,
        // note and source on a new line. The order of the items is the order in which they are
        // shown.
        add({"EVENTS[ALL].<NEWLINE>", "EVENTS[ALL].DATE", "EVENTS[ALL].NAME"});
        add("EVENTS[ALL].LOCATION").prefix = getLNG(5049) + u' ';
        add({"EVENTS[ALL].AGENCY", "EVENTS[ALL].CAUSE", "EVENTS[ALL].ATTENDANTS[ALL].<NEWLINE>",
             "EVENTS[ALL].ATTENDANTS[ALL].ROLE"});
        for (const char* field : attendeeName)
            add(QStringLiteral("EVENTS[ALL].ATTENDANTS[ALL].PERSON.") + QLatin1String(field));
        add({"EVENTS[ALL].NOTES[ALL].<NEWLINE>", "EVENTS[ALL].NOTES[ALL].TEXT",
             "EVENTS[ALL].SOURCES[ALL].<NEWLINE>", "EVENTS[ALL].SOURCES[ALL].ABBR",
             "EVENTS[ALL].SOURCES[ALL].PAGE", "EVENTS[ALL].SOURCES[ALL].TEXT", "NOTES[ALL].<NEWLINE>",
             "NOTES[ALL].TEXT", "SOURCES[ALL].<NEWLINE>", "SOURCES[ALL].ABBR", "SOURCES[ALL].PAGE",
             "SOURCES[ALL].TEXT"});
    }

private:
    std::vector<TPresetItem>& m_items;
    TRenderAlignment m_alignment;
};

// The person presets choose by the window's own kind (a book's, in a book window).
void personPreset(Items& add, const QString& preset, TGraphType kind)
{
    // The preset name only adds to or replaces parts of what the kind prescribes; an unknown name
    // is no error and yields the kind's plain set. For a tree, PHOTO gives the picture and its
    // break, the first names, a break, the surname, a break, then birth and death on a line each.
    const bool tree = kindIn(kind, gtPreview, gtCousins);
    const bool photo = preset == QLatin1String("PHOTO");
    const bool extended = preset == QLatin1String("EXTENDED");
    switch (kind) {
    case gtFamilyGrouplist:
        add.add("INDI_NO");
        break;
    case gtAncestorsList:
    case gtTopOfLineList:
    case gtFathersLineList:
    case gtMothersLineList:
        add.add("KEKULE");
        break;
    case gtDescendantsOutline:
        add.add("GENERATION_DIRECT");
        break;
    case gtDescendantsList:
        add.add("SARAGOSSA");
        break;
    case gtBirthdaylist:
        add.add("BIRT.DATE");
        break;
    default:
        break;
    }
    if (photo)
        add.picture(tree);
    if (kind != gtIndiList)
        add.add({"PREFIX", "FIRSTNAMES"});
    if (tree)
        add.linebreak();
    add.add({"SPREFIX", "LASTNAME"});
    // The individual list puts the surname first.
    if (kind == gtIndiList)
        add.add({"PREFIX", "FIRSTNAMES"});
    add.add("SUFFIX");
    // The occupation comes in addition: the events below still follow it.
    if (preset == QLatin1String("OCCUPATION")) {
        if (tree)
            add.linebreak();
        add.add("OCCU[ALL].TYPE");
    }
    if (tree)
        add.linebreak();
    if (kind == gtIndividualGroupList) {
        add.add("PARENTS[ALL].<NEWLINE>");
        add.add("PARENTS[ALL].HUSB.FULLNAME").prefix = getLNG(5000) + QStringLiteral(": ");
        add.add("PARENTS[ALL].<NEWLINE>");
        add.add("PARENTS[ALL].WIFE.FULLNAME").prefix = getLNG(5001) + QStringLiteral(": ");
        add.add("<NEWLINE>");
    }
    // The first two kinds get the full event block whatever the preset is; the other kinds get it
    // only for COMPLETE.
    if (kind == gtIndiPages || kind == gtFamilyGroupSheets || preset == QLatin1String("COMPLETE")) {
        add.eventBlock({"PREFIX", "FIRSTNAMES", "SPREFIX", "LASTNAME", "SUFFIX"});
    } else if (kind == gtAncestorsPage) {
        add.linebreak();
        add.add({"BIRT.\"*\"", "BIRT.DATE", "BIRT.LOCATION"});
        if (extended)
            add.add({"CHR.\"~\"", "CHR.DATE", "CHR.LOCATION"});
        add.linebreak();
        add.add({"DEAT.\"\u2020\"", "DEAT.DATE", "DEAT.LOCATION"});
        if (extended) {
            add.add("BURI.\"o\"").fontname = QStringLiteral("Wingdings");
            add.add({"BURI.DATE", "BURI.LOCATION"});
        }
    } else if (kind == gtBirthdaylist) {
        // The birth date already opens the line of a birthday list, so only the death follows, in
        // parentheses.
        add.add({"DEAT.\"( \u2020\"", "DEAT.DATE", "DEAT.\")\""});
    } else {
        // Trees, the ancestors list and the family group list put each event on a line.
        const bool lines = kindIn(kind, gtPreview, gtAncestorsPage) || kind == gtFamilyGrouplist;
        add.add({"BIRT.\"*\"", "BIRT.DATE", "BIRT.LOCATION"});
        if (extended) {
            if (lines)
                add.linebreak();
            add.add({"CHR.\"~\"", "CHR.DATE", "CHR.LOCATION"});
        }
        if (lines)
            add.linebreak();
        add.add({"DEAT.\"\u2020\"", "DEAT.DATE", "DEAT.LOCATION"});
        if (extended) {
            if (lines)
                add.linebreak();
            // The font is set on this item alone; the burial date and place keep the area's font.
            add.add("BURI.\"o\"").fontname = QStringLiteral("Wingdings");
            add.add({"BURI.DATE", "BURI.LOCATION"});
        }
    }
    if (kind == gtFamilyGrouplist) {
        TPresetItem& number = add.add("MARRIAGES[ALL].FAM_NO");
        // Only the prefix sign gets the symbol font, through prefixfont; the family number itself
        // stays in the area's font.
        number.prefix = QStringLiteral(u"\u00D8");
        number.prefixfont = QStringLiteral("Wingdings");
    }
}

// The picture's line break goes by the window's kind, the family frames by the target's kind; the
// two can differ in a book.
void partnershipPreset(Items& add, TContentPreset& result, const QString& preset, TPresetKinds kinds)
{
    const bool photo = preset == QLatin1String("PHOTO");
    if (photo)
        add.picture(kindIn(kinds.window, gtPreview, gtCousins));
    if (photo || preset == QLatin1String("STANDARD") || preset == QLatin1String("EXTENDED"))
        add.add({"MARR[ALL].<NEWLINE>", "MARR[ALL].\"oo\"", "MARR[ALL].DATE", "MARR[ALL].LOCATION"});
    if (preset == QLatin1String("EXTENDED"))
        add.add({"DIV[ALL].<NEWLINE>", "DIV[ALL].\"o|o\"", "DIV[ALL].DATE", "DIV[ALL].LOCATION"});
    if (preset == QLatin1String("COMPLETE"))
        add.eventBlock({"LASTNAME", "FIRSTNAMES"});
    // Frames are switched on when the preset put something into the area and off when it stayed
    // empty. For other targets the value stays unset, and the layout keeps its own.
    if (kinds.target == gtAncestorsPage || kinds.target == gtAncestorsList)
        result.familyFrames = !result.items.empty();
}

// The presets build on each other: SUBM is STANDARD plus a name line, and COMPLETE is SUBM plus
// three lines. An unknown name gives an empty header.
void headerPreset(Items& add, const QString& preset, const QString& userText)
{
    const bool subm = preset == QLatin1String("SUBM");
    const bool complete = preset == QLatin1String("COMPLETE");
    if (preset == QLatin1String("STANDARD") || subm || complete)
        add.heading(QStringLiteral("TITLE"), 18);
    // The quotes make the text a literal item instead of a field path: Our family is stored as
    // "Our family".
    if (preset == QLatin1String("USERTITLE"))
        add.heading(u'"' + userText + u'"', 18);
    if (subm || complete) {
        add.linebreak();
        add.add("SUBM.NAME");
    }
    if (complete)
        for (const char* info : {"FILENAME", "DATE", "PAGENO"}) {
            add.linebreak();
            add.add(info);
        }
}

void footerPreset(Items& add, const QString& preset, const QString& userText)
{
    const bool extended = preset == QLatin1String("EXTENDED");
    if (preset == QLatin1String("STANDARD") || extended)
        add.add("PAGENO");
    if (preset == QLatin1String("USERTITLE"))
        add.add(u'"' + userText + u'"');
    if (extended) {
        add.linebreak();
        add.add("SUBM.NAME");
        add.linebreak();
        add.add({"FILENAME", "DATE"});
    }
}

// NONE adds no items but still sets the switches, to false; an unknown name adds none and leaves
// them unset, so the layout keeps its values.
void subheaderPreset(Items& add, TContentPreset& result, const QString& preset, TGraphType target)
{
    bool on = true;
    if (preset == QLatin1String("STANDARD"))
        add.heading(QStringLiteral("TITLE"), 12);
    else if (preset == QLatin1String("GENERATIONNAME"))
        add.heading(QStringLiteral("\"=TUVO.GENERATIONNAME(N(TITLE))\""), 12);
    else if (preset == QLatin1String("NONE"))
        on = false;
    else
        return; // an unknown name empties the area and leaves the flags
    // The two switches are decided separately. Target kind 12 sets sortSubheader, while 11 leaves
    // it unset.
    if (kindIn(target, gtAncestors, gtAncestorsPage))
        result.generationHeaders = on;
    // Every list but the descendants outline, the family group sheets, the table of
    // contents and the user-defined page sorts.
    if (kindIn(target, 9, 10) || kindIn(target, 12, 20) || kindIn(target, 22, 30))
        result.sortSubheader = on;
}

} // namespace

// Whole names are compared, with case, so "indi2" never matches "indi". The pointer leads into the
// given layout and must not outlive it; callers have to expect null for an unknown name.
TRenderContents* GetRendercontentsbyName(const QString& name, TRenderSettings& layout)
{
    for (const AreaName& row : kAreaNames)
        if (name == QLatin1String(row.name))
            return &layout.Area(row.area);
    return nullptr;
}

TRenderAlignment PresetAlignment(TGraphType target)
{
    return kindIn(target, 8, 32) ? raLeft : raCenter;
}

// Known areas are indi, indi2, family, header, footer, subheader and background; any other name
// returns known as false and no items. The flag says nothing about the preset name. Background is
// known but has no items, so applying its preset adds nothing.
TContentPreset ContentPreset(const QString& area, const QString& preset, TPresetKinds kinds,
                             const QString& userText)
{
    TContentPreset result;
    result.known = true;
    const bool user = preset == QLatin1String("USERTITLE");
    Items add(result.items, PresetAlignment(kinds.target));
    // Shares the item list with the collector above; headers and footers use this one and are
    // centred even where the target kind aligns left.
    Items centred(result.items, raCenter);
    if (area == QLatin1String("indi") || area == QLatin1String("indi2")) {
        result.scope = TPresetScope::window;
        personPreset(add, preset, kinds.window);
    } else if (area == QLatin1String("family")) {
        partnershipPreset(add, result, preset, kinds);
    } else if (area == QLatin1String("header")) {
        result.scope = TPresetScope::window;
        // Set for USERTITLE only, the one preset that puts userText into its items.
        result.askText = user ? 8571 : 0;
        result.askWithCaption = user;
        headerPreset(centred, preset, userText);
    } else if (area == QLatin1String("footer")) {
        result.scope = TPresetScope::window;
        result.askText = user ? 8572 : 0;
        footerPreset(centred, preset, userText);
    } else if (area == QLatin1String("subheader")) {
        subheaderPreset(add, result, preset, kinds.target);
    } else if (area != QLatin1String("background")) {
        result.known = false;
    }
    return result;
}

// Adds to what the area already holds; a caller that wants to replace the contents must clear the
// area first.
void ApplyContentPreset(const TContentPreset& preset, TRenderContents& area, TRenderSettings& target)
{
    for (const TPresetItem& item : preset.items) {
        // The area takes over the new item; the plain pointer serves only to set the details
        // below.
        TRenderContent* made =
            area.Add(item.linebreak ? TRenderContent::CreateNewline()
                                    : std::make_unique<TRenderContent>(item.info, item.alignment));
        // A size of 0 or an empty font name means not given, and the item then keeps the value it
        // was created with.
        if (item.fontsize > 0)
            made->basicfont.size = item.fontsize;
        if (item.bold)
            made->basicfont.style |= fsBold;
        if (!item.fontname.isEmpty())
            made->basicfont.name = item.fontname;
        if (!item.prefix.isEmpty()) {
            made->prefix.enabled = true;
            made->prefix.str = item.prefix;
            made->prefix.fontname = item.prefixfont;
        }
        if (item.pictureframe) {
            made->frame = std::make_unique<TRenderFrame>();
            made->frame->WidthMode = made->frame->HeightMode = smConstant;
            made->frame->WidthSetup = made->frame->HeightSetup = 40;
        }
    }
    // Tests whether a value was given, not whether it is true: a false from the NONE or an empty
    // preset is written too, and an unset one changes nothing.
    if (preset.familyFrames)
        target.CreateFamilyFrames = *preset.familyFrames;
    if (preset.generationHeaders)
        target.CreateGenerationHeaders = *preset.generationHeaders;
    // Only the first sort key carries the subheader switch here, and a layout without sort keys is
    // skipped because there is no entry 0 to change.
    if (preset.sortSubheader && target.SortList.Count() > 0)
        target.SortList.GetItem(0)->createsubheader = *preset.sortSubheader;
}

} // namespace tuvo
