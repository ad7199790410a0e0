#pragma once

#include "model/ExportSelection.h"
#include "platform/DesktopIntegration.h"
#include "platform/RemovableDrives.h"

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tuvo {

class TAeroWizardButton;
class TGlyphButton;
class TMainForm;
class TWexoWizardLink;
struct TPortableCopyReport;

enum TExportWizardMode { exportToFile = 0, exportToGo = 1, exportToMail = 2 };

// The export wizard: which persons (all, ancestors, descendants, relatives, a hand-made
// list), how living persons and confidential data are protected, what else goes along, then
// one target: a GEDCOM file, an e-mail message, or a portable copy of the program on a
// removable drive. Modal; a new one for every run.
class TExportWizardForm : public QDialog {
    Q_OBJECT
public:
    TExportWizardForm(TMainForm* owner, TExportWizardMode mode);
    ~TExportWizardForm() override;

    TExportWizardMode mode;
    TExportOptions options;

    // The removable drives the disk page lists (tests put a fixed list here).
    std::function<std::vector<TRemovableDrive>()> listDrives = RemovableDrives;
    // Runs the mail program (tests record the call).
    ProcessRunner runMail = runProcess;

    // The page shown.
    QWidget* currentPage() const;
    QScrollArea* optionsArea() const { return m_optionsArea; }

    // Closes the wizard; while a copy runs, stops it at the next file instead.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OptionBlock;

    void buildWindow();
    QWidget* buildPeoplePage();
    QWidget* buildAdvancedPage();
    QWidget* buildOptionsPage();
    QWidget* buildMailPage();
    QWidget* buildDiskPage();
    QWidget* buildProgressPage();
    OptionBlock* addBlock(QWidget* page, const char* name, int heading, const std::vector<int>& choices,
                          int panelHeight96);

    void showPage(QWidget* page);
    void updateTravel();
    void BuildPeoplePage();
    void chooseAndMark(void (*mark)(TIndividual*));
    void rebuildAdvancedList();
    void BuildOptionsPage();
    void optionChosen(OptionBlock* block, int choice);
    void toggleBlock(OptionBlock* block);
    void Morph(OptionBlock* block, int targetHeight);
    void morphTick();
    void forward();
    void back();

    void exportToFileRoad();
    void BuildMailPage();
    void sendMail();
    void BuildDiskDialog();
    void chooseFolder();
    QTreeWidgetItem* addFolderRow(const QString& folder);
    void startCopy(const QString& folder);
    void copyLine(const QString& line);
    void copyFinished(const TPortableCopyReport& report);
    void finishWithDone();
    void progressLine(const QString& line);

    TMainForm* m_owner;
    QStackedWidget* m_pages = nullptr;
    QWidget* PanelPeople = nullptr;
    QWidget* PanelPeopleExtended = nullptr;
    QWidget* PanelOptions = nullptr;
    QWidget* PanelEMail = nullptr;
    QWidget* PanelDisk = nullptr;
    QWidget* PanelProgress = nullptr;
    TWexoWizardLink* SelectIndisAll = nullptr;
    QListWidget* IndiList = nullptr;
    QToolButton* AddPeople = nullptr;
    QToolButton* RemovePeople = nullptr;
    QScrollArea* m_optionsArea = nullptr;
    std::vector<std::unique_ptr<OptionBlock>> m_blocks;
    QListWidget* CheckListBox1 = nullptr;
    QTreeWidget* DriveList = nullptr;
    QLabel* m_noDrives = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QListWidget* CopyList = nullptr;
    TAeroWizardButton* WizardButton = nullptr;
    QPushButton* Next = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Done = nullptr;

    QTimer* MorphTimer = nullptr;
    OptionBlock* MorphWhat = nullptr;
    int MorphStartheight = 0;
    int MorphTargetheight = 0;
    int MorphStep = 0;
    int MorphSteps = 0;

    QTimer* m_drivePoll = nullptr;
    std::vector<TRemovableDrive> m_drives;
    std::thread m_copyThread;
    std::atomic_bool m_cancelCopy{false};
    bool m_copying = false;
    bool m_started = false; // shown once: the texts and the people page are set up
};

// Removes the folders earlier e-mail exports left in the private temporary folder.
void RemoveOldMailFolders();

} // namespace tuvo
