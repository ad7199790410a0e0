/*
 * Builds the real TMainRibbon in each test and checks it from outside through its pages, groups,
 * actions, menus and galleries. Most tests follow one path: set the language or a width, let the
 * ribbon measure its groups into RibbonResizeInfo and fit them, then read back the captions,
 * variants and widths that result. The measured widths are the shared state: the fitting tests
 * compute from them what the groups should show. Other tests send clicks and keys and count how
 * often an action fires. After setLanguage a ribbon that already exists needs PostLanguageChange
 * before its texts and widths may be compared.
 */
#include "shell/MainRibbon.h"
#include "shell/MainRibbonTables.h"
#include "shell/RibbonDiagnostics.h"
#include "shell/RibbonResize.h"

#include "controls/IconSet.h"
#include "controls/ProgramImages.h"
#include "controls/WexoColorSwatch.h"
#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "settings/Language.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Starts each test in English, because many tests compare literal captions or widths that depend
// on them. A test may switch the language freely, since TearDown resets it.
class MainRibbonTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the language is chosen, and TearDown undoes the two in the
        // opposite order.
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
    }
    void TearDown() override
    {
        resetLanguage();
        TuvoTest::TearDown();
    }
};

// Collects the texts of a menu's visible separators in menu order, so one string comparison covers
// wording, order and number of headings. Hidden separators are left out, and a menu without
// headings gives an empty string. The menu must not be null.
QString mainRibbonHeadings(const QMenu* menu)
{
    QStringList headings;
    for (const QAction* action : menu->actions())
        if (action->isSeparator() && action->isVisible())
            headings.append(action->text());
    return headings.join(u'|');
}

TEST_F(MainRibbonTest, GermanAndBack)
{
    TMainRibbon ribbon;
    ribbon.resize(1200, ribbon.sizeHint().height());
    ribbon.show();
    QApplication::processEvents();
    // The texts are kept as UTF-8 bytes and go through QString::fromUtf8 at each comparison, which
    // "Schließen" needs for its ß.
    struct Expected {
        const char* start;
        const char* map;
        const char* people;
        const char* exit;
        const char* headings;
        const char* grid;
        const char* ancestors;
    };
    const Expected english{"Start", "Map",      "Persons", "Close", "Wizard|Ancestors|Descendants|Hourglass",
                           "Grid",  "Ancestors"};
    const Expected german{
        "Start",  "Karte",    "Personen", "Schließen", "Assistent|Vorfahren|Nachkommen|Sanduhr",
        "Raster", "Vorfahren"};
    // German comes first because the ribbon was built in English. The second pass then proves that
    // the switch back replaces the German texts too, instead of merely finding the initial ones.
    for (TLanguages lng : {lngGERMAN, lngENGLISH}) {
        const Expected& e = lng == lngGERMAN ? german : english;
        setLanguage(lng);
        // The number of diagnostic lines before the switch is the baseline for showing below that
        // PostLanguageChange itself caused a new fit.
        const int fitsBefore = int(ribbon.diagnostics().size());
        ribbon.PostLanguageChange();
        EXPECT_EQ(ribbon.ribbon()->page(QStringLiteral("RibbonPageStart"))->caption(),
                  QString::fromUtf8(e.start));
        EXPECT_EQ(ribbon.ribbon()->page(QStringLiteral("RibbonPageMap"))->caption(),
                  QString::fromUtf8(e.map));
        EXPECT_EQ(ribbon.group(QStringLiteral("RibbonGroupStartPeople"))->caption(),
                  QString::fromUtf8(e.people));
        EXPECT_EQ(ribbon.group(QStringLiteral("RibbonGroupFormatExit"))->caption(),
                  QString::fromUtf8(e.exit));
        EXPECT_EQ(mainRibbonHeadings(ribbon.menuOf(QStringLiteral("OutputChart"))),
                  QString::fromUtf8(e.headings));
        EXPECT_EQ(ribbon.gallery(QStringLiteral("MapGallery"))->Items()[1].Caption,
                  QString::fromUtf8(e.grid));
        EXPECT_EQ(ribbon.gallery(QStringLiteral("ChartGalleryAncestors"))->Items()[0].Caption,
                  QString::fromUtf8(e.ancestors));
        // Measured again and fitted again at the current width.
        ASSERT_NE(ribbon.RibbonResizeInfo(), nullptr);
        // Measuring again must replace the entries, not append to them: after two language changes
        // there is still one entry for each group in the table.
        EXPECT_EQ(ribbon.RibbonResizeInfo()->entries().size(), mainRibbonGroups().size());
        // This has to be an ASSERT: a count above fitsBefore also means the list is not empty,
        // which last() on the next line requires. The 1200 there is the width set at the start of
        // the test.
        ASSERT_GT(int(ribbon.diagnostics().size()), fitsBefore);
        EXPECT_EQ(ribbon.diagnostics().last(), u"CanResize width=1200");
    }
}

TEST_F(MainRibbonTest, EveryPageIsMeasuredTabOrNot)
{
    TMainRibbon ribbon;
    // The Layout and Format pages have no tab while no chart is open; they are measured
    // all the same, so they fit when they appear.
    EXPECT_FALSE(ribbon.ribbon()->isPageShown(ribbon.ribbon()->page(QStringLiteral("RibbonPageLayout"))));
    // A group that was never measured would show up here as a width of zero or less, and the
    // streamed name tells which one it is.
    for (const TGroupResizeInfo& e : ribbon.RibbonResizeInfo()->entries()) {
        EXPECT_GT(e.largewidth, 0) << qPrintable(e.group);
        EXPECT_GT(e.mediumwidth, 0) << qPrintable(e.group);
        EXPECT_GT(e.smallwidth, 0) << qPrintable(e.group);
    }
    const TGroupResizeInfo* page =
        ribbon.RibbonResizeInfo()->FindGroup(QStringLiteral("RibbonGroupLayoutPage"));
    // Order 1 makes this the first group to give way on the Layout page. Its medium form must be
    // strictly narrower than its large one, or stepping it down would gain no room.
    EXPECT_EQ(page->collapseorder, 1);
    EXPECT_GT(page->largewidth, page->mediumwidth);
}

TEST_F(MainRibbonTest, VariantTableSetsButtonsPerGroup)
{
    TMainRibbon ribbon;
    TRibbonGroup* people = ribbon.group(QStringLiteral("RibbonGroupStartPeople"));
    // One row holds what a variant should do to two buttons of the group: item 0, called new here,
    // and item 2, called delete. Item 2 has no column for its size because it is expected to be
    // small in all three variants.
    struct Row {
        TRibbonGroupVariant variant;
        bool newLarge;
        bool newCaption;
        bool deleteCaption;
    };
    // The buttons give way in stages. At medium, item 0 is still large with its caption while item
    // 2 has already lost its own; at small, both are bare pictures.
    const Row rows[] = {{TRibbonGroupVariant::rgvLarge, true, true, true},
                        {TRibbonGroupVariant::rgvMedium, true, true, false},
                        {TRibbonGroupVariant::rgvSmall, false, false, false}};
    for (const Row& row : rows) {
        ribbon.SetRibbonGroupVariant(people, row.variant);
        EXPECT_EQ(people->variant(), row.variant);
        EXPECT_EQ(people->item(0).large, row.newLarge);
        EXPECT_EQ(people->item(0).showCaption, row.newCaption);
        EXPECT_FALSE(people->item(2).large);
        EXPECT_EQ(people->item(2).showCaption, row.deleteCaption);
    }
    // Leaving the collapsed state must work directly, without passing through large or small
    // first.
    ribbon.SetRibbonGroupVariant(people, TRibbonGroupVariant::rgvCollapsed);
    ribbon.SetRibbonGroupVariant(people, TRibbonGroupVariant::rgvMedium);
    EXPECT_EQ(people->variant(), TRibbonGroupVariant::rgvMedium);
}

TEST_F(MainRibbonTest, NarrowWindowShrinksTheLayoutPageFromPageFormat)
{
    TMainRibbon ribbon;
    const TRibbonResizeInfo& info = *ribbon.RibbonResizeInfo();
    // The width the Layout page needs with all its groups large. Taking it from the measurements
    // keeps the test independent of the font in use.
    const int all =
        info.GetRequiredPageWidth(QStringLiteral("RibbonPageLayout"), TRibbonGroupVariant::rgvLarge);
    ribbon.ForceRefit();
    // One pixel too few calls for a single step, so only the first group in the shrinking order
    // goes to medium and RibbonGroupLayout1 stays large.
    ribbon.CheckResize(all - 1);
    EXPECT_EQ(ribbon.group(QStringLiteral("RibbonGroupLayoutPage"))->variant(),
              TRibbonGroupVariant::rgvMedium);
    EXPECT_EQ(ribbon.group(QStringLiteral("RibbonGroupLayout1"))->variant(), TRibbonGroupVariant::rgvLarge);
    // With 300 pixels to spare the group must grow back, which shows that a fit is not limited to
    // shrinking. The layout gallery is then expected at 500 pixels.
    ribbon.CheckResize(all + 300);
    EXPECT_EQ(ribbon.group(QStringLiteral("RibbonGroupLayoutPage"))->variant(),
              TRibbonGroupVariant::rgvLarge);
    EXPECT_EQ(ribbon.control(QStringLiteral("RibbonLayoutGallery"))->width(), 500);
}

TEST_F(MainRibbonTest, EveryCommandHasItsIconAtBothSizes)
{
    TMainRibbon ribbon;
    for (const TActionDef& def : mainActionTable()) {
        // Entries named "-" are passed over, so no picture is demanded for them.
        if (QString::fromLatin1(def.name) == u"-")
            continue;
        // An entry without an icon name of its own uses its command name to look up the picture.
        const QString icon = QString::fromLatin1(def.icon ? def.icon : def.name);
        for (int size : {16, 32})
            EXPECT_FALSE(IconSet::builtIn().render(size, icon).isNull()) << def.name << " at " << size;
    }
}

TEST_F(MainRibbonTest, FontColourMenuHoldsTheSwatches)
{
    TMainRibbon ribbon;
    QMenu* menu = ribbon.menuOf(QStringLiteral("FormatFontColor"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ribbon.action(QStringLiteral("FormatFontColor"))->menu(), menu);
    // qobject_cast gives null both for a missing control and for one of another class, so the
    // single ASSERT below covers both cases before the palettes are read.
    auto* design = qobject_cast<TWexoColorSwatches*>(ribbon.control(QStringLiteral("FormatFontColorDesign")));
    auto* standard =
        qobject_cast<TWexoColorSwatches*>(ribbon.control(QStringLiteral("FormatFontColorStandard")));
    ASSERT_TRUE(design && standard);
    EXPECT_EQ(design->ColorPalette(), TColorPalette::cpDesign);
    EXPECT_EQ(standard->ColorPalette(), TColorPalette::cpStandard);
}

TEST_F(MainRibbonTest, GalleryInAMenuRunsTheCommand)
{
    TMainRibbon ribbon;
    auto* gallery = ribbon.gallery(QStringLiteral("ChartGalleryHourglass"));
    ASSERT_NE(gallery, nullptr);
    int runs = 0;
    QObject::connect(ribbon.action(QStringLiteral("ChartHourglassSingleFamily")), &QAction::triggered,
                     [&] { ++runs; });
    gallery->show();
    // Index 1 is the second cell, which must belong to the single family command. The click goes
    // to the cell's centre, so the test depends on the order of the items but not on their size.
    const QRect cell = gallery->cellGrid()[1];
    QTest::mouseClick(gallery, Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(gallery->ItemIndex(), -1); // the menus' galleries keep no selection
}

// Every map type shows in the gallery with its whole name, in English as in German,
// where "Straßenkarte" is wider than a picture.
TEST_F(MainRibbonTest, MapTypesShowTheirWholeNamesInBothLanguages)
{
    TMainRibbon ribbon;
    TProgramImageLists lists;
    LoadIconImages(lists);
    ribbon.setImageLists(&lists);
    // The page's tab is switched on before the page is made active, so the test does not depend on
    // a map being open.
    ribbon.ribbon()->setPageShown(ribbon.ribbon()->page(QStringLiteral("RibbonPageMap")), true);
    ribbon.ribbon()->setActivePage(ribbon.ribbon()->page(QStringLiteral("RibbonPageMap")));
    ribbon.resize(1024, ribbon.sizeHint().height());
    ribbon.show();
    TWexoRibbonGallery* map = ribbon.gallery(QStringLiteral("MapGallery"));
    for (TLanguages lng : {lngGERMAN, lngENGLISH}) {
        setLanguage(lng);
        ribbon.PostLanguageChange();
        // Pending layout events must be handled before cellGrid is read, or the cells could still
        // be those of the previous language.
        QApplication::processEvents();
        const std::vector<QRect> cells = map->cellGrid();
        const QFontMetrics metrics(map->font());
        // The loops below use one index for both cells and items, so a difference in number has to
        // end the test here.
        ASSERT_EQ(cells.size(), map->Items().size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QString& caption = map->Items()[i].Caption;
            EXPECT_FALSE(cells[i].isEmpty()) << qPrintable(caption);
            // The caption is fitted into the cell's width less 4 pixels and must come back
            // unchanged. A shortened or altered text would differ from the original.
            EXPECT_EQ(galleryCaption(caption, metrics, cells[i].width() - 4).text, caption);
        }
        EXPECT_TRUE(map->isVisible());
        // Each map's picture sits in the middle of its cell, above the caption.
        const QImage shot = map->grab().toImage();
        // The height at which the caption begins, counted from the top of the cell. With an item
        // height of 80 and a font height of 15 this is 63, so the scan covers the rows from 4 to
        // 62 and no letter is taken for part of the picture.
        const int captionTop = map->ItemHeight() - map->fontMetrics().height() - 2;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QRect& cell = cells[i];
            // The limits start crossed over, leftmost at the right edge and rightmost at the left.
            // If no pixel differs from the background they stay that way, and the ASSERT_LE after
            // the scan reports an empty picture.
            int leftmost = cell.right();
            int rightmost = cell.left();
            for (int y = cell.top() + 4; y < cell.top() + captionTop; ++y) {
                // The background is sampled anew in each row, so a shade that changes from top to
                // bottom does not count as picture. The columns at the very edge are left out of
                // the comparison.
                const QRgb background = shot.pixel(cell.left() + 2, y);
                for (int x = cell.left() + 3; x <= cell.right() - 3; ++x)
                    if (shot.pixel(x, y) != background) {
                        leftmost = std::min(leftmost, x);
                        rightmost = std::max(rightmost, x);
                    }
            }
            ASSERT_LE(leftmost, rightmost) << i;
            // The middle of the coloured span may be off by up to 4 pixels. A picture found from
            // 20 to 60 has its middle at 40 and passes for a cell centre from 36 to 44.
            EXPECT_LE(std::abs((leftmost + rightmost) / 2 - cell.center().x()), 4)
                << qPrintable(map->Items()[i].Caption) << " " << leftmost << ".." << rightmost;
        }
        test::saveScreenshot(ribbon.grab().toImage(), QStringLiteral("ribbon-map-1024-")
                                                          + QLatin1String(lng == lngGERMAN ? "de" : "en"));
    }
}

// Shrinking alike in both languages, on the real ribbon at 1024, 1280 and 1600 pixels: every
// page fits, and a group shows fewer captions than it could only when no other group of the
// page can still step down and keep its own, and when the room left over would not give
// them back.
TEST_F(MainRibbonTest, GroupsGiveUpTheirCaptionsLastInBothLanguages)
{
    using V = TRibbonGroupVariant;
    // Tells whether a step between two variants costs the group a caption. One rule whose caption
    // condition holds before the step and fails after it is enough. The people group on the Start
    // page is such a case from large to medium, where its third button loses its text.
    const auto losesCaptions = [](const QString& group, V from, V to) {
        for (const TGroupVariantRule& rule : groupVariantRules())
            if (rule.group == group && variantConditionHolds(rule.caption, from)
                && !variantConditionHolds(rule.caption, to))
                return true;
        return false;
    };
    // Any variant other than small or medium is given the large width.
    const auto widthIn = [](const TGroupResizeInfo& e, V v) {
        return v == V::rgvSmall ? e.smallwidth : v == V::rgvMedium ? e.mediumwidth : e.largewidth;
    };
    // The step back up: small goes to medium, anything else to large. The caller leaves out groups
    // that are already large.
    const auto wider = [](V v) { return v == V::rgvSmall ? V::rgvMedium : V::rgvLarge; };
    TMainRibbon ribbon;
    TProgramImageLists lists;
    LoadIconImages(lists);
    ribbon.setImageLists(&lists);
    // All pages get their tabs, so that the loop below meets the pages that otherwise appear only
    // with a chart or a map.
    for (TRibbonPage* page : ribbon.ribbon()->pages())
        ribbon.ribbon()->setPageShown(page, true);
    ribbon.show();
    for (TLanguages lng : {lngGERMAN, lngENGLISH}) {
        setLanguage(lng);
        ribbon.PostLanguageChange();
        for (int width : {1024, 1280, 1600}) {
            ribbon.resize(width, ribbon.sizeHint().height());
            QApplication::processEvents();
            const QString where = QStringLiteral("%1 %2").arg(lng == lngGERMAN ? "de" : "en").arg(width);
            for (TRibbonPage* page : ribbon.ribbon()->pages()) {
                std::vector<std::pair<TRibbonGroup*, const TGroupResizeInfo*>> groups;
                // The page's width is added up from the measurements: 16 pixels to begin with,
                // then each group's width in its present variant plus 2. Two groups of 300 and 200
                // pixels give 16 + 302 + 202 = 520.
                int used = 16;
                // Only groups of this page that are not hidden count, and a negative large width
                // excludes an entry as well. The list keeps pointers to the entries, so nothing
                // may measure again until the page has been checked.
                for (const TGroupResizeInfo& e : ribbon.RibbonResizeInfo()->entries())
                    if (e.page == page->objectName() && e.largewidth >= 0
                        && !ribbon.group(e.group)->isHidden()) {
                        groups.emplace_back(ribbon.group(e.group), &e);
                        used += widthIn(e, ribbon.group(e.group)->variant()) + 2;
                    }
                if (groups.empty())
                    continue;
                EXPECT_LE(used, width) << qPrintable(where + u' ' + page->objectName());
                for (const auto& [group, entry] : groups) {
                    const V now = group->variant();
                    // A group matters here only if its last step down cost it captions. Suppose
                    // 1010 of 1024 pixels are used and such a group takes 120 at small and 180 at
                    // medium: giving the captions back would need 1070, so the bare pictures are
                    // justified. With 950 used it would need 1010, and the check would fail.
                    if (now == V::rgvLarge || !losesCaptions(entry->group, wider(now), now))
                        continue;
                    // Bare pictures: giving the captions back does not fit...
                    EXPECT_GT(used + widthIn(*entry, wider(now)) - widthIn(*entry, now), width)
                        << qPrintable(where + u' ' + entry->group);
                    // ...and every other group has given all it can while keeping its captions.
                    for (const auto& [other, otherEntry] : groups) {
                        const V o = other->variant();
                        // A small group has no further step to offer and cannot be blamed for
                        // another group's missing captions.
                        if (other == group || o == V::rgvSmall)
                            continue;
                        const V next = o == V::rgvLarge ? V::rgvMedium : V::rgvSmall;
                        // The other group is excused in two cases: its next step would cost
                        // captions too, or that step would not make it narrower and so would free
                        // nothing.
                        EXPECT_TRUE(losesCaptions(otherEntry->group, o, next)
                                    || widthIn(*otherEntry, next) >= widthIn(*otherEntry, o))
                            << qPrintable(where + u' ' + entry->group + u' ' + otherEntry->group);
                    }
                }
            }
            // The picture's name comes from the same text as the failure messages: "de 1024"
            // becomes "ribbon-fit-de-1024". The replacement works on a copy, as where is constant.
            test::saveScreenshot(ribbon.grab().toImage(),
                                 QStringLiteral("ribbon-fit-") + QString(where).replace(u' ', u'-'));
        }
    }
}

// The ribbon as it looks at three window widths and at scale 2, when TUVO_SCREENSHOTS
// names a folder.
TEST_F(MainRibbonTest, Screenshots)
{
    // Leaves the test here when no folder is named, before any ribbon is built.
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    TMainRibbon ribbon;
    TProgramImageLists lists;
    LoadIconImages(lists);
    ribbon.setImageLists(&lists);
    for (TRibbonPage* page : ribbon.ribbon()->pages())
        ribbon.ribbon()->setPageShown(page, true);
    // The chart window names the format page after the selected box's frame.
    ribbon.ribbon()->page(QStringLiteral("RibbonPageFormat"))->setCaption(QStringLiteral("Person"));
    ribbon.show();
    // These galleries live in menus and would not appear in a picture of the ribbon, so each is
    // grabbed by itself.
    for (const char* gallery : {"ChartGalleryHourglass", "ReportGalleryPeople", "BookGalleryPeople"}) {
        QWidget* widget = ribbon.gallery(QString::fromLatin1(gallery));
        widget->show();
        EXPECT_FALSE(test::saveScreenshot(widget->grab().toImage(),
                                          QStringLiteral("menu-") + QString::fromLatin1(gallery))
                         .isEmpty());
    }
    for (const char* page : {"RibbonPageStart", "RibbonPageMap", "RibbonPageLayout", "RibbonPageFormat"}) {
        ribbon.ribbon()->setActivePage(ribbon.ribbon()->page(QString::fromLatin1(page)));
        for (int width : {1600, 1000, 640}) {
            ribbon.resize(width, ribbon.sizeHint().height());
            QApplication::processEvents();
            // mid(10) cuts off the ten letters of "RibbonPage", so the Start page at 1600 pixels
            // is saved as "ribbon-Start-1600".
            const QString name =
                QStringLiteral("ribbon-%1-%2").arg(QString::fromLatin1(page).mid(10)).arg(width);
            EXPECT_FALSE(test::saveScreenshot(ribbon.grab().toImage(), name).isEmpty());
        }
        // The loop ended at 640 pixels, so the width is set again for the scaled picture.
        ribbon.resize(1000, ribbon.sizeHint().height());
        QApplication::processEvents();
        // The image has twice the pixels in each direction, and its device pixel ratio of 2 keeps
        // the painter in the ribbon's own coordinates: 1000 units across fill 2000 pixels. A new
        // QImage holds undefined pixels, hence the white fill before painting.
        QImage scaled(ribbon.size() * 2, QImage::Format_ARGB32_Premultiplied);
        scaled.setDevicePixelRatio(2);
        scaled.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&scaled);
            ribbon.render(&painter);
        }
        const QString name = QStringLiteral("ribbon-%1-1000-scale2").arg(QString::fromLatin1(page).mid(10));
        EXPECT_FALSE(test::saveScreenshot(scaled, name).isEmpty());
    }
}

} // namespace
} // namespace tuvo

namespace tuvo {
namespace {

TEST_F(MainRibbonTest, DiagnosticsWindow)
{
    TMainRibbon ribbon;
    TRibbonDiagnostics window(&ribbon);
    // The window must list fits that happened before it was created, since building the ribbon
    // already caused some.
    EXPECT_GE(window.list()->count(), 1); // the fits so far
    // Dump replaces the list's contents: the count must equal the number of groups exactly, with
    // no earlier lines left over.
    window.Dump();
    ASSERT_EQ(window.list()->count(), int(mainRibbonGroups().size()));
    EXPECT_TRUE(window.list()->item(0)->text().startsWith(u"RibbonGroupStartPeople - L Width:"));
    // Two triggers should give one usage line with the count 2, not two lines, which the exact
    // match below checks.
    ribbon.action(QStringLiteral("EditNotes"))->trigger();
    ribbon.action(QStringLiteral("EditNotes"))->trigger();
    window.DumpUsage();
    EXPECT_EQ(window.list()->item(0)->text(), u"RibbonPageStart");
    EXPECT_EQ(window.list()->findItems(QStringLiteral("- EditNotes 2"), Qt::MatchExactly).size(), 1);
    int cousins = 0;
    QObject::connect(ribbon.action(QStringLiteral("ChartCousins")), &QAction::triggered, [&] { ++cousins; });
    // The window's own method must run the ribbon's command, and exactly once.
    window.Cousins();
    EXPECT_EQ(cousins, 1);
}

} // namespace
} // namespace tuvo

namespace tuvo {
namespace {

TEST_F(MainRibbonTest, EditPersonReachedAndRunFromTheKeyboardAlone)
{
    QWidget window;
    // The window is the ribbon's parent and deletes it, so there is no delete here.
    auto* ribbon = new TMainRibbon(&window);
    window.resize(1200, 200);
    window.show();
    // Keyboard focus needs an active window; without it focusWidget could be null in the key
    // presses below.
    window.activateWindow();
    QApplication::processEvents();
    int runs = 0;
    QObject::connect(ribbon->action(QStringLiteral("EditEditIndi")), &QAction::triggered, [&] { ++runs; });
    QTest::keyClick(&window, Qt::Key_F10);
    // F10 goes to the window, but every later key goes to whichever widget has the focus at that
    // moment, because each press may move it. Down and Right lead to the command and Return runs
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(runs, 1);
}

// Every command with keys runs from them whichever page is in front, not only while its own
// button is shown (Ctrl+B on the Start page).
TEST_F(MainRibbonTest, EveryCommandsKeysWorkOnEveryPage)
{
    QWidget window;
    auto* ribbon = new TMainRibbon(&window);
    window.resize(1200, 200);
    window.show();
    window.activateWindow();
    // Qt delivers shortcuts according to the active window, and activation may take a while, so
    // the test waits for it instead of handling events just once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    QStringList withKeys;
    for (const TActionDef& def : mainActionTable())
        if (!def.shortcut.isEmpty())
            withKeys.append(QString::fromLatin1(def.name));
    // The favourites (Ctrl+D), print (Ctrl+P) and the font styles (Ctrl+B, I, U) at least.
    EXPECT_GE(withKeys.size(), 5);
    QStringList pages;
    for (const TRibbonPageDef& def : mainRibbonPages()) {
        pages.append(QString::fromLatin1(def.name));
        ribbon->ribbon()->setPageShown(ribbon->ribbon()->page(pages.last()), true);
    }
    for (const QString& name : withKeys) {
        QAction* action = ribbon->action(name);
        ASSERT_TRUE(action) << name.toStdString();
        // A disabled action ignores its shortcut, and some commands may be off while nothing is
        // open. Enabling them leaves the active page as the only thing that varies.
        action->setEnabled(true);
        int runs = 0;
        // The handler refers to the local runs, so it must be disconnected before this pass of the
        // loop ends.
        const auto counting = QObject::connect(action, &QAction::triggered, [&] { ++runs; });
        for (const QString& pageName : pages) {
            TRibbonPage* page = ribbon->ribbon()->page(pageName);
            ASSERT_TRUE(page);
            ribbon->ribbon()->setActivePage(page);
            QApplication::processEvents();
            // Only the first key combination of the shortcut is pressed, once for each page.
            const QKeyCombination keys = action->shortcut()[0];
            QTest::keyClick(&window, keys.key(), keys.keyboardModifiers());
        }
        QObject::disconnect(counting);
        // A checkable command toggles at each press and could stay checked after an odd number of
        // pages. It is put back so that it does not affect the commands that follow; setChecked
        // does not emit triggered.
        if (action->isCheckable())
            action->setChecked(false);
        EXPECT_EQ(runs, pages.size()) << name.toStdString();
    }
}

} // namespace
} // namespace tuvo

namespace tuvo {
namespace {

TEST_F(MainRibbonTest, ARebuiltPanelIsMeasuredAgain)
{
    TMainRibbon ribbon;
    TRibbonGroup* options = ribbon.group(QStringLiteral("RibbonGroupLayoutOptions"));
    // A copy, not a pointer, because SetGroupWidths is about to change this group's entry and the
    // old width is needed for the comparison.
    const TGroupResizeInfo before = *ribbon.RibbonResizeInfo()->FindGroup(options->objectName());
    QAction option(QStringLiteral("Show Pictures"));
    options->addButton(&option, true);
    // Adding a button does not by itself update the stored widths in this test; the group is
    // measured again by this call, which concerns the one group only.
    ribbon.SetGroupWidths(options);
    const TGroupResizeInfo* after = ribbon.RibbonResizeInfo()->FindGroup(options->objectName());
    EXPECT_GT(after->largewidth, before.largewidth);
    EXPECT_EQ(after->collapseorder, 3); // its place in the shrinking order stays

    // Making room on the page that holds the layout gallery must bring the gallery down to 50
    // pixels, where a wide window gives it 500.
    ribbon.MakeRoom(ribbon.pageOf(ribbon.group(QStringLiteral("RibbonGroupLayoutLayout"))));
    EXPECT_EQ(ribbon.control(QStringLiteral("RibbonLayoutGallery"))->width(), 50);
}

} // namespace
} // namespace tuvo
