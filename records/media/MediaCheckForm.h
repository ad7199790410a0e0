#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QThread;
class QToolButton;

// The missing-media dialog: checks every medium's file (or takes one missing medium), then
// offers an automatic search of chosen folders, a manual search file by file, or removing
// the missing media. Modal, made for one use.
namespace tuvo {

class TAeroWizardButton;
class TMultimedia;
class TWexoWizardLink;

class TMediaCheckForm : public QDialog {
    Q_OBJECT
public:
    explicit TMediaCheckForm(QWidget* parent = nullptr);
    ~TMediaCheckForm() override;

    // Makes the medium the only missing one and shows the result; showing then checks
    // nothing.
    void SingleFile(TMultimedia* medium);

    // ---- for the tests and the pictures
    QStackedWidget* pages() const { return m_pages; }
    QWidget* PanelScan = nullptr;
    QWidget* PanelAllOK = nullptr;
    QWidget* PanelMultiFaults = nullptr;
    QWidget* PanelAutoSeek = nullptr;
    QWidget* PanelManualSeek = nullptr;
    QLabel* LabelMultipleFaults = nullptr;
    QLabel* LabelTotalSize = nullptr;
    QLabel* Label9 = nullptr; // the counter of the search
    QLabel* Label8 = nullptr; // the old location
    TWexoWizardLink* WexoWizardLink1 = nullptr; // remove
    TWexoWizardLink* WexoWizardLink2 = nullptr; // automatic
    TWexoWizardLink* WexoWizardLink3 = nullptr; // manual
    QRadioButton* DriveScan = nullptr;
    QRadioButton* FolderScan = nullptr;
    QListWidget* DriveList = nullptr;
    QLineEdit* Foldername = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* LocateFileButton = nullptr;
    QPushButton* RunAutoScan = nullptr;
    QPushButton* AllDone = nullptr;
    QPushButton* Cancel = nullptr;
    TAeroWizardButton* WizardButton = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // The media still missing, in the order of ListBox1.
    const std::vector<TMultimedia*>& missingMedia() const { return m_missing; }
    std::uint64_t totalSize() const { return m_total; }
    bool workerRunning() const;
    // The missing media were removed from the tree (and freed).
    bool mediaRemoved() const { return m_removed; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* buildScanPage();
    QWidget* buildAllOkPage();
    QWidget* buildMultiFaultsPage();
    QWidget* buildAutoSeekPage();
    QWidget* buildManualSeekPage();
    void showPage(QWidget* page);
    void translate();

    void StartCheck();
    void CheckDone();
    void addMissing(TMultimedia* medium);
    void removeMissing(int index);
    void relocate(TMultimedia* medium, const QString& file, std::uint64_t size);
    // Shows the files the search found and links them only when the user agrees.
    void confirmFound();
    void BackClick();
    void AutomaticClick();
    void RunAutoScanClick();
    void ManualClick();
    void showManualEntry();
    void LocateFileClick();
    void RemoveClick();
    void ChooseFolderClick();
    // The caption of a place in the drive list.
    static QString placeCaption(const QListWidgetItem* item);
    // Asks the running worker to stop and serves its queued reports until it ends.
    void stopWorker();

    QStackedWidget* m_pages = nullptr;
    QLabel* Label1 = nullptr;
    std::vector<TMultimedia*> m_missing;
    // The media the running worker names by position.
    std::vector<TMultimedia*> m_snapshot;
    // What the automatic search found, not yet linked.
    struct FoundFile {
        TMultimedia* medium;
        QString file;
        std::uint64_t size;
    };
    std::vector<FoundFile> m_found;
    std::unique_ptr<QThread> m_worker;
    std::uint64_t m_total = 0;
    bool m_singleFile = false;
    bool m_started = false;
    bool m_removed = false;
};

} // namespace tuvo
