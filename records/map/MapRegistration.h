#pragma once

namespace tuvo {

class WindowRegistry;

// The map window's factory.
void RegisterMapWindow(WindowRegistry& windows);

} // namespace tuvo
