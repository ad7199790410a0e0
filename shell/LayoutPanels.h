#pragma once

#include <QString>

#include <array>
#include <vector>

// The Layout page's two panels that follow the current output: "Format Frame", one
// drop-down per content area the output uses, and "Options", the layout dialogs that fit
// the output's kind with a book's chapter menu. As data, so the command states and the
// panels read one table.
namespace tuvo {

// A frame-select command: the content area it selects (nullptr for none) and the commands
// that select (its own, or the four single subheaders).
struct TFrameSelectDef {
    const char* action;
    int caption;
    const char* area;
    bool large = true;
    std::vector<const char*> selecting = {};
    const char* first = nullptr; // an entry before the "Contents" heading
};
// In panel order; the separator between the large and the small buttons is an entry "-".
const std::vector<TFrameSelectDef>& frameSelectCommands();
// The content-preset commands the drop-down of a frame-select command offers, in the preset
// table's order (the subheaders' drop-down offers those of all four).
std::vector<const char*> frameContentsCommands(const TFrameSelectDef& def);

// Which layout options an output offers: books and tree charts are not converted to a book;
// the rest goes by the kind of the page's output (0 for none).
struct TLayoutOptionsOffer {
    bool convertToBook = false;
    bool editBook = false;
    bool sortAndGroup = false;
    bool distances = false;
    bool lines = false;
    bool options = false;
};
TLayoutOptionsOffer layoutOptionsOffer(bool book, bool tree, int sectionKind);
// The Options panel's commands, in panel order.
inline constexpr std::array<const char*, 6> kLayoutOptionCommands = {
    "LayoutBookConvert", "LayoutBookChapters", "LayoutSortAndGroup", "LayoutDistances", "LayoutLines",
    "LayoutOptions"};

// The second lines of a book's chapter entries, from the sections' page counts (below 1:
// not known yet): "Page 1", "Pages 2- 4"; from the first unknown count on "...".
QStringList chapterPageTexts(const std::vector<int>& pageCounts);

} // namespace tuvo
