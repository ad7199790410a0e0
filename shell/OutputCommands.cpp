/*
 * Turns a kind number or a saved bookmark into a chart window. A new output passes from the start
 * questions through creation and layout loading to the window registry, which takes it over and
 * returns the window; later steps work through that window alone. A bookmark skips the questions
 * and the layouts, and its chart is built before it is shown, whereas a new chart is shown first
 * and then built. The host, registry and bookmarks are held by reference and must outlive the
 * command object.
 */
#include "shell/OutputCommands.h"

#include "charts/output/Bookmarks.h"
#include "charts/output/GraphOutput.h"
#include "charts/output/OutputFactory.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "shell/ProgramCaption.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/RecordWindow.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowRegistry.h"

#include <QElapsedTimer>
#include <QWidget>

namespace tuvo {

namespace {

constexpr int kTextPerson = 5010;
constexpr int kTextFavoriteGone = 31265;
const QString kStandardLayout = QStringLiteral("Standard");

// The kinds whose start is one person (cousins: two), a list of persons, or nothing.
bool asksStartPerson(int kind)
{
    // The ranges rest on the order of the TGraphType enumerators: a kind inserted between two
    // bounds joins that group without an edit here.
    return (kind >= gtAncestors && kind <= gtRegister)
           || (kind >= gtTopOfLineList && kind <= gtMothersLineList) || kind == gtBookOfAncestors
           || kind == gtBookOfDescendants;
}

bool asksPersonList(int kind)
{
    return (kind >= gtIndiPages && kind <= gtAddressList) || kind == gtBookOfPersons;
}

// The default layout of the settings for an output of one kind, over the standard one; a
// default that cannot be loaded leaves the standard layout.
void loadDefaultLayout(TGraphOutput& output)
{
    // Null for a kind that is neither chart nor report; such an output keeps the layout it has.
    const QString* wanted = IsChartKind(output.graphtype)    ? &DefaultChartLayout
                            : IsReportKind(output.graphtype) ? &DefaultReportLayout
                                                             : nullptr;
    if (wanted && *wanted != kStandardLayout)
        output.LoadLayout(*wanted);
}

} // namespace

void LoadDefaultLayouts(TGraphOutput& output)
{
    // Has to come first: loaded after the default of the settings, the standard layout would
    // replace it.
    output.LoadLayout(kStandardLayout, QString());
    // A null list marks an output without sections, which is handled as a whole; an empty list
    // loads nothing further.
    if (TGraphOutputList* sections = output.BookSections()) {
        for (const auto& section : *sections)
            loadDefaultLayout(*section);
    } else {
        loadDefaultLayout(output);
    }
}

QString LogSeconds(const QElapsedTimer& clock)
{
    // QString::number ignores the user's locale, so the decimal sign stays a point: 1234567890 ns
    // gives "1.235s".
    return QString::number(double(clock.nsecsElapsed()) / 1e9, 'f', 3) + u's';
}

TOutputCommands::TOutputCommands(OutputCommandsHost& window, WindowRegistry& windows, TBookmarks& bookmarks)
    : m_window(window), m_windows(windows), m_bookmarks(bookmarks)
{
}

TIndividual* TOutputCommands::CurrentPerson() const
{
    RecordWindow* editor = m_windows.recordWindow(TWindowKind::IndiForm);
    // dynamic_cast also gives null when the editor shows no record or one that is not a person.
    return editor ? dynamic_cast<TIndividual*>(editor->shownRecord()) : nullptr;
}

// Both containers are emptied on entry and again on a cancel, so a false return leaves them empty.
// A kind outside the three groups below asks nothing and returns true with both empty.
bool TOutputCommands::SelectOutputParameters(TGraphType kind, std::vector<TIndividual*>& persons,
                                             TEventCodeSet& events, TGraphOutput* book)
{
    events = {};
    persons.clear();
    PersonPicker* picker = personPicker();
    const QString title = getLNG(kTextPerson);
    if (asksStartPerson(kind)) {
        if (!picker)
            return false;
        TIndividual* first = picker->SelectIndi(modeSelect, title, genderDontCare, CurrentPerson(), {}, {});
        if (!first)
            return false;
        persons.push_back(first);
        if (kind == gtCousins) {
            TIndividual* second =
                picker->SelectIndi(modeSelect, QStringLiteral("Person #2"), genderDontCare, first, {}, {});
            // Cancelling the second question drops the first answer too, so the caller doesn't get
            // half a pair.
            if (!second) {
                persons.clear();
                return false;
            }
            persons.push_back(second);
        }
        return true;
    }
    if (asksPersonList(kind)) {
        if (!picker)
            return false;
        TPickedPersons preset;
        if (TIndividual* current = CurrentPerson())
            preset.push_back(current);
        persons = picker->SelectIndis(modeSelect, title, genderDontCare, &preset, {});
        // Here an empty answer means a cancel. The test must stay ahead of the clearing below,
        // after which empty means everyone: in a tree of 200, picking 200 clears the list, picking
        // 199 keeps it.
        if (persons.empty())
            return false;
        // Every person chosen: an empty list stands for all of them (the address list takes
        // the list as it is).
        if (kind != gtAddressList && FAMtree && FAMtree->INDIviduals
            && qsizetype(persons.size()) == FAMtree->INDIviduals->count())
            persons.clear();
        return true;
    }
    if (kind == gtEvents) {
        const auto& limits = m_windows.chartDialogs().newOutputLimits;
        if (!limits)
            return false;
        // Set before the call because the dialog is handed this set; a cancel has to take it out
        // again.
        events = TEventCodeSet{evOCCU};
        std::optional<TPersonList> chosen;
        if (!limits(m_window.outputsWindow(), kind, events, chosen, book)) {
            events = {};
            return false;
        }
        // Without a list from the dialog, persons stays empty as cleared above.
        if (chosen)
            persons = std::move(*chosen);
    }
    return true;
}

void TOutputCommands::AddGraph(int kind)
{
    // Tested before the cast, so that only numbers between gtNone and kGraphTypeCount, both
    // excluded, become a TGraphType.
    if (kind <= gtNone || kind >= kGraphTypeCount)
        return;
    const auto graphtype = TGraphType(kind);
    TPersonList persons;
    TEventCodeSet events;
    if (!SelectOutputParameters(graphtype, persons, events, nullptr))
        return;
    // Wait cursor and total time start after the questions, so the time the user spends in the
    // dialogs is not counted.
    TWaitCursor wait;
    QElapsedTimer total;
    total.start();
    // The lines are collected here because the window that holds the log does not exist yet.
    QStringList log{QStringLiteral("AddGraph started."), QStringLiteral("CreateGraphOutput")};
    QElapsedTimer step;
    step.start();
    QString diagnostic;
    std::unique_ptr<TGraphOutput> output =
        CreateGraphOutput(graphtype, persons, events, nullptr, &diagnostic);
    if (!output) {
        uiServices().messageBox(diagnostic, kProgramCaption, MB_OK | MB_ICONHAND);
        return;
    }
    log << QStringLiteral("CreateGraphOutput done. ") + LogSeconds(step);
    log << QStringLiteral("LoadLayout");
    // Restarts the step clock, so the layout time leaves out the creation.
    step.start();
    LoadDefaultLayouts(*output);
    log << QStringLiteral("LoadLayout done. ") + LogSeconds(step);
    ChartWindowPort* window = m_windows.makeGraph(std::move(output));
    if (!window)
        return;
    for (const QString& line : log)
        window->AppendLog(line);
    window->SetContentCaptions();
    m_window.showNewChartWindow(window);
    // Logged ahead of RunBuilder: the total covers creation, layouts and showing the window, but
    // not the build.
    window->AppendLog(QStringLiteral("AddGraph done. Total=") + LogSeconds(total));
    window->RunBuilder();
    window->widget()->setFocus();
    m_window.bringToFront(window->widget());
}

bool TOutputCommands::AddGraphFromBookmark(const TBookmark& bookmark)
{
    QString diagnostic;
    std::unique_ptr<TGraphOutput> output;
    {
        // The block ends the wait cursor before a message box can appear.
        TWaitCursor wait;
        output = CreateFromBookmark(bookmark, &diagnostic);
    }
    // A failed creation and a refused window both end in the message below.
    ChartWindowPort* window = output ? m_windows.makeGraph(std::move(output)) : nullptr;
    if (!window) {
        // The saved output names what the tree no longer holds (or was never readable).
        QString text = getLNG(kTextFavoriteGone).arg(bookmark.caption);
        if (!diagnostic.isEmpty())
            text += QStringLiteral("\n") + diagnostic;
        uiServices().messageBox(text, kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    {
        TWaitCursor wait;
        // Built here under the wait cursor, because showBuiltChartWindow expects a finished chart.
        window->Build();
        m_window.showBuiltChartWindow(window);
    }
    m_window.bringToFront(window->widget());
    return true;
}

void TOutputCommands::BookmarkExecute(int index)
{
    // With three saved outputs, 0 to 2 open one, while -1 or 3 does nothing.
    if (index < 0 || std::size_t(index) >= m_bookmarks.items.size())
        return;
    AddGraphFromBookmark(*m_bookmarks.items[std::size_t(index)]);
}

void TOutputCommands::OutputWizardExecute(int category)
{
    const auto& wizard = m_windows.chartDialogs().listWizard;
    if (!wizard)
        return;
    // The wizard makes the window itself; it is only shown here, and null shows nothing.
    if (ChartWindowPort* window = wizard(m_window.outputsWindow(), category))
        m_window.showNewChartWindow(window);
}

void TOutputCommands::OutputBookmarksExecute(int category)
{
    if (const auto& editor = m_windows.chartDialogs().editBookmarks)
        editor(m_window.outputsWindow(), category);
}

// Loads no layouts, so the caller must have done that; the output is handed over for good.
ChartWindowPort* TOutputCommands::OpenGraphOutput(std::unique_ptr<TGraphOutput> output)
{
    ChartWindowPort* window = m_windows.makeGraph(std::move(output));
    if (!window)
        return nullptr;
    m_window.showNewChartWindow(window);
    window->RunBuilder();
    return window;
}

} // namespace tuvo
