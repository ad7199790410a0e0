/*
 * Checks the Format page of the ribbon at three depths. FormatCommandsTest runs the main form with
 * a RecordingChart, so a triggered command ends as a line of text in calls and can be compared
 * exactly. FormatStatesTest needs no form: it sets the values a selection reports and reads what
 * computeActionStates makes of them. RealChartFormatTest opens a real ancestor chart and looks at
 * its fonts, frames and dialogs. In the tests with a form, EnableMenusNow has to follow a change
 * of the chart's values before the ribbon shows it.
 */
#include "tests/shell/MainFormFixture.h"

#include "chartwindow/GraphForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "charts/output/GraphOutput.h"
#include "layout/contents/RecordReps.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"
#include "model/Individual.h"
#include "tests/shell/CommandFakes.h"

#include "controls/WexoColorSwatch.h"
#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "settings/ui/FormLanguage.h"
#include "shell/ActionContext.h"
#include "shell/ActionStates.h"
#include "shell/MainRibbon.h"
#include "uicore/FormatPresets.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tuvo::test {
namespace {

// Six digits, padded with zeros, in TColor's own order with blue first: the gallery's blue box
// reads bd814f, which HTML would write 4F81BD. The value for no colour gets a word of its own, so
// it cannot be mistaken for a colour.
QString hex(TColor c)
{
    return c == clNone ? QStringLiteral("none") : QStringLiteral("%1").arg(c, 6, 16, QLatin1Char('0'));
}

// A chart window that writes down what the Format page asks of it and shows a selection
// the test sets.
class RecordingChart final : public FakeChartWindow {
public:
    explicit RecordingChart(QStringList& log) : FakeChartWindow(QStringLiteral("chart"), log) {}
    bool HasContent(const QString& name) const override { return used.contains(name); }
    bool IsContentSelected(const QString& name) const override { return selection.contains(name); }
    // Frames count as selected as soon as any content is, so a test sets only the selection.
    bool hasSelectedFrames() const override { return !selection.isEmpty(); }
    QString selectedFramesCaption() const override { return QStringLiteral("Person box"); }
    bool HasAncestorNumbers() const override { return ancestorNumbers; }
    TSelectionValues selectionValues() const override { return values; }
    void SetFrameStylePreset(const TFrameStylePreset& p) override
    {
        // An empty picture name leaves two spaces in a row, as in "style bd814f  none"; expected
        // texts must have both.
        calls << QStringLiteral("style %1 %2 %3").arg(hex(p.fill), p.colorizedpic, hex(p.border));
    }
    void SetFrameFillColor(TColor c) override { calls << QStringLiteral("fill ") + hex(c); }
    void SetFrameGradient(TColor c, double angle) override
    {
        calls << QStringLiteral("gradient %1 %2").arg(hex(c)).arg(angle);
    }
    void SetFrameBorderWidth(double width) override
    {
        // Fixed at six decimals so that widths can be compared as text. The unit is a tenth of a
        // millimetre: 6 pt is 6 * 25.4 / 72 = 2.11667 mm and arrives as 21.166666.
        calls << QStringLiteral("width %1").arg(width, 0, 'f', 6);
    }
    void SetFrameShadowPreset(TColor c, double x, double y, double blur, double alpha) override
    {
        calls << QStringLiteral("shadow %1 %2 %3 %4 %5").arg(hex(c)).arg(x).arg(y).arg(blur).arg(alpha);
    }
    void SetFrameConditionalPreset(const TFrameConditionalPreset& p) override
    {
        calls << QStringLiteral("conditional ") + QLatin1String(p.action);
    }
    // The contents the chart has and, of these, the ones selected. A test that changes the
    // selection sets both, because the states ask for each of them.
    QSet<QString> used, selection;
    bool ancestorNumbers = false;
    TSelectionValues values;
    QStringList calls;
};

class FormatCommandsTest : public MainFormTest {
protected:
    // Starts the program with the family file and puts the recording chart in as its chart window,
    // with the person box used and selected. The fixture keeps a plain pointer to steer the chart
    // and never deletes it. The states are computed at the end, since a disabled action ignores
    // trigger().
    RecordingChart& openChart()
    {
        start(withFile(family));
        chart = new RecordingChart(log);
        chart->used = chart->selection = {QStringLiteral("indi")};
        form->AddGraphForm(chart);
        form->EnableMenusNow(false);
        return *chart;
    }
    void TearDown() override
    {
        // The chart windows close while the form still exists. A test that failed before the form
        // came up has nothing to close.
        if (form)
            form->windows().closeGraphs();
        MainFormTest::TearDown();
    }
    // Runs the command as the ribbon does and answers what reached the chart window.
    QStringList run(const QString& name)
    {
        // Cleared first, so the answer holds the calls of this one command.
        chart->calls.clear();
        QAction* action = form->ribbon()->action(name);
        // An EXPECT, as an ASSERT cannot stand in a function that returns a value. An unknown name
        // is reported and gives an empty list.
        EXPECT_NE(action, nullptr) << qPrintable(name);
        if (action)
            action->trigger();
        return chart->calls;
    }
    QStringList log;
    RecordingChart* chart = nullptr;
};

TEST_F(FormatCommandsTest, PresetsReachTheChartWindowAsTheTablesSay)
{
    openChart();
    // Needed for the lineage command at the end of the table: without ancestor numbers its action
    // is disabled, and triggering it would record nothing.
    chart->ancestorNumbers = true;
    form->EnableMenusNow(false);
    // The top-left box style is never applied.
    EXPECT_TRUE(run(QStringLiteral("BoxGalleryItem0")).isEmpty());
    // The gallery has seven items to a row. From row 5 on, a style carries a picture numbered from
    // 0 and borrows its border from the fill of the same column in row 0. Row 5, column 3 is item
    // 38: its own fill, *CFRAME00, and the fill of item 3 as border.
    for (int row = 5; row <= 12; ++row)
        for (int column : {0, 3}) {
            const TFrameStylePreset& p = BoxGallery()[std::size_t(7 * row + column)];
            EXPECT_EQ(run(QStringLiteral("BoxGalleryItem%1").arg(7 * row + column)),
                      QStringList{QStringLiteral("style %1 *CFRAME0%2 %3")
                                      .arg(hex(p.fill))
                                      .arg(row - 5)
                                      .arg(hex(BoxGallery()[std::size_t(column)].fill))});
        }

    // The number in a command is placed like a key on a numeric keypad: shadow 1 is offset by -2
    // and 2, shadow 9 by 2 and -2, shadow 5 not at all. A soft shadow has a blur of 0.5, a hard
    // one 0. A gradient whose colour equals the present fill, white on white or black on black,
    // first sets the fill to bd814f, as the blend would not be seen; a fill of C0504D is kept.
    const struct {
        const char* command;
        TColorSelectionMode mode;
        TColor fill;
        QStringList calls;
    } cases[] = {
        {"FormatBoxLightGradient2", csmSolid, htmlColor(0xFFFFFF), {"fill bd814f", "gradient ffffff 180"}},
        {"FormatBoxLightGradient7", csmSolid, htmlColor(0xC0504D), {"gradient ffffff -45"}},
        {"FormatBoxDarkGradient3", csmSolid, htmlColor(0x000000), {"fill bd814f", "gradient 000000 135"}},
        {"FormatBoxDarkGradient5dummy", csmTransparent, clNone, {"fill bd814f"}},
        {"FormatBoxLightGradient5dummy", csmTransparent, clNone, {}},
        {"BoxBorder6pt", csmSolid, 0, {"width 21.166666"}},
        {"BoxBorder1f4pt", csmSolid, 0, {"width 0.881944"}},
        {"FormatBoxSoftShadow5", csmSolid, 0, {"shadow 000000 0 0 0.5 0.5"}},
        {"FormatBoxSoftShadow1", csmSolid, 0, {"shadow 000000 -2 2 0.5 0.5"}},
        {"FormatBoxHardShadow9", csmSolid, 0, {"shadow 000000 2 -2 0 0.5"}},
        {"FormatBoxHardShadow5dummy", csmSolid, 0, {}},
        {"FormatConditionalByLineage2", csmSolid, 0, {"conditional FormatConditionalByLineage2"}},
    };
    for (const auto& c : cases) {
        // The gradient commands depend on these two values; the border, shadow and conditional
        // rows give the same calls whatever the fill is.
        chart->values.FillMode = c.mode;
        chart->values.FillColor = c.fill;
        EXPECT_EQ(run(QLatin1String(c.command)), c.calls) << c.command;
    }
}

TEST_F(FormatCommandsTest, AWhiteFontColourStaysVisibleOnTheButton)
{
    openChart();
    const QImage white = form->ribbon()->fontColorPicture(htmlColor(0xFFFFFF));
    // White is drawn with red one step lower, FE instead of FF, so the bar is not pure white. With
    // no colour given the bar is black.
    EXPECT_EQ(white.pixelColor(8, 13), QColor(0xFE, 0xFF, 0xFF));
    EXPECT_EQ(form->ribbon()->fontColorPicture(clNone).pixelColor(8, 13), QColor(Qt::black));
}

TEST_F(FormatCommandsTest, WithoutAChartWindowThePresetsDoNothingAtAll)
{
    start(withFile(family));
    // Passes still waiting from the start have to run before the count is taken, or they would be
    // counted as caused by the commands.
    QApplication::processEvents();
    const int passes = form->actionStatePasses();
    for (const char* name : {"BoxGalleryItem9", "FormatBoxLightGradient2", "FormatBoxHardShadow1",
                             "FormatConditionalByLineage2", "BoxFillColor"})
        form->ribbon()->action(QLatin1String(name))->trigger();
    // The states are recomputed from the event loop, not inside trigger(), so the count means
    // something only after the events have run.
    QApplication::processEvents();
    EXPECT_EQ(form->actionStatePasses(), passes);
    // Other commands still recompute the states.
    form->ribbon()->action(QStringLiteral("BoxBorder6pt"))->trigger();
    QApplication::processEvents();
    // Exactly one more pass, although this command has no chart window to act on either.
    EXPECT_EQ(form->actionStatePasses(), passes + 1);
}

TEST_F(FormatCommandsTest, TheBoxGalleryAppliesTheItemClicked)
{
    openChart();
    TWexoRibbonGallery* box = form->ribbon()->gallery(QStringLiteral("RibbonBoxGallery"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Items().size(), std::size_t(kBoxGalleryCount));
    // The page has to be the active one and laid out before the gallery has a width to search and
    // a place to click.
    form->ribbon()->ribbon()->setActivePage(
        form->ribbon()->ribbon()->page(QStringLiteral("RibbonPageFormat")));
    QApplication::processEvents();
    chart->calls.clear();
    // The second item of the first row: a blue box.
    QPoint second;
    // Walks along the middle line from the left to the first pixel of item 1, then goes half an
    // item further, so that the click lands inside the item and not on its edge. The search ends
    // once a point is set.
    for (int x = 0; x < box->width() && second.isNull(); ++x)
        if (box->hitTest(QPoint(x, box->height() / 2)) == 1)
            second = QPoint(x + box->ItemWidth() / 2, box->height() / 2);
    // The shifted point is tested again; with a gap or a narrower item it could have left item 1.
    ASSERT_EQ(box->hitTest(second), 1);
    QTest::mouseClick(box, Qt::LeftButton, {}, second);
    EXPECT_EQ(chart->calls, QStringList{QStringLiteral("style bd814f  none")});
}

// A square hovered when the menu closed is not marked when it opens again.
TEST_F(FormatCommandsTest, DesignAndBorderMenusOpenWithNoSquareMarked)
{
    openChart();
    TMainRibbon& ribbon = *form->ribbon();
    for (const char* menuName : {"BoxDesign", "BoxBorder"}) {
        QMenu* menu = ribbon.menuOf(QLatin1String(menuName));
        ASSERT_NE(menu, nullptr) << menuName;
        for (const char* palette : {"ColorDesign", "ColorStandard"}) {
            const QString name = QLatin1String(menuName) + QLatin1String(palette);
            auto* swatches = qobject_cast<TWexoColorSwatches*>(ribbon.control(name));
            ASSERT_NE(swatches, nullptr) << name.toStdString();
            menu->popup(form->mapToGlobal(QPoint(400, 140)));
            QApplication::processEvents();
            // The event is sent straight to the swatches, so the test does not depend on where the
            // real mouse pointer is.
            QMouseEvent move(QEvent::MouseMove, QPointF(8, 8), swatches->mapToGlobal(QPointF(8, 8)),
                             Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(swatches, &move);
            // Without a square marked now, finding none after the reopening would prove nothing.
            ASSERT_GE(swatches->HotItem(), 0) << name.toStdString();
            menu->close();
            menu->popup(form->mapToGlobal(QPoint(400, 140)));
            // Read directly after popup(), before any events run, so the mark must already have
            // been dropped by closing or opening the menu.
            EXPECT_EQ(swatches->HotItem(), -1) << name.toStdString();
            menu->close();
        }
    }
}

// The font box shows the usual font names whole; a longer one is read in full from the
// box's tooltip.
TEST_F(FormatCommandsTest, TheFontBoxShowsTheUsualNamesWhole)
{
    openChart();
    form->resize(1024, 700);
    form->show();
    TMainRibbon& ribbon = *form->ribbon();
    ribbon.ribbon()->setActivePage(ribbon.ribbon()->page(QStringLiteral("RibbonPageFormat")));
    auto* face = qobject_cast<QComboBox*>(ribbon.control(QStringLiteral("FormatFontFace")));
    ASSERT_NE(face, nullptr);
    for (const char* name : {"Times New Roman", "A Font Family With A Name Longer Than Any Box"}) {
        chart->values.FontName = QLatin1String(name);
        // Hands the changed font name to the ribbon; setting the chart's value alone does not
        // reach the box.
        form->EnableMenusNow(false);
        QApplication::processEvents();
        EXPECT_EQ(face->currentText(), QLatin1String(name));
        EXPECT_EQ(face->toolTip(), QLatin1String(name));
    }
    // The loop ended with the long name, which is not meant to fit, so the usual one goes back
    // before the measuring.
    chart->values.FontName = QStringLiteral("Times New Roman");
    form->EnableMenusNow(false);
    QApplication::processEvents();
    QLineEdit* edit = face->lineEdit();
    EXPECT_TRUE(edit->isVisible());
    // The room for text is the width less the frame on both sides and 4 pixels of inner margin.
    // With a frame of 2, an edit 130 pixels wide leaves 130 - 4 - 4 = 122.
    const int textRoom = edit->width() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
    EXPECT_GE(textRoom, edit->fontMetrics().horizontalAdvance(face->currentText()));
    saveScreenshot(ribbon.grab().toImage(), QStringLiteral("format-page-font-box"));

    // A name typed into the box shows in the tooltip too.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(face->toolTip(), QStringLiteral("DejaVu Sans Mono"));
}

TEST_F(FormatCommandsTest, TheFormatPageAndItsMenusInBothLanguages)
{
    openChart();
    // Item 15, row 2 and column 1. Its values are copied into the selection below, so the gallery
    // must find this very item again.
    const TFrameStylePreset& blue = BoxGallery()[7 * 2 + 1];
    chart->values.FontName = QStringLiteral("Liberation Sans");
    chart->values.FontSize = 10;
    chart->values.FontColor = htmlColor(0xC0504D);
    chart->values.FillMode = csmGradient;
    chart->values.FillColor = blue.fill;
    chart->values.GradientColor = blue.gradient;
    chart->values.GradientAngle = blue.gradientangle;
    chart->values.BorderColor = blue.border;
    chart->values.LineWidth = blue.borderwidth;
    chart->values.ShadowColor = clNone;
    form->resize(1280, 760);
    TMainRibbon& ribbon = *form->ribbon();
    TWexoRibbonGallery* box = ribbon.gallery(QStringLiteral("RibbonBoxGallery"));
    // The events run first, so that the widget is laid out and painted before the picture is
    // taken.
    const auto photograph = [](QWidget* widget, const QString& name) {
        QApplication::processEvents();
        saveScreenshot(widget->grab().toImage(), name);
    };
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        SetFormLanguage(form.get());
        form->EnableMenusNow(false);
        const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        ribbon.ribbon()->setActivePage(ribbon.ribbon()->page(QStringLiteral("RibbonPageFormat")));
        EXPECT_EQ(box->ItemIndex(), 7 * 2 + 1);
        EXPECT_EQ(qobject_cast<QComboBox*>(ribbon.control(QStringLiteral("FormatFontSize")))->currentText(),
                  QStringLiteral("10"));
        // The font's name shows from its beginning.
        auto* face = qobject_cast<QComboBox*>(ribbon.control(QStringLiteral("FormatFontFace")));
        EXPECT_EQ(face->currentText(), QStringLiteral("Liberation Sans"));
        // With the cursor at the end, a name too long for the box would be scrolled and lose its
        // beginning.
        EXPECT_EQ(face->lineEdit()->cursorPosition(), 0);
        // The font colour button shows the selection's colour in its bar.
        const QImage icon = ribbon.action(QStringLiteral("FormatFontColor"))->icon().pixmap(16, 16).toImage();
        EXPECT_EQ(icon.pixelColor(8, 13), QColor(0xC0, 0x50, 0x4D));
        photograph(form.get(), QStringLiteral("format-page") + suffix);

        box->PopupGallery();
        QApplication::processEvents();
        QWidget* dropDown = nullptr;
        // The drop-down is a window of its own but still a child of the gallery, so it is found as
        // the visible child that is a window.
        for (QWidget* child : box->findChildren<QWidget*>())
            if (child->isWindow() && child->isVisible())
                dropDown = child;
        ASSERT_NE(dropDown, nullptr);
        photograph(dropDown, QStringLiteral("format-box-gallery") + suffix);
        dropDown->close();

        for (const char* name :
             {"BoxShadow", "BoxGradient", "BoxBorder", "FormatConditional", "FormatFontColor"}) {
            QMenu* menu = ribbon.menuOf(QLatin1String(name));
            ASSERT_NE(menu, nullptr) << name;
            // popup() returns at once, so the menu can be photographed while it is open; exec()
            // would wait for a user.
            menu->popup(form->mapToGlobal(QPoint(400, 140)));
            photograph(menu, QStringLiteral("format-menu-%1").arg(QLatin1String(name)) + suffix);
            menu->close();
        }
    }
    // The language is set for the whole program and not for this form, so it goes back to English
    // before the next test.
    setLanguage(lngENGLISH);
}

TEST_F(FormatCommandsTest, TheConditionalMenuShowsOnlyWhatTheOutputOffers)
{
    // A list: persons, but no ancestor numbers, so no line of ancestry.
    RecordingChart& list = openChart();
    TMainRibbon& ribbon = *form->ribbon();
    ribbon.ribbon()->setActivePage(ribbon.ribbon()->page(QStringLiteral("RibbonPageFormat")));
    QMenu* menu = ribbon.menuOf(QStringLiteral("FormatConditional"));
    ASSERT_NE(menu, nullptr);
    // Opens the menu and answers the galleries visible in it. The menu stays open on return, since
    // the callers photograph it, and they have to close it before the next call.
    const auto shownGalleries = [&] {
        menu->popup(form->mapToGlobal(QPoint(400, 140)));
        QApplication::processEvents();
        QStringList shown;
        for (const char* name : {"ConditionalBySex", "ConditionalByDeceased", "ConditionalByLineage"})
            if (ribbon.gallery(QLatin1String(name))->isVisible())
                shown << QLatin1String(name);
        // Nothing shown lies over the two dialog entries.
        for (const char* dialog : {"FormatFontConditional", "FormatFrameConditional"}) {
            const QRect entry = menu->actionGeometry(ribbon.action(QLatin1String(dialog)));
            for (const QString& name : shown)
                EXPECT_FALSE(ribbon.gallery(name)->geometry().intersects(entry)) << name.toStdString();
        }
        return shown;
    };
    // Seen once as a tree with ancestor numbers, then as the list: the lineage gallery goes.
    list.ancestorNumbers = true;
    form->EnableMenusNow(false);
    EXPECT_EQ(shownGalleries().size(), 3);
    saveScreenshot(menu->grab().toImage(), QStringLiteral("format-conditional-tree"));
    menu->close();
    list.ancestorNumbers = false;
    form->EnableMenusNow(false);
    EXPECT_EQ(shownGalleries(),
              (QStringList{QStringLiteral("ConditionalBySex"), QStringLiteral("ConditionalByDeceased")}));
    saveScreenshot(menu->grab().toImage(), QStringLiteral("format-conditional-list"));
    menu->close();
}

// ---- the states -----------------------------------------------------------------------------

class FormatStatesTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The tests compare captions such as "multiple", so the language must not depend on what
        // ran before. TearDown takes the setting back.
        setLanguage(lngENGLISH);
        chart = std::make_unique<RecordingChart>(log);
        chart->used = chart->selection = {QStringLiteral("indi")};
        // The context only borrows the chart; the fixture's unique_ptr owns it.
        context.chart = chart.get();
    }
    void TearDown() override
    {
        chart.reset();
        resetLanguage();
        TuvoTest::TearDown();
    }
    // Computed anew at each call, so a test changes the chart's values and calls again. A result
    // kept in a variable does not follow later changes.
    TActionStates states() { return computeActionStates(context); }
    // Collects the captions of all widths that are checked, not just the first, so a second check
    // mark would show as a longer list. A state that says nothing about being checked counts as
    // unchecked.
    QStringList checkedWidths()
    {
        const TActionStates s = states();
        QStringList names;
        for (const TBorderWidthDef& width : borderWidths())
            if (const TActionState* state = s.action(QLatin1String(width.action));
                state && state->checked.value_or(false))
                names << QLatin1String(width.caption);
        return names;
    }

    QStringList log;
    std::unique_ptr<RecordingChart> chart;
    TActionContext context;
};

TEST_F(FormatStatesTest, BorderWidthsCheckTheLastThresholdExceeded)
{
    // One point in tenths of a millimetre, 3.52778, the unit of LineWidth.
    const double point = 25.4 / 72 * 10;
    // A width between two entries checks the lower one: 2 pt is 7.06 and lies above 1 1/2 pt at
    // 5.29. A width of 0.5 is below 1/4 pt at 0.88 and checks nothing, not even the entry for no
    // border, which needs a width of exactly 0.
    const struct {
        double width;
        QStringList checked;
        bool none;
    } cases[] = {
        {2 * point, {QStringLiteral("1 1/2 pt")}, false},
        {0.5, {}, false},
        {0, {}, true},
        {21.166666, {QStringLiteral("6 pt")}, false},
        {1.0, {QStringLiteral("1/4 pt")}, false},
    };
    for (const auto& c : cases) {
        chart->values.LineWidth = c.width;
        EXPECT_EQ(checkedWidths(), c.checked) << c.width;
        EXPECT_EQ(states().action(QStringLiteral("BoxBorderNone"))->checked, c.none) << c.width;
    }
}

TEST_F(FormatStatesTest, GradientAndShadowGalleriesSelectTheirItem)
{
    // White belongs to the light gallery and black to the dark one, and the angle picks the item;
    // -1 means none. White at 180 is light item 7. An angle of 30, or red as the colour, is found
    // in neither gallery.
    const struct {
        TColor gradient;
        double angle;
        int light, dark;
    } gradients[] = {
        {htmlColor(0xFFFFFF), 180, 7, -1},
        {htmlColor(0x000000), -45, -1, 0},
        {htmlColor(0xFFFFFF), 30, -1, -1},
        {htmlColor(0xFF0000), 180, -1, -1},
    };
    for (const auto& g : gradients) {
        chart->values.GradientColor = g.gradient;
        chart->values.GradientAngle = g.angle;
        const TActionStates s = states();
        EXPECT_EQ(s.gallerySelection(QStringLiteral("BoxGradientLightGallery")), g.light) << g.angle;
        EXPECT_EQ(s.gallerySelection(QStringLiteral("BoxGradientDarkGallery")), g.dark) << g.angle;
    }
    // The blur decides the gallery, 0 for hard and 0.5 for soft, and the offset the item: 2, 2 is
    // hard item 8. No offset selects nothing, and a blur of 0.3 fits neither gallery.
    const struct {
        double x, y, blur;
        int hard, soft;
    } shadows[] = {{2, 2, 0, 8, -1}, {-2, 0, 0.5, -1, 3}, {0, 0, 0.5, -1, -1}, {0, -2, 0.3, -1, -1}};
    for (const auto& sh : shadows) {
        // Colour and alpha are the same in each round, so that only the offset and the blur make
        // the difference.
        chart->values.ShadowColor = htmlColor(0x000000);
        chart->values.ShadowXmm = sh.x;
        chart->values.ShadowYmm = sh.y;
        chart->values.ShadowGaussMM = sh.blur;
        chart->values.ShadowAlpha = 0.5;
        const TActionStates s = states();
        EXPECT_EQ(s.gallerySelection(QStringLiteral("BoxShadowPresetsHardGallery")), sh.hard) << sh.x << sh.y;
        EXPECT_EQ(s.gallerySelection(QStringLiteral("BoxShadowPresetsSoftGallery")), sh.soft) << sh.x << sh.y;
        // A shadow that matches no item is still a shadow, so the entry that turns it off is not
        // checked.
        EXPECT_EQ(s.action(QStringLiteral("BoxShadowOff"))->checked, false);
    }
}

TEST_F(FormatStatesTest, TheBoxGalleryShowsTheMatchingStyleInItsRow)
{
    // Item 30, row 4 and column 2. The row is the item divided by seven: 30 / 7 is 4, and 9 / 7 is
    // 1 for the match further down.
    const TFrameStylePreset& p = BoxGallery()[7 * 4 + 2];
    chart->values.FillMode = csmSolid;
    chart->values.FillColor = p.fill;
    chart->values.BorderColor = p.border;
    chart->values.LineWidth = p.borderwidth;
    chart->values.ShadowColor = p.shadowcolor;
    // The offset and alpha belong to the match as well; they go with the shadow colour of this
    // row.
    chart->values.ShadowXmm = chart->values.ShadowYmm = 1;
    chart->values.ShadowAlpha = 0.5;
    TActionStates s = states();
    EXPECT_EQ(s.gallerySelection(QStringLiteral("RibbonBoxGallery")), 7 * 4 + 2);
    EXPECT_EQ(s.boxGalleryRow, 4);
    chart->values.ShadowColor = clNone; // the same box without its shadow: row 1
    s = states();
    EXPECT_EQ(s.gallerySelection(QStringLiteral("RibbonBoxGallery")), 7 * 1 + 2);
    EXPECT_EQ(s.boxGalleryRow, 1);
    // Without a fill no style matches. The row is then empty, which is not the same as row 0.
    chart->values.FillMode = csmNone;
    s = states();
    EXPECT_EQ(s.gallerySelection(QStringLiteral("RibbonBoxGallery")), -1);
    EXPECT_FALSE(s.boxGalleryRow);
}

TEST_F(FormatStatesTest, TwoSelectedAreasCaptionTheFormatPageMultiple)
{
    QAction indi, family;
    // The mark for the shortcut letter must not come through: the page caption reads Person.
    indi.setText(QStringLiteral("&Person"));
    indi.setProperty("ImageIndex", 77);
    family.setText(QStringLiteral("Family"));
    // Answers null for other names. It refers to the two local actions, so states() may be called
    // only while they exist, that is within this test.
    context.mainAction = [&](const QString& name) -> const QAction* {
        return name == u"FrameSelectIndi" ? &indi : name == u"FrameSelectFam" ? &family : nullptr;
    };
    TActionStates s = states();
    EXPECT_EQ(s.formatPageCaption, QStringLiteral("Person"));
    EXPECT_EQ(s.frameContentsIcon, 77);

    chart->used = chart->selection = {QStringLiteral("indi"), QStringLiteral("family")};
    s = states();
    EXPECT_EQ(s.formatPageCaption, QStringLiteral("multiple"));
    // With one area the icon comes from that area's action, here 77; with several it is a fixed
    // one and neither action's number is used.
    EXPECT_EQ(s.frameContentsIcon, 105);
    EXPECT_EQ(s.action(QStringLiteral("FrameSelectFam"))->checked, true);
    // An area the chart does not contain is hidden, not just unchecked.
    EXPECT_EQ(s.action(QStringLiteral("FrameSelectSource"))->visible, false);
}

TEST_F(FormatStatesTest, ConditionalFormatsNeedAPersonAndLinesNeedAncestorNumbers)
{
    // The content indi2 counts as a person like indi. The last row has ancestor numbers but no
    // person, and so no lineage either: lineage needs both.
    const struct {
        QSet<QString> selection;
        bool numbers;
        bool person, lineage;
    } cases[] = {
        {{QStringLiteral("indi")}, false, true, false},
        {{QStringLiteral("indi2")}, true, true, true},
        {{QStringLiteral("family")}, true, false, false},
    };
    for (const auto& c : cases) {
        chart->used = chart->selection = c.selection;
        chart->ancestorNumbers = c.numbers;
        const TActionStates s = states();
        EXPECT_EQ(s.action(QStringLiteral("FormatConditionalBySexFillColor"))->enabled, c.person);
        EXPECT_EQ(s.action(QStringLiteral("FormatConditionalByLineage8"))->enabled, c.lineage);
        EXPECT_EQ(s.groupShown(QStringLiteral("ConditionalByLineage")), c.lineage);
    }
}

} // namespace
} // namespace tuvo::test

namespace tuvo::test {
namespace {

// The Format page on the program's own chart window.
class RealChartFormatTest : public PickingMainFormTest {
protected:
    // The ancestors of a person with parents; null when none opens.
    TGraphForm* openAncestorChart()
    {
        start(withFile(family));
        TIndividual* child = nullptr;
        // Takes the first person who is a child in some family; the test on child keeps later ones
        // from replacing it. Without parents there would be no ancestors to draw.
        for (TIndividual* p : *FAMtree->INDIviduals)
            if (!child && p->ChildOfFamilies.count() > 0)
                child = p;
        if (!child)
            return nullptr;
        // The command asks for a person, and the picker gives this one. It has to be queued before
        // the trigger.
        picker.singles = {child};
        form->ribbon()->action(QStringLiteral("ChartAncestors"))->trigger();
        // Null also when the current window is of another kind, so the callers assert the result
        // before using it.
        return dynamic_cast<TGraphForm*>(form->CurrentGraph());
    }
};

TEST_F(RealChartFormatTest, TwoColorsTwiceOnAnAncestorChartLeavesTwoRulesAndALiveSelection)
{
    TGraphForm* window = openAncestorChart();
    ASSERT_TRUE(window);
    TRenderContents& indi = window->TargetOutput()->rendersettings->IndiContents();
    window->SelectContents(&indi, false);
    form->EnableMenusNow(false);
    QAction* twoColors = form->ribbon()->action(QStringLiteral("FormatConditionalByLineage2"));
    ASSERT_TRUE(twoColors->isEnabled()); // a person is selected and the chart numbers ancestors

    // The second run has to replace the rules of the first: two rules are expected afterwards, not
    // four.
    twoColors->trigger();
    twoColors->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(indi.conditionalframes);
    EXPECT_EQ(indi.conditionalframes->Count(), 2);
    for (const TRenderFrame* selected : window->selection().sel_frames())
        EXPECT_TRUE(selected->selected); // a freed rule box would be caught here
    // The page shows the new look; the states pass over the selection again.
    form->EnableMenusNow(false);
    // Showing the page makes the ribbon draw from the selection once more after the rules were
    // exchanged.
    form->ribbon()->ribbon()->setActivePage(
        form->ribbon()->ribbon()->page(QStringLiteral("RibbonPageFormat")));
    QApplication::processEvents();
    saveScreenshot(form->grab().toImage(), QStringLiteral("format-page-ancestors-two-colors"));
    form->windows().closeGraphs();
}

TEST_F(RealChartFormatTest, AClickedBoxTakesTheRibbonsBoldAndBorderWidth)
{
    TGraphForm* window = openAncestorChart();
    ASSERT_TRUE(window);
    QApplication::processEvents();
    // A pixel of a person's box on the page view.
    TWexoPrintPreview& view = *window->pageView();
    TGraphOutput& output = *window->GraphOutput();
    QPoint at;
    // Tries every third pixel until one lies on a page and over a person's box; the place depends
    // on zoom and layout and cannot be written down. The cast gives null for other things and for
    // empty paper, so both are passed over.
    for (int y = 0; y < view.viewport()->height() && at.isNull(); y += 3)
        for (int x = 0; x < view.viewport()->width() && at.isNull(); x += 3) {
            int page = 0;
            double mmx = 0, mmy = 0;
            bool outside = false;
            view.ScreenToPageMM(x, y, page, mmx, mmy, outside);
            if (!outside && dynamic_cast<TIndiRep*>(output.RepAt(page, mmx, mmy)))
                at = QPoint(x, y);
        }
    // The null point stands for nothing found.
    ASSERT_FALSE(at.isNull());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    const TChartSelection& selection = window->selection();
    ASSERT_FALSE(selection.sel_fonts().empty());
    ASSERT_FALSE(selection.sel_frames().empty());

    form->EnableMenusNow(false);
    form->ribbon()->ribbon()->setActivePage(form->ribbon()->ribbon()->page(QStringLiteral("RibbonPageFormat")));
    QApplication::processEvents();
    QAction* bold = form->ribbon()->action(QStringLiteral("FormatFontBold"));
    ASSERT_TRUE(bold->isEnabled());
    QToolButton* button = nullptr;
    // Several buttons may share the action, so the one visible on the active page is taken, as a
    // click needs a visible button. This is why the page was switched first.
    for (QToolButton* b : form->ribbon()->findChildren<QToolButton*>())
        if (b->defaultAction() == bold && b->isVisible())
            button = b;
    ASSERT_NE(button, nullptr);
    // The button flips what the selection shares.
    const bool wasBold = window->action(QStringLiteral("FontBold"))->isChecked();
    QTest::mouseClick(button, Qt::LeftButton);
    for (const TRenderFont* f : selection.sel_fonts())
        EXPECT_EQ((f->style & fsBold) != 0, !wasBold);
    EXPECT_EQ(window->action(QStringLiteral("FontBold"))->isChecked(), !wasBold);
    EXPECT_TRUE(output.LayoutModified);

    // A border width from the ribbon's menu reaches every selected box.
    form->ribbon()->action(QStringLiteral("BoxBorder6pt"))->trigger();
    QApplication::processEvents();
    // Over an empty selection the loop below would pass without having checked anything.
    ASSERT_FALSE(selection.sel_frames().empty());
    for (const TRenderFrame* f : selection.sel_frames()) {
        EXPECT_TRUE(f->line);
        // The layout keeps tenths of a millimetre: 6 pt is 21.1667, which is 0.0033 from the value
        // given and within the tolerance.
        EXPECT_NEAR(f->linewidth, 21.17, 0.01);
    }
    form->windows().closeGraphs();
}

} // namespace
} // namespace tuvo::test

namespace tuvo::test {
namespace {

TEST_F(RealChartFormatTest, TheDialogCommandsOpenTheirDialogsOnTheChartWindow)
{
    TGraphForm* window = openAncestorChart();
    ASSERT_TRUE(window);
    TRenderContents& indi = window->TargetOutput()->rendersettings->IndiContents();
    window->SelectContents(&indi, false);
    form->EnableMenusNow(false);
    // The text dialog comes with the text styles.
    EXPECT_EQ(form->ribbon()->action(QStringLiteral("FormatFontConditional"))->isEnabled(),
              window->action(QStringLiteral("FontBold"))->isEnabled());

    const std::pair<const char*, const char*> commands[] = {
        {"FormatFrameConditional", "FormatFrameConditionalForm"},
        {"FormatParagraph", "FormatParagraphForm"},
        {"FormatBoxGradientDetails", "FormatGradientForm"},
    };
    for (const auto& [command, dialog] : commands) {
        QAction* action = form->ribbon()->action(QLatin1String(command));
        ASSERT_TRUE(action->isEnabled()) << command;
        QString shown;
        // trigger() does not return while a modal dialog is open. The timer is queued beforehand
        // and fires inside the dialog's own event loop, notes the dialog's name and presses
        // Escape, which lets trigger() come back.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        action->trigger();
        // If no dialog opens, shown stays empty and the comparison fails.
        EXPECT_EQ(shown, QLatin1String(dialog)) << command;
    }
    form->windows().closeGraphs();
}

} // namespace
} // namespace tuvo::test
