#pragma once

#include "uicore/PersonPicker.h"

#include <QString>

#include <deque>
#include <vector>

// A person picker answering from a script and writing down each question.
namespace tuvo::test {

class ScriptedPicker final : public PersonPicker {
public:
    struct Call {
        TSelectMode mode;
        QString title;
        bool multiple;
        TPickedPersons preset;
    };
    std::vector<Call> calls;
    std::deque<TIndividual*> singles;     // answers of the single choice; nullptr cancels
    std::deque<TPickedPersons> multiples; // answers of the multiple choice; empty cancels

    TIndividual* SelectIndi(TSelectMode mode, const QString& title, TNewGender, TIndividual* preset,
                            const QString&, const QString&) override
    {
        calls.push_back({mode, title, false, preset ? TPickedPersons{preset} : TPickedPersons{}});
        if (singles.empty())
            return nullptr;
        TIndividual* answer = singles.front();
        singles.pop_front();
        return answer;
    }
    TPickedPersons SelectIndis(TSelectMode mode, const QString& title, TNewGender,
                               const TPickedPersons* preset, const QString&) override
    {
        calls.push_back({mode, title, true, preset ? *preset : TPickedPersons{}});
        if (multiples.empty())
            return {};
        TPickedPersons answer = multiples.front();
        multiples.pop_front();
        return answer;
    }
};

} // namespace tuvo::test
