/*
 * Tests the wizard that leads from a category and a kind of output, through start persons and
 * options, to a layout and a finished chart window. The fixture redirects the layout folder to a
 * temporary one and installs a scripted person picker and scripted message boxes before it builds
 * the wizard. A test then calls openAt() for page one, continues to page two, where the layouts
 * are listed, and calls finish(), whose second Continue creates the window. One test skips page
 * one and uses the wizard only to choose the layout of an existing book section.
 */
#include "chartwindow/ChartWindowRegistration.h"
#include "chartwindow/wizard/ListWizardForm.h"
#include "controls/AeroWizardButton.h"
#include "controls/WexoCarousel.h"
#include "layout/template/RenderSettings.h"
#include "model/IndividualTexts.h"
#include "model/NameTexts.h"
#include "settings/ui/Confirm.h"
#include "tests/chartwindow/GeneratedFamily.h"
#include "tests/chartwindow/WizardFakes.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/LayoutList.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace tuvo {
namespace {

using test::AnsweringPicker;

class ListWizardTest : public test::GeneratedFamilyTest {
protected:
    void SetUp() override
    {
        GeneratedFamilyTest::SetUp();
        // LayoutDir is shared by the whole program, so the old value is kept for TearDown;
        // otherwise later tests would look in a folder that has been deleted.
        savedLayoutDir = LayoutDir;
        LayoutDir = layouts.path();
        installPersonPicker(&picker);
        auto services = std::make_unique<test::ScriptedUiServices>();
        // Ownership goes to installUiServices() with the move; ui only keeps a view of the boxes
        // recorded there and must not be used after TearDown replaces the services.
        ui = services.get();
        installUiServices(std::move(services));
        RegisterChartWindow(windows);
        wizard = std::make_unique<TListWizardForm>(&windows);
        wizard->resize(640, 540);
    }
    void TearDown() override
    {
        // The wizard goes first, while the windows it refers to, the picker and the services are
        // still in place. The picker is a member of this fixture, so it has to be uninstalled
        // before the fixture is destroyed.
        wizard.reset();
        for (ChartWindowPort* made : madeWindows)
            delete made->widget();
        installUiServices(nullptr);
        installPersonPicker(nullptr);
        LayoutDir = savedLayoutDir;
        GeneratedFamilyTest::TearDown();
    }
    // Page one of a category with the carousel at rest on an item.
    void openAt(int category, int item)
    {
        // The category must be set before Prepare(), which sets up page one for it. The item comes
        // last, because choosing it may start the carousel moving.
        wizard->category = category;
        wizard->Prepare();
        wizard->carousel()->SetItemIndex(item);
        settle();
    }
    void settle()
    {
        // Ticks by hand until the carousel rests, so no test has to wait for a timer or reads the
        // page in the middle of a move.
        while (wizard->carousel()->IsMoving())
            wizard->carousel()->Tick();
    }
    // A report layout file in the layout folder whose condition is the given one.
    void writeReportLayout(const QString& name, const QString& condition)
    {
        // Starts from the standard report layout so that only the condition differs. A failed
        // ASSERT here leaves just this helper; the test itself goes on.
        TRenderSettings layout;
        ASSERT_TRUE(layout.LoadFromXMLResource(QStringLiteral("Standard_TuvoReportLayout")));
        layout.Condition = condition;
        ASSERT_TRUE(layout.SaveToXMLFile(QDir(LayoutDir).filePath(name + QStringLiteral(".TuvoReportLayout"))));
    }
    QListWidgetItem* layoutItem(const QString& caption)
    {
        // Looks for the visible caption, not the file name. The list must be filled, so this is
        // for page two; a missing caption gives null.
        const auto found = wizard->layoutList()->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    ChartWindowPort* finish()
    {
        // Expects the wizard on page two. A null graphform means no output was made; it is
        // returned for the test to check but not recorded, so TearDown has only real windows to
        // delete.
        wizard->ContinueClick();
        ChartWindowPort* made = wizard->graphform;
        if (made)
            madeWindows.push_back(made);
        return made;
    }
    QString nameOf(TIndividual* person) { return NameToPlain(getnamefirstlast(person)); }

    QTemporaryDir layouts;
    QString savedLayoutDir;
    AnsweringPicker picker;
    test::ScriptedUiServices* ui = nullptr;
    // Declared before the wizard, which holds its address, so that it is destroyed after it.
    WindowRegistry windows;
    std::unique_ptr<TListWizardForm> wizard;
    // Windows handed out by finish(). The tests own them, and TearDown deletes their widgets.
    std::vector<ChartWindowPort*> madeWindows;
};

TEST_F(ListWizardTest, AHomePersonNamesAndStartsTheOutput)
{
    // Set before the page is prepared: the wizard takes the home person as start person without
    // asking the picker, which has no answer queued here.
    FAMtree->SetHomeIndividual(start);
    openAt(0, 0);
    EXPECT_TRUE(wizard->currentDescription().contains(nameOf(start)));
    EXPECT_EQ(wizard->question(), getLNG(20300));
    ASSERT_TRUE(wizard->continueButton()->isEnabled());
    QTest::mouseClick(wizard->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(wizard->onPageTwo());
    EXPECT_EQ(wizard->question(), getLNG(20330));
    ASSERT_TRUE(wizard->layoutList()->currentItem());
    // The standard layout is already selected on arrival, so finish() can follow without a choice.
    EXPECT_EQ(wizard->layoutList()->currentItem()->text(), QStringLiteral("Standard"));
    ChartWindowPort* made = finish();
    ASSERT_TRUE(made);
    TGraphOutput* output = made->GraphOutput();
    EXPECT_EQ(output->graphtype, gtAncestors);
    EXPECT_EQ(output->startlist, TPersonList{start});
    EXPECT_EQ(output->LayoutName, QStringLiteral("Standard"));
    EXPECT_GT(output->preparedpages, 0);
}

TEST_F(ListWizardTest, ContinueWaitsForAStartPersonWhereTheKindNeedsOne)
{
    struct Case {
        const char* what;
        int category, item;
        bool home;
        bool enabled;
    } const cases[] = {
        {"ancestors chart, nobody", 0, 0, false, false},
        {"ancestors chart, home person", 0, 0, true, true},
        {"register, nobody", 1, 5, false, false},
        {"list of persons, nobody", 1, 6, false, true},
        {"list of sources", 1, 14, false, true},
        {"book of ancestors, nobody", 2, 0, false, false},
    };
    for (const Case& c : cases) {
        FAMtree->SetHomeIndividual(c.home ? start : nullptr);
        // A new wizard for each case, so that a start person taken over in one case cannot enable
        // Continue in the next.
        wizard = std::make_unique<TListWizardForm>(&windows);
        openAt(c.category, c.item);
        EXPECT_EQ(wizard->continueButton()->isEnabled(), c.enabled) << c.what;
        // The arrow of the wizard button has to agree with the Continue button, as both lead to
        // page two.
        EXPECT_EQ(wizard->wizardButton()->ForwardEnabled(), c.enabled) << c.what;
    }
    // Choosing the start person opens the way and renames the button.
    FAMtree->SetHomeIndividual(nullptr);
    wizard = std::make_unique<TListWizardForm>(&windows);
    openAt(0, 2);
    auto* button = wizard->findChild<QPushButton*>(QStringLiteral("ButtonChangeStartPerson"));
    EXPECT_EQ(button->text(), getLNG(20340));
    // The answer is queued before the click, because the click itself asks the picker.
    picker.singles.push_back(start);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(wizard->continueButton()->isEnabled());
    EXPECT_EQ(button->text(), getLNG(20341));
    EXPECT_TRUE(wizard->currentDescription().contains(nameOf(start)));
}

TEST_F(ListWizardTest, ChosenPersonsAreCountedInTheDescription)
{
    openAt(1, 6);
    auto* button = wizard->findChild<QPushButton*>(QStringLiteral("ButtonChangeStartPersons"));
    // The wizard is not shown in this test, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the button would appear once the wizard does.
    ASSERT_TRUE(button->isVisibleTo(wizard.get()));
    TIndividual* other = (*FAMtree->INDIviduals)[0];
    picker.multiples.push_back({start, other});
    QTest::mouseClick(button, Qt::LeftButton);
    // Two texts are nested: the count goes into 5891 first, and the result replaces %s in 2312.
    // When all persons of the family are chosen, 5890 takes the place of the counted text, as
    // checked below.
    EXPECT_EQ(wizard->currentDescription(),
              getLNG(2312).replace(QStringLiteral("%s"), getLNG(5891).replace(QStringLiteral("%u"), "2")));
    TPickedPersons everybody(FAMtree->INDIviduals->begin(), FAMtree->INDIviduals->end());
    picker.multiples.push_back(everybody);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(wizard->currentDescription(), getLNG(2312).replace(QStringLiteral("%s"), getLNG(5890)));
    // Cancelling keeps the choice.
    QTest::mouseClick(button, Qt::LeftButton);
    // No answer was queued for this last click, which stands for a cancelled picker.
    EXPECT_EQ(wizard->startindis.size(), everybody.size());
}

TEST_F(ListWizardTest, ChangingTheEventKindChangesTheDescriptionAtOnce)
{
    openAt(1, 11);
    auto* kinds = wizard->findChild<QComboBox*>(QStringLiteral("OptionEventType"));
    ASSERT_TRUE(kinds->isVisibleTo(wizard.get()));
    EXPECT_EQ(kinds->currentData().toInt(), int(evOCCU));
    // The texts of the event kinds are numbered from 9100 by event code, so the description must
    // end with the text of the code selected in the box.
    EXPECT_TRUE(wizard->currentDescription().endsWith(getLNG(9100 + evOCCU)));
    const int birth = kinds->findData(int(evBIRT));
    ASSERT_GE(birth, 0);
    kinds->setFocus();
    kinds->setCurrentIndex(birth);
    // Qt sends activated() only when the user chooses an entry, not on setCurrentIndex(), so the
    // test sends it itself.
    emit kinds->activated(birth);
    EXPECT_EQ(wizard->evcode, evBIRT);
    EXPECT_TRUE(wizard->currentDescription().endsWith(getLNG(9100 + evBIRT)));
}

TEST_F(ListWizardTest, TheLivingOnlyOptionSetsItsConditionOverTheLayouts)
{
    // Written before page two opens, since the layouts are read when that page is filled.
    writeReportLayout(QStringLiteral("Men"), QStringLiteral("SEX=\"M\""));
    openAt(1, 12);
    auto* living = wizard->findChild<QCheckBox*>(QStringLiteral("OptionLivingOnly"));
    ASSERT_TRUE(living->isVisibleTo(wizard.get()));
    QTest::mouseClick(living, Qt::LeftButton);
    wizard->ContinueClick();
    QListWidgetItem* men = layoutItem(QStringLiteral("Men"));
    ASSERT_TRUE(men);
    wizard->layoutList()->setCurrentItem(men);
    ChartWindowPort* made = finish();
    ASSERT_TRUE(made);
    // The option replaces the layout's condition and does not add to it: SEX="M" is gone, although
    // the layout is still the one named "Men".
    EXPECT_EQ(made->GraphOutput()->rendersettings->Condition, QStringLiteral("DECEASED=\"\""));
    EXPECT_EQ(made->GraphOutput()->LayoutName, QStringLiteral("Men"));
}

TEST_F(ListWizardTest, BackAndForwardFillTheLayoutsAgain)
{
    openAt(1, 14);
    wizard->ContinueClick();
    const int before = wizard->layoutList()->count();
    EXPECT_FALSE(wizard->wizardButton()->ForwardEnabled());
    // Added while page two is open, so it can appear only if going back and forward reads the
    // folder again. The count then grows by exactly one.
    writeReportLayout(QStringLiteral("Later"), QString());
    wizard->BackClick();
    EXPECT_FALSE(wizard->onPageTwo());
    // The wizard itself is not shown here, so the second half decides: going back must have taken
    // away the carousel's own hidden state.
    EXPECT_TRUE(wizard->carousel()->isVisible() || !wizard->carousel()->isHidden());
    EXPECT_EQ(wizard->question(), getLNG(20310));
    wizard->ContinueClick();
    EXPECT_EQ(wizard->layoutList()->count(), before + 1);
    EXPECT_TRUE(layoutItem(QStringLiteral("Later")));
}

TEST_F(ListWizardTest, AKindThatMakesNoOutputShowsTheErrorBox)
{
    openAt(1, 14);
    wizard->ContinueClick();
    // Done only after page two is filled, so that the failure comes from creating the output and
    // not from an earlier step.
    ClearOutputKinds();
    EXPECT_FALSE(finish());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes.front().flags & MB_ICONHAND);
    EXPECT_TRUE(ui->boxes.front().text.startsWith(QStringLiteral("CreateGraphOutput failed.")));
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
}

// A layout name that wraps onto two lines shows both whole, at the opening size, in either
// language.
TEST_F(ListWizardTest, ALongLayoutNameShowsWhole)
{
    FAMtree->SetHomeIndividual(start);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        SCOPED_TRACE(language == lngGERMAN ? "German" : "English");
        setLanguage(language);
        // Not resized, unlike the wizard from SetUp, because the opening size is what is being
        // tested.
        wizard = std::make_unique<TListWizardForm>(&windows);
        openAt(0, 0);
        wizard->show();
        wizard->ContinueClick();
        ASSERT_TRUE(wizard->onPageTwo());
        // The list has to be laid out before its item rectangles mean anything.
        QCoreApplication::processEvents();
        QListWidget* list = wizard->layoutList();
        QListWidgetItem* item = layoutItem(QStringLiteral("Hamburg by Night"));
        ASSERT_TRUE(item);
        const QModelIndex index = list->indexFromItem(item);
        const QRect shown = list->visualRect(index);
        const QSize whole = list->sizeHintForIndex(index);
        EXPECT_GE(shown.height(), whole.height());
        EXPECT_GE(shown.width(), whole.width());
        // Makes sure the name really wraps: the wanted height must exceed the icon plus one line
        // of text. With a name on one line the two checks above would prove little.
        EXPECT_GT(whole.height(), list->iconSize().height() + list->fontMetrics().height());
        wizard->hide();
    }
    // The language is shared by the program and the loop ends in German, so it is put back for the
    // tests that follow.
    setLanguage(lngENGLISH);
}

TEST_F(ListWizardTest, LayoutNamesAsListed)
{
    // Leading asterisks are dropped from the caption, while the file name keeps exactly one. Only
    // names with an asterisk get underscores for spaces and dots: "*Classic V1.0" becomes
    // "*Classic_V1_0", but "My Layout" keeps its space.
    struct Case {
        const char* listed;
        const char* caption;
        const char* file;
    } const cases[] = {
        {"**Standard", "Standard", "*Standard"},
        {"*Hamburg by Night", "Hamburg by Night", "*Hamburg_by_Night"},
        {"*Classic V1.0", "Classic V1.0", "*Classic_V1_0"},
        {"My Layout", "My Layout", "My Layout"},
    };
    for (const Case& c : cases) {
        const TWizardLayout layout = wizardLayout(QString::fromUtf8(c.listed));
        EXPECT_EQ(layout.caption, QString::fromUtf8(c.caption)) << c.listed;
        EXPECT_EQ(layout.file, QString::fromUtf8(c.file)) << c.listed;
    }
}

// Page two alone, on a section of a book: chart or report layouts by the section, and a place
// list keeps what it shows with each place.
TEST_F(ListWizardTest, SelectLayoutOnlyOffersTheSectionsLayoutsAndKeepsInclude)
{
    TGraphForm& window = open(gtBookOfAncestors);
    TGraphOutputList& sections = *window.GraphOutput()->BookSections();
    auto places = CreateGraphOutput(gtLocations, {}, {}, nullptr);
    ASSERT_TRUE(places);
    places->LoadLayout(QStringLiteral("Standard"), QString());
    // Set after LoadLayout(), so that it differs from what the layout brought along and a later
    // loss would show.
    places->rendersettings->CreateAssociatedElements = caeEvents;
    places->book = window.GraphOutput();
    // The book's list takes ownership below; the plain pointer stays usable because the section
    // object itself does not move.
    TGraphOutput* placeSection = places.get();
    sections.push_back(std::move(places));
    TIndividual* const persons[] = {start};
    auto pages = CreateGraphOutput(gtAncestorsPage, persons, {}, nullptr);
    ASSERT_TRUE(pages);
    pages->LoadLayout(QStringLiteral("Standard"), QString());
    pages->book = window.GraphOutput();
    TGraphOutput* chartSection = pages.get();
    sections.push_back(std::move(pages));
    const std::vector<TBuiltInLayout>& chartLayouts = builtInLayouts(kChartLayoutFamily);
    const std::vector<TBuiltInLayout>& reportLayouts = builtInLayouts(kReportLayoutFamily);
    struct Case {
        const char* what;
        TGraphOutput* section;
        const std::vector<TBuiltInLayout>* family;
    } const cases[] = {
        {"chart section", nullptr, &chartLayouts},
        {"place list", placeSection, &reportLayouts},
    };
    for (const Case& c : cases) {
        // A null section in the table stands for chartSection.
        TGraphOutput* section = c.section ? c.section : chartSection;
        QStringList offered;
        // Must be arranged before SelectLayoutOnly(), which does not return until the page is
        // closed. The callback collects what is offered and closes the page with Continue.
        test::whenModal<TListWizardForm>([&](TListWizardForm& page) {
            for (int i = 0; i < page.layoutList()->count(); ++i)
                offered << page.layoutList()->item(i)->data(Qt::UserRole).toString();
            EXPECT_TRUE(page.onPageTwo()) << c.what;
            EXPECT_EQ(page.continueButton()->text(), getLNG(3000)) << c.what;
            // There is no page one to return to in this mode.
            EXPECT_FALSE(page.wizardButton()->BackEnabled()) << c.what;
            page.ContinueClick();
        });
        TListWizardForm page(nullptr);
        page.SelectLayoutOnly(&window, section);
        // Equal counts together with the names checked below show that no layouts of the other
        // family are mixed in. The temporary folder holds no layout files in this test, so only
        // built-in ones can appear.
        ASSERT_EQ(offered.size(), qsizetype(c.family->size())) << c.what;
        for (const TBuiltInLayout& layout : *c.family)
            EXPECT_TRUE(offered.contains(wizardLayout(QLatin1String(layout.name)).file)) << c.what << layout.name;
        EXPECT_EQ(section->LayoutName, QStringLiteral("Standard")) << c.what;
    }
    // Continue applied "Standard" to the place list once more, and the setting made by hand before
    // must have survived it.
    EXPECT_EQ(placeSection->rendersettings->CreateAssociatedElements, caeEvents);
}

TEST_F(ListWizardTest, Pictures)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    FAMtree->SetHomeIndividual(start);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        wizard = std::make_unique<TListWizardForm>(&windows);
        // Each language gets a new wizard, so the size from SetUp has to be given again to keep
        // the pictures alike.
        wizard->resize(640, 540);
        openAt(1, 11);
        wizard->show();
        QCoreApplication::processEvents();
        test::saveScreenshot(wizard->grab().toImage(), QStringLiteral("listwizard-page1") + suffix);
        wizard->ContinueClick();
        // Lets page two be laid out and painted before it is grabbed.
        QCoreApplication::processEvents();
        test::saveScreenshot(wizard->grab().toImage(), QStringLiteral("listwizard-page2") + suffix);
        wizard->hide();
    }
    setLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo
