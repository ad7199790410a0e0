#pragma once

#include "uicore/MainWindowPort.h"

#include <vector>

// A main window that records what the chart window asks of it.
namespace tuvo::test {

class RecordingMainWindow final : public MainWindowPort {
public:
    std::vector<TRecord*> shown;
    std::vector<bool> selectionPages; // true: "Format", false: "Layout"
    int enableMenus = 0;
    int galleryRebuilds = 0; // EnableMenus(true)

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
    void EnableMenus(bool rebuildGalleries) override
    {
        ++enableMenus;
        galleryRebuilds += rebuildGalleries ? 1 : 0;
    }
    void ShowSelectionPage(bool anySelected) override { selectionPages.push_back(anySelected); }
    void AddGraphForm(ChartWindowPort*) override {}
    ChartWindowPort* CurrentGraph() override { return nullptr; }
};

} // namespace tuvo::test
