#pragma once

#include "layout/template/RenderSettings.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The edits of the content dialog on the lists it shows, apart from the dialog: new items and
// sort keys, moving a selection, and the texts and formulas inside an item's path.
namespace tuvo {

// The item a field of the tree adds: "<NEWLINE>" alone is a line break; any other path is
// a field, text or formula in the given alignment with the font left to the area (a path
// with "<NEWLINE>" in it breaks the line when its record has the field). A picture gets a
// box of 40 x 40 mm.
std::unique_ptr<TRenderContent> NewContentItem(const QString& path, TRenderAlignment alignment);
// An ascending key with empty values last and no subheader.
std::unique_ptr<TSortEntry> NewSortKey(const QString& path);

// The path of a chosen "<USER>" or "<EXPRESSION>" entry with the text or formula entered.
QString WithUserText(const QString& path, const QString& text);
QString WithExpression(const QString& path, const QString& formula);

// A formula item's path is the steps, "\"=", the formula and a closing quote; a text item's
// the steps and the text in quotes.
bool IsFormulaPath(const QString& infostr);
bool IsTextPath(const QString& infostr);
// The formula or text inside the path, and the path with another one in its place.
QString FormulaOfPath(const QString& infostr);
QString TextOfPath(const QString& infostr);
QString ReplaceFormula(const QString& infostr, const QString& formula);
QString ReplaceText(const QString& infostr, const QString& text);

// Moves every selected entry one place up (or down), the first from the top (the last from
// the bottom); a selected block at the edge stays where it is. The selection moves along.
// True when anything moved.
template <class T> bool MoveSelected(std::vector<T>& items, std::vector<bool>& selected, bool up)
{
    bool moved = false;
    const int n = int(items.size());
    for (int k = 1; k < n; ++k) {
        const int i = up ? k : n - 1 - k;
        const int to = up ? i - 1 : i + 1;
        if (selected[std::size_t(i)] && !selected[std::size_t(to)]) {
            std::swap(items[std::size_t(i)], items[std::size_t(to)]);
            selected[std::size_t(to)] = true;
            selected[std::size_t(i)] = false;
            moved = true;
        }
    }
    return moved;
}

// After keys were added or moved: the subheader settings of the key that was first go to
// the key that is first now, which gives its own to the former.
void KeepSubheaderOnFirst(TSortList& list, TSortEntry* formerFirst);

} // namespace tuvo
