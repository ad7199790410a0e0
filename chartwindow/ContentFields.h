#pragma once

#include "formula/ParserObjects.h"
#include "layout/template/LayoutTypes.h"
#include "model/EventCodes.h"
#include "model/PropertyPaths.h"

#include <QString>

#include <memory>
#include <vector>

// What the content dialog offers to put into a box or to sort a list by: the catalogue of
// the fields the records of an area's kind can show, cut into the levels of the field tree,
// and the display text of an item's path.
namespace tuvo {

class TFamTree;
class TGraphOutput;

// The event kinds the person and family catalogues offer, as single events and as
// repeated ones.
struct TEventKinds {
    TEventCodeSet IndiSingleEvents;
    TEventCodeSet IndiMultipleEvents;
    TEventCodeSet FamSingleEvents;
    TEventCodeSet FamMultipleEvents;
};

// The kinds the tree holds, in one pass over its persons and families: a kind is offered
// as a single event when some record has it, as a repeated one when some record has it
// twice or more. The attendants' pseudo-event is never offered for persons.
TEventKinds EventKindsInTree(const TFamTree& tree);
// Every kind ("show unused elements"): persons 1 to 36, families the general event, the
// census, the residence and the partnership events.
TEventKinds AllEventKinds();

// The event kinds an output's event catalogues offer: a list of events (the address list is
// one) its own kinds, a place list every person kind, any other output occupations.
TEventCodeSet CatalogueEventCodes(const TGraphOutput& output);
// The records a list of that kind sorts: families for the family lists and sheets, events
// for the event and address lists, else sources, places, tasks or persons.
TDataMode SortListMode(TGraphType type);

// The catalogue of the fields of an area of that data mode.
std::unique_ptr<TParserObjects> ContentCatalogue(TDataMode mode, TOptionalFields optionalfields,
                                                 const TEventKinds& kinds, TEventCodeSet eventcodes);

// The pictures of the field tree, by number of the program's 16-pixel icons.
enum TFieldPicture {
    fpField = 72,
    fpGroup = 73,
    fpGroupOpen = 74,
    fpLinefeed = 75,
    fpUserString = 76,
    fpNumber = 78,
};

// One node of a level of the field tree: a leaf with the path an item gets, or a group
// with the dotted path of its fields, to be filled when it is opened.
struct TFieldEntry {
    QString caption;
    QString path;
    int picture = fpField;
    const TParserObjects* group = nullptr; // the entry whose children the group holds
    // Passed on to the group's own level: its linefeed, text and formula entries.
    bool specials = false;
};

// The nodes of one level (unsorted): first, when specials are wanted, "Linefeed", "User
// Defined String" and "Formula" under the prefix; then every entry of the level that is no
// function (an array gets "[ALL]"). An entry with children becomes a group that passes
// groupflag on, except the program's own script object, which holds only functions.
std::vector<TFieldEntry> FieldLevel(const TParserObjects& level, const QString& prefix, bool specials,
                                    bool groupflag);

// The line of an item's path in the dialog: its steps in the user's language joined by
// "->"; a text or formula after the steps stays as written.
QString ContentCaption(const TParserObjects& catalogue, const QString& infostr);

} // namespace tuvo
