#pragma once

// Makes the record editors and pickers the ones the program opens: the person picker, and
// the factories of the editor windows in the window registry.
namespace tuvo {

class EngineHost;
class WindowRegistry;

// host: where long work of the editors reports and yields (nullptr: silent).
void RegisterEditors(WindowRegistry& windows, EngineHost* host = nullptr);

} // namespace tuvo
