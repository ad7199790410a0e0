// The chart window's selection actions and tools: the actions the toolbar state sets, their
// wiring to the selection and content commands, the popup's commands, and what those
// commands use of the window.

#include "chartwindow/GraphForm.h"

#include "controls/IconSet.h"
#include "layout/contents/RecordReps.h"
#include "uicore/MainWindowPort.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QMenu>

namespace tuvo {

namespace {

// The window's actions that carry state for the ribbon; the ones with a handler are bound
// in createSelectionActions.
struct StateAction {
    // Becomes the action's object name. The same spelling is used in the calls to action() here
    // and in createStyleActions, so a renamed row has to be renamed there as well.
    const char* name;
    // Kept as the action's data, like the 3169 given to the hand tool below.
    int text;
    bool checkable;
};

// Each row becomes one action of the window. Many lookups below use the action without a null
// test, so removing a row that is still wired or shown in the popup would lead to a null pointer.
// FrameSelectNone, for example, becomes a checkable action with 0 as its data.
constexpr StateAction kStateActions[] = {
    {"PreviewToolArrow", 3163, true},
    {"PreviewSexSelect", 3164, true},
    {"GotoPerson", 4200, false},
    {"GotoLocation", 1924, false},
    {"GotoSource", 4321, false},
    {"GotoTask", 4351, false},
    {"ChangeContents", 3605, false},
    {"FrameSelectNone", 0, true},
    {"FrameSelectIndi", 0, true},
    {"FrameSelectIndiMale", 0, true},
    {"FrameSelectIndiFemale", 0, true},
    {"FrameSelectIndiUnknown", 0, true},
    {"FrameSelectIndi2", 0, true},
    {"FrameSelectFam", 0, true},
    {"FrameSelectSource", 0, true},
    {"FrameSelectLocation", 0, true},
    {"FrameSelectTask", 0, true},
    {"FrameSelectEvent", 0, true},
    {"FrameSelectSubHeader", 0, true},
    {"FrameSelectSubHeader2", 0, true},
    {"FrameSelectSubHeader3", 0, true},
    {"FrameSelectSubHeader4", 0, true},
    {"FrameSelectHeader", 0, true},
    {"FrameSelectFooter", 0, true},
    {"FrameSelectBackground", 0, true},
    {"FrameSelectTOCentry", 0, true},
    {"FrameSelectUserDefined", 0, true},
    {"FontBold", 0, true},
    {"FontItalic", 0, true},
    {"FontUnderline", 0, true},
    {"FontSubscript", 0, true},
    {"FontSuperscript", 0, true},
    {"FontNormalCase", 0, true},
    {"FontSmallcaps", 0, true},
    {"FontUppercase", 0, true},
    {"FontCenterJustify", 0, true},
    {"FontLeftJustify", 0, true},
    {"FontRightJustify", 0, true},
    {"FontLeftFloat", 0, true},
    {"FontRightFloat", 0, true},
    {"EditLines", 0, false},
    {"EditDistances", 0, false},
    {"EditSortAndGroup", 0, false},
    {"EditGenerationLimits", 0, false},
    {"EditGenerationHeaders", 0, true},
    {"EditSortHeaders", 0, true},
    {"EditCreateFamilyFrames", 0, true},
    {"AddBookmark", 0, false},
};

} // namespace

// Creates the actions of the table, sets their first state and wires those with a handler here. It
// has to run before createStyleActions, which connects to FontBold and others made here, and after
// PreviewToolHand exists, since that action is not in the table but is connected below.
void TGraphForm::createSelectionActions()
{
    for (const StateAction& row : kStateActions) {
        // The window is the parent and so deletes the action; m_actions holds a further pointer to
        // it.
        auto* act = new QAction(this);
        act->setObjectName(QLatin1String(row.name));
        act->setData(row.text);
        act->setCheckable(row.checkable);
        addAction(act);
        m_actions.append(act);
    }
    // The two tools start checked. This happens before any handler is connected, and setChecked
    // does not emit triggered, so no command runs.
    action(QStringLiteral("PreviewToolArrow"))->setChecked(true);
    action(QStringLiteral("PreviewSexSelect"))->setChecked(true);
    // These show a state the toolbar refresh sets.
    for (const char* name : {"PreviewBordersMinimize", "PagePortrait", "PageLandscape"})
        if (QAction* act = action(QLatin1String(name)))
            act->setCheckable(true);
    if (QAction* hand = action(QStringLiteral("PreviewToolHand")))
        hand->setData(3169);
    connect(action(QStringLiteral("PreviewToolArrow")), &QAction::triggered, this,
            [this] { m_pageCommands.PreviewToolArrowExecute(); });
    // Pairs an action's name with the member function to call, so one loop can wire all four.
    const std::pair<const char*, void (TChartGotoCommands::*)()> gotos[] = {
        {"GotoPerson", &TChartGotoCommands::GotoPersonExecute},
        {"GotoLocation", &TChartGotoCommands::GotoLocationExecute},
        {"GotoSource", &TChartGotoCommands::GotoSourceExecute},
        {"GotoTask", &TChartGotoCommands::GotoTaskExecute},
    };
    // The copy run = run is needed because a structured binding could not be captured by its plain
    // name before C++20.
    for (const auto& [name, run] : gotos)
        connect(action(QLatin1String(name)), &QAction::triggered, this,
                [this, run = run] { (m_gotoCommands.*run)(); });
    connect(action(QStringLiteral("EditSortAndGroup")), &QAction::triggered, this,
            [this] { m_contentCommands.EditSortAndGroupExecute(); });
    QAction* contents = action(QStringLiteral("ChangeContents"));
    contents->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("FormatContentsEdit")));
    connect(contents, &QAction::triggered, this, [this] { m_contentCommands.ChangeContents(nullptr); });
    connect(action(QStringLiteral("FontSmallcaps")), &QAction::triggered, this,
            [this] { m_selectionCommands.FontSmallcapsExecute(); });
    connect(action(QStringLiteral("FontNormalCase")), &QAction::triggered, this,
            [this] { m_selectionCommands.FontNormalCaseExecute(); });
    // Choosing no frame kind drops the selection first and then refreshes the panels, so that they
    // show the emptied selection.
    connect(action(QStringLiteral("FrameSelectNone")), &QAction::triggered, this, [this] {
        ClearSelection();
        SetPanels();
    });
    // The hand tool's action flips the mode itself (SetHandMode); the rest of the tool
    // change follows here.
    connect(action(QStringLiteral("PreviewToolHand")), &QAction::toggled, this, [this] {
        // This is connected to toggled, so it runs when the hand is switched on and when it is
        // switched off, by the user or by code. Unchecking the frame actions emits no triggered
        // signal, so the FrameSelectNone handler above does not run from here.
        for (const char* name :
             {"FrameSelectNone", "FrameSelectIndi", "FrameSelectIndi2", "FrameSelectFam",
              "FrameSelectLocation", "FrameSelectSource", "FrameSelectTask", "FrameSelectEvent",
              "FrameSelectHeader", "FrameSelectSubHeader", "FrameSelectSubHeader2", "FrameSelectSubHeader3",
              "FrameSelectSubHeader4", "FrameSelectFooter", "FrameSelectBackground"})
            action(QLatin1String(name))->setChecked(false);
        SetPanels();
    });
}

// ---- what the selection and content commands use of the window ----------------------------

bool TGraphForm::actionChecked(const char* name) const
{
    // A name without an action counts as unchecked.
    const QAction* act = action(QLatin1String(name));
    return act && act->isChecked();
}

// Meant for showing a state: setChecked does not emit triggered, so the commands wired to that
// signal do not run. A handler on toggled, as the hand tool has, does run when the state changes.
// An unknown name is ignored.
void TGraphForm::checkAction(const char* name, bool on)
{
    if (QAction* act = action(QLatin1String(name)))
        act->setChecked(on);
}

void TGraphForm::enableAction(const char* name, bool on)
{
    if (QAction* act = action(QLatin1String(name)))
        act->setEnabled(on);
}

void TGraphForm::showAction(const char* name, bool on)
{
    if (QAction* act = action(QLatin1String(name)))
        act->setVisible(on);
}

// Does nothing while there is no main window to ask; updateMainMenus and showRecord keep the same
// rule.
void TGraphForm::showSelectionPage(bool any)
{
    if (MainWindowPort* main = mainWindowPort())
        main->ShowSelectionPage(any);
}

void TGraphForm::updateMainMenus()
{
    if (MainWindowPort* main = mainWindowPort())
        main->EnableMenus(false);
}

// ---- the popup ----------------------------------------------------------------------------

QMenu* TGraphForm::popupMenuFor(const TRep* rep)
{
    // The menu is built at the first call and used again afterwards, with the window as its
    // parent. What changes from call to call is the state of its actions, set below for the given
    // rep.
    if (!AdvPopupMenu1) {
        AdvPopupMenu1 = new QMenu(this);
        for (const char* name : {"GotoPerson", "GotoLocation", "GotoSource", "GotoTask"})
            AdvPopupMenu1->addAction(action(QLatin1String(name)));
        AdvPopupMenu1->addSeparator();
        AdvPopupMenu1->addAction(action(QStringLiteral("ChangeContents")));
        AdvPopupMenu1->addSeparator();
        for (const char* name : {"mark1", "mark2"})
            AdvPopupMenu1->addAction(action(QLatin1String(name)));
    }
    // A dynamic_cast of a null pointer gives null, so a null rep is allowed: the four goto
    // commands are then all disabled.
    const bool person = dynamic_cast<const TIndiRep*>(rep);
    // A family or an event also leads to a person. Unlike the other three goto commands, this one
    // stays visible when disabled.
    action(QStringLiteral("GotoPerson"))
        ->setEnabled(person || dynamic_cast<const TFamRep*>(rep) || dynamic_cast<const TEventRep*>(rep));
    // Hides a command that does not fit, besides disabling it. A rep that is just a TSourceRep
    // shows GotoSource, while GotoLocation and GotoTask vanish and GotoPerson stays greyed. These
    // are the window's shared actions, so the change shows wherever else they appear.
    auto offer = [this](const char* name, bool on) {
        QAction* act = action(QLatin1String(name));
        act->setEnabled(on);
        act->setVisible(on);
    };
    offer("GotoLocation", dynamic_cast<const TLocationRep*>(rep));
    offer("GotoSource", dynamic_cast<const TSourceRep*>(rep));
    offer("GotoTask", dynamic_cast<const TTaskRep*>(rep));
    // This depends on the selected frames, not on the rep under the popup.
    action(QStringLiteral("ChangeContents"))->setEnabled(!selection().sel_framec().empty());
    // The marks lead to the merge window: hidden while the program has none.
    const bool merging = windows && windows->hasFactory(TWindowKind::MergeForm);
    for (const char* mark : {"mark1", "mark2"}) {
        QAction* act = action(QLatin1String(mark));
        act->setVisible(merging);
        // The marks need an individual's rep itself; a family or an event, though enough for
        // GotoPerson, leaves them disabled.
        act->setEnabled(merging && person);
    }
    return AdvPopupMenu1;
}

// A null record is ignored, so callers need not test for one.
void TGraphForm::showRecord(TRecord* record)
{
    if (record)
        if (MainWindowPort* main = mainWindowPort())
            main->ShowObject(record);
}

} // namespace tuvo
