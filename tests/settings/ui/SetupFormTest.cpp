// The settings dialog, driven offscreen the way a user would: opened by its entry points,
// boxes clicked, lists chosen, rule links clicked.

#include "settings/ui/SetupForm.h"
#include "model/EventCodes.h"
#include "model/TaskCheck.h"
#include "model/TaskSettings.h"
#include "model/TempleFile.h"
#include "platform/IniFile.h"
#include "settings/DateFormat.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "settings/ShellServices.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/LDSTempleEditor.h"
#include "settings/ui/LanguageList.h"
#include "settings/ui/SetupHooks.h"
#include "settings/ui/TaskCheckListBox.h"

#include "tests/settings/SettingsTestSupport.h"
#include "tests/settings/ui/UiTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace tuvo {
namespace {

class SetupFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        places = test::privateProgramLocations(QStringLiteral("setup"));
        setProgramLocations(places);
        setLanguage(lngENGLISH);
        TuvoVersion = QStringLiteral("1.0.0");
        InitEventCodeTables();
        InitTaskChecks();
        SetDateFormat(QStringLiteral("d.M.yyyy"));
        SetupFormHooks& hooks = setupFormHooks();
        hooks.checkTasksNow = [this] { ++checksRun; };
        hooks.processRunner = [this](const QString& program, const QStringList& arguments) {
            calls << (QStringList{program} + arguments).join(u' ');
            ProcessResult result;
            result.started = true;
            result.exitCode = 0;
            if (arguments.value(0) == QLatin1String("query"))
                result.out = associatedWith.toUtf8() + '\n';
            return result;
        };
        hooks.programPath = QStringLiteral("/opt/my tools/tuvo");
        CreateSetupForm();
        form = SetupForm;
    }

    // Opens the dialog by an entry point, lets `act` look at it and closes it.
    void openAndAct(const std::function<void()>& open, const std::function<void(TSetupForm*)>& act)
    {
        test::ModalDriver driver([&](QWidget* modal) {
            auto* dialog = qobject_cast<TSetupForm*>(modal);
            if (dialog)
                act(dialog);
            modal->close();
        });
        open();
        EXPECT_TRUE(driver.ran());
    }

    // Shows the dialog without its modal loop, so that a test can act step by step.
    void showOn(int page)
    {
        form->PageControl->setCurrentIndex(page);
        form->show();
        QApplication::processEvents();
    }

    ProgramLocations places;
    TSetupForm* form = nullptr;
    int checksRun = 0;
    QString associatedWith;
    QStringList calls;
};

// Every text the dialog shows that is no text at all: an unknown number ("<5700>").
QStringList placeholderTexts(QWidget* root)
{
    static const QRegularExpression placeholder(QStringLiteral("<\\d+>"));
    QStringList found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            text = box->currentText();
        if (placeholder.match(text).hasMatch())
            found << widget->objectName() + QStringLiteral(": ") + text;
    }
    auto* tabs = root->findChild<QTabWidget*>();
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (placeholder.match(tabs->tabText(i)).hasMatch())
            found << tabs->tabText(i);
    }
    return found;
}

TEST_F(SetupFormTest, EntryPointsOpenTheirPagesInBothLanguages)
{
    TaskChecks.GetItem(5)->id = 777;
    const char* pageNames[] = {"appearance", "files", "person", "tasks", "slideshow", "about"};
    for (const TLanguages lng : {lngENGLISH, lngGERMAN}) {
        setLanguage(lng);
        const QString language = lng == lngGERMAN ? QStringLiteral("de") : QStringLiteral("en");
        openAndAct([] { EXPECT_EQ(SlideShowSetup(), int(QDialog::Rejected)); },
                   [](TSetupForm* dialog) {
                       EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->TabSlideshow);
                   });
        openAndAct([] { TasksSetup(777); },
                   [](TSetupForm* dialog) {
                       EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->TabTasks);
                       EXPECT_EQ(dialog->TaskChecksListbox->currentRow(), 5);
                   });
        openAndAct([] { AboutSetup(); },
                   [&](TSetupForm* dialog) {
                       EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->TabPlugins);
                       EXPECT_EQ(dialog->windowTitle(), getLNG(5700));
                       EXPECT_EQ(dialog->OKButton->text(), getLNG(3000));
                       EXPECT_EQ(dialog->LangList->itemText(dialog->LangList->currentIndex()), LNGnames[lng]);
                       for (int page = 0; page < dialog->PageControl->count(); ++page) {
                           dialog->PageControl->setCurrentIndex(page);
                           QApplication::processEvents();
                           EXPECT_EQ(placeholderTexts(dialog), QStringList()) << pageNames[page];
                           EXPECT_EQ(dialog->PageControl->tabText(page),
                                     getLNG(GetTag(dialog->PageControl->widget(page))));
                           test::saveScreenshot(
                               dialog->grab().toImage(),
                               QStringLiteral("setup-%1-%2").arg(language, QLatin1String(pageNames[page])));
                       }
                       dialog->PageControl->setCurrentIndex(TSetupForm::pgAbout);
                   });
        // The preferences command opens the page last used.
        openAndAct(
            [] { PreferencesSetup(); },
            [](TSetupForm* dialog) { EXPECT_EQ(dialog->PageControl->currentWidget(), dialog->TabPlugins); });
        // The list is emptied while the dialog is hidden.
        EXPECT_EQ(form->LangList->count(), 0);
    }
}

TEST_F(SetupFormTest, ConfirmationBoxesAndFlagsStayInStep)
{
    ConfirmIndiDelete = true;
    ConfirmDeleteSourceCitF = true;
    CheckForUpdatesF = false;
    showOn(TSetupForm::pgAppearance);
    EXPECT_TRUE(form->ConfirmIndividualDelete->isChecked());
    EXPECT_TRUE(form->ConfirmSourceCitDelete->isChecked());
    EXPECT_FALSE(form->ConfirmTaskDelete->isChecked());
    EXPECT_FALSE(form->CheckForUpdates->isChecked());

    // A click on one box takes every box into its flag.
    form->ConfirmIndividualDelete->setChecked(false);
    form->ConfirmTaskDelete->setChecked(true);
    EXPECT_TRUE(ConfirmIndiDelete); // not yet clicked
    // (A click at the box's indicator: the box is wider than its text.)
    QTest::mouseClick(form->CheckForUpdates, Qt::LeftButton, {},
                      QPoint(8, form->CheckForUpdates->height() / 2));
    EXPECT_FALSE(ConfirmIndiDelete);
    EXPECT_TRUE(ConfirmDeleteTaskF);
    EXPECT_TRUE(ConfirmDeleteSourceCitF);
    EXPECT_TRUE(CheckForUpdatesF);
}

TEST_F(SetupFormTest, EventColumnsAndTheirLists)
{
    showOn(TSetupForm::pgPerson);
    QComboBox* firstFamily = form->FamEventCode[0];
    EXPECT_EQ(firstFamily->currentData().toInt(), FamPanelEvents[0]);
    EXPECT_EQ(form->IndiEventCode[0]->currentData().toInt(), IndiPanelEvents[0]);
    const auto indiBefore = IndiPanelEvents;
    const int marriage = firstFamily->findData(int(evMARR));
    ASSERT_GE(marriage, 0);
    emit firstFamily->activated(marriage);
    EXPECT_EQ(FamPanelEvents[0], evMARR);
    EXPECT_EQ(IndiPanelEvents, indiBefore);
    EXPECT_EQ(form->FamEventCode[0]->currentData().toInt(), int(evMARR));

    // LDS support adds the ordinances to the lists at once.
    EXPECT_LT(form->IndiEventCode[0]->findData(int(evBAPL)), 0);
    form->checkLDSsupport->setChecked(true);
    EXPECT_TRUE(LDSsupport);
    EXPECT_GE(form->IndiEventCode[0]->findData(int(evBAPL)), 0);
    EXPECT_GE(form->FamEventCode[3]->findData(int(evSLGS)), 0);
    EXPECT_TRUE(form->EditLDStemples->isVisible());
}

TEST_F(SetupFormTest, SlideShowPageKeepsTheTimesInStep)
{
    SlideShowFrameDelay = 5;
    slideshowtextdelay = 3;
    slideshowstyleset = kSlideshowImages | kSlideshowVideo;
    showOn(TSetupForm::pgSlideshow);
    EXPECT_TRUE(form->SlidePictures->isChecked());
    EXPECT_TRUE(form->SlideVideo->isChecked());
    EXPECT_FALSE(form->SlideSound->isChecked());
    form->SlideShowDelay->setValue(2);
    EXPECT_EQ(slideshowtextdelay, 1);
    EXPECT_EQ(form->SlideShowTitleDisplayTime->value(), 1);
    form->SlideShowDelay->setValue(1);
    EXPECT_EQ(slideshowtextdelay, 0);
    EXPECT_FALSE(form->SlideShowShowTitle->isChecked());
    EXPECT_FALSE(form->SlideShowTitleDisplayTime->isEnabled());
    form->SlideSound->setChecked(true);
    form->SlidePictures->setChecked(false);
    EXPECT_EQ(slideshowstyleset, kSlideshowSound | kSlideshowVideo);
}

TEST_F(SetupFormTest, TemplesAreAddedRenamedAndKeepUniqueCodes)
{
    LDSsupport = true;
    showOn(TSetupForm::pgPerson);
    QTest::mouseClick(form->EditLDStemples, Qt::LeftButton);
    TLDSTempleEditor* editor = form->LDSPanel;
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->LDSList->count(), LDSTemples->count());
    EXPECT_EQ(editor->LDSList->currentRow(), 0);
    const QString firstCode = editor->SelectedTemple()->abbr;
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("setup-en-temples"));

    QTest::mouseClick(editor->AddLDStemple, Qt::LeftButton);
    EXPECT_EQ(editor->LDStempleAbbr->text(), QStringLiteral("TEMP1"));
    QTest::mouseClick(editor->AddLDStemple, Qt::LeftButton);
    EXPECT_EQ(editor->SelectedTemple()->abbr, QStringLiteral("TEMP2"));

    // A new name goes into the list and the file.
    editor->LDSTempleName->setText(QStringLiteral("Zürich Test"));
    editor->NameEdited();
    // A code another temple has is put back.
    editor->LDStempleAbbr->setText(firstCode);
    editor->CodeEdited();
    EXPECT_EQ(editor->LDStempleAbbr->text(), QStringLiteral("TEMP2"));
    EXPECT_EQ(editor->SelectedTemple()->abbr, QStringLiteral("TEMP2"));
    EXPECT_FALSE(editor->ErrorLabel->isVisible());

    std::optional<IniFile> file = IniFile::load(LDSTempleFileToWrite());
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->valueExists(kLDSTempleSection, QStringLiteral("TEMP1")));
    EXPECT_EQ(file->readString(kLDSTempleSection, QStringLiteral("TEMP1"), QStringLiteral("?")), QString());
    EXPECT_EQ(file->readString(kLDSTempleSection, QStringLiteral("TEMP2")), QStringLiteral("Zürich Test"));
    EXPECT_EQ(file->readString(kLDSTempleSection, firstCode), LDSTemples->Items(0)->name);

    // Deleting takes the temple out of the list and the file.
    QTest::mouseClick(editor->DeleteLDStemple, Qt::LeftButton);
    file = IniFile::load(LDSTempleFileToWrite());
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->valueExists(kLDSTempleSection, QStringLiteral("TEMP2")));
    QTest::mouseClick(editor->CloseButton, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
}

// The centre of a rule's link as the list drew it.
QPoint linkCentre(TTaskCheckListBox* list, int row, const QString& href)
{
    QApplication::processEvents(); // the rows are laid out
    list->viewport()->grab();      // drawing lays out the links
    const HTMLdisplay::TLinkList* links = list->DrawnLinks(row);
    if (!links) {
        ADD_FAILURE() << "no links drawn in row " << row;
        return {-1, -1};
    }
    for (const auto& link : *links) {
        if (link->href == href)
            return list->LinkRect(row, *link).center();
    }
    return {-1, -1};
}

TEST_F(SetupFormTest, RuleLinksOpenTheirMenusAndClosingRunsTheChecksOnce)
{
    showOn(TSetupForm::pgTasks);
    TTaskCheckListBox* list = form->TaskChecksListbox;
    ASSERT_EQ(list->count(), TaskChecks.Count());
    // A rule without span gets one through the comparison menu.
    TaskChecks.GetItem(0)->date2add = {};
    TaskChecks.GetItem(0)->checktype = ctDateCompare;
    form->SetupTaskSheet();
    const QPoint comparison = linkCentre(list, 0, QStringLiteral("COMPARISON"));
    ASSERT_NE(comparison, QPoint(-1, -1));
    EXPECT_EQ(list->LinkAt(comparison) ? list->LinkAt(comparison)->href : QString(),
              QStringLiteral("COMPARISON"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, comparison);
    EXPECT_TRUE(form->TaskPopupMenuComparison->isVisible());
    test::saveScreenshot(form->TaskPopupMenuComparison->grab().toImage(),
                         QStringLiteral("setup-en-tasks-menu"));
    QAction* atLeast = nullptr;
    for (QAction* action : form->TaskPopupMenuComparison->actions()) {
        if (GetTag(action) == 8412)
            atLeast = action;
    }
    ASSERT_NE(atLeast, nullptr);
    EXPECT_EQ(atLeast->text(), QStringLiteral("(...) must be at least (...) (...) after (...)"));
    atLeast->trigger();
    form->TaskPopupMenuComparison->hide();
    EXPECT_EQ(TaskChecks.GetItem(0)->date2add, (TTaskCheckSpan{-1, 0, 0}));
    EXPECT_TRUE(TaskChecks.GetItem(0)->severe);
    EXPECT_TRUE(TaskChecks.modified);
    EXPECT_TRUE(form->RunTaskChecks);

    // The span's number field opens over its link; letters give 1 with the sign kept.
    TaskChecks.GetItem(0)->date2add = {-12, 0, 0};
    form->SetupTaskSheet();
    const QPoint span = linkCentre(list, 0, QStringLiteral("TIMESPAN"));
    ASSERT_NE(span, QPoint(-1, -1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, span);
    ASSERT_TRUE(form->EditTimespan->isVisible());
    EXPECT_EQ(form->EditTimespan->text(), QStringLiteral("12"));
    EXPECT_TRUE(form->EditTimespan->geometry().contains(span));
    form->EditTimespan->setText(QStringLiteral("two"));
    QTest::keyClick(form->EditTimespan, Qt::Key_Return);
    EXPECT_FALSE(form->EditTimespan->isVisible());
    EXPECT_EQ(TaskChecks.GetItem(0)->date2add, (TTaskCheckSpan{-1, 0, 0}));

    // A date link opens the date menu, whose events submenu lists the events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, linkCentre(list, 0, QStringLiteral("DATE2")));
    EXPECT_TRUE(form->TaskPopupMenuDate->isVisible());
    EXPECT_EQ(form->TaskPopupMenuEvents->actions().size(), 33);
    for (QAction* action : form->TaskPopupMenuEvents->actions()) {
        if (GetTag(action) == 9100 + evBURI)
            action->trigger();
    }
    form->TaskPopupMenuDate->hide();
    EXPECT_EQ(TaskChecks.GetItem(0)->date2, cdIndiEvent);
    EXPECT_EQ(TaskChecks.GetItem(0)->date2eventcode, evBURI);

    EXPECT_EQ(checksRun, 0);
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    EXPECT_EQ(checksRun, 1);
    // Opened and closed again without a change, nothing runs.
    openAndAct([] { TasksSetup(0); }, [](TSetupForm*) {});
    EXPECT_EQ(checksRun, 1);
}

TEST_F(SetupFormTest, ASelectedRulesLinksTakeTheSelectionsTextColour)
{
    showOn(TSetupForm::pgTasks);
    TTaskCheckListBox* list = form->TaskChecksListbox;
    const QColor link(0, 160, 0), selection(0, 0, 160), selectedText(255, 255, 0);
    QPalette palette = list->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Link, link);
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, selectedText);
    }
    list->setPalette(palette);
    list->setCurrentRow(1);
    // The colours drawn inside each row's first link: the selected row's in the selection's
    // text colour, the other's in the link colour.
    const auto colours = [&](int row) {
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        const HTMLdisplay::TLinkList* links = list->DrawnLinks(row);
        EXPECT_TRUE(links && !links->empty()) << row;
        QSet<QRgb> seen;
        if (!links || links->empty())
            return seen;
        const QRect rect = list->LinkRect(row, *links->front()) & image.rect();
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                seen.insert(image.pixel(x, y) & 0xFFFFFF);
        return seen;
    };
    const QSet<QRgb> selected = colours(1);
    EXPECT_TRUE(selected.contains(selectedText.rgb() & 0xFFFFFF));
    EXPECT_FALSE(selected.contains(link.rgb() & 0xFFFFFF));
    const QSet<QRgb> plain = colours(0);
    EXPECT_TRUE(plain.contains(link.rgb() & 0xFFFFFF));
    test::saveScreenshot(list->viewport()->grab().toImage(), QStringLiteral("setup-en-tasks-selected"));
}

TEST_F(SetupFormTest, ARebuiltRuleListStaysWhereItWas)
{
    showOn(TSetupForm::pgTasks);
    QScrollBar* bar = form->TaskChecksListbox->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    form->TaskChecksListbox->setCurrentRow(1);
    bar->setValue(bar->maximum());
    const int top = bar->value();
    form->SetupTaskSheet();
    EXPECT_EQ(bar->value(), top);
    EXPECT_EQ(form->TaskChecksListbox->currentRow(), 1);
}

TEST_F(SetupFormTest, AddDeleteAndResetOfRules)
{
    const ProgramLocations settings = test::privateProgramLocations(QStringLiteral("setup-store"));
    setProgramLocations(settings);
    InitSettingsStore();
    RegisterTaskSettings();
    const int defaults = TaskChecks.Count();
    showOn(TSetupForm::pgTasks);
    QTest::mouseClick(form->AddTaskCheckButton, Qt::LeftButton);
    EXPECT_EQ(TaskChecks.Count(), defaults + 1);
    EXPECT_EQ(form->TaskChecksListbox->currentRow(), defaults);
    EXPECT_EQ(TaskChecks.GetItem(defaults)->id, kFirstUserTaskCheckId);
    form->TaskChecksListbox->setCurrentRow(0);
    QTest::mouseClick(form->DeleteTaskCheckButton, Qt::LeftButton);
    EXPECT_EQ(TaskChecks.Count(), defaults);
    StoreTaskChecks();
    ASSERT_TRUE(RegFlush());

    // Reset, stored at shutdown, and read by the next start.
    QTest::mouseClick(form->EditTaskResetToDefaults, Qt::LeftButton);
    EXPECT_EQ(TaskChecks.Count(), defaults);
    StoreTaskChecks();
    ASSERT_TRUE(RegFlush());
    InitSettingsStore();
    FreeTaskChecks();
    LoadTaskChecks();
    EXPECT_EQ(TaskChecks.Count(), defaults);
    EXPECT_EQ(TaskChecks.FindByID(kFirstUserTaskCheckId), nullptr);
}

TEST_F(SetupFormTest, FileAssociationStatesAndTheAssociateButton)
{
    const struct {
        QString answer;
        int text;
    } states[] = {
        {QString(), 5702}, {QStringLiteral("tuvo.desktop"), 5703}, {QStringLiteral("gramps.desktop"), 5704}};
    for (const auto& state : states) {
        associatedWith = state.answer;
        form->ShowAssociationState();
        EXPECT_EQ(form->Label2->text(), getLNG(state.text));
        EXPECT_EQ(GetTag(form->Label2), state.text);
    }
    calls.clear();
    associatedWith = QStringLiteral("tuvo.desktop");
    QTest::mouseClick(form->AssociateButton, Qt::LeftButton);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("xdg-mime default tuvo.desktop application/x-gedcom"),
                                  QStringLiteral("xdg-mime query default application/x-gedcom")}));
    EXPECT_EQ(form->Label2->text(), getLNG(5703));
    const QByteArray entry = test::readBytes(desktopFilePath());
    EXPECT_TRUE(entry.contains("Exec=\"/opt/my tools/tuvo\" %f\n")) << entry.toStdString();
    // The label keeps its state across a language change.
    PreLanguage();
    PostLanguage(lngGERMAN);
    EXPECT_EQ(form->Label2->text(), getLNG(5703));
}

TEST_F(SetupFormTest, FoldersComeFromThePickerAndTheFields)
{
    QStringList asked;
    QString personalSeen;
    setupFormHooks().pickFolder = [&](QWidget*, const QString& title, const QString& start) {
        asked << title + u'|' + start;
        return QStringLiteral("/home/ann/Layouts");
    };
    setupFormHooks().personalFolderChanged = [&](const QString& folder) { personalSeen = folder; };
    PersonalDir = QStringLiteral("/home/ann");
    LayoutDir = QStringLiteral("/srv/layouts");
    showOn(TSetupForm::pgFilesAndFolders);
    EXPECT_EQ(form->EditPersonalFolder->text(), PersonalDir);
    QTest::mouseClick(form->LayoutFolderButton, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{getLNG(5705) + QStringLiteral("|/srv/layouts")});
    EXPECT_EQ(LayoutDir, QStringLiteral("/home/ann/Layouts"));
    EXPECT_EQ(LayoutFolder(), LayoutDir);
    form->EditPersonalFolder->setText(QStringLiteral("/home/ann/Family"));
    EXPECT_EQ(PersonalDir, QStringLiteral("/home/ann/Family"));
    EXPECT_EQ(personalSeen, PersonalDir);
    emit form->ComboExceptionsToNotes->activated(2);
    EXPECT_EQ(ExceptionsToNotesSetting, 2);
}

TEST_F(SetupFormTest, ChoosingALanguageSwitchesEveryWindowUnlessItsDownloadFails)
{
    QLabel other;
    SetTag(&other, 5720);
    SetFormLanguage(&other);
    bool downloadWorks = false;
    ShellServices& services = shellServices();
    services.updaterDataAvailable = [] { return true; };
    services.updaterItems = [] {
        return QList<DownloadableItemFacts>{{QStringLiteral("Norsk"),
                                             QStringLiteral("language"),
                                             QStringLiteral("norsk.lng"),
                                             {},
                                             QStringLiteral("Bo"),
                                             QStringLiteral("1.0")}};
    };
    services.updaterInstall = [&](const DownloadableItemFacts&) { return downloadWorks; };
    showOn(TSetupForm::pgAppearance);
    ASSERT_EQ(form->LangList->count(), 3);
    form->LangList->showPopup();
    test::saveScreenshot(form->LangList->view()->window()->grab().toImage(),
                         QStringLiteral("setup-en-languages"));
    // Rows as high as the one-line fields less their frame, and never less than the text.
    const int rowHeight = form->LangList->view()->visualRect(form->LangList->model()->index(0, 0)).height();
    EXPECT_GE(rowHeight, form->EditDateFormat->sizeHint().height() - 4);
    EXPECT_GT(rowHeight, QFontMetrics(form->LangList->view()->font()).height());
    form->LangList->hidePopup();

    emit form->LangList->activated(2); // Norsk, whose download fails
    EXPECT_EQ(LNG, lngENGLISH);
    EXPECT_TRUE(form->LanguageMessage->isVisible());
    EXPECT_TRUE(form->LanguageMessage->text().contains(QStringLiteral("Norsk")));
    EXPECT_EQ(form->LangList->currentIndex(), 1);

    emit form->LangList->activated(0); // Deutsch
    EXPECT_EQ(LNG, lngGERMAN);
    EXPECT_EQ(other.text(), getLNG(5720));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(form->PageControl->tabText(0), QStringLiteral("Darstellung"));
    EXPECT_EQ(form->LangList->currentIndex(), 0);

    test::writeBytes(places.dataFolder + QStringLiteral("/norsk.lng"),
                     "[Customizer]\r\n1=Norsk\r\n5720=Utseende\r\n");
    downloadWorks = true;
    emit form->LangList->activated(2);
    EXPECT_EQ(LNG, lngEXTERNAL);
    EXPECT_EQ(LNGfile, QStringLiteral("norsk.lng"));
    EXPECT_EQ(other.text(), QStringLiteral("Utseende"));
}

TEST_F(SetupFormTest, TheLastLanguageEntryFetchesTheFeed)
{
    int fetches = 0;
    int notified = 0;
    bool failed = false;
    ShellServices& services = shellServices();
    services.updaterDataAvailable = [] { return false; };
    services.updaterDataFailed = [&] { return failed; };
    services.updaterFetchInfoSync = [&](const QString& language, const QString& product,
                                        const QString& version) {
        ++fetches;
        EXPECT_EQ(language, QStringLiteral("en"));
        EXPECT_EQ(product, QStringLiteral("tuvo"));
        EXPECT_EQ(version, QStringLiteral("1.0.0"));
        failed = true;
    };
    setupFormHooks().updaterNotify = [&] { ++notified; };
    showOn(TSetupForm::pgAppearance);
    ASSERT_EQ(form->LangList->itemText(2), getLNG(5745));
    emit form->LangList->activated(2);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(form->LangList->itemText(2), getLNG(5746));
    EXPECT_FALSE(form->ProgressBar1->isVisible());
    form->LangList->hidePopup();
}

TEST_F(SetupFormTest, ChangedRegionalSettingsTranslateTheWindowsAgain)
{
    QLabel other;
    SetTag(&other, 5720);
    SetFormLanguage(&other);
    setLanguage(lngGERMAN); // as if the language had changed without the windows knowing
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form, &change);
    EXPECT_EQ(other.text(), QStringLiteral("Darstellung"));
}

TEST_F(SetupFormTest, AboutPageShowsPluginsAndActsOnItsLinks)
{
    shellServices().loadPlugins = [] {
        PluginFacts plugin;
        plugin.fileDescription = QStringLiteral("Import");
        plugin.major = 1;
        plugin.minor = 2;
        plugin.subMinor = 3;
        return QList<PluginFacts>{plugin};
    };
    QList<DownloadableItemFacts> items;
    shellServices().updaterItems = [&] { return items; };
    QString updated;
    int installerShown = 0;
    setupFormHooks().programUpdate = [&](const DownloadableItemFacts& item) { updated = item.filename; };
    setupFormHooks().showInstaller = [&] { ++installerShown; };
    IsMobile = true;
    showOn(TSetupForm::pgAbout);
    EXPECT_TRUE(form->Pluginlist->text().contains(QStringLiteral("Import 1.23 <br>")));
    EXPECT_TRUE(form->InstallButton->isVisible());
    // Nothing reloads the plug-ins here: the button would do nothing.
    EXPECT_FALSE(form->ReloadPluginsButton->isEnabled());

    form->PluginLinkActivated(QStringLiteral("#update"));
    EXPECT_TRUE(form->isVisible()); // no update offered: the page is built again
    items = {{QStringLiteral("V2"), QStringLiteral("update"), QStringLiteral("tuvo-2.bin"), {}, {}, {}}};
    form->PluginLinkActivated(QStringLiteral("#update"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(updated, QStringLiteral("tuvo-2.bin"));

    showOn(TSetupForm::pgAbout);
    QTest::mouseClick(form->InstallButton, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(installerShown, 1);
    // A build without an installer window offers no button that only closes the dialog.
    setupFormHooks().showInstaller = nullptr;
    showOn(TSetupForm::pgAbout);
    EXPECT_FALSE(form->InstallButton->isEnabled());
    form->close();
    IsMobile = false;
    showOn(TSetupForm::pgAbout);
    EXPECT_FALSE(form->InstallButton->isVisible());
}

} // namespace
} // namespace tuvo
