#pragma once

#include "layout/template/LayoutTypes.h"

#include <QString>

#include <span>
#include <vector>

// What the output wizard offers: per category (0 charts, 1 reports, 2 books) the carousel's
// groups and items, and how a listed layout name becomes the caption and the file or resource
// the wizard loads.
namespace tuvo {

class TGraphOutput;

// What an item's description names in its "%s".
enum class TWizardArgument { None, Person, Selection, EventKind };

struct TWizardItem {
    int captionText;     // the caption of the main window's command that starts the output
    int group;           // the carousel group
    int picture;         // index in the category's large gallery pictures
    TGraphType kind;     // the output it makes
    int descriptionText; // "%s" is the argument
    TWizardArgument argument;
};

std::span<const TWizardItem> wizardItems(int category);
// The captions (text numbers) of the category's carousel groups.
std::span<const int> wizardGroupTexts(int category);

// Kinds that start from one person, and kinds that take a selection of persons.
bool IsStartPersonKind(int kind);
bool IsSelectionKind(int kind);

// A caption for the carousel: the text without its first "&" and a trailing ellipsis.
QString wizardCaption(int text);

// A layout as the wizard lists it: built-in layouts carry one star ("*Standard") in file,
// with blanks and dots as "_"; the caption has no star.
struct TWizardLayout {
    QString caption;
    QString file;
};
TWizardLayout wizardLayout(const QString& listedName);

// The built-in standard layout of the output's family, then the chosen one over it (empty:
// none); a book does so for each section. False when the chosen one could not be loaded (the
// standard one stays).
bool LoadWizardLayout(TGraphOutput& output, const QString& file);

} // namespace tuvo
