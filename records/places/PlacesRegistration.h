#pragma once

// Makes the places window and the place editor the ones the program opens, and its place-name suggestions and
// rebuild the record services' own.
namespace tuvo {

class WindowRegistry;

void RegisterPlacesWindow(WindowRegistry& windows);

} // namespace tuvo
