#pragma once

#include "controls/ribbon/RibbonGroup.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace tuvo {

class TRibbon;

// A page of the ribbon: its groups side by side. When even their narrowest variants do not
// fit, the page scrolls sideways, so no command is ever out of reach.
class TRibbonPage : public QWidget {
    Q_OBJECT
public:
    explicit TRibbonPage(const QString& name, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    TRibbonGroup* addGroup(const QString& name, const QString& caption = {});
    QList<TRibbonGroup*> groups() const { return m_groups; }
    TRibbonGroup* group(const QString& name) const;
    // The width the groups need as they now stand, with the spacing around them.
    int requiredWidth() const;
    QScrollArea* scrollArea() const { return m_scroll; }

signals:
    void captionChanged();

private:
    QString m_caption;
    QList<TRibbonGroup*> m_groups;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_strip = nullptr;
    QHBoxLayout* m_layout = nullptr;
};

// The command surface above the main window's documents: a tab row with the application
// menu button at its left, the quick-access bar and the help button at its right, and the
// active page below. Contextual pages come and go without moving the user off the page
// they are on. Drawn flat from the palette; no context menu. Keyboard: Alt or F10 enters
// the tab row, Left and Right change pages, Down, Enter or Tab go into the page, Escape
// goes back to the tab row and from there back to where the user was.
class TRibbon : public QWidget {
    Q_OBJECT
public:
    explicit TRibbon(QWidget* parent = nullptr);

    // Pages in tab order; a page that is not shown keeps its place for when it comes back.
    TRibbonPage* addPage(const QString& name, const QString& caption);
    QList<TRibbonPage*> pages() const { return m_pages; }
    TRibbonPage* page(const QString& name) const;
    void setPageShown(TRibbonPage* page, bool shown);
    bool isPageShown(const TRibbonPage* page) const;
    TRibbonPage* activePage() const;
    void setActivePage(TRibbonPage* page);

    QToolButton* applicationButton() const { return m_appButton; }
    QMenu* applicationMenu() const { return m_appMenu; }
    QToolButton* helpButton() const { return m_helpButton; }
    // The application menu's list of recent documents: a captioned heading and the
    // entries below it, which the program fills.
    void setRecentDocumentsCaption(const QString& caption);
    void setRecentDocuments(const QList<QAction*>& entries);
    QAction* recentDocumentsHeading() const { return m_recentHeading; }
    void addQuickAccess(QAction* action);

    // Batched changes: nothing is laid out or painted until the last endUpdate.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

    // Keyboard entry into the tab row.
    void focusTabs();
    QTabBar* tabBar() const { return m_tabs; }

    static constexpr int kTabHeight = 24;

signals:
    void activePageChanged(TRibbonPage* page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildTabs();
    void focusPage();

    QList<TRibbonPage*> m_pages;
    QList<TRibbonPage*> m_shown;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QToolButton* m_appButton = nullptr;
    QMenu* m_appMenu = nullptr;
    QAction* m_recentHeading = nullptr;
    QList<QAction*> m_recent;
    QToolButton* m_helpButton = nullptr;
    QHBoxLayout* m_quickAccess = nullptr;
    int m_updateDepth = 0;
    bool m_rebuilding = false;
    bool m_altAlone = false;
    QPointer<QWidget> m_focusBefore;
};

} // namespace tuvo
