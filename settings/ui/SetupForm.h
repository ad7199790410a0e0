#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

// The settings dialog: language and confirmations, folders and the file association, the
// person editor's columns and date pattern, the research-task rules, the slide show, and
// the About page. One instance lives from start to end; it is shown modally on the page
// the caller wants. What it needs from the windows above it comes through SetupFormHooks.
namespace tuvo {

class TLanguageCombo;
struct TSlideShowTiming;
class TLDSTempleEditor;
class TTaskCheckListBox;

class TSetupForm : public QDialog {
    Q_OBJECT
public:
    enum TSetupPage { pgAppearance, pgFilesAndFolders, pgPerson, pgTasks, pgSlideshow, pgAbout };

    explicit TSetupForm(QWidget* parent = nullptr);
    ~TSetupForm() override;

    // Shows the dialog modally on a page (the page last used for -1); answers its result.
    int ShowModalOn(int page);

    // The confirmation flags and the update switch from their boxes.
    void GetConfirmSheet();
    // Builds the Tasks page again (the rule list keeps its scroll position and selection).
    void SetupTaskSheet();
    // Builds the About page again.
    void SetupPluginSheet();
    // Reads the file association again and shows it.
    void ShowAssociationState();

    // The rule editor's actions on the rule of the link last clicked (for tests too).
    void ChooseComparison(int textId);
    void ChooseTimeUnit(int textId);
    void ChooseDate(int kind, int eventcode);
    void TimespanEdited();
    void AddTaskCheckClicked();
    void DeleteTaskCheckClicked();
    void ResetTaskChecksClicked();
    // What a click on a rule's link does: open its menu or the number field.
    void TaskLinkClicked(int row, const QString& href, const QPoint& globalPos);

    // Choosing an entry of the language list.
    void LanguageChosen(int row);
    // A link of the About page.
    void PluginLinkActivated(const QString& link);

    bool Setup = false;         // the dialog fills its controls; handlers stay still
    bool RunTaskChecks = false; // a rule changed: the checks run when the dialog closes
    QString TaskCheckHyperlink; // the rule link last clicked and its row
    int TaskCheckHyperLinkIndex = -1;
    int SelectCheckId = 0; // the rule to select when the page is built next

    QTabWidget* PageControl;
    QPushButton* OKButton;

    // Appearance.
    QWidget* TabAppearance;
    QLabel* LabelLanguage;
    TLanguageCombo* LangList;
    QLabel* LanguageMessage;
    QProgressBar* ProgressBar1;
    QLabel* Divider1;
    QCheckBox* ConfirmIndividualDelete;
    QCheckBox* ConfirmMultipleIndiDelete;
    QCheckBox* ConfirmPartnerDelete;
    QCheckBox* ConfirmParentChildDelete;
    QCheckBox* ConfirmUnknownSexBox;
    QCheckBox* ConfirmSourceDelete;
    QCheckBox* ConfirmSourceCitDelete;
    QCheckBox* ConfirmRepositoryDelete;
    QCheckBox* ConfirmTaskDelete;
    QCheckBox* CheckForUpdates;

    // Files and folders.
    QWidget* TabFilesAndFolders;
    QLineEdit* EditPersonalFolder;
    QPushButton* PersonalFolderButton;
    QLineEdit* EditLayoutFolder;
    QPushButton* LayoutFolderButton;
    QLabel* Label2;
    QPushButton* AssociateButton;
    QComboBox* ComboExceptionsToNotes;
    QCheckBox* KeepUnknownTags;

    // The person editor.
    QWidget* TabPerson;
    QLabel* LabelEventChoice;
    std::array<QComboBox*, 8> IndiEventCode{};
    std::array<QComboBox*, 4> FamEventCode{};
    QCheckBox* OverrideSystemDateF;
    QLineEdit* EditDateFormat;
    QCheckBox* TwoDigitYearConvert;
    QCheckBox* checkLDSsupport;
    QPushButton* EditLDStemples;
    TLDSTempleEditor* LDSPanel;

    // Tasks.
    QWidget* TabTasks;
    QCheckBox* cbCheckTasksOnOpen;
    QCheckBox* cbUseTaskAdvisor;
    QPushButton* TaskCheckNow;
    TTaskCheckListBox* TaskChecksListbox;
    QPushButton* AddTaskCheckButton;
    QPushButton* DeleteTaskCheckButton;
    QPushButton* EditTaskResetToDefaults;
    QLineEdit* EditTimespan;
    QMenu* TaskPopupMenuDate;
    QMenu* TaskPopupMenuEvents;
    QMenu* TaskPopupMenuComparison;
    QMenu* TaskPopupMenuTimespan;

    // Slide show.
    QWidget* TabSlideshow;
    QSpinBox* SlideShowDelay;
    QCheckBox* SlideShowShowTitle;
    QSpinBox* SlideShowTitleDisplayTime;
    QCheckBox* SlidePictures;
    QCheckBox* SlideSound;
    QCheckBox* SlideVideo;
    QCheckBox* SlideOLE;

    // About.
    QWidget* TabPlugins;
    QLabel* AboutPicture;
    QLabel* Pluginlist;
    QPushButton* InstallButton;
    QPushButton* ReloadPluginsButton;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildAppearancePage();
    void BuildFilesPage();
    void BuildPersonPage();
    void BuildTasksPage();
    void BuildSlideshowPage();
    void BuildAboutPage();
    void BuildTaskMenus();
    void FillEventsMenu();

    void FillControls();
    void FillEventLists();
    void FillExceptionsCombo();
    void AfterTranslation();
    void TaskChecksChanged();
    void ShowSlideShowTiming(const TSlideShowTiming& timing);
    void SlideShowTimingChanged(int which, int value);
    void EventColumnChosen(bool family, int column, int row);
    void DateFormatEdited();
    void LDSsupportToggled(bool on);
    void ShowLDSPanel();
    void PickFolder(QLineEdit* field, int titleId);
    void Associate();
    void FetchFeed();
    void FeedFetched();
    void InstallClicked();
    QList<QCheckBox*> ConfirmBoxes() const;
};

// The instance (nullptr until CreateSetupForm and after FreeSetupForm).
extern TSetupForm* SetupForm;
void CreateSetupForm(QWidget* parent = nullptr);
void FreeSetupForm();

// The dialog on a page: the slide show (answers the modal result), the About page, the
// Tasks page with the rule of that id selected (0: none), the page last used.
int SlideShowSetup();
void AboutSetup();
void TasksSetup(int AutoCheckNum);
void PreferencesSetup();


} // namespace tuvo
