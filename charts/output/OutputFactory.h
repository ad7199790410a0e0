#pragma once

#include "charts/output/GraphOutput.h"
#include "model/EventCodes.h"

#include <QString>

#include <memory>
#include <span>

// Makes outputs by kind and from bookmarks. Each family of outputs (trees, lists, books)
// registers the makers of its kinds at start-up; a kind without a maker gives no output,
// and the caller gets a diagnostic that says so.
namespace tuvo {

class TBookmark;

// What the factory hands to the maker of a kind.
struct TOutputRequest {
    TGraphType graphtype = gtNone;
    std::span<TIndividual* const> persons; // the caller's list; the factory gives the output a copy
    TEventCodeSet events;                  // the event kinds of an event list
    TGraphOutput* indexto = nullptr;
    int captiontext = 0; // the user text an event list puts in its title; 0 for none
};

using TOutputMaker = std::unique_ptr<TGraphOutput> (*)(const TOutputRequest& request);
// An empty book, ready for sections.
using TBookMaker = std::unique_ptr<TGraphOutput> (*)();

void RegisterOutputKind(TGraphType graphtype, TOutputMaker maker);
void RegisterBookMaker(TBookMaker maker);
// Forgets every maker (tests).
void ClearOutputKinds();
// Whether CreateGraphOutput can make the kind with the makers registered now.
bool CanMakeOutput(TGraphType graphtype);

// An output of the kind, its kind and its layout's kind set and its own copy of the persons
// in startlist; nullptr for gtNone, a value
// above 35 and a kind whose class is not there, with the reason in *diagnostic. A book gets
// its four sections: title page, table of contents, the main section of the persons and an
// index of occupations over it.
std::unique_ptr<TGraphOutput> CreateGraphOutput(TGraphType graphtype, std::span<TIndividual* const> persons,
                                                TEventCodeSet graphevents, TGraphOutput* indexto,
                                                QString* diagnostic = nullptr);

// The output a bookmark describes, with its stored layout over the standard one; nullptr
// (and the reason) when it cannot be made. A book leaves out the sections that cannot be
// made, and index links to them.
std::unique_ptr<TGraphOutput> CreateFromBookmark(const TBookmark& bm, QString* diagnostic = nullptr);

} // namespace tuvo
