#pragma once

#include <QString>

#include <vector>

// The person picker as the other windows reach it: a modal choice of one person or of
// several, with a title, a preset sex, a preselection, a surname preset and (single choice)
// a filter. The person editors' library installs the real picker; until then the shell
// installs a small stand-in, and window tests install a scripted one.
namespace tuvo {

class TIndividual;

enum TSelectMode { modeBoth, modeNew, modeSelect, modeBothMulti, modeSelectMulti };
enum TNewGender { genderMale, genderFemale, genderDontCare };

using TPickedPersons = std::vector<TIndividual*>;

class PersonPicker {
public:
    virtual ~PersonPicker() = default;
    // The first chosen person; nullptr on cancel. In modeNew the picker lets the user create
    // a person and returns it.
    virtual TIndividual* SelectIndi(TSelectMode mode, const QString& title, TNewGender presetGender,
                                    TIndividual* presetSelection, const QString& presetLastname,
                                    const QString& presetFilter) = 0;
    // Several persons (modeSelect becomes modeSelectMulti, modeBoth modeBothMulti); empty on
    // cancel. presetSelection may be nullptr.
    virtual TPickedPersons SelectIndis(TSelectMode mode, const QString& title, TNewGender presetGender,
                                       const TPickedPersons* presetSelection,
                                       const QString& presetLastname) = 0;
};

// The picker in force (not owned); nullptr while none is installed.
PersonPicker* personPicker();
void installPersonPicker(PersonPicker* picker);

} // namespace tuvo
