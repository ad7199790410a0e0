#pragma once

#include "model/CharacterSet.h"
#include "uicore/RecordWindow.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

// The status window: what the open tree holds (record counts with links to the list
// windows), the facts of its family file, the home person, the file's submitter (edited
// here) and the log of the last reading. It refreshes itself every second while it is open;
// F12 adds a page of memory and live-object figures for developers.
namespace tuvo {

class TWindowFrame;

class TCustomGlowLabel;
class TElidingLabel;
class TIndividual;
class TMainForm;
class TSubmitter;

// The name of a file's character set as the status window shows it (by GEDSource.code).
QString CharacterSetCaption(TCharacterSet code);
// The producing program: its tag and version, the version set off by " V" unless it
// starts with a "V" of its own ("TUVO V2.1"); the tag alone without a version.
QString SourceSystemText(const QString& software, const QString& version);
// The file's creation date: date and time when the time of day is not midnight, the date
// alone when there is one, else "-".
QString FileCreationText(double creationDate);

class TStatusForm : public QDialog, public RecordWindow {
    Q_OBJECT
public:
    explicit TStatusForm(TMainForm* owner);
    ~TStatusForm() override;

    // Refreshes the status page (and the diagnostics) from the open tree.
    void DataUpdate();
    void FillSubmitter(TSubmitter* s);
    // Writes the submitter page back into s (a new file submitter when none); marks the
    // tree modified when anything differs.
    void GetSubmitter(TSubmitter* s);
    void FillImportLog();
    // Shows the submitter fields in use and the "more..." links that reveal the next.
    void ProgressiveDisplay();
    // Link texts after a language change.
    void PostLanguageChange();

    void OKButtonClick();
    void SelectHomeIndividualClick();
    void DeleteHomeIndividualClick();
    void SaveLogToFileClick();
    // F12: shows the developers' page.
    void FormShortCut();

    // RecordWindow: the main window's notice that the data or the current person changed.
    void dataUpdate() override { DataUpdate(); }

    // The parts tests look at.
    TCustomGlowLabel* header() const { return GlowLabel1; }
    QTabWidget* pages() const { return PageControl; }
    QWidget* statusTab() const { return StatusTab; }
    QWidget* submitterTab() const { return SubmitterTab; }
    QWidget* importLogTab() const { return ImportLogTab; }
    QWidget* debugTab() const { return Debugging; }
    QWidget* manufacturerPanel() const { return ManufacturerPanel; }

    // The submitter fields by kind (0 phones, 1 faxes, 2 e-mail, 3 web) and position.
    static constexpr int kKinds = 4;
    static constexpr int kFieldsPerKind = 3;
    QLineEdit* submitterField(int kind, int position) const { return m_fields[kind][position]; }
    QLabel* moreLink(int kind, int position) const { return m_more[kind][position]; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    TWindowFrame* m_frame = nullptr;
    QWidget* buildStatusTab();
    QWidget* buildSubmitterTab();
    QWidget* buildImportLogTab();
    QWidget* buildDebugTab();
    void buildManufacturerPanel();
    void setCountLink(QLabel* label, bool command);
    void runLink(const char* command);
    void updateFileDetails();
    void updateProducer();
    void updateCounts();
    void updateHomePerson();
    void updateDiagnostics();
    void placeManufacturerPanel();
    void ManufacturerAddressAnchorClick(const QString& link);
    void HomeIndiButtonClick();
    void HomeIndividualAnchorClick();
    void FormShow();
    bool recordCommandExists(const char* command) const;

    TMainForm* m_owner;
    QPointer<QTimer> Timer1;

    TCustomGlowLabel* GlowLabel1 = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* StatusTab = nullptr;
    QWidget* SubmitterTab = nullptr;
    QWidget* ImportLogTab = nullptr;
    QWidget* Debugging = nullptr;
    QPushButton* OKbutton = nullptr;

    // The status page.
    QLabel* LinkIndividuals = nullptr;
    QLabel* LabelFamilies = nullptr;
    QLabel* LinkNotes = nullptr;
    QLabel* LinkMedia = nullptr;
    QLabel* LinkSources = nullptr;
    QLabel* LinkRepositories = nullptr;
    QLabel* LinkTasks = nullptr;
    QLabel* LinkLocations = nullptr;
    QLabel* IndiCount = nullptr;
    QLabel* FamilyCount = nullptr;
    QLabel* NotesCount = nullptr;
    QLabel* MediaCount = nullptr;
    QLabel* SourcesCount = nullptr;
    QLabel* RepositoriesCount = nullptr;
    QLabel* TaskCount = nullptr;
    QLabel* LocationsCount = nullptr;
    QList<QWidget*> m_locationsRow;
    QLabel* NewTasksImage = nullptr;
    QLabel* DetailsHeader = nullptr;
    QLabel* LabelFilename = nullptr;
    TElidingLabel* LabelFilePath = nullptr;
    QLabel* LabelFileSize = nullptr;
    QLabel* LabelCode = nullptr;
    QLabel* LabelFileCreationDate = nullptr;
    QLabel* LabelSourceSystem = nullptr;
    QLabel* FileReadonly = nullptr;
    QToolButton* InfoButton = nullptr;
    QWidget* ManufacturerPanel = nullptr;
    QLabel* LabelCorp = nullptr;
    QLabel* ManufacturerAddress = nullptr;
    QLabel* LabelHomeIndividual = nullptr;
    QLabel* HomeIndividual = nullptr;
    QToolButton* HomeIndiButton = nullptr;
    QMenu* HomeIndiMenu = nullptr;

    // The submitter page.
    QLineEdit* Name = nullptr;
    QPlainTextEdit* Address = nullptr;
    std::array<std::array<QLineEdit*, kFieldsPerKind>, kKinds> m_fields{};
    std::array<std::array<QLabel*, kFieldsPerKind - 1>, kKinds> m_more{};
    std::array<std::array<QLabel*, kFieldsPerKind>, kKinds> m_fieldLabels{};

    // The import log page.
    QListWidget* ImportLog = nullptr;
    QPushButton* SaveLogToFile = nullptr;

    // The developers' page.
    QLabel* MemoryCount = nullptr;
    QLabel* MemoryCount2 = nullptr;
    QListWidget* debugCounters = nullptr;
    std::int64_t memoryignore = 0;

    bool m_submitterFilled = false;
    // What FillSubmitter put into the fields, as the fields hold it: only a field the user
    // changed is written back.
    QString m_shownName;
    QString m_shownAddress;
    std::array<std::array<QString, kFieldsPerKind>, kKinds> m_shownContacts{};
};

} // namespace tuvo
