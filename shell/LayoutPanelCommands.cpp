/*
 * Turns existing ribbon commands into the buttons and drop-down menus of two ribbon groups, and
 * carries out the frame selections and chapter jumps behind them. A rebuild reads the visibility
 * the commands have at that moment, so a state pass has to come before it. Buttons made by a
 * rebuild hang on a fresh owner object, and the end of that owner takes their menus along. The
 * chapter entries are kept apart in ChapterActions, because they change each time their menu
 * opens. Handlers ask the host for the current chart when they run, so a binding made once follows
 * the chart shown.
 */
#include "shell/LayoutPanelCommands.h"

#include "charts/output/GraphOutput.h"
#include "controls/ribbon/RibbonGroup.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "shell/ChartPagesHost.h"
#include "shell/LayoutPanels.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/CommandRunner.h"
#include "uicore/WaitCursor.h"

#include <QAction>

#include <QElapsedTimer>
#include <QMenu>

#include <span>

namespace tuvo {

namespace {

constexpr int kTextContents = 5620;
constexpr int kTextMoreOptions = 1953;

// The button of a panel entry: a stand-in for the command that carries the drop-down, so the
// command itself can be an entry of its own menu. It follows the command's caption and icon;
// its visibility and state come with the next rebuild.
QAction* dropDownFor(QAction* command, QMenu* menu, QObject* owner)
{
    auto* button = new QAction(command->icon(), command->text(), owner);
    button->setObjectName(command->objectName());
    button->setStatusTip(command->statusTip());
    button->setMenu(menu);
    // With the button as context object the connection ends when the button is deleted, so a later
    // change of the longer-lived command cannot reach a dead button.
    QObject::connect(command, &QAction::changed, button, [button, command] {
        button->setText(command->text());
        button->setIcon(command->icon());
    });
    return button;
}

// Empties the group for a rebuild: a fresh owner for the new buttons' stand-ins and menus,
// the old owner going with the old buttons.
void restartPanel(TRibbonGroup& group, QObject*& items, QObject* parent)
{
    // The group lets go of its buttons before their owner is given up. The owner is deleted by the
    // event loop and not here, so a rebuild set off from one of the old menus does not destroy it
    // in the middle of its signal.
    group.clearItems();
    if (items)
        items->deleteLater();
    // The pointer is passed by reference, so the caller's member names the new owner from here on.
    items = new QObject(parent);
}

void addMenuHeading(QMenu* menu, int tag)
{
    QAction* heading = menu->addSeparator();
    heading->setText(getLNG(tag));
    // The text number stays with the heading, so its caption can be found again after a change of
    // language.
    SetTag(heading, tag);
}

} // namespace

TLayoutPanelCommands::TLayoutPanelCommands(ChartPagesHost& host, TCommandRunner& commands)
    : m_host(host), m_commands(commands)
{
}

void TLayoutPanelCommands::bind()
{
    const auto bind = [this](const QString& name, std::function<void()> handler) {
        // A name the ribbon does not know is passed over.
        if (QAction* action = ribbon().action(name))
            m_commands.bind(action, std::move(handler), false);
    };
    for (const TFrameSelectDef& def : frameSelectCommands()) {
        // Leaves out the separator, which has no area, and the command for all subheaders, which
        // lists four selecting commands and gets its own handler below.
        if (!def.area || def.selecting.size() != 1)
            continue;
        const QString area = QLatin1String(def.area);
        bind(QLatin1String(def.action), [this, area] { FrameSelectExecute({area}); });
    }
    static const char* const kSubheaders[] = {"subheader", "subheader2", "subheader3", "subheader4"};
    QStringList subheaders;
    // The first area has no number but its command has: i = 0 binds FrameSelectSubheader1 to
    // "subheader", i = 3 binds FrameSelectSubheader4 to "subheader4".
    for (int i = 0; i < 4; ++i) {
        const QString area = QLatin1String(kSubheaders[i]);
        subheaders << area;
        bind(QStringLiteral("FrameSelectSubheader%1").arg(i + 1), [this, area] { FrameSelectExecute({area}); });
    }
    bind(QStringLiteral("FrameSelectSubheaders"), [this, subheaders] { FrameSelectExecute(subheaders); });
    bind(QStringLiteral("FrameSelectNone"), [this] { FrameSelectNoneExecute(); });
    bind(QStringLiteral("FrameContents"), [] {});
}

void TLayoutPanelCommands::FrameSelectExecute(const QStringList& areas)
{
    ChartWindowPort* chart = m_host.currentChart();
    if (!chart)
        return;
    // The first area replaces the selection, the others join it; one state pass follows.
    for (qsizetype i = 0; i < areas.size(); ++i)
        chart->SelectFrameByName(areas[i], i > 0);
    // The page has a tab only while something is selected.
    m_host.activatePage(QStringLiteral("RibbonPageFormat"));
}

// Unlike FrameSelectExecute() this goes on without a chart: the Layout page is activated either
// way.
void TLayoutPanelCommands::FrameSelectNoneExecute()
{
    if (ChartWindowPort* chart = m_host.currentChart())
        chart->ClearSelection();
    m_host.activatePage(QStringLiteral("RibbonPageLayout"));
}

// The section is the zero-based position in the book's section list, as fillChapterMenu() numbers
// its entries.
void TLayoutPanelCommands::LayoutBookJumpToSectionExecute(int section)
{
    if (ChartWindowPort* chart = m_host.currentChart())
        chart->JumpToSection(section);
    m_host.statesChanged();
}

void TLayoutPanelCommands::finishPanel(TRibbonGroup* group, const QString& what, const QElapsedTimer& timer)
{
    // Has to follow the last change to the group's buttons, since the group is measured here. The
    // time is noted in seconds: 250 ms gives " 0.25s".
    ribbon().groupRebuilt(group);
    ribbon().appendDiagnostic(what + QStringLiteral(" %1s").arg(timer.elapsed() / 1000.0));
}

void TLayoutPanelCommands::RebuildFrameSelectPanel()
{
    TRibbonGroup* group = ribbon().group(QStringLiteral("RibbonGroupLayoutSelectFrame"));
    if (!group)
        return;
    QElapsedTimer timer;
    timer.start();
    TWaitCursor wait;
    QWidget* window = m_host.pagesWindow();
    restartPanel(*group, m_framePanelItems, window);
    for (const TFrameSelectDef& def : frameSelectCommands()) {
        if (qstrcmp(def.action, "-") == 0) {
            // The small buttons stand apart from the large ones.
            group->addSeparator();
            continue;
        }
        QAction* command = ribbon().action(QLatin1String(def.action));
        // An area the output does not use has a hidden command and so gets no button.
        if (!command || !command->isVisible())
            continue;
        QMenu* menu = ribbon().createMenu();
        // A menu is a widget and cannot be the child of a plain QObject, so the owner's destroyed
        // signal stands in for parentage.
        QObject::connect(m_framePanelItems, &QObject::destroyed, menu, &QObject::deleteLater);
        const auto entry = [&](const char* name) {
            if (QAction* action = ribbon().action(QLatin1String(name)))
                menu->addAction(action);
        };
        // For the table of contents this puts LayoutOptions on top, then the contents heading with
        // its presets, then the second heading with FrameSelectTOCentry.
        if (def.first)
            entry(def.first);
        addMenuHeading(menu, kTextContents);
        for (const char* name : frameContentsCommands(def))
            entry(name);
        addMenuHeading(menu, kTextMoreOptions);
        for (const char* name : def.selecting)
            entry(name);
        group->addButton(dropDownFor(command, menu, m_framePanelItems), def.large);
    }
    finishPanel(group, QStringLiteral("RebuildFrameSelectPanel"), timer);
}

void TLayoutPanelCommands::RebuildLayoutOptionPanel()
{
    TRibbonGroup* group = ribbon().group(QStringLiteral("RibbonGroupLayoutOptions"));
    if (!group)
        return;
    QElapsedTimer timer;
    timer.start();
    TWaitCursor wait;
    // The chapter entries belong to the window and not to the panel's owner, so restartPanel()
    // would leave them alive. The list is cleared with them, or the next opening of the menu would
    // delete them twice.
    qDeleteAll(ChapterActions);
    ChapterActions.clear();
    QWidget* window = m_host.pagesWindow();
    restartPanel(*group, m_optionPanelItems, window);
    // Gives null for an unknown command as well as for a hidden one, so the callers need one test.
    const auto visible = [this](const char* name) {
        QAction* action = ribbon().action(QLatin1String(name));
        return action && action->isVisible() ? action : nullptr;
    };
    if (QAction* convert = visible("LayoutBookConvert"))
        group->addButton(convert, true);
    if (QAction* chapters = visible("LayoutBookChapters")) {
        QMenu* menu = ribbon().createMenu();
        QObject::connect(m_optionPanelItems, &QObject::destroyed, menu, &QObject::deleteLater);
        // The heading has to be the menu's first entry, because fillChapterMenu() inserts the
        // chapters before whatever stands first.
        addMenuHeading(menu, kTextMoreOptions);
        // The composer entry runs the book command itself.
        auto* composer = new QAction(chapters->icon(), chapters->text(), menu);
        QObject::connect(composer, &QAction::triggered, window,
                         [this] { m_commands.run(QStringLiteral("LayoutBookChapters")); });
        menu->addAction(composer);
        // The chapters are those of the book shown when the menu opens.
        QObject::connect(menu, &QMenu::aboutToShow, window, [this, menu] { fillChapterMenu(menu); });
        group->addButton(dropDownFor(chapters, menu, m_optionPanelItems), true);
    }
    // The dialogs' buttons, after the two book commands.
    for (const char* name : std::span(kLayoutOptionCommands).subspan(2))
        if (QAction* action = visible(name))
            group->addButton(action, true);
    // With no command on offer the whole group is hidden.
    const bool any = group->itemCount() > 0;
    group->setVisible(any);
    finishPanel(group, QStringLiteral("RebuildLayoutOptionPanel"), timer);
}

void TLayoutPanelCommands::fillChapterMenu(QMenu* menu)
{
    // Deleting an action also takes it out of its menu, so afterwards the heading is the first
    // entry again.
    qDeleteAll(ChapterActions);
    ChapterActions.clear();
    ChartWindowPort* chart = m_host.currentChart();
    TGraphOutput* book = chart ? chart->GraphOutput() : nullptr;
    if (!book || !book->BookSections())
        return;
    // The page numbers need every section laid out (with the engine's progress).
    chart->PrepareAllPages();
    // The output is fetched and tested anew, so no pointer is held across the layout pass.
    book = chart->GraphOutput();
    if (!book || !book->BookSections())
        return;
    const TGraphOutputList& sections = *book->BookSections();
    std::vector<int> counts;
    for (const auto& section : sections)
        counts.push_back(section->numpages);
    const QStringList pages = chapterPageTexts(counts);
    // Each chapter goes in before this same entry, which keeps them in book order. In an empty
    // menu the value is null, and insertAction() then appends.
    QAction* heading = menu->actions().value(0);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        auto* action = new QAction(sections[i]->caption(0) + u' ', m_host.pagesWindow());
        action->setIcon(m_host.outputIcon(sections[i]->graphtype));
        action->setStatusTip(pages[qsizetype(i)]);
        // The entry keeps the position and not a pointer to the section, so it holds on to nothing
        // of the book.
        const int index = int(i);
        QObject::connect(action, &QAction::triggered, action, [this, index] {
            m_commands.runHandler([this, index] { LayoutBookJumpToSectionExecute(index); }, false);
        });
        menu->insertAction(heading, action);
        ChapterActions.append(action);
    }
}

} // namespace tuvo
