#pragma once

#include "uicore/WindowRegistry.h"

// Makes the record windows (sources, notes, media, tasks, places, the map) the ones the
// program opens: their factories in the window registry and their members of the record
// services.
namespace tuvo {

void RegisterRecordWindows(WindowRegistry& windows);

// The registry the record windows were registered with (nullptr before, and once it is
// gone), where they find the editors they close or rebuild.
WindowRegistry* RecordWindows();

// The open window of the kind, when it is a T; the record services' rebuilds look it up here,
// as they outlive any one registry.
template <class T> T* OpenRecordWindow(TWindowKind kind)
{
    WindowRegistry* windows = RecordWindows();
    return windows ? dynamic_cast<T*>(windows->window(kind)) : nullptr;
}

} // namespace tuvo
