/*
 * Fills an area of a layout with default frames and items, chosen by design, area prefix, section
 * and main section. LoadDefaultFrames sets a base look for trees or lists and then lets the design
 * overwrite parts of it. LoadDefaultContents appends the items and afterwards applies the ini
 * styles to the new ones. The two meet in the page breaks: LoadDefaultContents also marks the
 * conditional frames LoadDefaultFrames made, so the frames have to be loaded first. Names are
 * compared whole and with case, and a prefix includes its closing dot.
 */
#include "layout/template/RenderSettings.h"

#include "layout/template/CSS.h"
#include "settings/Language.h"

// The built-in frames and items of the designs of old layouts ("Standard", "Color",
// "Hamburg by Night", "Glow", "Tahiti", "Pinned"; any other name gets the base rules).
// Old layouts that leave out an area, and the built-in designs, are filled from here.
namespace tuvo {

namespace {

bool oneOf(const QString& value, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (value == QLatin1String(name))
            return true;
    return false;
}

bool isSubheader(const QString& prefix)
{
    return oneOf(prefix, {"subheader.", "subheader2.", "subheader3.", "subheader4."});
}

void noLineNoFill(TRenderFrame& f)
{
    f.line = false;
    f.fill = false;
}

void allPaddings(TRenderFrame& f, int mm)
{
    f.SetPadding(mm, mm, mm, mm);
}

// Glow and Pinned draw a recoloured picture frame around persons, grey by default and
// coloured by sex.
void pictureFrames(TRenderContents& area, const QString& picture, TColor grey, TColor fillcolor, int padding,
                   float offset, float alpha, TColor male, TColor female)
{
    // The basic frame has to be complete before the loop below copies it; a setting added after
    // the loop would be missing from the frames for both sexes.
    TRenderFrame& f = area.basicframe;
    f.line = false;
    f.fill = true;
    f.picture = true;
    f.SetPicFile(picture);
    f.colorize = true;
    f.linecolor = grey;
    f.fillcolor = fillcolor;
    allPaddings(f, padding);
    f.shadow = true;
    f.shadowxmm = f.shadowymm = offset;
    f.shadowgaussmm = 0.5f;
    f.shadowalpha = alpha;
    f.shadowcolor = 0;
    area.conditionalframes = std::make_unique<TConditionalRenderFrames>();
    for (const auto& [condition, color] :
         {std::pair{QStringLiteral("SEX=\"M\""), male}, std::pair{QStringLiteral("SEX=\"F\""), female}}) {
        // Each condition gets a full frame of its own that differs from the basic one only in
        // linecolor. A person matching neither condition keeps the basic frame and its grey.
        auto frame = std::make_unique<TRenderFrame>();
        frame->Assign(f);
        frame->linecolor = color;
        area.conditionalframes->Add(condition, std::move(frame));
    }
}

void pageBreakAlways(TRenderContents& area)
{
    area.basicframe.pagebreakbefore = pbbAlways;
    // Conditional frames are separate copies, so a break set on the basic frame alone would not
    // reach the men and women of Glow and Pinned.
    if (area.conditionalframes)
        for (const auto& entry : area.conditionalframes->items)
            entry->renderframe->pagebreakbefore = pbbAlways;
}

// Inner quotes mark an item's text as literal; without them, as in TITLE, it names a field.
QString literal(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

void TRenderContents::LoadDefaultFrames(const QString& design, const QString& mainsection,
                                        const QString& prefix, const QString& section)
{
    // Conditional frames of an earlier design must not survive; only Glow and Pinned build new
    // ones below.
    ClearConditionals();
    TRenderFrame& f = basicframe;
    // The base look is a lined white box. The branches below take away from it, so an area they do
    // not mention keeps line and fill.
    f.line = true;
    f.linecolor = 0;
    f.linewidth = 2.0f;
    f.fill = true;
    f.fillcolor = 0xFFFFFF;
    const bool trees = mainsection == QLatin1String("Trees");
    if (trees) {
        f.shadow = false;
        if (prefix == QLatin1String("partnership.") || isSubheader(prefix))
            noLineNoFill(f);
        else if (oneOf(prefix, {"header.", "footer."}))
            f.fillcolor = 0xE0E0E0;
    } else {
        // In lists persons and partnerships are plain text, while in trees persons keep the box.
        if (oneOf(prefix, {"indi.", "indi2.", "partnership."})) {
            noLineNoFill(f);
            f.shadow = false;
            f.Indent = prefix == QLatin1String("partnership.") && section == QLatin1String("FamilyGroupList")
                           ? 10
                           : 0;
        } else if (oneOf(prefix, {"header.", "footer."})) {
            f.fillcolor = 0xE0E0E0;
            f.shadow = false;
        } else if (isSubheader(prefix)) {
            noLineNoFill(f);
            f.FPaddingTop = 3;
            f.shadow = false;
        } else if (oneOf(prefix, {"source.", "event.", "location.", "task.", "toc.", "user."})) {
            noLineNoFill(f);
            f.shadow = false;
        }
        // Comes after the general list rules because it overrides them: "indi." goes from Indent 0
        // to 5, "partnership." keeps the 10 set above and gains a left padding of 5, "indi2."
        // stays at 0.
        if (section == QLatin1String("FamilyGroupList")) {
            if (prefix == QLatin1String("indi."))
                f.Indent = 5;
            else if (prefix == QLatin1String("partnership."))
                f.FPaddingLeft = 5;
        }
    }

    const bool persons = oneOf(prefix, {"indi.", "indi2."});
    // The design has the last word over the base values. A list header in Color, for example,
    // arrives with a line and the fill 0xE0E0E0 and leaves without a line and with 0xE0FFFF; that
    // it is filled at all still comes from the base.
    if (design == QLatin1String("Color")) {
        if (oneOf(prefix, {"header.", "footer.", "background."})) {
            f.line = false;
            f.fillcolor = 0xE0FFFF;
        } else if (persons || isSubheader(prefix)) {
            noLineNoFill(f);
        }
    } else if (design == QLatin1String("Hamburg by Night")) {
        if (persons || prefix == QLatin1String("header.") || isSubheader(prefix)) {
            noLineNoFill(f);
        } else if (prefix == QLatin1String("background.")) {
            // The design's night picture is not among the built-in pictures: the background
            // names it and shows none (the loader reports it), like any missing picture.
            f.picture = true;
            f.SetPicFile(QStringLiteral("*HAMBURGBYNIGHT"));
        } else if (prefix == QLatin1String("footer.")) {
            f.fill = true;
            f.fillcolor = 0;
            f.line = false;
        }
    } else if (design == QLatin1String("Glow")) {
        if (persons) {
            pictureFrames(*this, QStringLiteral("*CFRAME05"), 0x909090, 0xFFFFFF, 7, 2.0f, 0.25f, 0xC08E61,
                          0x6267C4);
        } else if (oneOf(prefix, {"header.", "footer.", "background."}) || isSubheader(prefix)) {
            noLineNoFill(f);
            // Sets all four sides, so the top padding of 3 that a subheader got in a list becomes
            // 7 here, the same as in the persons' frames.
            allPaddings(f, 7);
        }
    } else if (design == QLatin1String("Pinned")) {
        if (persons) {
            pictureFrames(*this, QStringLiteral("*CFRAME07"), 0x808080, 0x99FFFF, 3, 1.0f, 0.5f, 0x800000,
                          0x000080);
        } else if (oneOf(prefix, {"header.", "footer."}) || isSubheader(prefix)) {
            noLineNoFill(f);
            allPaddings(f, 3);
        } else if (prefix == QLatin1String("background.")) {
            f.fill = true;
            f.fillcolor = 0xA0C8E1;
            allPaddings(f, 4);
            f.line = false;
        }
    } else if (design == QLatin1String("Tahiti")) {
        if (persons) {
            // A gradient from 0x99FFFF to 0x00CCFF takes the place of a picture frame. No
            // conditional frames are made, so men and women look alike in this design.
            f.line = false;
            f.fill = true;
            f.picture = false;
            f.gradient = true;
            f.fillcolor = 0x99FFFF;
            f.gradientcolor = 0x00CCFF;
            f.gradientangle = 0;
        } else if (prefix == QLatin1String("header.")) {
            f.fill = true;
            f.fillcolor = 0xCCCC33;
            f.line = false;
        } else if (isSubheader(prefix) || prefix == QLatin1String("footer.")) {
            noLineNoFill(f);
            allPaddings(f, 3);
        } else if (prefix == QLatin1String("background.")) {
            f.fill = true;
            f.fillcolor = 0xCCCC33;
            f.gradient = true;
            f.gradientcolor = 0xD92F2F;
            allPaddings(f, 4);
            f.line = false;
        }
    }
}

void TRenderContents::LoadDefaultContents(const IniFile* ini, const QString& design, const QString& prefix,
                                          const QString& section, const QString& mainsection)
{
    const bool trees = mainsection == QLatin1String("Trees");
    // Lists read from the left, and so does AncestorsPage although it belongs to the trees; text
    // in the other trees is centred.
    const TRenderAlignment align = !trees || section == QLatin1String("AncestorsPage") ? raLeft : raCenter;
    // The area may already have items. Remembering where the new ones start lets the final loop
    // leave the old ones alone, and an index stays valid while the vector grows.
    const qsizetype firstNew = qsizetype(items.size());
    auto add = [&](const QString& info, TRenderAlignment alignment) {
        // The area owns the content; the pointer returned is only for setting further fields on
        // it.
        return Add(std::make_unique<TRenderContent>(info, alignment));
    };
    auto item = [&](const char* info) { return add(QString::fromUtf8(info), align); };
    // An unconditional break. It is given the area's alignment by hand, since CreateNewline takes
    // no arguments.
    auto newline = [&]() {
        TRenderContent* br = Add(TRenderContent::CreateNewline());
        br->alignment = align;
        return br;
    };
    auto withPrefix = [&](TRenderContent* target, const QString& text, const QString& font = QString()) {
        target->prefix.enabled = true;
        target->prefix.str = text;
        target->prefix.fontname = font;
    };
    // Shared by persons and partnerships in IndiPages and FamilyGroupSheets. The breaks in it are
    // items with a path, such as EVENTS[ALL].NOTES[ALL].<NEWLINE>, placed ahead of the fields of
    // the same group; moving one apart from its group changes where lines start.
    auto eventBlock = [&]() {
        for (const char* info : {"EVENTS[ALL].<NEWLINE>", "EVENTS[ALL].DATE", "EVENTS[ALL].NAME"})
            item(info);
        withPrefix(item("EVENTS[ALL].LOCATION"), getLNG(5049) + u' ');
        for (const char* info :
             {"EVENTS[ALL].AGENCY", "EVENTS[ALL].CAUSE", "EVENTS[ALL].ATTENDANTS[ALL].<NEWLINE>",
              "EVENTS[ALL].ATTENDANTS[ALL].ROLE", "EVENTS[ALL].ATTENDANTS[ALL].PERSON.FIRSTNAMES",
              "EVENTS[ALL].ATTENDANTS[ALL].PERSON.LASTNAME", "EVENTS[ALL].NOTES[ALL].<NEWLINE>",
              "EVENTS[ALL].NOTES[ALL].TEXT", "EVENTS[ALL].SOURCES[ALL].<NEWLINE>",
              "EVENTS[ALL].SOURCES[ALL].ABBR", "EVENTS[ALL].SOURCES[ALL].PAGE",
              "EVENTS[ALL].SOURCES[ALL].TEXT", "NOTES[ALL].<NEWLINE>", "NOTES[ALL].TEXT",
              "SOURCES[ALL].<NEWLINE>", "SOURCES[ALL].ABBR", "SOURCES[ALL].PAGE", "SOURCES[ALL].TEXT"})
            item(info);
    };
    // Both person prefixes share the branch below, but the record number, the parents and the
    // event block are added for "indi." only.
    const bool indi = prefix == QLatin1String("indi.");
    auto sectionIs = [&](std::initializer_list<const char*> names) { return oneOf(section, names); };

    if (oneOf(prefix, {"indi.", "indi2."})) {
        if (sectionIs({"FamilyGroupList"}) && indi) {
            item("INDI_NO");
            // A formula instead of a field: three blanks when INDI_NO is empty, otherwise nothing,
            // as the number itself stands in the item before.
            item("\"=IF(INDI_NO=\"\",\"   \",\"\")\"");
        } else if (sectionIs({"AncestorList", "TopOfLineList", "FathersLineList", "MothersLineList"})) {
            item("KEKULE");
        } else if (sectionIs({"DescendantOutline"})) {
            item("GENERATION_DIRECT");
        } else if (sectionIs({"DescendantList"})) {
            item("SARAGOSSA");
        } else if (sectionIs({"BirthdayList"})) {
            // The birth date leads the line here, so the BirthdayList branch further down adds
            // only the death.
            item("BIRT.DATE");
        }
        if (trees && sectionIs({"AncestorsTree", "AncestorsAndDescendantsTree", "FullFamilyTree"})
            && design == QLatin1String("Glow")) {
            item("KEKULE");
            newline();
        }
        if (trees && design == QLatin1String("Pinned")) {
            add(literal(QStringLiteral(u"\u00D0\u00D1")), align);
            newline();
        }
        if (trees && design == QLatin1String("Tahiti")) {
            TRenderContent* picture = item("PICTURES[1].PICTURE");
            // The picture gets a frame of its own with a constant size of 40 by 40, without line
            // or fill, so that the person's gradient is not covered by a box.
            picture->frame = std::make_unique<TRenderFrame>();
            picture->frame->WidthMode = picture->frame->HeightMode = smConstant;
            picture->frame->WidthSetup = picture->frame->HeightSetup = 40;
            noLineNoFill(*picture->frame);
            newline();
        }
        // Tree boxes put first names, last name and dates on separate lines; AncestorsPage runs
        // them on like a list.
        const bool treeLines = trees && section != QLatin1String("AncestorsPage");
        // IndividualList and FamilyGroupList put the last name first, so there the first names
        // follow LASTNAME below. Both tests must name the same sections, or the first names would
        // appear twice or not at all.
        if (!sectionIs({"IndividualList", "FamilyGroupList"}))
            item("FIRSTNAMES");
        if (treeLines)
            newline();
        item("LASTNAME");
        if (sectionIs({"IndividualList", "FamilyGroupList"}))
            item("FIRSTNAMES");
        if (treeLines) {
            TRenderContent* br = newline();
            if (design == QLatin1String("Glow"))
                br->basicfont.size = 12;
        }
        if (sectionIs({"IndividualGroupList"}) && indi) {
            // The label of each parent is the prefix of the first-names item, not an item of its
            // own, so it belongs to that field.
            item("PARENTS[ALL].<NEWLINE>");
            withPrefix(item("PARENTS[ALL].HUSB.FIRSTNAMES"), getLNG(5000) + QStringLiteral(": "));
            item("PARENTS[ALL].HUSB.LASTNAME");
            item("PARENTS[ALL].<NEWLINE>");
            withPrefix(item("PARENTS[ALL].WIFE.FIRSTNAMES"), getLNG(5001) + QStringLiteral(": "));
            item("PARENTS[ALL].WIFE.LASTNAME");
            item("<NEWLINE>");
        }
        // "indi2." does not enter this branch: in these two sections it falls through to the last
        // one and gets birth and death instead of the event block.
        if (sectionIs({"IndiPages", "FamilyGroupSheets"}) && indi) {
            if (sectionIs({"IndiPages"}))
                pageBreakAlways(*this);
            eventBlock();
        } else if (sectionIs({"AncestorsPage"})) {
            newline();
            item("BIRT.\"*\"");
            item("BIRT.DATE");
            // "indi." takes two lines with places, while "indi2." keeps both dates on one line
            // without them.
            if (indi) {
                item("BIRT.LOCATION");
                newline();
            }
            item("DEAT.\"\u2020\"");
            item("DEAT.DATE");
            if (indi)
                item("DEAT.LOCATION");
        } else if (sectionIs({"BirthdayList"})) {
            // The brackets are written under DEAT, like the date between them, rather than as free
            // literals.
            item("DEAT.\"( \u2020\"");
            item("DEAT.DATE");
            item("DEAT.\")\"");
        } else {
            // Back in Black has an item of its own here, although LoadDefaultFrames has no branch
            // for it and gives it the base frames.
            if (trees && design == QLatin1String("Back in Black")) {
                item("OCCU[ALL].TYPE");
                newline();
            }
            item("BIRT.\"*\"");
            item("BIRT.DATE");
            item("BIRT.LOCATION");
            // In a plain tree such as a DescendantsTree the items so far give first names, last
            // name and birth on three lines, and death follows on the fourth. In lists birth and
            // death share a line.
            if (trees)
                newline();
            item("DEAT.\"\u2020\"");
            item("DEAT.DATE");
            item("DEAT.LOCATION");
            if (!sectionIs({"FamilyGroupList"}))
                newline();
        }
        if (sectionIs({"FamilyGroupList"}))
            withPrefix(item(indi ? "FATHER.INDI_NO" : "MARRIAGES[ALL].HUSB.INDI_NO"),
                       QStringLiteral(u"\u00D8"), QStringLiteral("Wingdings"));
        if (trees && design == QLatin1String("Pinned"))
            add(literal(QStringLiteral(u"\u00D4\u00CD")), align);
    } else if (prefix == QLatin1String("partnership.")) {
        // Here each marriage or divorce ends with its break; in the general branch at the end the
        // break comes before it, so the first one starts on a new line.
        if (sectionIs({"FamilyGroupList"})) {
            for (const char* info :
                 {"MARR[ALL].\"oo\"", "MARR[ALL].DATE", "MARR[ALL].LOCATION", "MARR[ALL].<NEWLINE>",
                  "DIV[ALL].\"o|o\"", "DIV[ALL].DATE", "DIV[ALL].LOCATION", "DIV[ALL].<NEWLINE>"})
                item(info);
        } else if (sectionIs({"FamilyList"})) {
            for (const char* info :
                 {"HUSB.LASTNAME", "HUSB.FIRSTNAMES", "WIFE.\"&\"", "WIFE.LASTNAME", "WIFE.FIRSTNAMES",
                  "MARR[ALL].\"oo\"", "MARR[ALL].DATE", "MARR[ALL].LOCATION", "DIV[ALL].\"o|o\"",
                  "DIV[ALL].DATE", "DIV[ALL].LOCATION"})
                item(info);
        } else if (sectionIs({"IndiPages", "FamilyGroupSheets"})) {
            eventBlock();
        } else {
            for (const char* info :
                 {"MARR[ALL].<NEWLINE>", "MARR[ALL].\"oo\"", "MARR[ALL].DATE", "MARR[ALL].LOCATION",
                  "DIV[ALL].<NEWLINE>", "DIV[ALL].\"o|o\"", "DIV[ALL].DATE", "DIV[ALL].LOCATION"})
                item(info);
        }
    } else if (prefix == QLatin1String("event.")) {
        // The area stands for the event itself, so the paths begin at DATE or NOTES and not at
        // EVENTS[ALL] as in eventBlock.
        for (const char* info :
             {"INDI.LASTNAME", "INDI.FIRSTNAMES", "DATE", "LOCATION", "AGENCY", "CAUSE", "ADDRESS",
              "ATTENDANTS[ALL].<NEWLINE>", "ATTENDANTS[ALL].ROLE", "ATTENDANTS[ALL].PERSON.FIRSTNAMES",
              "ATTENDANTS[ALL].PERSON.LASTNAME", "NOTES[ALL].<NEWLINE>", "NOTES[ALL].TEXT",
              "SOURCES[ALL].<NEWLINE>", "SOURCES[ALL].ABBR", "SOURCES[ALL].PAGE", "SOURCES[ALL].TEXT"})
            item(info);
    } else if (prefix == QLatin1String("header.")) {
        TRenderContent* title = add(QStringLiteral("TITLE"), raCenter);
        title->basicfont.size = 18;
        title->basicfont.style = 1; // bold
    } else if (prefix == QLatin1String("toc.")) {
        item("TITLE");
        // The page number is right-aligned at tab position 180, apart from the left-aligned title
        // on the same line.
        add(QStringLiteral("XREFPAGENO"), raRight)->tabpos = 180;
    } else if (prefix == QLatin1String("user.")) {
        item("TITLE");
    } else if (prefix == QLatin1String("source.")) {
        item("ABBR");
        newline();
        item("TITLE");
        newline();
        item("AUTHOR");
        newline();
        item("PUBLICATION");
    } else if (prefix == QLatin1String("location.")) {
        item("NAME");
    } else if (prefix == QLatin1String("task.")) {
        item("TITLE");
        newline();
        item("TEXT");
    } else if (prefix == QLatin1String("footer.")) {
        if (!trees)
            add(QStringLiteral("PAGENO"), raCenter);
    } else if (isSubheader(prefix)) {
        // "subheader" has nine characters, so mid(9, 1) of "subheader3." is "3". The first level
        // has no digit and would give 0, hence its own case. isSubheader admits four prefixes, so
        // level lies between 1 and 4.
        const int level = prefix == QLatin1String("subheader.") ? 1 : prefix.mid(9, 1).toInt();
        auto text = [&](int number) { add(literal(getLNG(number)), align); };
        // The fourth level has no text of its own in IndiPages and takes TITLE from the last
        // branch.
        if (sectionIs({"IndiPages"}) && level <= 3) {
            if (level == 1)
                text(9006);
            else if (level == 2) {
                text(5024);
                item("NUMBER");
            } else {
                text(9004);
            }
        } else if (sectionIs({"FamilyGroupSheets"})) {
            static const int numbers[] = {5000, 5001, 5024, 5030};
            // One entry for each level from 1 to 4; a fifth subheader prefix in isSubheader would
            // need another entry here.
            text(numbers[level - 1]);
            // In FamilyGroupSheets the top subheader starts the new page, whereas in IndiPages the
            // person's own area does.
            if (level == 1)
                pageBreakAlways(*this);
        } else {
            item("TITLE");
        }
    }

    // Runs last, after sizes such as the title's 18 are set, and covers breaks as well as fields.
    // The style is looked up by the escaped text: BIRT."*" is passed as BIRT.\"*\", and an equals
    // sign becomes \e.
    for (qsizetype i = firstNew; i < qsizetype(items.size()); ++i)
        items[std::size_t(i)]->LoadIniStyle(ini, design, prefix, escape(items[std::size_t(i)]->infostr),
                                            mainsection);
}

} // namespace tuvo
