#pragma once

#include "uicore/ChartDialogs.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The windows that show tree data besides the main window: one shared window per kind
// (editors, list windows, value indexes, the map and the status window), the kinds of
// which several may be open (repository editors, medium viewers), and the chart windows
// in the order they were opened. A window closes itself and is deleted on closing; the
// registry forgets it then by itself.
namespace tuvo {

class ChartWindowPort;
class RecordWindow;
class TGraphOutput;

enum class TWindowKind {
    IndiForm,
    EditEventForm,
    EditNameForm,
    NotesForm,
    MediaForm,
    SourcesForm,
    EditSourceForm,
    EditLocationForm,
    LocationsForm,
    EditTaskForm,
    TaskForm,
    MapForm,
    StatusForm,
    MergeForm,
    MergeAutoForm,
    BookForm,
    LastNamesForm,
    FirstNamesForm,
    OccupationsForm,
    ReligionsForm,
    NationalitiesForm,
    EducationForm,
    TitleForm,
    IslandsForm,
    DeathCausesForm,
    EventTypesForm,
    WitnessRolesForm,
    MarriageTypesForm,
    Count
};

enum class TMultiWindowKind { RepositoryEditor, MediaViewer, NoteEditor, Count };

class WindowRegistry {
public:
    WindowRegistry() = default;
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // How a window of a kind is made; its library registers it at start-up.
    using Factory = std::function<QWidget*()>;
    void setFactory(TWindowKind kind, Factory factory);
    // Whether a library registered how the kind's window is made (else its commands can do
    // nothing).
    bool hasFactory(TWindowKind kind) const { return bool(m_factories[std::size_t(kind)]); }

    // The window of a kind, or nullptr when none is open ("exists").
    QWidget* window(TWindowKind kind) const;
    RecordWindow* recordWindow(TWindowKind kind) const;
    // Open and visible.
    bool shown(TWindowKind kind) const;
    // The open window, else a new one from the kind's factory (nullptr without a factory).
    QWidget* open(TWindowKind kind);
    // Takes a window made elsewhere as the kind's window (deleted on closing).
    void adopt(TWindowKind kind, QWidget* window);
    // Closes the kind's window, if any, so that its own closing runs; it is gone afterwards.
    void close(TWindowKind kind);

    // Windows of which several may be open, from the last opened to the first.
    void addMulti(TMultiWindowKind kind, QWidget* window);
    QList<QWidget*> multi(TMultiWindowKind kind) const;

    // How a chart window is made for an output; the chart window's library registers it.
    using GraphFactory = std::function<ChartWindowPort*(std::unique_ptr<TGraphOutput> output)>;
    void setGraphFactory(GraphFactory factory);
    bool hasGraphFactory() const { return bool(m_graphFactory); }
    // A new chart window that owns the output, not yet listed or shown; nullptr without a
    // factory or an output.
    ChartWindowPort* makeGraph(std::unique_ptr<TGraphOutput> output);

    // The chart windows, in the order opened (GraphList).
    void addGraph(ChartWindowPort* graph);
    QList<ChartWindowPort*> graphs() const;
    // Closes every chart window, the last first.
    void closeGraphs();

    // The chart window library's dialogs that the main window opens (registered with the
    // chart window's factory).
    TChartDialogs& chartDialogs() { return m_chartDialogs; }

    // Runs when the registry goes: a library that keeps a pointer to it lets go.
    void whenDestroyed(std::function<void()> forget) { m_whenDestroyed.push_back(std::move(forget)); }

private:
    std::array<QPointer<QWidget>, std::size_t(TWindowKind::Count)> m_windows;
    std::array<Factory, std::size_t(TWindowKind::Count)> m_factories;
    std::array<QList<QPointer<QWidget>>, std::size_t(TMultiWindowKind::Count)> m_multi;
    struct Graph {
        QPointer<QWidget> widget;
        ChartWindowPort* port;
    };
    std::vector<Graph> m_graphs;
    GraphFactory m_graphFactory;
    TChartDialogs m_chartDialogs;
    std::vector<std::function<void()>> m_whenDestroyed;
};

// A library's pointer to the registry it was handed at start-up: nullptr again once that
// registry is gone (each window test makes its own).
class KeptRegistry {
public:
    void keep(WindowRegistry* windows);
    WindowRegistry* get() const { return m_windows; }

private:
    WindowRegistry* m_windows = nullptr;
};

// Closes a window so that its close handling runs, and deletes it at once when it did not
// delete itself; a window shown in a sub-window of the work area is deleted with its frame.
void closeAndFree(QWidget* window);

} // namespace tuvo
