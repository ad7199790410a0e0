#pragma once

// Puts the favourites editor and the options dialog of a new list of events where the main
// window finds them.
namespace tuvo {

struct TChartDialogs;

void RegisterOptionDialogs(TChartDialogs& dialogs);

} // namespace tuvo
