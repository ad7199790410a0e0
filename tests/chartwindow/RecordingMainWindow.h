/*
 * Stands in for the main window in chart window tests: some calls are stored in public fields, the
 * scripted answers are handed back, and the remaining calls do nothing.
 */
#pragma once

#include "charts/output/Bookmarks.h"
#include "uicore/MainWindowPort.h"

#include <vector>

// A main window that records what the chart window asks of it.
namespace tuvo::test {

class RecordingMainWindow final : public MainWindowPort {
public:
    // The pointers are borrowed; the records must outlive their use here.
    std::vector<TRecord*> shown;
    std::vector<bool> selectionPages; // true: "Format", false: "Layout"
    // Counts the calls, whatever flag they pass.
    int enableMenus = 0;
    TBookmarks savedOutputs;
    // What SelectOutputParameters answers: false cancels; else the persons and events given.
    bool selectAnswer = true;
    std::vector<TIndividual*> selectPersons;
    TEventCodeSet selectEvents;
    std::vector<TGraphType> selectAsked;

    void ShowObject(TRecord* record) override { shown.push_back(record); }
    void ShowObjectByUID(const QString&) override {}
    void PostMessageBringToFront(QWidget*) override {}
    void CurrentIndiChanged() override {}
    void DataChangedForLayout() override {}
    void SourceChanged(TSource*) override {}
    void NoteChanged(TNote*) override {}
    void MediaChanged(TMultimedia*) override {}
    void RepositoryChanged(TRepository*) override {}
    void BeforeIndiDelete(TIndividual*, TIndividual*) override {}
    void AfterIndiDelete() override {}
    void SetTitle() override {}
    void EnableMenus(bool) override { ++enableMenus; }
    void ShowSelectionPage(bool anySelected) override { selectionPages.push_back(anySelected); }
    void AddGraphForm(ChartWindowPort*) override {}
    // No current chart is reported, even after AddGraphForm().
    ChartWindowPort* CurrentGraph() override { return nullptr; }
    TBookmarks& bookmarks() override { return savedOutputs; }
    bool SelectOutputParameters(TGraphType kind, std::vector<TIndividual*>& persons, TEventCodeSet& events,
                                TGraphOutput*) override
    {
        // The question is recorded before the answer is looked at, so cancelled ones count too.
        selectAsked.push_back(kind);
        // Both lists are overwritten in either case. On cancel they come back empty, so what the
        // caller passed in is not kept.
        persons = selectAnswer ? selectPersons : std::vector<TIndividual*>{};
        events = selectAnswer ? selectEvents : TEventCodeSet{};
        return selectAnswer;
    }
};

} // namespace tuvo::test
