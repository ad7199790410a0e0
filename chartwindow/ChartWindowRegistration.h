#pragma once

// Makes the chart window the one the program opens its charts, reports and books in.
namespace tuvo {

class WindowRegistry;

void RegisterChartWindow(WindowRegistry& windows);

} // namespace tuvo
