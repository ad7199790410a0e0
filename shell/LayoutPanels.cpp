/*
 * Supplies the tables and rules by which the Layout page decides what its panels offer. The
 * functions work from their arguments and fixed tables and keep no state between calls, so command
 * states and panels that ask the same question get the same answer. An area name links a
 * frame-select entry to its content presets, while number ranges link an output's kind to its
 * layout options.
 */
#include "shell/LayoutPanels.h"

#include "settings/Language.h"
#include "uicore/FormatPresets.h"

#include <QStringList>

namespace tuvo {

const std::vector<TFrameSelectDef>& frameSelectCommands()
{
    // Built at the first call and kept until the program ends, so the reference and the names in
    // it stay valid for callers.
    static const std::vector<TFrameSelectDef> table = {
        {"FrameSelectIndi", 5684, "indi", true, {"FrameSelectIndi"}},
        {"FrameSelectIndi2", 5686, "indi2", true, {"FrameSelectIndi2"}},
        {"FrameSelectFam", 5685, "family", true, {"FrameSelectFam"}},
        {"FrameSelectEvent", 5401, "event", true, {"FrameSelectEvent"}},
        {"FrameSelectSource", 5151, "source", true, {"FrameSelectSource"}},
        {"FrameSelectLocation", 5101, "location", true, {"FrameSelectLocation"}},
        {"FrameSelectTask", 5351, "task", true, {"FrameSelectTask"}},
        // The table of contents offers the options dialog before its contents.
        {"FrameSelectTOCentry", 5687, "toc", true, {"FrameSelectTOCentry"}, "LayoutOptions"},
        {"FrameSelectUserDefined", 5688, "user", true, {"FrameSelectUserDefined"}},
        {"FrameSelectSubheaders", 5682, "subheader", true, {"FrameSelectSubheader1", "FrameSelectSubheader2", "FrameSelectSubheader3", "FrameSelectSubheader4"}},
        {"-", 0, nullptr},
        {"FrameSelectHeader", 5681, "header", false, {"FrameSelectHeader"}},
        {"FrameSelectBackground", 5680, "background", false, {"FrameSelectBackground"}},
        {"FrameSelectFooter", 5683, "footer", false, {"FrameSelectFooter"}},
    };
    return table;
}

std::vector<const char*> frameContentsCommands(const TFrameSelectDef& def)
{
    std::vector<const char*> names;
    if (!def.area)
        return names;
    const QLatin1String area(def.area);
    for (const TContentPresetCommand& command : contentPresetCommands()) {
        const QLatin1String own(command.area);
        // Areas match by their full name, so "indi" does not take in the presets of "indi2". Just
        // "subheader" matches as a prefix and collects "subheader3" and its like too.
        if (own == area || (area == QLatin1String("subheader") && own.startsWith(area)))
            names.push_back(command.action);
    }
    return names;
}

TLayoutOptionsOffer layoutOptionsOffer(bool book, bool tree, int sectionKind)
{
    // Both ends of a range belong to it. Kind 9 gets sorting and options but no distances; kind 0
    // lies in no range and gets none of the three.
    const auto in = [sectionKind](std::initializer_list<std::pair<int, int>> ranges) {
        for (const auto& [from, to] : ranges)
            if (sectionKind >= from && sectionKind <= to)
                return true;
        return false;
    };
    TLayoutOptionsOffer offer;
    offer.convertToBook = !book && !tree;
    offer.editBook = book;
    offer.sortAndGroup = in({{9, 10}, {12, 20}, {22, 30}});
    offer.distances = in({{2, 8}});
    offer.lines = offer.distances;
    offer.options = in({{2, 4}, {6, 14}, {16, 21}, {23, 23}, {25, 25}, {28, 31}});
    return offer;
}

// Counts of 1, 3, 0 and 2 give "Page 1", "Pages 2- 4", "..." and "...": the third count is
// unknown, so the start of the fourth chapter is too.
QStringList chapterPageTexts(const std::vector<int>& pageCounts)
{
    QStringList texts;
    int next = 1; // -1: an earlier count is unknown, so no later chapter is numbered
    for (const int count : pageCounts) {
        if (count == 1 && next > 0) {
            texts << getLNG(5635) + u' ' + QString::number(next);
        } else if (count < 2 || next < 1) {
            texts << QStringLiteral("...");
            next = -1;
        } else {
            texts << getLNG(5636) + u' ' + QString::number(next) + QStringLiteral("- ")
                         + QString::number(next + count - 1);
        }
        // Moves on to the first page of the next chapter; -1 has to stay as it is, or adding a
        // count would bring the numbering back.
        if (next != -1)
            next += count;
    }
    return texts;
}

} // namespace tuvo
