#pragma once

// Makes the record windows (sources, notes, media, tasks, places, the map) the ones the
// program opens: their factories in the window registry and their members of the record
// services.
namespace tuvo {

class WindowRegistry;

void RegisterRecordWindows(WindowRegistry& windows);

// The registry the record windows were registered with (nullptr before), where they find the
// editors they close or rebuild.
WindowRegistry* RecordWindows();

} // namespace tuvo
