#pragma once

// Makes the chart window the one the program opens its charts, reports and books in.
namespace tuvo {

class EngineHost;
class WindowRegistry;

// host: where the windows' builds and layout passes report and yield (nullptr: silent).
void RegisterChartWindow(WindowRegistry& windows, EngineHost* host = nullptr);

} // namespace tuvo
