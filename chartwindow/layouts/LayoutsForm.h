#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTabWidget;

// The layout gallery: the built-in and the user's own layouts of charts and of reports with
// their previews, on one page each. The user's layouts can be renamed in place (F2) and
// deleted (Delete); any layout can become the default of its kind. After every change the
// lists are read again from the layout folder, so they show what is really there, and the
// main window rebuilds its layout gallery. A link starts the import of old layouts.
namespace tuvo {

class TWindowFrame;

class TImageList;

class TLayoutsForm : public QDialog {
    Q_OBJECT
public:
    explicit TLayoutsForm(QWidget* parent = nullptr);
    ~TLayoutsForm() override;

    // "TuvoChartLayout" or "TuvoReportLayout": the page shown first. Set before showing.
    QString FileExtension;
    // Set by the caller; the gallery does not use them.
    QString Section;
    QWidget* GraphForm = nullptr; // the chart window that opened the gallery

    void SetupLayouts();

    // ---- the pages (0 charts, 1 reports)
    QTabWidget* pages() const { return m_tabs; }
    QListWidget* list(int page) const;
    QPushButton* renameButton(int page) const;
    QPushButton* deleteButton(int page) const;
    QLabel* importLink() const { return ImportLink; }
    // The item of that caption on the page, or nullptr.
    QListWidgetItem* item(int page, const QString& caption) const;
    // Whether the item shows the default's marker.
    static bool isDefault(const QListWidgetItem* item);
    static bool isBuiltIn(const QListWidgetItem* item);

    // The commands on the selected item of the page.
    void RenameExecute(int page);
    void DeleteExecute(int page);
    void SetDefaultExecute(int page);
    void ImportLinkAnchorClick();
    // The context menu of the page's list, prepared for its selection.
    QMenu* contextMenu(int page);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page;
    void EnableButtons();
    // After in-place editing: the file follows the new caption.
    void renamed(int page, const QString& oldName, const QString& newName);
    QString familyOf(int page) const;
    int pageOf(const QObject* object) const;

    QLabel* ImportLink = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPushButton* CloseButton = nullptr;
    Page* m_pages[2] = {};
    bool setup = false;
    bool m_shown = false;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
