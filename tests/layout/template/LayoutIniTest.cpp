/*
 * Checks what render settings contain after loading a built-in design or an ini-style layout. The
 * first two tests fill a single area with a design's defaults and compare items and frames, mostly
 * as compact text so that many cases fit in a table. The later ones load whole settings, from
 * built-in designs, from a layout in the test data folder or from ini text written in the test,
 * then look at areas, connectors and sort keys. Loading comes first throughout, and ASSERT guards
 * many optional parts and counts before they are used, because a failed ASSERT leaves the test at
 * once while EXPECT carries on.
 */
#include "layout/template/RenderSettings.h"
#include "layout/pdf/PrintPDF.h"
#include "platform/IniFile.h"
#include "settings/Language.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QLoggingCategory>

using namespace tuvo;
using namespace tuvo::test;

namespace {

class OldLayouts : public QuietLayoutTest {};

// The items of an area as one text: "|" for a plain line break, alignment letters L, R, C
// after each value item.
QString items(const TRenderContents& area)
{
    // Fonts, prefixes, postfixes and item frames are left out of this text, so two areas can give
    // the same string and still differ. The tests check those parts separately through GetItem. An
    // area without items gives an empty string, as the Standard tree footer expects.
    QStringList out;
    for (const auto& item : area.items) {
        // Both conditions are needed: an item such as MARR[ALL].<NEWLINE> also has newline set but
        // carries text, and must show up with that text and its letter instead of a bare "|".
        if (item->newline && item->infostr.isEmpty())
            out << QStringLiteral("|");
        else
            out << item->infostr + u' ' + QStringLiteral("LRCLRLR")[item->alignment];
    }
    return out.join(u", ");
}

// One line of text for the main frame values, so a table row can state them all. Padding runs top,
// right, bottom, left: "pad 1 1 1 5" means a left padding of 5. Margins, line colour, gradient and
// picture are not included and need checks of their own.
QString frame(const TRenderFrame& f)
{
    // Each arg() fills the lowest-numbered marker still left, so the calls must stay in the order
    // of %1 to %9. The fill colour is padded to six lower-case hex digits, so 0 appears as 000000.
    // Flags print as 0 or 1.
    return QStringLiteral("line%1 fill%2 %3 shadow%4 pad %5 %6 %7 %8 indent %9")
        .arg(f.line)
        .arg(f.fill)
        .arg(f.fillcolor, 6, 16, QChar(u'0'))
        .arg(f.shadow)
        .arg(f.FPaddingTop)
        .arg(f.FPaddingRight)
        .arg(f.FPaddingBottom)
        .arg(f.FPaddingLeft)
        .arg(f.Indent);
}

// Builds one area from defaults alone, with no settings object and no file around it. The prefix,
// such as "indi." or "footer.", selects the area and keeps its trailing dot.
TRenderContents defaults(const char* design, const char* main, const char* prefix, const char* section)
{
    // The same cmIndi start value serves for every prefix, headers and footers included; the
    // differences the tables expect come from the arguments of the two load calls.
    TRenderContents area(cmIndi);
    area.LoadDefaultFrames(design, main, prefix, section);
    // The argument order differs from the call above: here main comes last and prefix follows
    // design. These are all plain strings, so a swap would compile without complaint and load
    // other defaults.
    area.LoadDefaultContents(nullptr, design, prefix, section, main);
    return area;
}

TEST_F(OldLayouts, DefaultItemsByDesignSectionAndPrefix)
{
    // Each row gives the four arguments of defaults() and the expected text of items(). The inner
    // quotes belong to the item text, so BIRT."*" is compared with its quotes, while the letter
    // after the space is the alignment.
    const struct {
        const char* design;
        const char* main;
        const char* prefix;
        const char* section;
        // Held as UTF-8 because of signs such as † and decoded with fromUtf8 in the comparison;
        // reading it as Latin-1 would turn such a sign into several characters.
        const char* items;
    } cases[] = {
        {"Standard", "Trees", "indi.", "AncestorsTree",
         "FIRSTNAMES C, |, LASTNAME C, |, BIRT.\"*\" C, BIRT.DATE C, BIRT.LOCATION C, |, DEAT.\"†\" C, "
         "DEAT.DATE C, "
         "DEAT.LOCATION C, |"},
        {"Standard", "Lists", "indi.", "IndividualList",
         "LASTNAME L, FIRSTNAMES L, BIRT.\"*\" L, BIRT.DATE L, BIRT.LOCATION L, DEAT.\"†\" L, DEAT.DATE L, "
         "DEAT.LOCATION L, |"},
        {"Standard", "Trees", "indi2.", "AncestorsPage",
         "FIRSTNAMES L, LASTNAME L, |, BIRT.\"*\" L, BIRT.DATE L, DEAT.\"†\" L, DEAT.DATE L"},
        {"Glow", "Trees", "indi.", "FullFamilyTree",
         "KEKULE C, |, FIRSTNAMES C, |, LASTNAME C, |, BIRT.\"*\" C, BIRT.DATE C, BIRT.LOCATION C, |, "
         "DEAT.\"†\" C, "
         "DEAT.DATE C, DEAT.LOCATION C, |"},
        {"Pinned", "Trees", "indi.", "DescendantsTree",
         "\"ÐÑ\" C, |, FIRSTNAMES C, |, LASTNAME C, |, BIRT.\"*\" C, BIRT.DATE C, BIRT.LOCATION C, |, "
         "DEAT.\"†\" C, "
         "DEAT.DATE C, DEAT.LOCATION C, |, \"ÔÍ\" C"},
        {"Standard", "Lists", "indi.", "FamilyGroupList",
         "INDI_NO L, \"=IF(INDI_NO=\"\",\"   \",\"\")\" L, LASTNAME L, FIRSTNAMES L, BIRT.\"*\" L, BIRT.DATE "
         "L, "
         "BIRT.LOCATION L, DEAT.\"†\" L, DEAT.DATE L, DEAT.LOCATION L, FATHER.INDI_NO L"},
        {"Standard", "Lists", "indi.", "BirthdayList",
         "BIRT.DATE L, FIRSTNAMES L, LASTNAME L, DEAT.\"( †\" L, DEAT.DATE L, DEAT.\")\" L"},
        {"Standard", "Lists", "indi.", "DescendantList",
         "SARAGOSSA L, FIRSTNAMES L, LASTNAME L, BIRT.\"*\" L, BIRT.DATE L, BIRT.LOCATION L, DEAT.\"†\" L, "
         "DEAT.DATE L, DEAT.LOCATION L, |"},
        {"Standard", "Lists", "partnership.", "FamilyList",
         "HUSB.LASTNAME L, HUSB.FIRSTNAMES L, WIFE.\"&\" L, WIFE.LASTNAME L, WIFE.FIRSTNAMES L, "
         "MARR[ALL].\"oo\" L, "
         "MARR[ALL].DATE L, MARR[ALL].LOCATION L, DIV[ALL].\"o|o\" L, DIV[ALL].DATE L, DIV[ALL].LOCATION L"},
        {"Standard", "Trees", "partnership.", "AncestorsTree",
         "MARR[ALL].<NEWLINE> C, MARR[ALL].\"oo\" C, MARR[ALL].DATE C, MARR[ALL].LOCATION C, "
         "DIV[ALL].<NEWLINE> C, "
         "DIV[ALL].\"o|o\" C, DIV[ALL].DATE C, DIV[ALL].LOCATION C"},
        {"Standard", "Lists", "header.", "IndividualList", "TITLE C"},
        {"Standard", "Lists", "toc.", "TableOfContents", "TITLE L, XREFPAGENO R"},
        {"Standard", "Trees", "footer.", "AncestorsTree", ""},
        {"Standard", "Lists", "footer.", "IndividualList", "PAGENO C"},
        {"Standard", "Lists", "subheader2.", "IndiPages", "\"Marriage / Partnership\" L, NUMBER L"},
        {"Standard", "Lists", "subheader4.", "FamilyGroupSheets", "\"Children\" L"},
        {"Standard", "Lists", "subheader4.", "IndiPages", "TITLE L"},
        {"Standard", "Lists", "source.", "SourceList", "ABBR L, |, TITLE L, |, AUTHOR L, |, PUBLICATION L"},
        {"Standard", "Lists", "task.", "TaskList", "TITLE L, |, TEXT L"},
        {"Standard", "Lists", "user.", "WhitePage", "TITLE L"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed arguments tell which
    // row failed, since all rows share one source line.
    for (const auto& c : cases)
        EXPECT_EQ(items(defaults(c.design, c.main, c.prefix, c.section)), QString::fromUtf8(c.items))
            << c.design << " " << c.main << " " << c.prefix << " " << c.section;

    // Only some positions are checked in the longer areas from here on. GetItem counts from 0, so
    // GetItem(2) is the third item, and line breaks take up a position as well.
    const TRenderContents event = defaults("Standard", "Lists", "event.", "Events");
    EXPECT_EQ(event.GetItem(2)->infostr, "DATE");
    EXPECT_EQ(event.GetItem(3)->infostr, "LOCATION");
    EXPECT_EQ(event.GetItem(4)->infostr, "AGENCY");

    // Prefixes are not part of the items() text, so they are read from the item itself. "Father: "
    // is kept with its trailing space.
    const TRenderContents group = defaults("Standard", "Lists", "indi.", "IndividualGroupList");
    EXPECT_EQ(group.GetItem(3)->infostr, "PARENTS[ALL].HUSB.FIRSTNAMES");
    EXPECT_EQ(group.GetItem(3)->prefix.str, "Father: ");
    const TRenderContents book = defaults("Standard", "Lists", "indi2.", "FamilyGroupList");
    EXPECT_EQ(book.items.back()->infostr, "MARRIAGES[ALL].HUSB.INDI_NO");
    // The character and the font belong together: 0xD8 is Ø in an ordinary font and a symbol in
    // Wingdings. The prefix has its own font name, separate from the item's basicfont.
    EXPECT_EQ(book.items.back()->prefix.str, QString(QChar(0xD8)));
    EXPECT_EQ(book.items.back()->prefix.fontname, "Wingdings");

    const TRenderContents pages = defaults("Standard", "Lists", "indi.", "IndiPages");
    EXPECT_EQ(pages.basicframe.pagebreakbefore, pbbAlways);
    EXPECT_EQ(pages.GetItem(2)->infostr, "EVENTS[ALL].<NEWLINE>");
    EXPECT_EQ(pages.GetItem(5)->prefix.str, "in ");
    const TRenderContents header = defaults("Standard", "Lists", "header.", "IndividualList");
    EXPECT_EQ(header.GetItem(0)->basicfont.size, 18);
    EXPECT_EQ(header.GetItem(0)->basicfont.style, fsBold);
    EXPECT_EQ(defaults("Standard", "Lists", "toc.", "TableOfContents").GetItem(1)->tabpos, 180.0f);
    const TRenderContents tahiti = defaults("Tahiti", "Trees", "indi.", "AncestorsTree");
    // An item's own frame is optional, so it is asserted before the lines below follow the
    // pointer.
    ASSERT_TRUE(tahiti.GetItem(0)->frame);
    EXPECT_EQ(tahiti.GetItem(0)->frame->WidthMode, smConstant);
    EXPECT_EQ(tahiti.GetItem(0)->frame->WidthSetup, 40);
    EXPECT_FALSE(tahiti.GetItem(0)->frame->line);
    EXPECT_EQ(defaults("Glow", "Trees", "indi.", "AncestorsTree").GetItem(5)->basicfont.size, 12);
    EXPECT_EQ(defaults("Standard", "Lists", "subheader.", "FamilyGroupSheets").basicframe.pagebreakbefore,
              pbbAlways);

    // The language is a global setting that the default texts depend on: the same kind of
    // subheader that had English wording above now gives "Eltern". The switch stands at the end
    // because the earlier expectations, such as "Marriage / Partnership", are in English.
    setLanguage(lngGERMAN);
    EXPECT_EQ(items(defaults("Standard", "Lists", "subheader.", "IndiPages")), "\"Eltern\" L");
}

TEST_F(OldLayouts, DefaultFramesByDesignAndPrefix)
{
    // Fill flag and fill colour are independent: the Glow header expects fill0 and still e0e0e0.
    // The last row uses a design name that is not built in, "My own", and expects the same frame
    // as the Standard row for that area, so unknown names fall back and do not fail here.
    const struct {
        const char* design;
        const char* main;
        const char* prefix;
        const char* section;
        const char* frame;
    } cases[] = {
        {"Standard", "Trees", "indi.", "AncestorsTree", "line1 fill1 ffffff shadow0 pad 1 1 1 1 indent 0"},
        {"Standard", "Trees", "subheader3.", "AncestorsTree",
         "line0 fill0 ffffff shadow0 pad 1 1 1 1 indent 0"},
        {"Standard", "Trees", "header.", "AncestorsTree", "line1 fill1 e0e0e0 shadow0 pad 1 1 1 1 indent 0"},
        {"Standard", "Lists", "indi.", "IndividualList", "line0 fill0 ffffff shadow0 pad 1 1 1 1 indent 0"},
        {"Standard", "Lists", "indi.", "FamilyGroupList", "line0 fill0 ffffff shadow0 pad 1 1 1 1 indent 5"},
        {"Standard", "Lists", "partnership.", "FamilyGroupList",
         "line0 fill0 ffffff shadow0 pad 1 1 1 5 indent 10"},
        {"Standard", "Lists", "subheader.", "IndividualList",
         "line0 fill0 ffffff shadow0 pad 3 1 1 1 indent 0"},
        {"Standard", "Lists", "background.", "IndividualList",
         "line1 fill1 ffffff shadow0 pad 1 1 1 1 indent 0"},
        {"Color", "Lists", "footer.", "IndividualList", "line0 fill1 e0ffff shadow0 pad 1 1 1 1 indent 0"},
        {"Hamburg by Night", "Trees", "footer.", "AncestorsTree",
         "line0 fill1 000000 shadow0 pad 1 1 1 1 indent 0"},
        {"Glow", "Trees", "header.", "AncestorsTree", "line0 fill0 e0e0e0 shadow0 pad 7 7 7 7 indent 0"},
        {"Pinned", "Trees", "background.", "AncestorsTree",
         "line0 fill1 a0c8e1 shadow0 pad 4 4 4 4 indent 0"},
        {"Tahiti", "Trees", "header.", "AncestorsTree", "line0 fill1 cccc33 shadow0 pad 1 1 1 1 indent 0"},
        {"My own", "Trees", "indi.", "AncestorsTree", "line1 fill1 ffffff shadow0 pad 1 1 1 1 indent 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame(defaults(c.design, c.main, c.prefix, c.section).basicframe), QLatin1String(c.frame))
            << c.design << " " << c.main << " " << c.prefix << " " << c.section;

    // These values are missing from the frame() text, so they are compared directly. The picture
    // name starts with an asterisk, which marks a built-in frame drawing and not a file on disk.
    const TRenderContents glow = defaults("Glow", "Trees", "indi.", "AncestorsTree");
    EXPECT_EQ(glow.basicframe.apicfile, "*CFRAME05");
    EXPECT_TRUE(glow.basicframe.colorize);
    EXPECT_EQ(glow.basicframe.linecolor, 0x909090u);
    EXPECT_EQ(glow.basicframe.shadowalpha, 0.25f);
    EXPECT_EQ(glow.basicframe.shadowxmm, 2.0f);
    ASSERT_TRUE(glow.conditionalframes);
    // The count is asserted before GetItem(0) and GetItem(1) are used. The frame for women has the
    // left padding of 7 that the Glow header has too, so a conditional frame carries a full set of
    // values and not just the changed colour.
    ASSERT_EQ(glow.conditionalframes->Count(), 2);
    EXPECT_EQ(glow.conditionalframes->GetItem(0)->condition, "SEX=\"M\"");
    EXPECT_EQ(glow.conditionalframes->GetItem(0)->renderframe->linecolor, 0xC08E61u);
    EXPECT_EQ(glow.conditionalframes->GetItem(1)->condition, "SEX=\"F\"");
    EXPECT_EQ(glow.conditionalframes->GetItem(1)->renderframe->linecolor, 0x6267C4u);
    EXPECT_EQ(glow.conditionalframes->GetItem(1)->renderframe->FPaddingLeft, 7);
    // A gradient needs three values to agree: the flag, fillcolor as one colour and gradientcolor
    // as the other.
    const TRenderContents tahiti = defaults("Tahiti", "Trees", "indi2.", "AncestorsTree");
    EXPECT_TRUE(tahiti.basicframe.gradient);
    EXPECT_EQ(tahiti.basicframe.fillcolor, 0x99FFFFu);
    EXPECT_EQ(tahiti.basicframe.gradientcolor, 0x00CCFFu);
    // The night picture of the design is built in beside the frames.
    const TRenderContents night = defaults("Hamburg by Night", "Trees", "background.", "AncestorsTree");
    // The flag and the drawing are separate members, so both are checked: a set flag alone would
    // not show that the picture was loaded.
    EXPECT_TRUE(night.basicframe.picture);
    EXPECT_TRUE(night.basicframe.Apicmeta);
}

TEST_F(OldLayouts, ItemStylesOfTheDesigns)
{
    // From here on whole settings are loaded. Without an ini object or folder, the built-in
    // designs are found by name. The references taken below point into this object, so it must
    // outlive them and must not be loaded again in between.
    TRenderSettings color;
    ASSERT_TRUE(color.LoadFromIniFile("Color", "Lists", "FamilyList"));
    const TRenderContent& husband = *color.MarriageContents().GetItem(0);
    EXPECT_EQ(husband.basicfont.color, 0xA00000u);
    EXPECT_EQ(husband.basicfont.style, fsBold);
    // In this area the colour depends on the person: basicfont stays the fallback and the list of
    // conditional fonts holds one entry per condition, with SEX="F" in second place. The marriage
    // item above has its colour directly in basicfont.
    const TRenderContent& person = *color.IndiContents().GetItem(0);
    ASSERT_TRUE(person.conditionalfonts);
    EXPECT_EQ(person.conditionalfonts->GetItem(1)->condition, "SEX=\"F\"");
    EXPECT_EQ(person.conditionalfonts->GetItem(1)->renderfont->color, 0x0000A0u);

    TRenderSettings glow;
    ASSERT_TRUE(glow.LoadFromIniFile("Glow", "Trees", "AncestorsTree"));
    const TRenderContent& last = *glow.IndiContents().GetItem(4);
    // The text is checked first to confirm that position 4 really is the surname; the font checks
    // after it would mean little if the item order had changed.
    EXPECT_EQ(last.infostr, "LASTNAME");
    EXPECT_EQ(last.basicfont.name, "Tahoma");
    EXPECT_EQ(last.basicfont.size, 12);
    EXPECT_EQ(last.basicfont.caseconversion, ccUpperCase);

    TRenderSettings pinned;
    ASSERT_TRUE(pinned.LoadFromIniFile("Pinned", "Trees", "AncestorsTree"));
    const TRenderContent& pin = *pinned.IndiContents().GetItem(0);
    EXPECT_EQ(pin.basicfont.name, "Wingdings");
    EXPECT_EQ(pin.basicfont.size, 12);
    ASSERT_TRUE(pin.conditionalfonts);
    EXPECT_EQ(pin.conditionalfonts->GetItem(0)->renderfont->color, 0x800000u);
    EXPECT_EQ(pinned.IndiContents().GetItem(1)->basicfont.name, "Monotype Corsiva");
    EXPECT_TRUE(pinned.CreateGenerationHeaders);

    TRenderSettings sources;
    ASSERT_TRUE(sources.LoadFromIniFile("Standard", "Lists", "IndiPages"));
    // Items are picked by their text and not by position, so the test survives a reordering of
    // this long area. The first condition matches SOURCES anywhere in the text, the second needs
    // the exact string, and the notes item falls under the second alone.
    for (const auto& item : sources.IndiContents().items) {
        if (item->infostr.contains(QLatin1String("SOURCES"))) {
            EXPECT_EQ(item->basicfont.name, "Times New Roman") << item->infostr.toStdString();
        }
        if (item->infostr == QLatin1String("NOTES[ALL].TEXT")) {
            EXPECT_EQ(item->basicfont.style, fsItalic);
            EXPECT_EQ(item->basicfont.size, 8);
        }
    }
}

TEST_F(OldLayouts, BuiltInDesignsWholeTemplates)
{
    TRenderSettings glow;
    ASSERT_TRUE(glow.LoadFromIniFile("Glow", "Trees", "AncestorsPage"));
    // A reference into glow, valid as long as glow is. The married and adopted lines share one
    // grey, while both unsecured kinds have a different colour of their own.
    const TRenderConnector& c = glow.ConnectorStyle;
    EXPECT_EQ(c.linkstyle, clPerpendicularHFirst);
    EXPECT_EQ(c.linewidth, 8.0f);
    EXPECT_EQ(c.lineradius, 3.0f);
    EXPECT_EQ(c.linecolorMarried, 0xC0C0C0u);
    EXPECT_EQ(c.linecolorAdopted, 0xC0C0C0u);
    EXPECT_EQ(c.linecolorChildUnsecured, 0x0000FFu);
    EXPECT_EQ(c.linecolorMarriageUnsecured, 0x0000FFu);
    // Spacing is stored as margins on the frames. It has to reach the conditional frames as well
    // as the basic one, otherwise persons matched by a condition would be placed differently.
    EXPECT_EQ(glow.IndiContents().basicframe.FMarginBottom, 5);
    EXPECT_EQ(glow.IndiContents().conditionalframes->GetItem(0)->renderframe->FMarginTop, 4);
    EXPECT_EQ(glow.MarriageContents().basicframe.FMarginTop, 4);
    EXPECT_EQ(glow.GenerationLimitPerPage, 5);
    EXPECT_EQ(glow.LeftMargin, 10.0);

    TRenderSettings list;
    ASSERT_TRUE(list.LoadFromIniFile("Standard", "Lists", "DescendantList"));
    // The order of the sort keys is their priority, so GENERATION comes first. It sorts
    // descending, puts missing values in front and belongs to subheader 1.
    ASSERT_EQ(list.SortList.Count(), 2);
    EXPECT_EQ(list.SortList.GetItem(0)->infostr, "GENERATION");
    EXPECT_FALSE(list.SortList.GetItem(0)->ascending);
    EXPECT_EQ(list.SortList.GetItem(0)->nullhandling, sortnullsfirst);
    EXPECT_EQ(list.SortList.GetItem(0)->subheadernum, 1);
    EXPECT_EQ(list.ConnectorStyle.linkstyle, clHintedY);
    EXPECT_EQ(list.IndiContents().basicframe.FMarginLeft, 3);

    // A converted design is saved as a layout file and reads back.
    TRenderSettings hamburg;
    // The graph type is set before loading and the same one is given to readTemplate below, so the
    // two dumps describe the same kind of chart.
    hamburg.graphtype = gtAncestors;
    ASSERT_TRUE(hamburg.LoadFromIniFile("Hamburg by Night", "Trees", "AncestorsTree"));
    EXPECT_EQ(hamburg.ConnectorStyle.linecolorChild, 0xFFFFFFu);
    // This has to run before writing. The comparison uses hamburg as it stands after this call, so
    // values a layout file cannot carry do not show up as differences.
    KeepOnlyWhatLayoutFilesHold(hamburg);
    const QByteArray file = writeTemplate(hamburg);
    // An empty difference means the dumps agree. Comparing text dumps covers the whole template
    // and names the deviating part when it fails.
    EXPECT_EQ(dumpDifference(dumpTemplate(*readTemplate(file, gtAncestors)), dumpTemplate(hamburg)), "");
}

TEST_F(OldLayouts, FileSectionsKeysAndDefaults)
{
    TRenderSettings s;
    // With a null ini object the layout is looked up by name in the folder passed last. Values the
    // file leaves out come from defaults, so the checks below mix both: the limit of 5 per page,
    // for instance, is also what the built-in Glow design gives.
    ASSERT_TRUE(s.LoadFromIniFile("Mine", "Trees", "AncestorsTree", nullptr, dataPath("layout")));
    EXPECT_EQ(s.GenerationLimitAncestors, 7);
    EXPECT_EQ(s.GenerationLimitPerPage, 5);
    EXPECT_EQ(s.ConnectorStyle.linewidth, 3.0f);
    EXPECT_EQ(s.ConnectorStyle.linecolorChildUnsecured, 0x00FF00u);
    EXPECT_EQ(s.ConnectorStyle.linecolorMarriageUnsecured, 0x0000FFu);
    EXPECT_FALSE(s.CreateFamilyFrames); // only exactly 1 sets it
    EXPECT_TRUE(s.CreateGenerationHeaders);

    // Frames by sex: frame 1 for men, frame 2 for women, frame 3 the basic one.
    const TRenderContents& indi = s.IndiContents();
    ASSERT_TRUE(indi.conditionalframes);
    // Three numbered frames give two conditional entries, because the third becomes basicframe and
    // is not in this list.
    ASSERT_EQ(indi.conditionalframes->Count(), 2);
    const TRenderFrame& men = *indi.conditionalframes->GetItem(0)->renderframe;
    EXPECT_EQ(indi.conditionalframes->GetItem(0)->condition, "SEX=\"M\"");
    EXPECT_EQ(men.FPaddingTop, 2);
    EXPECT_EQ(men.FPaddingLeft, 4);
    EXPECT_EQ(men.FPaddingBottom, 0);
    EXPECT_TRUE(men.line);
    EXPECT_EQ(men.linecolor, 0x0000FFu);
    EXPECT_EQ(men.linewidth, 5.0f);
    EXPECT_EQ(men.fillcolor, 0xE0FFFFu);
    EXPECT_TRUE(men.shadow);
    EXPECT_EQ(men.shadowcolor, 0x800000u);
    EXPECT_EQ(men.shadowxmm, 1.5f);
    // This default is 0.5 and not the 0.25 that the Glow design sets. An unreadable shadow value
    // does not make the load fail, unlike the unreadable margin in the last test.
    EXPECT_EQ(men.shadowalpha, 0.5f); // unreadable: the default
    EXPECT_EQ(men.FMarginLeft, 4);    // spacing.indi.horizontal
    const TRenderFrame& women = *indi.conditionalframes->GetItem(1)->renderframe;
    EXPECT_TRUE(women.fill);
    EXPECT_FALSE(women.picture);
    EXPECT_TRUE(women.line);
    EXPECT_EQ(women.fillcolor, 0xF7F7F7u);
    EXPECT_EQ(indi.basicframe.FPaddingTop, 4);
    EXPECT_FALSE(indi.basicframe.line);

    // A frame without margin.top keeps every default of the design.
    const TRenderFrame& partnership = s.MarriageContents().basicframe;
    EXPECT_FALSE(partnership.line);
    EXPECT_FALSE(partnership.fill);

    // Positions 0 to 2 are used below, so the count is asserted first.
    ASSERT_EQ(indi.Count(), 3);
    const TRenderContent& last = *indi.GetItem(0);
    EXPECT_EQ(last.alignment, raRight);
    EXPECT_EQ(last.basicfont.name, "Courier New"); // fonts 1 and 3: font 3 is the basic font
    EXPECT_EQ(last.basicfont.size, 11);
    EXPECT_EQ(last.basicfont.caseconversion, ccUpperCase);
    EXPECT_FALSE(last.conditionalfonts);
    EXPECT_EQ(last.prefix.str, "Name:");
    EXPECT_TRUE(last.prefix.enabled);
    EXPECT_EQ(last.postfix.fontname, "Symbol");
    EXPECT_EQ(indi.GetItem(1)->infostr, "MARR[ALL].<NEWLINE>");
    // An item can be a line break and still have text. This is the case for which items() looks at
    // the text as well as the flag.
    EXPECT_TRUE(indi.GetItem(1)->newline);
    const TRenderContent& formula = *indi.GetItem(2);
    EXPECT_EQ(formula.infostr, "\"=A\"");
    EXPECT_EQ(formula.alignment, raLeft);
    EXPECT_EQ(formula.basicfont.size, 14); // found under the stored text with \e
    ASSERT_TRUE(formula.frame);
    EXPECT_EQ(formula.frame->WidthMode, smConstant);
    EXPECT_EQ(formula.frame->WidthSetup, 30);
    EXPECT_EQ(formula.frame->FPaddingTop, 0);

    // The kind section is there: areas it leaves out stay empty.
    EXPECT_EQ(s.MarriageContents().Count(), 0);
    // Sort keys: an empty one is skipped, the next still read.
    ASSERT_EQ(s.SortList.Count(), 2);
    EXPECT_EQ(s.SortList.GetItem(0)->subheadernum, 1);
    // GetItem(1) is the second key that was kept, not the second number in the file, since the
    // skipped key takes no place in the list.
    EXPECT_EQ(s.SortList.GetItem(1)->infostr, "KEKULE");
    EXPECT_FALSE(s.SortList.GetItem(1)->ascending);
    EXPECT_EQ(s.SortList.GetItem(1)->nullhandling, suppressnulls);
}

TEST_F(OldLayouts, SortCountsAndFailures)
{
    // Builds an ini object in memory. Each result is kept in a named variable because
    // LoadFromIniFile takes its address. Passing an object this way means no folder is needed.
    auto ini = [](const char* text) { return IniFile::fromBytes(QByteArray(text)); };
    // One settings object is loaded again and again on purpose. Each load must replace what the
    // previous one left: five sort keys after the first, none after the second.
    TRenderSettings s;
    IniFile none = ini("[IndividualList]\nindi.count=0\n");
    ASSERT_TRUE(s.LoadFromIniFile("Mine", "Lists", "IndividualList", &none));
    EXPECT_EQ(s.SortList.Count(), 5); // no sort count: the default keys stay
    EXPECT_TRUE(s.SortList.GetItem(0)->createsubheader);
    IniFile zero = ini("[IndividualList]\nsort.count=0\n");
    ASSERT_TRUE(s.LoadFromIniFile("Mine", "Lists", "IndividualList", &zero));
    EXPECT_EQ(s.SortList.Count(), 0);
    // A count far beyond the file's lines reads what is there.
    IniFile huge = ini("[IndividualList]\nindi.count=2000000000\nindi.1.info=A\nsort.count=2000000000\n");
    ASSERT_TRUE(s.LoadFromIniFile("Mine", "Lists", "IndividualList", &huge));
    EXPECT_EQ(s.IndiContents().GetItem(0)->infostr, "A");

    // Old built-in frame names are renamed and restyled, and show the built-in drawing.
    IniFile frames = ini("[Trees]\nindi.frame.1.margin.top=1\nindi.frame.1.picture.filename=*FRAME00\n"
                         "[AncestorsTree]\nindi.count=0\n");
    ASSERT_TRUE(s.LoadFromIniFile("Mine", "Trees", "AncestorsTree", &frames));
    const TRenderFrame& old = s.IndiContents().basicframe;
    EXPECT_EQ(old.apicfile, "*CFRAME01");
    EXPECT_TRUE(old.picture);
    EXPECT_TRUE(old.fill);
    EXPECT_TRUE(old.colorize);
    EXPECT_FALSE(old.line);
    EXPECT_EQ(old.linecolor, 0x005886C2u);
    // Asserted before isVector() is called through it. The drawing is expected although the ini
    // text holds nothing but its name.
    ASSERT_TRUE(old.Apicmeta);
    EXPECT_TRUE(old.Apicmeta->isVector());

    // A margin that is not a number makes the whole load return false. The item section is present
    // and margin.top is readable, so the "x" is the one value left to cause the failure.
    IniFile bad = ini("[Lists]\nindi.frame.1.margin.top=2\nindi.frame.1.margin.left=x\n[IndividualList]\n");
    EXPECT_FALSE(s.LoadFromIniFile("Mine", "Lists", "IndividualList", &bad));
    // An unknown name with no ini object and nothing to find in the folder also returns false. The
    // settings are not looked at after a failed load, so nothing here promises what they then
    // contain.
    EXPECT_FALSE(s.LoadFromIniFile("No such layout", "Lists", "IndividualList", nullptr,
                                   freshFolder(QStringLiteral("layouts"))));
}

} // namespace
