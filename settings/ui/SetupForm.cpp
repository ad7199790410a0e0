#include "settings/ui/SetupForm.h"

#include "controls/ribbon/TabColors.h"
#include "model/TaskCheck.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellServices.h"
#include "settings/ui/AboutPage.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/LDSTempleEditor.h"
#include "settings/ui/LanguageList.h"
#include "settings/ui/SetupChoices.h"
#include "settings/ui/SetupHooks.h"
#include "settings/ui/TaskCheckListBox.h"
#include "settings/ui/WidgetHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

TSetupForm* SetupForm = nullptr;

namespace {

constexpr int kTextTitle = 5700;
constexpr int kTextOkButton = 3000;
constexpr int kTextNotAssociated = 5702;
constexpr int kTextAssociatedHere = 5703;
constexpr int kTextAssociatedElsewhere = 5704;
constexpr int kTextPersonalFolder = 5709;
constexpr int kTextLayoutFolder = 5705;
constexpr int kTextFirstExceptionChoice = 8700;
constexpr int kTextChooseFolder = 31007;
constexpr int kCodeRole = Qt::UserRole;

// Switching the language from inside the dialog, as every window switches.
void switchLanguage(TLanguages lng, const QString& file = {})
{
    PreLanguage();
    PostLanguage(lng, file);
}

void retranslateAll()
{
    if (LNG != kNoLanguage)
        switchLanguage(TLanguages(LNG), LNGfile);
}

int associationText(TGedAssociation state)
{
    switch (state) {
    case TGedAssociation::ThisProgram:
        return kTextAssociatedHere;
    case TGedAssociation::OtherProgram:
        return kTextAssociatedElsewhere;
    case TGedAssociation::None:
        break;
    }
    return kTextNotAssociated;
}

ProcessRunner processRunner()
{
    const ProcessRunner& hook = setupFormHooks().processRunner;
    return hook ? hook : ProcessRunner(&runProcess);
}

// Paints a page in the colours of the main window's tabs: a shade lighter than the window at
// its top, fading to the window colour at its foot. Painted beneath the page rather than set
// as the palette's window brush, from which the style works out frame colours.
class TabPageBackground : public QObject {
public:
    explicit TabPageBackground(QWidget* page) : QObject(page) { page->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* page = static_cast<QWidget*>(watched);
            const TabColors colors = tabColors(page->palette());
            QLinearGradient fade(0, 0, 0, page->height());
            fade.setColorAt(0, colors.page);
            fade.setColorAt(1, colors.tabRow);
            QPainter(page).fillRect(page->rect(), fade);
        }
        return false;
    }
};

void selectCode(QComboBox* box, int code)
{
    const int row = box->findData(code, kCodeRole);
    box->setCurrentIndex(row >= 0 ? row : box->findData(0, kCodeRole));
}

} // namespace

TSetupForm::TSetupForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetupForm"));
    SetTag(this, kTextTitle);
    setModal(true);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setDocumentMode(false);
    BuildAppearancePage();
    BuildFilesPage();
    BuildPersonPage();
    BuildTasksPage();
    BuildSlideshowPage();
    BuildAboutPage();
    for (QWidget* page : {TabAppearance, TabFilesAndFolders, TabPerson, TabTasks, TabSlideshow, TabPlugins}) {
        new TabPageBackground(page);
        PageControl->addTab(page, QString());
    }

    OKButton = new QPushButton(QStringLiteral("-"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    SetTag(OKButton, kTextOkButton);
    OKButton->setDefault(true);
    OKButton->setMinimumWidth(96);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKButton);
    layout->addLayout(bottom);
    resize(680, 540);

    connect(OKButton, &QPushButton::clicked, this, [this] {
        // The field being edited takes its value first.
        OKButton->setFocus();
        if (EditTimespan->isVisible())
            TimespanEdited();
        accept();
    });

    // Appearance.
    connect(LangList, qOverload<int>(&QComboBox::activated), this, &TSetupForm::LanguageChosen);
    for (QCheckBox* box : ConfirmBoxes())
        connect(box, &QCheckBox::clicked, this, &TSetupForm::GetConfirmSheet);
    connect(CheckForUpdates, &QCheckBox::clicked, this, &TSetupForm::GetConfirmSheet);

    // Files and folders.
    connect(PersonalFolderButton, &QPushButton::clicked, this,
            [this] { PickFolder(EditPersonalFolder, kTextPersonalFolder); });
    connect(LayoutFolderButton, &QPushButton::clicked, this,
            [this] { PickFolder(EditLayoutFolder, kTextLayoutFolder); });
    connect(EditPersonalFolder, &QLineEdit::textChanged, this, [this](const QString& folder) {
        if (Setup)
            return;
        PersonalDir = folder;
        if (setupFormHooks().personalFolderChanged)
            setupFormHooks().personalFolderChanged(folder);
    });
    connect(EditLayoutFolder, &QLineEdit::textChanged, this, [this](const QString& folder) {
        if (!Setup)
            LayoutDir = folder;
    });
    connect(AssociateButton, &QPushButton::clicked, this, &TSetupForm::Associate);
    connect(ComboExceptionsToNotes, qOverload<int>(&QComboBox::activated), this,
            [](int row) { ExceptionsToNotesSetting = row; });

    // The person editor.
    for (int i = 0; i < int(IndiEventCode.size()); ++i)
        connect(IndiEventCode[size_t(i)], qOverload<int>(&QComboBox::activated), this,
                [this, i](int row) { EventColumnChosen(false, i, row); });
    for (int i = 0; i < int(FamEventCode.size()); ++i)
        connect(FamEventCode[size_t(i)], qOverload<int>(&QComboBox::activated), this,
                [this, i](int row) { EventColumnChosen(true, i, row); });
    connect(OverrideSystemDateF, &QCheckBox::toggled, this, [this](bool on) {
        EditDateFormat->setEnabled(on);
        if (!Setup)
            OverrideSystemDateFormat = on;
    });
    connect(TwoDigitYearConvert, &QCheckBox::toggled, this, [this](bool on) {
        if (!Setup)
            DateFormat.YearConvert = on;
    });
    connect(EditDateFormat, &QLineEdit::editingFinished, this, &TSetupForm::DateFormatEdited);
    connect(checkLDSsupport, &QCheckBox::toggled, this, &TSetupForm::LDSsupportToggled);
    connect(EditLDStemples, &QPushButton::clicked, this, &TSetupForm::ShowLDSPanel);

    // Tasks.
    connect(cbCheckTasksOnOpen, &QCheckBox::toggled, this, [this](bool on) {
        if (Setup)
            return;
        CheckTasksOnOpen = on;
        TaskCheckNow->setVisible(!(CheckTasksOnOpen && UseTaskAdvisor));
    });
    connect(cbUseTaskAdvisor, &QCheckBox::toggled, this, [this](bool on) {
        if (Setup)
            return;
        UseTaskAdvisor = on;
        TaskCheckNow->setVisible(!(CheckTasksOnOpen && UseTaskAdvisor));
    });
    connect(TaskCheckNow, &QPushButton::clicked, this, [] {
        if (setupFormHooks().checkTasksNow)
            setupFormHooks().checkTasksNow();
    });
    connect(TaskChecksListbox, &TTaskCheckListBox::LinkClicked, this, &TSetupForm::TaskLinkClicked);
    connect(TaskChecksListbox, &QListWidget::currentRowChanged, this,
            [this](int row) { DeleteTaskCheckButton->setEnabled(row >= 0); });
    connect(AddTaskCheckButton, &QPushButton::clicked, this, &TSetupForm::AddTaskCheckClicked);
    connect(DeleteTaskCheckButton, &QPushButton::clicked, this, &TSetupForm::DeleteTaskCheckClicked);
    connect(EditTaskResetToDefaults, &QPushButton::clicked, this, &TSetupForm::ResetTaskChecksClicked);
    connect(EditTimespan, &QLineEdit::editingFinished, this, &TSetupForm::TimespanEdited);
    EditTimespan->installEventFilter(this);

    // Slide show.
    connect(SlideShowDelay, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int value) { SlideShowTimingChanged(0, value); });
    connect(SlideShowTitleDisplayTime, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int value) { SlideShowTimingChanged(1, value); });
    connect(SlideShowShowTitle, &QCheckBox::toggled, this,
            [this](bool on) { SlideShowTimingChanged(2, on); });
    const std::pair<QCheckBox*, int> kinds[] = {{SlidePictures, kSlideshowImages},
                                                {SlideSound, kSlideshowSound},
                                                {SlideOLE, kSlideshowOle},
                                                {SlideVideo, kSlideshowVideo}};
    for (const auto& [box, bit] : kinds) {
        connect(box, &QCheckBox::toggled, this, [this, bit = bit](bool on) {
            if (!Setup)
                slideshowstyleset = on ? (slideshowstyleset | bit) : (slideshowstyleset & ~bit);
        });
    }

    // About.
    connect(Pluginlist, &QLabel::linkActivated, this, &TSetupForm::PluginLinkActivated);
    connect(InstallButton, &QPushButton::clicked, this, &TSetupForm::InstallClicked);
    connect(ReloadPluginsButton, &QPushButton::clicked, this, [this] {
        if (setupFormHooks().reloadPlugins)
            setupFormHooks().reloadPlugins();
        SetupPluginSheet();
    });

    SetFormLanguage(this);
}

TSetupForm::~TSetupForm()
{
    // Freed with its parent window too: the instance is then gone.
    if (SetupForm == this)
        SetupForm = nullptr;
}

int TSetupForm::ShowModalOn(int page)
{
    if (page >= 0)
        PageControl->setCurrentIndex(page);
    return exec();
}

void TSetupForm::showEvent(QShowEvent* event)
{
    FillControls();
    QDialog::showEvent(event);
}

void TSetupForm::hideEvent(QHideEvent* event)
{
    LangList->ClearLanguages();
    QDialog::hideEvent(event);
}

void TSetupForm::done(int result)
{
    QDialog::done(result);
    if (RunTaskChecks) {
        RunTaskChecks = false;
        if (setupFormHooks().checkTasksNow)
            setupFormHooks().checkTasksNow();
    }
}

bool TSetupForm::event(QEvent* event)
{
    if (event->type() == kAfterTranslationEvent)
        AfterTranslation();
    return QDialog::event(event);
}

bool TSetupForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the number field finishes the number; it does not close the dialog.
    if (watched == EditTimespan && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TimespanEdited();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSetupForm::changeEvent(QEvent* event)
{
    // The system's regional settings changed: dates and texts follow.
    if (event->type() == QEvent::LocaleChange)
        retranslateAll();
    QDialog::changeEvent(event);
}

void TSetupForm::FillControls()
{
    Setup = true;
    QFont font = DialogFont(QApplication::font());
    setFont(font);
    SetFormLanguage(this);
    LanguageMessage->hide();
    // Rows as high as the dialog's one-line fields, less their frame.
    LangList->SetItemHeight(EditDateFormat->sizeHint().height() - 4);
    LangList->BuildLanguageCombo();
    ShowAssociationState();

    EditPersonalFolder->setText(PersonalDir);
    EditLayoutFolder->setText(LayoutDir);
    ComboExceptionsToNotes->setCurrentIndex(std::clamp(ExceptionsToNotesSetting, 0, 2));
    OverrideSystemDateF->setChecked(OverrideSystemDateFormat);
    EditDateFormat->setEnabled(OverrideSystemDateFormat);
    EditDateFormat->setText(DateFormat.Show);
    TwoDigitYearConvert->setChecked(DateFormat.YearConvert);
    checkLDSsupport->setChecked(LDSsupport);
    EditLDStemples->setVisible(LDSsupport);
    LDSPanel->hide();

    RunTaskChecks = false;
    SetupTaskSheet();
    const bool flags[] = {ConfirmIndiDelete,       ConfirmMultiIndiDelete,   ConfirmPartnerConnDelete,
                          ConfirmchildDelete,      ConfirmunknownsexF,       ConfirmDeleteSourceF,
                          ConfirmDeleteSourceCitF, ConfirmDeleteRepositoryF, ConfirmDeleteTaskF};
    const QList<QCheckBox*> boxes = ConfirmBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(flags[i]);
    CheckForUpdates->setChecked(CheckForUpdatesF);

    SlidePictures->setChecked(slideshowstyleset & kSlideshowImages);
    SlideSound->setChecked(slideshowstyleset & kSlideshowSound);
    SlideOLE->setChecked(slideshowstyleset & kSlideshowOle);
    SlideVideo->setChecked(slideshowstyleset & kSlideshowVideo);
    ShowSlideShowTiming(CurrentSlideShowTiming());

    SetupPluginSheet();
    Setup = false;
}

void TSetupForm::AfterTranslation()
{
    const bool wasSetup = Setup;
    Setup = true;
    FillEventLists();
    FillExceptionsCombo();
    EditDateFormat->setText(DateFormat.Show);
    if (isVisible())
        LangList->BuildLanguageCombo();
    const QString folderHint = getLNG(kTextChooseFolder);
    PersonalFolderButton->setToolTip(folderHint);
    LayoutFolderButton->setToolTip(folderHint);
    AddTaskCheckButton->setToolTip(getLNG(31002));
    DeleteTaskCheckButton->setToolTip(getLNG(31003));
    SetupTaskSheet();
    // Hidden, the page is built when the dialog is shown next; the plug-ins are not asked
    // for in vain.
    if (isVisible())
        SetupPluginSheet();
    Setup = wasSetup;
}

void TSetupForm::GetConfirmSheet()
{
    bool* const flags[] = {&ConfirmIndiDelete,       &ConfirmMultiIndiDelete,   &ConfirmPartnerConnDelete,
                           &ConfirmchildDelete,      &ConfirmunknownsexF,       &ConfirmDeleteSourceF,
                           &ConfirmDeleteSourceCitF, &ConfirmDeleteRepositoryF, &ConfirmDeleteTaskF};
    const QList<QCheckBox*> boxes = ConfirmBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        *flags[i] = boxes[i]->isChecked();
    CheckForUpdatesF = CheckForUpdates->isChecked();
}

// ---- Files and folders -------------------------------------------------------------------

void TSetupForm::ShowAssociationState()
{
    const int text = associationText(queryGedAssociation(processRunner()));
    // The number goes with the label, so that a language change keeps the right text.
    SetTag(Label2, text);
    Label2->setText(getLNG(text));
}

void TSetupForm::Associate()
{
    const QString program = setupFormHooks().programPath.isEmpty() ? QCoreApplication::applicationFilePath()
                                                                   : setupFormHooks().programPath;
    QString error;
    if (!associateGedFiles(program, processRunner(), &error))
        qWarning("The file association failed: %s", qPrintable(error));
    ShowAssociationState();
    raise();
    activateWindow();
}

void TSetupForm::PickFolder(QLineEdit* field, int titleId)
{
    const auto& pick = setupFormHooks().pickFolder;
    if (!pick)
        return;
    const QString folder = pick(this, getLNG(titleId), field->text());
    if (!folder.isEmpty())
        field->setText(folder); // the field's handler takes it into the setting
}

void TSetupForm::FillExceptionsCombo()
{
    ComboExceptionsToNotes->clear();
    for (int i = 0; i < 3; ++i)
        ComboExceptionsToNotes->addItem(getLNG(kTextFirstExceptionChoice + i));
    ComboExceptionsToNotes->setCurrentIndex(std::clamp(ExceptionsToNotesSetting, 0, 2));
}

// ---- The person editor -------------------------------------------------------------------

void TSetupForm::FillEventLists()
{
    auto fill = [](QComboBox* box, const QList<TEventChoice>& choices, int code) {
        const QSignalBlocker blocker(box);
        box->clear();
        for (const TEventChoice& choice : choices)
            box->addItem(choice.text, int(choice.code));
        box->setMaxVisibleItems(20);
        selectCode(box, code);
    };
    const QList<TEventChoice> indi = IndiEventChoices(LDSsupport);
    const QList<TEventChoice> fam = FamEventChoices(LDSsupport);
    for (size_t i = 0; i < IndiEventCode.size(); ++i)
        fill(IndiEventCode[i], indi, IndiPanelEvents[i]);
    for (size_t i = 0; i < FamEventCode.size(); ++i)
        fill(FamEventCode[i], fam, FamPanelEvents[i]);
}

void TSetupForm::EventColumnChosen(bool family, int column, int row)
{
    QComboBox* box = family ? FamEventCode[size_t(column)] : IndiEventCode[size_t(column)];
    const QVariant code = box->itemData(row, kCodeRole);
    if (!code.isValid())
        return;
    PreLanguage();
    SetEventColumn(family, column, std::uint8_t(code.toInt()));
    // Open person editors rebuild their columns.
    if (LNG != kNoLanguage)
        PostLanguage(TLanguages(LNG), LNGfile);
}

void TSetupForm::DateFormatEdited()
{
    if (Setup)
        return;
    const QString shown = DateFormat.Show;
    SetDateFormat(DatePatternFromUserLetters(EditDateFormat->text()));
    EditDateFormat->setText(DateFormat.Show);
    if (DateFormat.Show != shown)
        retranslateAll();
}

void TSetupForm::LDSsupportToggled(bool on)
{
    if (Setup)
        return;
    LDSsupport = on;
    LDSPanel->hide();
    EditLDStemples->setVisible(on);
    EditLDStemples->setEnabled(on);
    // The event lists gain or lose the ordinances.
    retranslateAll();
}

void TSetupForm::ShowLDSPanel()
{
    // Over the whole page below its margin, where the event columns begin.
    const QRect area = LabelEventChoice->geometry();
    LDSPanel->setGeometry(area.left(), area.top(), TabPerson->width() - 2 * area.left(),
                          TabPerson->height() - area.top() - area.left());
    LDSPanel->Open();
    LDSPanel->show();
    LDSPanel->raise();
}

// ---- Slide show --------------------------------------------------------------------------

void TSetupForm::ShowSlideShowTiming(const TSlideShowTiming& timing)
{
    // Switched off, the time field keeps its time for the next time the title is on.
    const bool wasSetup = Setup;
    Setup = true;
    SlideShowDelay->setValue(timing.delay);
    SlideShowTitleDisplayTime->setValue(timing.titleTime);
    SlideShowShowTitle->setChecked(timing.showTitle);
    SlideShowTitleDisplayTime->setEnabled(timing.showTitle);
    Setup = wasSetup;
}

void TSetupForm::SlideShowTimingChanged(int which, int value)
{
    if (Setup)
        return;
    TSlideShowTiming timing{SlideShowDelay->value(), SlideShowTitleDisplayTime->value(),
                            SlideShowShowTitle->isChecked()};
    if (which == 0)
        timing = SlideShowDelayChanged(timing, value);
    else if (which == 1)
        timing = SlideShowTitleTimeChanged(timing, value);
    else
        timing = SlideShowTitleSwitched(timing, value != 0);
    ApplySlideShowTiming(timing);
    ShowSlideShowTiming(timing);
}

// ---- Language list and About page --------------------------------------------------------

void TSetupForm::LanguageChosen(int row)
{
    if (LangList->ChooseRow(row, ProgressBar1, LanguageMessage))
        FeedFetched();
}

void TSetupForm::FetchFeed()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FetchLanguageFeed();
    LangList->BuildLanguageCombo();
    QApplication::restoreOverrideCursor();
    FeedFetched();
}

void TSetupForm::FeedFetched()
{
    if (setupFormHooks().updaterNotify)
        setupFormHooks().updaterNotify();
    SetupPluginSheet();
}

void TSetupForm::SetupPluginSheet()
{
    const auto& load = shellServices().loadPlugins;
    Pluginlist->setText(AboutPageHtml(load ? load() : QList<PluginFacts>{}, IsMobile));
    InstallButton->setVisible(IsMobile);
    // Without an installer window in this build the button would only close the dialog.
    InstallButton->setEnabled(bool(setupFormHooks().showInstaller));
    ReloadPluginsButton->setEnabled(bool(setupFormHooks().reloadPlugins));
}

void TSetupForm::PluginLinkActivated(const QString& link)
{
    if (link == kCheckLink) {
        FetchFeed();
    } else if (link == kUpdateLink) {
        const ShellServices& services = shellServices();
        const QList<DownloadableItemFacts> items =
            services.updaterItems ? services.updaterItems() : QList<DownloadableItemFacts>{};
        const auto update = std::find_if(items.begin(), items.end(), [](const DownloadableItemFacts& item) {
            return item.category == QLatin1String("update");
        });
        if (update == items.end()) {
            SetupPluginSheet();
            return;
        }
        const DownloadableItemFacts item = *update;
        accept();
        if (setupFormHooks().programUpdate)
            setupFormHooks().programUpdate(item);
    }
}

void TSetupForm::InstallClicked()
{
    accept();
    if (setupFormHooks().showInstaller)
        setupFormHooks().showInstaller();
}

// ---- The instance and its entry points ---------------------------------------------------

void CreateSetupForm(QWidget* parent)
{
    if (!SetupForm)
        SetupForm = new TSetupForm(parent);
}

void FreeSetupForm()
{
    delete SetupForm;
    SetupForm = nullptr;
}

namespace {

TSetupForm& setupForm()
{
    CreateSetupForm();
    return *SetupForm;
}

} // namespace

int SlideShowSetup()
{
    return setupForm().ShowModalOn(TSetupForm::pgSlideshow);
}

void AboutSetup()
{
    setupForm().ShowModalOn(TSetupForm::pgAbout);
}

void TasksSetup(int AutoCheckNum)
{
    setupForm().SelectCheckId = AutoCheckNum;
    setupForm().ShowModalOn(TSetupForm::pgTasks);
}

void PreferencesSetup()
{
    setupForm().ShowModalOn(-1);
}

SetupFormHooks& setupFormHooks()
{
    static SetupFormHooks hooks;
    return hooks;
}

void resetSetupFormHooks()
{
    setupFormHooks() = {};
}

} // namespace tuvo
