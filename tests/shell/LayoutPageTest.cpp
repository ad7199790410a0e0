#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/options/BookmarkForms.h"
#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/RibbonGroup.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "model/Individual.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "shell/ActionStates.h"
#include "shell/LayoutPanels.h"
#include "shell/MainRibbon.h"
#include "shell/MainRibbonTables.h"
#include "tests/chartwindow/WizardFakes.h"
#include "tests/shell/CommandFakes.h"
#include "uicore/PrinterBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <QPointer>

#include <functional>
#include <set>
#include <vector>

// The Layout page on real chart windows: the layout gallery and its context menu, the
// commands that run the window's own, the PDF export and the panels that follow the output.
namespace tuvo::test {
namespace {

void useLanguage(TLanguages lng)
{
    PreLanguage();
    PostLanguage(lng);
    QApplication::processEvents();
}

// The frame-select menus list commands by name; a name no command carries would leave a
// gap in the menu.
TEST(LayoutPanels, EveryCommandTheyListExists)
{
    std::set<QString> commands;
    for (const TActionDef& def : mainActionTable())
        commands.insert(QLatin1String(def.name));
    for (const TFrameSelectDef& def : frameSelectCommands()) {
        if (!def.area)
            continue;
        std::vector<const char*> listed = frameContentsCommands(def);
        EXPECT_FALSE(listed.empty()) << def.action;
        listed.insert(listed.end(), def.selecting.begin(), def.selecting.end());
        if (def.first)
            listed.push_back(def.first);
        for (const char* name : listed)
            EXPECT_TRUE(commands.count(QLatin1String(name))) << def.action << ": " << name;
    }
}

TEST(LayoutPanels, TheOptionsFollowTheKindOfTheOutput)
{
    struct Case {
        bool book, tree;
        int kind;
        TLayoutOptionsOffer offer;
    };
    // convert, edit book, sort, distances, lines, options
    const Case cases[] = {
        {false, true, 5, {false, false, false, true, true, false}},   // single family chart
        {false, false, 14, {true, false, true, false, false, true}},  // list of persons
        {false, true, 2, {false, false, false, true, true, true}},    // ancestors chart
        {true, false, 14, {false, true, true, false, false, true}},   // a book showing a list
        {false, false, 21, {true, false, false, false, false, true}}, // sources
        {false, false, 0, {true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const TLayoutOptionsOffer got = layoutOptionsOffer(c.book, c.tree, c.kind);
        EXPECT_EQ(got.convertToBook, c.offer.convertToBook) << c.kind;
        EXPECT_EQ(got.editBook, c.offer.editBook) << c.kind;
        EXPECT_EQ(got.sortAndGroup, c.offer.sortAndGroup) << c.kind;
        EXPECT_EQ(got.distances, c.offer.distances) << c.kind;
        EXPECT_EQ(got.lines, c.offer.lines) << c.kind;
        EXPECT_EQ(got.options, c.offer.options) << c.kind;
    }
}

TEST(LayoutPanels, ChaptersAreNumberedUntilACountIsUnknown)
{
    EXPECT_EQ(chapterPageTexts({1, 3, 2}), QStringList({"Page 1", "Pages 2- 4", "Pages 5- 6"}));
    EXPECT_EQ(chapterPageTexts({1, -1, 2, 1}), QStringList({"Page 1", "...", "...", "..."}));
    EXPECT_EQ(chapterPageTexts({2, 1}), QStringList({"Pages 1- 2", "Page 3"}));
}

class LayoutPageTest : public PickingMainFormTest {
protected:
    void SetUp() override
    {
        PickingMainFormTest::SetUp();
        layouts = freshFolder(QStringLiteral("layoutfolder"));
    }
    void TearDown() override
    {
        PickingMainFormTest::TearDown();
        // A test's printer goes after the window that used it.
        installPrinterBackend(nullptr);
    }
    void startWithLayouts()
    {
        start(withFile(family));
        LayoutDir = layouts;
        form->resize(1280, 800);
    }
    // A real chart window of the command's kind for a person with parents.
    TGraphForm* openChart(const char* command = "ChartAncestors")
    {
        TIndividual* child = nullptr;
        for (TIndividual* p : *FAMtree->INDIviduals)
            if (!child && p->ChildOfFamilies.count() > 0)
                child = p;
        picker.singles = {child};
        form->ribbon()->action(QLatin1String(command))->trigger();
        QApplication::processEvents();
        auto* window = dynamic_cast<TGraphForm*>(form->CurrentGraph());
        form->EnableMenusNow(false);
        return window;
    }
    void writeTemplate(const QString& name, const QString& family = QStringLiteral("TuvoChartLayout"))
    {
        QFile source(QStringLiteral(":/layouts/Color_") + family);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QFile file(layouts + u'/' + name + u'.' + family);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source.readAll());
    }
    TWexoRibbonGallery* gallery() const { return form->ribbon()->gallery(QStringLiteral("RibbonLayoutGallery")); }
    QStringList galleryNames() const
    {
        QStringList names;
        for (const TOptionItem& item : gallery()->Items())
            names << item.Caption;
        return names;
    }
    QAction* action(const char* name) const { return form->ribbon()->action(QLatin1String(name)); }
    // The drop-down button of the panel group for the command.
    QToolButton* panelButton(const char* group, const char* command) const
    {
        TRibbonGroup* g = form->ribbon()->group(QLatin1String(group));
        for (int i = 0; g && i < g->itemCount(); ++i)
            if (auto* button = qobject_cast<QToolButton*>(g->item(i).widget);
                button && button->defaultAction() && button->defaultAction()->objectName() == QLatin1String(command))
                return button;
        return nullptr;
    }
    // The commands of the panel's buttons, in order.
    QStringList panelCommands(const char* group) const
    {
        TRibbonGroup* g = form->ribbon()->group(QLatin1String(group));
        QStringList names;
        for (int i = 0; g && i < g->itemCount(); ++i)
            if (auto* b = qobject_cast<QToolButton*>(g->item(i).widget))
                names << b->defaultAction()->objectName();
        return names;
    }
    void closeCharts()
    {
        // A changed layout is not saved.
        ui->answers = {IDNO, IDNO, IDNO};
        for (ChartWindowPort* chart : form->windows().graphs())
            chart->widget()->close();
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_TRUE(form->windows().graphs().empty());
    }
    // In each language a chart of the command's kind opened anew (the language changes while
    // no chart is open), shown to shoot, then closed.
    void inBothLanguages(const char* command, const std::function<void(const QString& suffix)>& shoot)
    {
        closeCharts();
        for (const TLanguages lng : {lngENGLISH, lngGERMAN}) {
            useLanguage(lng);
            TGraphForm* window = openChart(command);
            ASSERT_TRUE(window);
            shoot(lng == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en"));
            closeCharts();
        }
        useLanguage(lngENGLISH);
    }
    // The drop-down of the panel's button photographed in both languages.
    void shootPanelMenu(const char* chart, const char* group, const char* command, const QString& name)
    {
        inBothLanguages(chart, [&](const QString& suffix) {
            QToolButton* button = panelButton(group, command);
            ASSERT_TRUE(button) << command;
            shootMenu(button->defaultAction()->menu(), name + suffix);
        });
    }
    static QStringList entries(const QMenu* menu)
    {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") + a->text() : a->text());
        return out;
    }
    void shootMenu(QMenu* menu, const QString& name)
    {
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        saveScreenshot(menu->grab().toImage(), name);
        menu->close();
    }

    QString layouts;
};

TEST_F(LayoutPageTest, TheGalleryListsTheChartTemplatesAndLoadsTheOneClicked)
{
    startWithLayouts();
    writeTemplate(QStringLiteral("Standard"));
    writeTemplate(QStringLiteral("Family"));
    TGraphForm* window = openChart();
    ASSERT_TRUE(window);
    EXPECT_EQ(form->layout().LayoutGallerySection, QStringLiteral("TuvoChartLayout"));
    EXPECT_EQ(galleryNames(), QStringList({"Standard", "Color", "Condensed", "Glow", "Hamburg by Night", "Pinned",
                                           "Standard V1.0", "Tahiti", "Family", "Standard"}));
    // Both "Standard" entries carry the default's mark; the output's layout is selected.
    EXPECT_TRUE(form->layout().layoutActions().at(0)->isChecked());
    EXPECT_TRUE(form->layout().layoutActions().at(9)->isChecked());
    EXPECT_FALSE(form->layout().layoutActions().at(8)->isChecked());
    EXPECT_EQ(gallery()->ItemIndex(), 0);

    form->layout().layoutActions().at(8)->trigger(); // "Family", a file
    QApplication::processEvents();
    EXPECT_EQ(window->GraphOutput()->LayoutName, QStringLiteral("Family"));
    form->EnableMenusNow(false);
    EXPECT_EQ(gallery()->ItemIndex(), 8);

    // A new template appears with the next full rebuild only.
    writeTemplate(QStringLiteral("Anna"));
    form->EnableMenusNow(false);
    EXPECT_FALSE(galleryNames().contains(QStringLiteral("Anna")));
    form->EnableMenus(true);
    QApplication::processEvents();
    EXPECT_TRUE(galleryNames().contains(QStringLiteral("Anna")));
    EXPECT_EQ(gallery()->ItemIndex(), gallery()->IndexOf(QStringLiteral("Family")));

    inBothLanguages("ChartAncestors", [&](const QString& suffix) {
        form->ribbon()->ribbon()->setActivePage(form->ribbon()->ribbon()->page(QStringLiteral("RibbonPageLayout")));
        QApplication::processEvents();
        saveScreenshot(form->grab().toImage(), QStringLiteral("layoutpage-gallery") + suffix);
        // The gallery opened to its full list.
        gallery()->PopupGallery();
        QApplication::processEvents();
        if (TWexoRibbonGallery* open = gallery()->floatingGallery())
            saveScreenshot(open->window()->grab().toImage(), QStringLiteral("layoutpage-gallery-open") + suffix);
        gallery()->CloseUp();
    });
}

TEST_F(LayoutPageTest, TheGalleryShowsTheNamesOfTheLayoutsWhole)
{
    startWithLayouts();
    writeTemplate(QStringLiteral("A name much too long for any cell of the gallery"));
    ASSERT_TRUE(openChart());
    TWexoRibbonGallery& strip = *gallery();
    const QFontMetrics metrics(strip.font());
    const int room = strip.ItemWidth() - 4; // the caption's insets
    for (const TOptionItem& item : strip.Items()) {
        const TGalleryCaption shown = galleryCaption(item.Caption, metrics, room);
        if (item.Caption.size() > 30) {
            // Cut, and whole in the tooltip.
            EXPECT_NE(shown.text, item.Caption);
            continue;
        }
        EXPECT_EQ(shown.text, item.Caption) << "cut in a cell of " << strip.ItemWidth() << " pixels";
    }
    // A name too long for any cell widens the cells no further than twice a picture's.
    EXPECT_LE(strip.ItemWidth(), 2 * 58);
}

// However wide the window, the gallery shows whole templates up to its scroll buttons, in
// both languages: a cell that does not fit leaves no blank stretch in its place.
TEST_F(LayoutPageTest, TheGalleryShowsAsManyWholeTemplatesAsFit)
{
    startWithLayouts();
    inBothLanguages("ChartAncestors", [&](const QString& suffix) {
        TRibbon* strip = form->ribbon()->ribbon();
        strip->setActivePage(strip->page(QStringLiteral("RibbonPageLayout")));
        for (const int width : {1280, 1180, 1024}) {
            form->resize(width, 800);
            QApplication::processEvents();
            // The page's scroll area hears of the refitted strip's new size one round later.
            QApplication::processEvents();
            const TWexoRibbonGallery& g = *gallery();
            int shown = 0;
            int end = 0;
            for (const QRect& cell : g.cellGrid())
                if (!cell.isEmpty()) {
                    ++shown;
                    end = qMax(end, cell.right() + 1);
                }
            const QString at = QStringLiteral("%1 pixels%2").arg(width).arg(suffix);
            ASSERT_GE(shown, 1) << at.toStdString();
            // The strip's margin of two pixels and the one to spare, no more.
            EXPECT_LE(g.width() - TWexoRibbonGallery::kButtonWidth - end, 3)
                << at.toStdString() << ": " << shown << " cells of " << g.ItemWidth();
            saveScreenshot(strip->grab().toImage(),
                           QStringLiteral("layoutpage-gallery-%1").arg(width) + suffix);
        }
        form->resize(1280, 800);
    });
}

TEST_F(LayoutPageTest, RenamingRefusesUnusableAndTakenNamesAndMovesTheDefault)
{
    startWithLayouts();
    writeTemplate(QStringLiteral("Family"));
    writeTemplate(QStringLiteral("Other"));
    DefaultChartLayout = QStringLiteral("Family");
    ASSERT_TRUE(openChart());
    const auto renameAt = [&](const QString& from, const QString& to) {
        ui->inputs = {to};
        ui->boxes.clear();
        form->layout().LayoutRenameExecute(gallery()->IndexOf(from));
        QApplication::processEvents();
    };
    struct Case {
        QString to;
        bool refused;
    };
    const Case cases[] = {
        {QStringLiteral("Other"), true}, // taken: renaming would replace that template
        {QStringLiteral("../escape"), true},
        {QStringLiteral(".hidden"), true},
        {QString(), true},
        {QStringLiteral("*Family"), true}, // would be listed as a built-in layout
        {QStringLiteral("color"), true},   // a built-in layout's name
        {QStringLiteral("Renamed"), false},
    };
    for (const Case& c : cases) {
        renameAt(QStringLiteral("Family"), c.to);
        EXPECT_EQ(ui->boxes.size(), c.refused ? 1u : 0u) << c.to.toStdString();
        EXPECT_EQ(QFile::exists(layouts + QStringLiteral("/Family.TuvoChartLayout")), c.refused);
        EXPECT_EQ(DefaultChartLayout, c.refused ? QStringLiteral("Family") : QStringLiteral("Renamed"));
    }
    EXPECT_TRUE(QFile::exists(layouts + QStringLiteral("/Other.TuvoChartLayout")));
    EXPECT_TRUE(QFile::exists(layouts + QStringLiteral("/Renamed.TuvoChartLayout")));
    EXPECT_TRUE(galleryNames().contains(QStringLiteral("Renamed")));
    EXPECT_FALSE(galleryNames().contains(QStringLiteral("Family")));
}

TEST_F(LayoutPageTest, DeletingTheDefaultReportLayoutResetsIt)
{
    startWithLayouts();
    writeTemplate(QStringLiteral("Mine"), QStringLiteral("TuvoReportLayout"));
    DefaultReportLayout = QStringLiteral("Mine");
    ASSERT_TRUE(openChart("ReportListOfPersons"));
    EXPECT_EQ(form->layout().LayoutGallerySection, QStringLiteral("TuvoReportLayout"));
    ASSERT_GE(gallery()->IndexOf(QStringLiteral("Mine")), 0);
    ui->answers = {IDYES};
    form->layout().LayoutDeleteExecute(gallery()->IndexOf(QStringLiteral("Mine")));
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(layouts + QStringLiteral("/Mine.TuvoReportLayout")));
    EXPECT_EQ(DefaultReportLayout, QStringLiteral("Standard"));
    EXPECT_EQ(gallery()->IndexOf(QStringLiteral("Mine")), -1);
}

TEST_F(LayoutPageTest, ForwardingCommandsNeedTheWindowsOwnCommand)
{
    startWithLayouts();
    TGraphForm* window = openChart();
    ASSERT_TRUE(window);
    QAction* own = window->action(QStringLiteral("SaveLayout"));
    ASSERT_TRUE(own);
    form->EnableMenusNow(false);
    EXPECT_TRUE(action("LayoutSave")->isEnabled());
    // The ribbon's command runs the window's own: its save dialog opens (and is cancelled).
    QString opened;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = dialog->objectName();
            dialog->close();
        }
    });
    action("LayoutSave")->trigger();
    EXPECT_EQ(opened, QStringLiteral("SaveLayoutForm"));
    own->setEnabled(false);
    form->EnableMenusNow(false);
    EXPECT_FALSE(action("LayoutSave")->isEnabled());
}

TEST_F(LayoutPageTest, ThePdfCommandWritesAFileQpdfAccepts)
{
    startWithLayouts();
    ASSERT_TRUE(openChart());
    // Print and the exports sit in the application menu; one Ctrl+P is live.
    QMenu* appMenu = form->ribbon()->ribbon()->applicationMenu();
    EXPECT_TRUE(appMenu->actions().contains(action("LayoutPrint")));
    auto* saveAs = appMenu->findChild<QMenu*>(QStringLiteral("FileSaveAsMenu"));
    ASSERT_TRUE(saveAs);
    EXPECT_TRUE(saveAs->actions().contains(action("LayoutExportToPDF")));
    int ctrlP = 0;
    for (QAction* a : form->findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P))
            ++ctrlP;
    EXPECT_EQ(ctrlP, 1);

    const QString pdf = folder + QStringLiteral("/chart.pdf");
    ui->files = {pdf};
    ASSERT_TRUE(action("LayoutExportToPDF")->isEnabled());
    action("LayoutExportToPDF")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
}

TEST_F(LayoutPageTest, ThePdfCommandProposesANameItAcceptsAndGivesABareNameItsExtension)
{
    startWithLayouts();
    TGraphForm* window = openChart();
    ASSERT_TRUE(window);
    // A changed layout marks the caption; the proposed name is the output's title alone.
    window->GraphOutput()->LayoutModified = true;
    window->PageCheck();
    ASSERT_TRUE(window->windowTitle().endsWith(QStringLiteral("*)")));
    // The personal folder the settings name is gone: the dialog starts in a folder that is there.
    PersonalDir = folder + QStringLiteral("/Documents");
    ui->fileStarts.clear();
    ui->boxes.clear();
    ui->files = {folder + QStringLiteral("/bare")};
    action("LayoutExportToPDF")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(ui->fileStarts.size(), 1u);
    const QFileInfo proposed(ui->fileStarts.back());
    EXPECT_TRUE(proposed.absoluteDir().exists()) << qPrintable(proposed.filePath());
    EXPECT_EQ(proposed.suffix(), QStringLiteral("pdf"));
    EXPECT_TRUE(window->windowTitle().startsWith(proposed.completeBaseName() + QStringLiteral(" (")))
        << qPrintable(proposed.fileName());
    EXPECT_TRUE(ui->boxes.empty());
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/bare.pdf")));

    // The proposed name itself is written as it stands.
    ui->files = {ui->fileStarts.back()};
    action("LayoutExportToPDF")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(proposed.filePath()));
    EXPECT_TRUE(ui->boxes.empty());
}

TEST_F(LayoutPageTest, CtrlDAddsTheChartToTheFavouritesOnAnyPage)
{
    startWithLayouts();
    ASSERT_TRUE(openChart());
    // The Start page is in front: the command's own button is hidden.
    form->ribbon()->ribbon()->setActivePage(
        form->ribbon()->ribbon()->page(QStringLiteral("RibbonPageStart")));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }));
    const std::size_t before = form->bookmarks().items.size();
    whenModal<TBookmarkAddForm>(
        [](TBookmarkAddForm& naming) { QTest::mouseClick(naming.Button1, Qt::LeftButton); });
    QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(form->bookmarks().items.size(), before + 1);
}

TEST_F(LayoutPageTest, TheFramePanelOffersTheAreasTheChartUses)
{
    startWithLayouts();
    TGraphForm* window = openChart("ChartHourglassSingleFamily");
    ASSERT_TRUE(window);
    // A single-family chart: Distances and Lines only.
    EXPECT_EQ(panelCommands("RibbonGroupLayoutOptions"), QStringList({"LayoutDistances", "LayoutLines"}));

    QToolButton* persons = panelButton("RibbonGroupLayoutSelectFrame", "FrameSelectIndi");
    ASSERT_TRUE(persons);
    QMenu* menu = persons->defaultAction()->menu();
    ASSERT_TRUE(menu);
    const QStringList items = entries(menu);
    EXPECT_EQ(items.first(), QStringLiteral("-Contents"));
    EXPECT_TRUE(items.contains(QStringLiteral("-More Frame Options")));
    EXPECT_EQ(items.last(), QStringLiteral("Persons"));

    // Choosing the area selects its boxes and shows the Format page.
    menu->actions().last()->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->IsContentSelected(QStringLiteral("indi")));
    EXPECT_TRUE(action("FrameSelectIndi")->isChecked());
    TRibbon* ribbon = form->ribbon()->ribbon();
    EXPECT_EQ(ribbon->activePage(), ribbon->page(QStringLiteral("RibbonPageFormat")));
    action("FrameSelectNone")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->IsContentSelected(QStringLiteral("indi")));

    shootPanelMenu("ChartHourglassSingleFamily", "RibbonGroupLayoutSelectFrame", "FrameSelectIndi",
                   QStringLiteral("layoutpage-frame-menu"));
}

TEST_F(LayoutPageTest, AListOffersTheBookAndItsOptionsAndSelectsTheOneSubheaderItUses)
{
    startWithLayouts();
    TGraphForm* window = openChart("ReportListOfPersons");
    ASSERT_TRUE(window);
    EXPECT_EQ(panelCommands("RibbonGroupLayoutOptions"),
              QStringList({"LayoutBookConvert", "LayoutSortAndGroup", "LayoutOptions"}));

    const bool first = window->HasContent(QStringLiteral("subheader"));
    const bool second = window->HasContent(QStringLiteral("subheader2"));
    if (first && !second) {
        action("FrameSelectSubheaders")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(window->IsContentSelected(QStringLiteral("subheader")));
        EXPECT_FALSE(window->IsContentSelected(QStringLiteral("subheader2")));
    }
}

TEST_F(LayoutPageTest, ABooksChapterMenuJumpsToEachSection)
{
    startWithLayouts();
    TGraphForm* window = openChart("BookOfAncestors");
    ASSERT_TRUE(window);
    TGraphOutputList* sections = window->GraphOutput()->BookSections();
    ASSERT_TRUE(sections);
    ASSERT_GE(sections->size(), 2u);
    form->EnableMenusNow(true);
    QToolButton* book = panelButton("RibbonGroupLayoutOptions", "LayoutBookChapters");
    ASSERT_TRUE(book);
    QMenu* menu = book->defaultAction()->menu();
    ASSERT_TRUE(menu);
    // The chapters are read when the menu opens, each time anew.
    for (int open = 0; open < 2; ++open) {
        menu->popup(form->mapToGlobal(QPoint(300, 140)));
        QApplication::processEvents();
        menu->close();
    }
    ASSERT_EQ(form->layoutPanels().chapterActions().size(), qsizetype(sections->size()));
    EXPECT_EQ(menu->actions().size(), qsizetype(sections->size() + 2)); // heading, composer
    std::vector<int> counts;
    for (const auto& section : *sections)
        counts.push_back(section->numpages);
    const QStringList pages = chapterPageTexts(counts);
    for (std::size_t i = 0; i < sections->size(); ++i)
        EXPECT_EQ(form->layoutPanels().chapterActions().at(qsizetype(i))->statusTip(), pages[qsizetype(i)]);
    EXPECT_EQ(pages.first(), counts.front() == 1 ? QStringLiteral("Page 1")
                                                 : QStringLiteral("Pages 1- %1").arg(counts.front()));

    // A later chapter with pages of its own (an empty one shows the next).
    qsizetype target = -1;
    for (std::size_t i = 1; i < sections->size(); ++i)
        if (target < 0 && (*sections)[i]->numpages > 0)
            target = qsizetype(i);
    ASSERT_GT(target, 0) << pages.join(u'|').toStdString();
    form->layoutPanels().chapterActions().at(target)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window->TargetOutput(), (*sections)[std::size_t(target)].get()) << pages.join(u'|').toStdString();

    shootPanelMenu("BookOfAncestors", "RibbonGroupLayoutOptions", "LayoutBookChapters",
                   QStringLiteral("layoutpage-chapter-menu"));
}

// The Layout page, its frame panel and the Format page driven by mouse clicks on the ribbon's
// own buttons: each reaches the chart window in front.
TEST_F(LayoutPageTest, TheLayoutAndFormatPagesWorkByMouse)
{
    startWithLayouts();
    TGraphForm* window = openChart("ChartHourglassSingleFamily");
    ASSERT_TRUE(window);
    form->show();
    QApplication::processEvents();
    TRibbon* ribbon = form->ribbon()->ribbon();
    ASSERT_EQ(ribbon->activePage(), ribbon->page(QStringLiteral("RibbonPageLayout")));
    const auto click = [&](QAbstractButton* button, const char* name) {
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 4));
        QApplication::processEvents();
    };

    // Layout: the favourite button runs the window's own command, which asks for a name.
    const std::size_t before = form->bookmarks().items.size();
    whenModal<TBookmarkAddForm>(
        [](TBookmarkAddForm& naming) { QTest::mouseClick(naming.Button1, Qt::LeftButton); });
    click(ribbonButton(*form, "LayoutAddBookmark"), "LayoutAddBookmark");
    EXPECT_EQ(form->bookmarks().items.size(), before + 1);

    // The frame panel: the persons' drop-down, its entry that selects the persons' boxes.
    QToolButton* persons = panelButton("RibbonGroupLayoutSelectFrame", "FrameSelectIndi");
    ASSERT_TRUE(persons);
    QMenu* menu = persons->defaultAction()->menu();
    ASSERT_TRUE(menu);
    QTimer::singleShot(0, menu, [menu] {
        QAction* entry = menu->actions().last();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    });
    click(persons, "FrameSelectIndi");
    EXPECT_TRUE(window->IsContentSelected(QStringLiteral("indi")));
    ASSERT_EQ(ribbon->activePage(), ribbon->page(QStringLiteral("RibbonPageFormat")));
    QApplication::processEvents();
    saveScreenshot(form->grab().toImage(), QStringLiteral("layoutpage-format-by-mouse"));

    // Format: bold is the window's own font command, and the Format page's button runs it.
    QAction* bold = window->action(QStringLiteral("FontBold"));
    ASSERT_TRUE(bold);
    int boldRuns = 0;
    QObject::connect(bold, &QAction::triggered, bold, [&boldRuns] { ++boldRuns; });
    click(ribbonButton(*form, "FormatFontBold"), "FormatFontBold");
    EXPECT_EQ(boldRuns, 1);

    // The Format page's close button: nothing selected, back on the Layout page.
    click(ribbonButton(*form, "FrameSelectNone"), "FrameSelectNone");
    EXPECT_FALSE(window->IsContentSelected(QStringLiteral("indi")));
    EXPECT_EQ(ribbon->activePage(), ribbon->page(QStringLiteral("RibbonPageLayout")));
}

} // namespace
} // namespace tuvo::test

namespace tuvo::test {
namespace {

// A printer whose name the test changes, counting how often its papers are read.
class SwitchingPrinter final : public IPrinterBackend {
public:
    QStringList printerNames() const override { return {name}; }
    QString defaultPrinter() const override { return name; }
    bool isPdfPrinter(const QString&) const override { return false; }
    QList<QPageSize> pageSizes(const QString&) const override
    {
        ++paperReads;
        return {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter), QPageSize(QPageSize::A5)};
    }
    std::optional<TPrinterPaper> currentPaper() const override { return TPrinterPaper{}; }
    int orientation() const override { return orient; }
    void setOrientation(int o) override { orient = o; }
    QPageSize pageSize() const override { return paper; }
    void setPageSize(const QPageSize& size) override { paper = size; }

    QString name = QStringLiteral("Office");
    mutable int paperReads = 0;
    int orient = 2;
    QPageSize paper{QPageSize::Letter};
};

TEST_F(LayoutPageTest, ThePaperMenuIsMadeAgainOnlyForAnotherPrinter)
{
    auto owned = std::make_unique<SwitchingPrinter>();
    SwitchingPrinter* printer = owned.get();
    installPrinterBackend(std::move(owned));
    startWithLayouts();
    ASSERT_TRUE(openChart());
    form->EnableMenusNow(false);
    form->EnableMenusNow(false);
    EXPECT_EQ(printer->paperReads, 1);
    ASSERT_EQ(form->layout().pageSizeActions().size(), 3);
    EXPECT_TRUE(form->layout().pageSizeActions().at(1)->isChecked()); // Letter
    printer->name = QStringLiteral("Hall");
    form->EnableMenusNow(false);
    form->EnableMenusNow(false);
    EXPECT_EQ(printer->paperReads, 2);
    ASSERT_EQ(form->layout().pageSizeActions().size(), 3);
    // A paper chosen from the menu turns the printer to portrait.
    form->layout().pageSizeActions().at(2)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(printer->paper.id(), QPageSize::A5);
    EXPECT_EQ(printer->orient, 1);
}


// A language switch reaches every widget before the open charts are built anew in the new
// language; rebuilding while the change was still being handed on freed widgets it was on
// its way to.
TEST_F(LayoutPageTest, ALanguageSwitchRebuildsTheOpenChartsInTheNewLanguage)
{
    startWithLayouts();
    std::vector<QPointer<TGraphForm>> windows;
    for (const char* command : {"ChartAncestors", "ChartDescendants", "ChartHourglass"}) {
        windows.emplace_back(openChart(command));
        ASSERT_TRUE(windows.back());
    }
    const auto indiCaption = [](TGraphForm* window) {
        return window->TargetOutput()->rendersettings->IndiContents().caption;
    };
    const auto allCaptioned = [&](const QString& caption) {
        return QTest::qWaitFor([&] {
            for (const QPointer<TGraphForm>& window : windows)
                if (!window || indiCaption(window) != caption)
                    return false;
            return true;
        });
    };
    for (int turn = 0; turn < 2; ++turn) {
        useLanguage(lngGERMAN);
        EXPECT_TRUE(allCaptioned(QStringLiteral("Personen")));
        useLanguage(lngENGLISH);
        EXPECT_TRUE(allCaptioned(QStringLiteral("Persons")));
    }
    closeCharts();
}

} // namespace
} // namespace tuvo::test
