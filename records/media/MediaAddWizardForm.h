#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The add-medium wizard: links a medium the tree has, adds files, scans pictures or links a
// web address from the links folder. Modal, made for one use by AddMedia.
namespace tuvo {

class ScannerSession;
class TAeroWizardButton;
class TMultimedia;
class TRecordWithMMandNotes;
class TScanJob;
class TWexoWizardLink;

class TMediaAddWizardForm : public QDialog {
    Q_OBJECT
public:
    explicit TMediaAddWizardForm(TRecordWithMMandNotes* linkto, QWidget* parent = nullptr);
    ~TMediaAddWizardForm() override;

    // The record new media are linked to; none when none.
    TRecordWithMMandNotes* const linkto;
    // The medium viewer the wizard opened, or nullptr.
    QWidget* newform = nullptr;

    // The folder the web-address page lists: the links folder setting, else the desktop.
    static QString LinksFolderPath();
    // The address of an internet shortcut (".url") or a link entry (".desktop"); empty for
    // any other file.
    static QString ShortcutAddress(const QString& file);

    // ---- for the tests and the pictures
    QStackedWidget* pages() const { return m_pages; }
    QWidget* PanelStart = nullptr;
    QWidget* PanelLinkOnly = nullptr;
    QWidget* PanelTwainSource = nullptr;
    QWidget* PanelTwainFolder = nullptr;
    QWidget* PanelHTTPlink = nullptr;
    TWexoWizardLink* StartLinkOnly = nullptr;
    TWexoWizardLink* AddFromFile = nullptr;
    TWexoWizardLink* AddFromTwain = nullptr;
    TWexoWizardLink* AddFromURL = nullptr;
    QListWidget* ListMedia = nullptr;
    QListWidget* ListTwainSourcesLV = nullptr;
    QFrame* NoTwain = nullptr;
    QPushButton* Button1 = nullptr; // refresh
    QLineEdit* EditTwainTitle = nullptr;
    QComboBox* EditTwainFolder = nullptr;
    QToolButton* Button2 = nullptr;
    QProgressBar* ScanProgress = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* Edit1 = nullptr; // title
    QLineEdit* Edit2 = nullptr; // address
    QPushButton* LinkDone = nullptr;
    QPushButton* URLdone = nullptr;
    QPushButton* TwainNext = nullptr;
    QPushButton* TwainNext2 = nullptr;
    QPushButton* Cancel = nullptr;
    TAeroWizardButton* WizardButton = nullptr;
    TMultimedia* LastTwainMedium = nullptr;
    bool scanning() const;

public slots:
    void reject() override;

private:
    QWidget* buildStartPage();
    QWidget* buildLinkPage();
    QWidget* buildSourcePage();
    QWidget* buildFolderPage();
    QWidget* buildWebPage();
    void showPage(QWidget* page);
    void BackClick();

    void StartLinkOnlyClick();
    void LinkDoneClick();
    void AddFromFileClick();
    void AddFromTwainClick();
    void BuildSourceList();
    void TwainNextClick();
    void TwainNext2Click();
    void ImageAcquired(const QImage& image, bool batch);
    void ScanEnded(bool cancelled, const QString& error);
    void AddFromURLClick();
    void fillFolderNode(QTreeWidgetItem* parent, const QString& folder);
    void TreeView1Change(QTreeWidgetItem* item);
    void URLdoneClick();
    void updateUrlDone();
    void newMediumAdded(TMultimedia* medium);

    QStackedWidget* m_pages = nullptr;
    std::unique_ptr<ScannerSession> m_scanner;
    std::unique_ptr<TScanJob> m_scan;
    int twaincount = 0;
    QString twaintitle;
    QString twainfolder;
};

} // namespace tuvo
