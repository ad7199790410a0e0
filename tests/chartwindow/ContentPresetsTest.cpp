/*
 * Checks the presets as data, without opening a window. ContentPreset takes an area, a preset name
 * and two kinds of output, the window's own and the target's, and returns a list of items with
 * some optional flags. ApplyContentPreset then writes the items into an area and the flags into
 * its layout. Most tests are tables whose expected items are one line of text, written in the
 * notation that text() produces. Alignment is not part of that notation and has a test of its own.
 */
#include "chartwindow/ContentPresets.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "tests/support/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

class ContentPresetsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The expected items contain English words such as "Father: " and "in ", so the language
        // must be fixed.
        setLanguage(lngENGLISH);
    }

    // The items as one line: "/" a line break, then per item its text with the marks
    // {face}, [prefix|prefix face], <size b> and #frame.
    static QString text(const std::vector<TPresetItem>& items)
    {
        QStringList parts;
        for (const TPresetItem& item : items) {
            // A break item shows only as "/", whatever else it holds. Breaks stored as fields,
            // such as PICTURE.<NEWLINE>, are ordinary items and appear with their name.
            if (item.linebreak) {
                parts << QStringLiteral("/");
                continue;
            }
            QString part = item.info;
            if (!item.fontname.isEmpty())
                part += u'{' + item.fontname + u'}';
            if (!item.prefix.isEmpty())
                part += u'[' + item.prefix + (item.prefixfont.isEmpty() ? QString() : u'|' + item.prefixfont)
                        + u']';
            // Size 0 means that the preset sets none. Bold is shown only together with a size, so
            // a bold item without one would look plain in this text.
            if (item.fontsize)
                part += QStringLiteral("<%1%2>").arg(item.fontsize).arg(item.bold ? " b" : "");
            if (item.pictureframe)
                part += u'#';
            parts << part;
        }
        return parts.join(u' ');
    }
};

TEST_F(ContentPresetsTest, AreaNamesFindTheirAreasExactly)
{
    TRenderSettings layout;
    // Two names lead to the marriage area. The last three entries show that the match is exact: a
    // capital letter, a trailing space or an empty name finds nothing.
    const std::pair<const char*, TRenderContents*> cases[] = {
        {"indi", &layout.IndiContents()},
        {"indi2", &layout.IndiContents2()},
        {"partnership", &layout.MarriageContents()},
        {"family", &layout.MarriageContents()},
        {"header", &layout.HeaderContents()},
        {"footer", &layout.FooterContents()},
        {"background", &layout.BackgroundContents()},
        {"subheader", &layout.SubHeaderContents()},
        {"subheader4", &layout.SubHeaderContents4()},
        {"event", &layout.EventContents()},
        {"source", &layout.SourceContents()},
        {"location", &layout.LocationContents()},
        {"task", &layout.TaskContents()},
        {"toc", &layout.TOCcontents()},
        {"user", &layout.UserDefinedContents()},
        {"Indi", nullptr},
        {"family ", nullptr},
        {"", nullptr},
    };
    for (const auto& [name, area] : cases)
        EXPECT_EQ(GetRendercontentsbyName(QString::fromUtf8(name), layout), area) << name;
}

TEST_F(ContentPresetsTest, PersonPresetsFollowTheWindowsKindOfOutput)
{
    // The kind of output decides about order, breaks and extra fields. A tree puts first names and
    // surname on separate lines, the ancestor page keeps them on one, and gtIndiList begins with
    // the surname and has no breaks. Other lists lead with a number or the birth date.
    struct Case {
        TGraphType kind;
        const char* preset;
        const char* items;
    } const cases[] = {
        {gtAncestors, "STANDARD",
         "PREFIX FIRSTNAMES / SPREFIX LASTNAME SUFFIX / BIRT.\"*\" BIRT.DATE BIRT.LOCATION / "
         "DEAT.\"†\" DEAT.DATE DEAT.LOCATION"},
        // Anything unknown counts as the standard contents.
        {gtAncestors, "whatever",
         "PREFIX FIRSTNAMES / SPREFIX LASTNAME SUFFIX / BIRT.\"*\" BIRT.DATE BIRT.LOCATION / "
         "DEAT.\"†\" DEAT.DATE DEAT.LOCATION"},
        {gtAncestors, "PHOTO",
         "PICTURE.PICTURE# PICTURE.<NEWLINE> PREFIX FIRSTNAMES / SPREFIX LASTNAME SUFFIX / BIRT.\"*\" "
         "BIRT.DATE BIRT.LOCATION / DEAT.\"†\" DEAT.DATE DEAT.LOCATION"},
        // In a tree the occupation starts a line of its own, in a list it follows the name.
        {gtDescendants, "OCCUPATION",
         "PREFIX FIRSTNAMES / SPREFIX LASTNAME SUFFIX / OCCU[ALL].TYPE / BIRT.\"*\" BIRT.DATE "
         "BIRT.LOCATION / DEAT.\"†\" DEAT.DATE DEAT.LOCATION"},
        {gtIndiList, "OCCUPATION",
         "SPREFIX LASTNAME PREFIX FIRSTNAMES SUFFIX OCCU[ALL].TYPE BIRT.\"*\" BIRT.DATE BIRT.LOCATION "
         "DEAT.\"†\" DEAT.DATE DEAT.LOCATION"},
        {gtAncestorsPage, "STANDARD",
         "PREFIX FIRSTNAMES SPREFIX LASTNAME SUFFIX / BIRT.\"*\" BIRT.DATE BIRT.LOCATION / DEAT.\"†\" "
         "DEAT.DATE DEAT.LOCATION"},
        {gtAncestorsPage, "EXTENDED",
         "PREFIX FIRSTNAMES SPREFIX LASTNAME SUFFIX / BIRT.\"*\" BIRT.DATE BIRT.LOCATION CHR.\"~\" CHR.DATE "
         "CHR.LOCATION / DEAT.\"†\" DEAT.DATE DEAT.LOCATION BURI.\"o\"{Wingdings} BURI.DATE BURI.LOCATION"},
        {gtFamilyGrouplist, "EXTENDED",
         "INDI_NO PREFIX FIRSTNAMES SPREFIX LASTNAME SUFFIX BIRT.\"*\" BIRT.DATE BIRT.LOCATION / CHR.\"~\" "
         "CHR.DATE CHR.LOCATION / DEAT.\"†\" DEAT.DATE DEAT.LOCATION / BURI.\"o\"{Wingdings} BURI.DATE "
         "BURI.LOCATION MARRIAGES[ALL].FAM_NO[Ø|Wingdings]"},
        {gtBirthdaylist, "STANDARD",
         "BIRT.DATE PREFIX FIRSTNAMES SPREFIX LASTNAME SUFFIX DEAT.\"( †\" DEAT.DATE DEAT.\")\""},
        {gtAncestorsList, "STANDARD",
         "KEKULE PREFIX FIRSTNAMES SPREFIX LASTNAME SUFFIX BIRT.\"*\" BIRT.DATE BIRT.LOCATION DEAT.\"†\" "
         "DEAT.DATE DEAT.LOCATION"},
        {gtIndividualGroupList, "STANDARD",
         "PREFIX FIRSTNAMES SPREFIX LASTNAME SUFFIX PARENTS[ALL].<NEWLINE> "
         "PARENTS[ALL].HUSB.FULLNAME[Father: ] PARENTS[ALL].<NEWLINE> PARENTS[ALL].WIFE.FULLNAME[Mother: ] "
         "<NEWLINE> BIRT.\"*\" BIRT.DATE BIRT.LOCATION DEAT.\"†\" DEAT.DATE DEAT.LOCATION"},
        // A book's own kind: no numbering, no tree line breaks.
        {gtBookOfAncestors, "STANDARD",
         "PREFIX FIRSTNAMES SPREFIX LASTNAME SUFFIX BIRT.\"*\" BIRT.DATE BIRT.LOCATION DEAT.\"†\" DEAT.DATE "
         "DEAT.LOCATION"},
    };
    for (const Case& c : cases) {
        // Both kinds are equal, as in a window that shows a single output. Only a book has a
        // target of another kind, which the alignment test covers.
        const TContentPreset preset =
            ContentPreset(QStringLiteral("indi"), QString::fromUtf8(c.preset), {c.kind, c.kind});
        // This holds for the preset name "whatever" too: known is about the area, while an unknown
        // person preset falls back to the standard items.
        EXPECT_TRUE(preset.known);
        // Person items are chosen by the kind of the window's output, so a section inside a book
        // gets the items of the book. Partnership items go by the target instead.
        EXPECT_EQ(preset.scope, TPresetScope::window);
        EXPECT_EQ(text(preset.items), QString::fromUtf8(c.items)) << int(c.kind) << ' ' << c.preset;
    }
}

TEST_F(ContentPresetsTest, TheCompletePersonBlockListsEveryEventWithItsAttendeesNotesAndSources)
{
    const TContentPreset preset =
        ContentPreset(QStringLiteral("indi2"), QStringLiteral("COMPLETE"), {gtIndiList, gtIndiList});
    // Only the beginning, one piece from the middle and the end are compared, since the full text
    // would be very long.
    const QString items = text(preset.items);
    EXPECT_TRUE(items.startsWith(QStringLiteral(
        "SPREFIX LASTNAME PREFIX FIRSTNAMES SUFFIX EVENTS[ALL].<NEWLINE> EVENTS[ALL].DATE EVENTS[ALL].NAME "
        "EVENTS[ALL].LOCATION[in ] EVENTS[ALL].AGENCY")))
        << items.toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("EVENTS[ALL].ATTENDANTS[ALL].PERSON.PREFIX "
                                              "EVENTS[ALL].ATTENDANTS[ALL].PERSON.FIRSTNAMES "
                                              "EVENTS[ALL].ATTENDANTS[ALL].PERSON.SPREFIX")));
    EXPECT_TRUE(items.endsWith(QStringLiteral("SOURCES[ALL].ABBR SOURCES[ALL].PAGE SOURCES[ALL].TEXT")));
    // Five name items and 25 for the events with their attendants, notes and sources. The count
    // catches an item lost or added in the stretches that are not compared.
    EXPECT_EQ(preset.items.size(), 5u + 25u);
}

TEST_F(ContentPresetsTest, PartnershipPresetsSwitchFamilyFramesOnlyOnAncestorPagesAndLists)
{
    // With PHOTO the tree gets a line break after the picture, while the family list goes on
    // directly with the marriage.
    struct Case {
        TGraphType kind;
        const char* preset;
        const char* items;
        // Three states: true and false switch the family boxes on or off, and an empty value
        // leaves the layout's flag as it is. Only the ancestor page and the ancestor list set a
        // value here.
        std::optional<bool> frames;
    } const cases[] = {
        {gtAncestorsPage, "NONE", "", false},
        {gtAncestorsList, "STANDARD",
         "MARR[ALL].<NEWLINE> MARR[ALL].\"oo\" MARR[ALL].DATE MARR[ALL].LOCATION", true},
        {gtAncestorsPage, "EXTENDED",
         "MARR[ALL].<NEWLINE> MARR[ALL].\"oo\" MARR[ALL].DATE MARR[ALL].LOCATION DIV[ALL].<NEWLINE> "
         "DIV[ALL].\"o|o\" DIV[ALL].DATE DIV[ALL].LOCATION",
         true},
        {gtAncestors, "PHOTO",
         "PICTURE.PICTURE# PICTURE.<NEWLINE> MARR[ALL].<NEWLINE> MARR[ALL].\"oo\" MARR[ALL].DATE "
         "MARR[ALL].LOCATION",
         std::nullopt},
        {gtFamilyList, "PHOTO",
         "PICTURE.PICTURE# MARR[ALL].<NEWLINE> MARR[ALL].\"oo\" MARR[ALL].DATE MARR[ALL].LOCATION",
         std::nullopt},
    };
    for (const Case& c : cases) {
        const TContentPreset preset =
            ContentPreset(QStringLiteral("family"), QString::fromUtf8(c.preset), {c.kind, c.kind});
        EXPECT_EQ(text(preset.items), QString::fromUtf8(c.items)) << c.preset;
        EXPECT_EQ(preset.familyFrames, c.frames) << c.preset;
        EXPECT_EQ(preset.scope, TPresetScope::target);
    }
    const TContentPreset complete = ContentPreset(QStringLiteral("family"), QStringLiteral("COMPLETE"),
                                                  {gtAncestorsPage, gtAncestorsPage});
    EXPECT_TRUE(text(complete.items).startsWith(QStringLiteral("EVENTS[ALL].<NEWLINE>")));
    EXPECT_TRUE(
        text(complete.items)
            .contains(QStringLiteral(
                "EVENTS[ALL].ATTENDANTS[ALL].PERSON.LASTNAME EVENTS[ALL].ATTENDANTS[ALL].PERSON.FIRSTNAMES "
                "EVENTS[ALL].NOTES")));
    EXPECT_EQ(complete.familyFrames, true);
    // Only "family" runs the partnership presets.
    EXPECT_FALSE(ContentPreset(QStringLiteral("partnership"), QStringLiteral("STANDARD"), {}).known);
}

TEST_F(ContentPresetsTest, HeaderFooterAndSubheaderPresets)
{
    struct Case {
        const char* area;
        const char* preset;
        TGraphType kind;
        const char* items;
        // The number of the question to put to the user before the preset can be used, or 0 if
        // there is none. Only USERTITLE asks.
        int ask;
        // A subheader preset sets one of these at most. The ancestor tree and page use generation
        // headers, while the lists, gtAncestorsList included, use the subheader of the sort key.
        // Empty means that the flag is left alone.
        std::optional<bool> generationHeaders, sortSubheader;
    } const cases[] = {
        {"header", "COMPLETE", gtIndiList, "TITLE<18 b> / SUBM.NAME / FILENAME / DATE / PAGENO", 0, {}, {}},
        {"header", "SUBM", gtIndiList, "TITLE<18 b> / SUBM.NAME", 0, {}, {}},
        {"header", "USERTITLE", gtIndiList, "\"My title\"<18 b>", 8571, {}, {}},
        {"header", "NONE", gtIndiList, "", 0, {}, {}},
        {"footer", "EXTENDED", gtIndiList, "PAGENO / SUBM.NAME / FILENAME DATE", 0, {}, {}},
        {"footer", "USERTITLE", gtIndiList, "\"My title\"", 8572, {}, {}},
        {"subheader", "STANDARD", gtAncestors, "TITLE<12 b>", 0, true, {}},
        {"subheader", "NONE", gtAncestorsPage, "", 0, false, {}},
        {"subheader", "GENERATIONNAME", gtIndiList, "\"=TUVO.GENERATIONNAME(N(TITLE))\"<12 b>", 0, {}, true},
        {"subheader", "NONE", gtAncestorsList, "", 0, {}, false},
        // The family group sheets neither sort nor count generations.
        {"subheader", "STANDARD", gtFamilyGroupSheets, "TITLE<12 b>", 0, {}, {}},
        {"subheader", "unknown", gtIndiList, "", 0, {}, {}},
        {"background", "STANDARD", gtIndiList, "", 0, {}, {}},
    };
    for (const Case& c : cases) {
        // The title is passed in all the cases, but appears only in the items of USERTITLE, where
        // it is put between quotes.
        const TContentPreset preset = ContentPreset(QString::fromUtf8(c.area), QString::fromUtf8(c.preset),
                                                    {c.kind, c.kind}, QStringLiteral("My title"));
        const QString what = QStringLiteral("%1 %2").arg(c.area, c.preset);
        EXPECT_TRUE(preset.known) << what.toStdString();
        EXPECT_EQ(text(preset.items), QString::fromUtf8(c.items)) << what.toStdString();
        EXPECT_EQ(preset.askText, c.ask) << what.toStdString();
        EXPECT_EQ(preset.generationHeaders, c.generationHeaders) << what.toStdString();
        // Subheader NONE and an unknown subheader preset both give no items, yet they differ here:
        // NONE sets its flag to false, while the unknown one leaves both flags empty.
        EXPECT_EQ(preset.sortSubheader, c.sortSubheader) << what.toStdString();
    }
    // The name event does find an area in a layout, but there are no presets for it, so the two
    // lookups do not accept the same names.
    EXPECT_FALSE(ContentPreset(QStringLiteral("event"), QStringLiteral("STANDARD"), {}).known);
}

TEST_F(ContentPresetsTest, AlignmentFollowsTheTargetHeadersAreCentredLineBreaksLeft)
{
    EXPECT_EQ(PresetAlignment(gtAncestors), raCenter);
    EXPECT_EQ(PresetAlignment(gtAncestorsPage), raLeft);
    EXPECT_EQ(PresetAlignment(gtUserDefinedPage), raLeft);
    EXPECT_EQ(PresetAlignment(gtBookOfPersons), raCenter);
    EXPECT_EQ(PresetAlignment(gtNone), raCenter);
    // A book of ancestors with a list section: the list's alignment, the book's items.
    const TContentPreset person = ContentPreset(QStringLiteral("indi"), QStringLiteral("STANDARD"),
                                                {gtBookOfAncestors, gtAncestorsList});
    for (const TPresetItem& item : person.items)
        EXPECT_EQ(item.alignment, raLeft);
    const TContentPreset header =
        ContentPreset(QStringLiteral("header"), QStringLiteral("COMPLETE"), {gtIndiList, gtIndiList});
    for (const TPresetItem& item : header.items)
        EXPECT_EQ(item.alignment, item.linebreak ? raLeft : raCenter);
}

TEST_F(ContentPresetsTest, ApplyingWritesItemsFontsPrefixesFramesAndFlags)
{
    TRenderSettings layout;
    // The sort flag of a preset is written to the first sort key, so the layout needs one for the
    // check further down.
    layout.SortList.AddSort(QStringLiteral("LASTNAME"), sortnullslast, false);
    TRenderContents& area = layout.IndiContents();
    TContentPreset preset = ContentPreset(QStringLiteral("indi"), QStringLiteral("PHOTO"),
                                          {gtFamilyGrouplist, gtFamilyGrouplist});
    // Person presets set neither of these flags, so they are added by hand to test the writing.
    // The flag for generation headers stays empty, and the layout must then keep its own false.
    preset.sortSubheader = true;
    preset.familyFrames = true;
    ApplyContentPreset(preset, area, layout);
    ASSERT_EQ(area.Count(), int(preset.items.size()));
    // The picture comes second, because in this kind of output the person's number leads the
    // items.
    const TRenderContent& picture = *area.GetItem(1);
    EXPECT_EQ(picture.infostr, QStringLiteral("PICTURE.PICTURE"));
    ASSERT_TRUE(picture.frame);
    EXPECT_EQ(picture.frame->WidthMode, smConstant);
    EXPECT_EQ(picture.frame->HeightSetup, 40);
    // The last item is the family number with its sign in front. The sign has its own font, which
    // must end up in the prefix and not in the text's font. It also shows that only the picture
    // item gets a frame.
    const TRenderContent& number = *area.GetItem(area.Count() - 1);
    EXPECT_TRUE(number.prefix.enabled);
    EXPECT_EQ(number.prefix.fontname, QStringLiteral("Wingdings"));
    EXPECT_FALSE(number.frame);
    EXPECT_TRUE(layout.SortList.GetItem(0)->createsubheader);
    EXPECT_TRUE(layout.CreateFamilyFrames);
    EXPECT_FALSE(layout.CreateGenerationHeaders);

    TRenderContents& header = layout.HeaderContents();
    ApplyContentPreset(
        ContentPreset(QStringLiteral("header"), QStringLiteral("SUBM"), {gtIndiList, gtIndiList}), header,
        layout);
    // A line break is an item of its own, so title, break and submitter make three.
    ASSERT_EQ(header.Count(), 3);
    EXPECT_EQ(header.GetItem(0)->basicfont.size, 18);
    EXPECT_TRUE(header.GetItem(0)->basicfont.style & fsBold);
    EXPECT_TRUE(header.GetItem(1)->newline);
    // The preset gives no size for this item, so it keeps the 9 that a new item starts with.
    EXPECT_EQ(header.GetItem(2)->basicfont.size, 9);

    // No sort key: nothing to flag.
    TRenderSettings unsorted;
    ApplyContentPreset(
        ContentPreset(QStringLiteral("subheader"), QStringLiteral("STANDARD"), {gtIndiList, gtIndiList}),
        unsorted.SubHeaderContents(), unsorted);
    // The missing key costs only the flag: no key is invented to carry it, and the subheader's
    // single item is still written.
    EXPECT_EQ(unsorted.SortList.Count(), 0);
    EXPECT_EQ(unsorted.SubHeaderContents().Count(), 1);
}

} // namespace
} // namespace tuvo
