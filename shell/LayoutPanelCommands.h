#pragma once

#include "shell/ChartPagesHost.h"

#include <QList>
#include <QStringList>

class QAction;
class QElapsedTimer;
class QMenu;
class QObject;

// The Layout page's panels that follow the current output ("Format Frame" and "Options")
// and their commands: selecting a content area for the Format page, and a book's chapters.
namespace tuvo {

class TCommandRunner;
class TRibbonGroup;

class TLayoutPanelCommands {
public:
    TLayoutPanelCommands(ChartPagesHost& host, TCommandRunner& commands);

    // Binds the frame-select commands of the ribbon.
    void bind();
    // The frame-select commands: the areas (the first replaces the selection, the others
    // join it), then the Format page; none selected, then the Layout page.
    void FrameSelectExecute(const QStringList& areas);
    void FrameSelectNoneExecute();
    void LayoutBookJumpToSectionExecute(int section);
    // The two panels built anew from the command states.
    void RebuildFrameSelectPanel();
    void RebuildLayoutOptionPanel();
    // The book's chapters as entries before the menu's heading, read when the menu opens.
    void fillChapterMenu(QMenu* menu);
    // The chapter entries of the book's chapter menu, filled when it opens.
    const QList<QAction*>& chapterActions() const { return ChapterActions; }

private:
    ChartPagesRibbon& ribbon() const { return m_host.pagesRibbon(); }
    // The group measured again after a rebuild, and the rebuild's time noted.
    void finishPanel(TRibbonGroup* group, const QString& what, const QElapsedTimer& timer);

    ChartPagesHost& m_host;
    TCommandRunner& m_commands;
    QList<QAction*> ChapterActions;
    // The panels' drop-down buttons and menus, freed by the next rebuild.
    QObject* m_framePanelItems = nullptr;
    QObject* m_optionPanelItems = nullptr;
};

} // namespace tuvo
