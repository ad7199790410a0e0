// The main window driven as a user drives it: mouse clicks on the ribbon's buttons, keys
// into the window that has the focus, the status window closed by its button.

#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/RibbonButton.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "layout/contents/Rep.h"
#include "layout/template/RenderSettings.h"
#include "model/Individual.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "shell/MainRibbon.h"
#include "shell/MainRibbonTables.h"
#include "shell/StatusForm.h"
#include "tests/shell/CommandFakes.h"

#include <QComboBox>
#include <QMdiArea>
#include <QStyleOptionComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace tuvo::test {
namespace {

using MainFormByHandTest = PickingMainFormTest;

// Clicks the widget at the point and answers which popup opened (it is closed again).
QWidget* popupOfClick(QWidget* widget, QPoint at)
{
    // A QPointer turns null if the popup is deleted after closing, so the caller gets nullptr then
    // and not a dangling pointer.
    QPointer<QWidget> popup;
    QTimer poll;
    // A menu that is run with exec() blocks inside mouseClick until it closes. The timer fires in
    // that nested event loop too, notes the popup and closes it, and so lets the click return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* open = QApplication::activePopupWidget()) {
            popup = open;
            open->close();
        }
    });
    poll.start(10);
    // Polling ends after 3 seconds at the latest. The timer is also the context of the single
    // shot, so the shot is dropped once this function has returned and the timer is gone.
    QTimer::singleShot(3000, &poll, &QTimer::stop);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    poll.stop();
    return popup;
}

void switchLanguage(TLanguages lng)
{
    // PreLanguage comes before PostLanguage, which gets the new language. The events are run last
    // so that updates posted by the switch have reached the widgets before a test reads a caption.
    PreLanguage();
    PostLanguage(lng);
    QApplication::processEvents();
}

// A caption a user can read: not empty and not a missing text's number.
bool readable(const QString& caption)
{
    // A caption of nothing but spaces counts as empty, since it is trimmed before the check.
    return !caption.trimmed().isEmpty() && !caption.startsWith(u'<');
}

// Checks the captions from two sides: the visible entries of the application menu, and the actions
// the ribbon finds for the names in the action table.
TEST_F(MainFormByHandTest, EveryCommandHasACaptionInBothLanguages)
{
    start(withFile(family));
    // English comes twice: the third round shows that German captions are replaced again, which a
    // caption set only once would not survive.
    const struct {
        TLanguages lng;
        const char* open;
    } languages[] = {{lngENGLISH, "&Open"}, {lngGERMAN, "Ö&ffnen"}, {lngENGLISH, "&Open"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.open);
        switchLanguage(language.lng);
        // Fetched in each round, after the switch, so no pointer from the language before is used.
        const QMenu* menu = form->ribbon()->ribbon()->applicationMenu();
        int entries = 0;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            ++entries;
            EXPECT_TRUE(readable(action->text())) << action->objectName().toStdString();
        }
        // A lower bound, because visible recent files are counted as well.
        EXPECT_GE(entries, 7); // New, Open, Save, Save As, Add from File, File Status, Exit
        const QList<QAction*> entriesInOrder = menu->actions();
        const auto open = std::find_if(entriesInOrder.begin(), entriesInOrder.end(),
                                       [](QAction* a) { return a->objectName() == u"FileOpen"; });
        ASSERT_NE(open, entriesInOrder.end());
        EXPECT_EQ((*open)->text(), QString::fromUtf8(language.open));
        // The commands come first; the recent files follow under their heading.
        EXPECT_EQ(entriesInOrder.front()->objectName(), u"FileNew");
        const auto firstRecent = std::find_if(entriesInOrder.begin(), entriesInOrder.end(),
                                              [](QAction* a) { return a->objectName() == u"FileOpenMRU01"; });
        ASSERT_NE(firstRecent, entriesInOrder.end());
        // The checks below look at the entry before the first recent file, so there has to be one.
        ASSERT_NE(firstRecent, entriesInOrder.begin());
        // The heading is a separator that carries a text, which is why the counting loop above
        // passed over it.
        EXPECT_TRUE((*(firstRecent - 1))->isSeparator());
        EXPECT_EQ((*(firstRecent - 1))->text(), getLNG(1009));
        for (const TActionDef& def : mainActionTable()) {
            // Rows named "-" are passed over; no action is looked up for them.
            if (QLatin1String(def.name) == u"-")
                continue;
            const QAction* action = form->ribbon()->action(QLatin1String(def.name));
            ASSERT_TRUE(action) << def.name;
            EXPECT_TRUE(readable(action->text())) << def.name;
        }
    }
}

// Clicks three heights of each button and expects the same menu from each: the one the ribbon
// holds for that command.
TEST_F(MainFormByHandTest, AClickOnAnOutputButtonShowsItsMenuWhereverItHits)
{
    start(withFile(family));
    // The click points are taken from the buttons' size, so the resize has to be processed before
    // they are worked out.
    form->resize(1280, 800);
    QApplication::processEvents();
    for (const char* name : {"OutputChart", "OutputList", "OutputBook"}) {
        TRibbonButton* button = ribbonButton(*form, name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        // The caption and arrow points move with the font. With a line height of 16 the clicks
        // land at y = 18 for the picture, 37 + 8 = 45 for the caption and 37 + 16 + 8 = 61 for the
        // arrow.
        const int line = button->fontMetrics().height();
        const struct {
            const char* part;
            QPoint at;
        } parts[] = {
            {"picture", QPoint(button->width() / 2, 18)},
            {"caption", QPoint(button->width() / 2, 37 + line / 2)},
            {"arrow", QPoint(button->width() / 2, 37 + line + line / 2)},
        };
        for (const auto& part : parts) {
            SCOPED_TRACE(std::string(name) + " " + part.part);
            EXPECT_EQ(popupOfClick(button, part.at), form->ribbon()->menuOf(QLatin1String(name)));
        }
    }
    // Nothing was started by the clicks.
    EXPECT_TRUE(picker.calls.empty());
    EXPECT_TRUE(form->windows().graphs().isEmpty());
}

// Measures each gallery caption in the gallery's own font, once per language, since a text that
// fits in English may be too long in German.
TEST_F(MainFormByHandTest, TheOutputGalleriesShowWholeCaptions)
{
    start(withFile(family));
    for (TLanguages lng : {lngENGLISH, lngGERMAN}) {
        switchLanguage(lng);
        for (const TOutputMenuEntryDef& def : outputMenuEntries()) {
            // An entry without a gallery name has no gallery captions to measure.
            if (!def.gallery)
                continue;
            const TWexoRibbonGallery* gallery = form->ribbon()->gallery(QLatin1String(def.gallery));
            ASSERT_TRUE(gallery) << def.gallery;
            const QFontMetrics metrics(gallery->font());
            for (const TOptionItem& item : gallery->Items()) {
                // In the language of the moment.
                EXPECT_EQ(item.Caption, StripHotkey(item.Action->text()));
                // The room the gallery draws a caption in: the cell less 2 pixels each side.
                EXPECT_LT(metrics.horizontalAdvance(item.Caption), gallery->ItemWidth() - 4)
                    << item.Caption.toStdString();
            }
            // Four cells have to fit side by side: with cells 80 pixels wide the gallery must be
            // at least 320 wide.
            EXPECT_GE(gallery->width(), 4 * gallery->ItemWidth());
        }
        QMenu* charts = form->ribbon()->menuOf(QStringLiteral("OutputChart"));
        // popup() returns at once, unlike exec(), so the open menu can be laid out by the events
        // and then grabbed. It is closed again before the next language's round.
        charts->popup(QPoint(0, 0));
        QApplication::processEvents();
        saveScreenshot(charts->grab().toImage(),
                       QStringLiteral("mainform-charts-menu-")
                           + (lng == lngGERMAN ? QLatin1String("de") : QLatin1String("en")));
        charts->close();
    }
}

// The Map page's kinds all show side by side with whole captions, and the Format page's font
// box holds the layouts' usual font, in both languages.
TEST_F(MainFormByHandTest, TheMapGalleryAndTheFontBoxShowWholeTexts)
{
    start(withFile(family));
    for (TLanguages lng : {lngENGLISH, lngGERMAN}) {
        switchLanguage(lng);
        const TWexoRibbonGallery* map = form->ribbon()->gallery(QStringLiteral("MapGallery"));
        ASSERT_TRUE(map);
        const QFontMetrics metrics(map->font());
        // The cells are read by the same index as the items, so cells[i] is the place of
        // Items()[i]; an empty rectangle there fails the test.
        const std::vector<QRect> cells = map->cellGrid();
        for (std::size_t i = 0; i < map->Items().size(); ++i) {
            const TOptionItem& item = map->Items()[i];
            EXPECT_EQ(item.Caption, StripHotkey(item.Action->text()));
            EXPECT_FALSE(cells[i].isEmpty()) << item.Caption.toStdString();
            EXPECT_LT(metrics.horizontalAdvance(item.Caption), map->ItemWidth() - 4) << item.Caption.toStdString();
        }

        auto* face = qobject_cast<QComboBox*>(form->ribbon()->control(QStringLiteral("FormatFontFace")));
        ASSERT_TRUE(face);
        // The style works out the text field from an option, so one is filled from the box itself.
        // It is marked editable so that the style measures an editable box; the resulting field
        // leaves out the arrow and the frame.
        QStyleOptionComboBox option;
        option.initFrom(face);
        option.editable = true;
        const QRect field =
            face->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, face);
        EXPECT_GT(field.width(), face->fontMetrics().horizontalAdvance(QStringLiteral("Times New Roman")) + 4);
    }
    // The loop ended in German, hence the picture's name. The page is shown first and then made
    // active, and the events lay it out before the grab.
    TRibbon* ribbon = form->ribbon()->ribbon();
    TRibbonPage* page = ribbon->page(QStringLiteral("RibbonPageMap"));
    ribbon->setPageShown(page, true);
    ribbon->setActivePage(page);
    QApplication::processEvents();
    saveScreenshot(form->ribbon()->grab().toImage(), QStringLiteral("mainform-map-page-de"));
    switchLanguage(lngENGLISH);
}

// Common steps for tests that need a real chart: openChart() runs the ribbon's command with a
// scripted person and gives the page view the focus, and firstBox() then turns a box's place on
// the page into a point to click. firstBox() needs the window openChart() returned.
class ChartInTheWindowTest : public PickingMainFormTest {
protected:
    // A real chart window with the ancestors of a person who has parents, focused.
    TGraphForm* openChart()
    {
        // Takes the first person who is a child in some family. Once child is set, later persons
        // no longer replace it.
        TIndividual* child = nullptr;
        for (TIndividual* p : *FAMtree->INDIviduals)
            if (!child && p->ChildOfFamilies.count() > 0)
                child = p;
        // The person has to be waiting in the picker before the command is triggered, because
        // trigger() runs the command at once.
        picker.singles = {child};
        form->ribbon()->action(QStringLiteral("ChartAncestors"))->trigger();
        // Null when no graph is current or it is of another class; the tests check the result with
        // ASSERT_TRUE before using it.
        auto* window = dynamic_cast<TGraphForm*>(form->CurrentGraph());
        if (!window)
            return nullptr;
        // A widget only gets the keyboard focus while its window is active, so the activation is
        // waited for before setFocus().
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        window->pageView()->viewport()->setFocus();
        QApplication::processEvents();
        return window;
    }
    // The middle of the first person's box of the first page, as a pixel of the page view.
    static QPoint firstBox(TGraphForm& window)
    {
        TGraphOutput& output = *window.GraphOutput();
        std::vector<TRep*> reps;
        // The area is far larger than a sheet, so the reps of page 1 are collected wherever they
        // lie.
        output.RepsIn(1, -1e6, -1e6, 2e6, 2e6, reps);
        const TWexoPrintPreview& view = *window.pageView();
        // Passes over reps without contents, thin ones (3 or less in either direction) and the
        // page background, so that what is left is a box with enough room to click.
        for (const TRep* rep : reps)
            if (rep->contents && rep->dx > 3 && rep->dy > 3
                && rep->contents != &output.rendersettings->BackgroundContents()) {
                // The view counts pages from 0 while the output counts from 1, so offset 0 belongs
                // to the page asked for above.
                const QPoint o = view.ContentOffset(0);
                // The box's centre is scaled to pixels and moved by the page's offset. With posx
                // 20, dx 40, zoom 0.5, a resolution of 4 and an offset of 10, x is 10 + 40 * 0.5 *
                // 4 = 90.
                return QPoint(o.x() + qRound((rep->posx + rep->dx / 2) * view.Zoom() * view.horzdpmm()),
                              o.y() + qRound((rep->posy + rep->dy / 2) * view.Zoom() * view.vertdpmm()));
            }
        // ASSERT macros need a void function. ADD_FAILURE only records the failure, so a null
        // point still has to be returned.
        ADD_FAILURE() << "no box on the first page";
        return {};
    }
};

TEST_F(ChartInTheWindowTest, AMouseSelectionShowsTheFormatTabAndEmptyPaperTakesItAway)
{
    start(withFile(family));
    form->resize(1280, 800);
    TGraphForm* window = openChart();
    ASSERT_TRUE(window);
    // Fitting the page to the window brings the whole page into view, so the point from firstBox()
    // can be hit by the mouse.
    window->pageCommands().PreviewZoomFitExecute();
    QApplication::processEvents();
    TRibbon* ribbon = form->ribbon()->ribbon();
    TRibbonPage* format = ribbon->page(QStringLiteral("RibbonPageFormat"));
    // The starting state: without it, a tab that was shown all along would pass the check after
    // the click.
    EXPECT_FALSE(ribbon->isPageShown(format));

    QTest::mouseClick(window->pageView()->viewport(), Qt::LeftButton, {}, firstBox(*window));
    QApplication::processEvents();
    // Stops the test here if nothing was selected, as the checks below depend on a selection.
    ASSERT_FALSE(window->selection().empty());
    EXPECT_TRUE(ribbon->isPageShown(format));
    EXPECT_EQ(ribbon->activePage(), format);
    // The tab is named after the selected boxes' area ("Persons").
    ASSERT_FALSE(window->selection().sel_framec().empty());
    // Checked on its own, because two empty captions would pass the comparison below.
    EXPECT_FALSE(format->caption().isEmpty());
    EXPECT_EQ(format->caption(), window->selection().sel_framec().front()->caption);
    saveScreenshot(form->grab().toImage(), QStringLiteral("mainform-chart-selected"));

    // The corner of the view, clear of the boxes at this zoom; the click there drops the selection
    // and with it the tab.
    QTest::mouseClick(window->pageView()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_TRUE(window->selection().empty());
    EXPECT_FALSE(ribbon->isPageShown(format));
}

TEST_F(ChartInTheWindowTest, TheMainWindowsShortcutsWorkWhileTheChartHasTheFocus)
{
    start(withFile(family));
    // A copy under another name, so the file name at the end tells whether the second file was
    // really opened.
    const QString second = folder + QStringLiteral("/second.ged");
    ASSERT_TRUE(QFile::copy(family, second));
    ASSERT_TRUE(openChart());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    // The key goes to this widget, so the test proves something only if it lies inside the chart
    // window.
    ASSERT_TRUE(form->windows().graphs().front()->widget()->isAncestorOf(focused));

    // The scripted dialogs take their answers from these lists, so a list of files that has become
    // empty shows that the open dialog was asked.
    ui->files = {second};
    ui->answers = {IDNO}; // should the save question come
    QTest::keyClick(focused, Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(ui->files.empty()) << "no open dialog";
    ASSERT_TRUE(FAMtree);
    EXPECT_EQ(QFileInfo(FAMtree->GEDfilename).fileName(), QStringLiteral("second.ged"));
}

// Closes the status window twice: once after the launch, when the focus must not land on a ribbon
// button, and once from a chart, when it must return to the very widget that had it.
TEST_F(ChartInTheWindowTest, TheFocusGoesBackWhereItWasWhenTheStatusWindowCloses)
{
    start(withFile(family));
    // The status window of the launch, closed by its button: no command takes the focus.
    auto* status = dynamic_cast<TStatusForm*>(form->windows().window(TWindowKind::StatusForm));
    ASSERT_TRUE(status);
    QTest::mouseClick(status->findChild<QPushButton*>(QStringLiteral("OKbutton")), Qt::LeftButton);
    QApplication::processEvents();
    // QApplication::focusWidget() is null while none of the program's windows is active, so the
    // main window is activated and waited for before the focus is read.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The message is built only on failure, and then the focus widget is a ribbon button and so
    // not null.
    EXPECT_FALSE(qobject_cast<TRibbonButton*>(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString();

    // From a chart window: the focus comes back to it.
    ASSERT_TRUE(openChart());
    QWidget* before = QApplication::focusWidget();
    ASSERT_TRUE(before);
    form->FileStatusExecute();
    QApplication::processEvents();
    // Looked up again, since the pointer from the first half belongs to the window that was closed
    // there.
    status = dynamic_cast<TStatusForm*>(form->windows().window(TWindowKind::StatusForm));
    ASSERT_TRUE(status);
    status->activateWindow();
    (void)QTest::qWaitForWindowActive(status); // Escape reaches it either way
    QTest::keyClick(status, Qt::Key_Escape);
    QApplication::processEvents();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(MainFormByHandTest, AnAmpersandInAnOutputsTitleIsShownOnItsTab)
{
    start(withFile(family));
    // The window keeps using this list, so it must be gone before the list is. That is why the
    // graphs are closed at the end of the test and not left to TearDown(), which runs after the
    // list has been destroyed.
    QStringList log;
    auto* chart = new FakeChartWindow(QStringLiteral("chart"), log);
    chart->setWindowTitle(QStringLiteral("Smith & Jones"));
    form->AddGraphForm(chart);
    QApplication::processEvents();
    // The tab bar is an inner child of the QMdiArea, which has no getter for it, so it is found by
    // its type.
    auto* tabs = form->findChild<QMdiArea*>()->findChild<QTabBar*>();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 1);
    // A tab bar shows "&&" as one "&".
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Smith && Jones"));
    chart->setWindowTitle(QStringLiteral("A & B & C"));
    // No events are run between the new title and this check, so the tab has to follow the title
    // directly.
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("A && B && C"));
    chart->setWindowTitle(QStringLiteral("Plain"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Plain"));
    form->windows().closeGraphs(); // the window writes to the log as it goes
}

TEST_F(MainFormByHandTest, TheSaveQuestionNamesTheProgramOnce)
{
    start(withFile(family));
    TreeTouch();
    QApplication::processEvents(); // the title follows the change once it is done
    // "No" means going on without saving, so AskToSaveGEDCOM() answers true.
    ui->answers = {IDNO};
    EXPECT_TRUE(form->AskToSaveGEDCOM());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].caption, kProgramCaption);
    // The star stays: after "No" nothing was saved and the tree still counts as changed.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("family* \u2014 Tuvo!"));
}

} // namespace
} // namespace tuvo::test
