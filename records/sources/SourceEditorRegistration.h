#pragma once

// Makes the source editor and the source and repository choosers the program's: the
// editor's factory and its members of the record services.
namespace tuvo {

class WindowRegistry;

void RegisterSourceEditor(WindowRegistry& windows);

} // namespace tuvo
