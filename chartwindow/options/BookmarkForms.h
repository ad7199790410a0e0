#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

// The favourites of the open tree: saving a chart window's output under a name, and the
// editor that lists the saved charts, reports and books on three tabs to rename or delete
// them. The favourites belong to the family file: every change marks the tree modified and
// has the main window recompute its commands.
namespace tuvo {

class TWindowFrame;

class TBookmark;
class TBookmarks;
class TGraphOutput;

// Saves a new favourite of the output under the name. A favourite of that name (the first,
// whatever its kind) is replaced after the question, and the new one goes to the end; false
// when the user declined.
bool SaveBookmark(TBookmarks& bookmarks, TGraphOutput& output, const QString& name);

// The name for a new favourite of the output, which it saves on OK.
class TBookmarkAddForm : public QDialog {
    Q_OBJECT
public:
    explicit TBookmarkAddForm(TGraphOutput& output, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;

private:
    void Button1Click();

    TGraphOutput& graphoutput;
};

// Which tab the favourites editor opens on.
enum TBookmarkCategory { bmCharts, bmReports, bmBooks };

class TBookmarksForm : public QDialog {
    Q_OBJECT
public:
    explicit TBookmarksForm(TBookmarkCategory category, QWidget* parent = nullptr);

    // The list of a tab, and its buttons.
    QListWidget* list(TBookmarkCategory category) const;
    QPushButton* deleteButton(TBookmarkCategory category) const;
    QPushButton* renameButton(TBookmarkCategory category) const;
    // Renames the selected row of the tab in place; deletes it after the question.
    void Rename(TBookmarkCategory category);
    void Delete(TBookmarkCategory category);

    QTabWidget* Tab = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        QListWidget* list = nullptr;
        QPushButton* remove = nullptr;
        QPushButton* rename = nullptr;
    };
    void SetupBookmarks();
    void enableButtons();
    void renamed(QListWidgetItem* item);
    static TBookmark* bookmarkOf(const QListWidgetItem* item);

    Page m_pages[3];
    TBookmarkCategory Category;
    bool setup = false;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
