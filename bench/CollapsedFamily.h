#pragma once

// A family with much pedigree collapse (cousins marry, ancestors repeat), made in memory for
// the tree benchmarks: its youngest person's ancestor tree grows as large as asked for.
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "tools/generator/GedcomGenerator.h"

#include <QString>

#include <vector>

namespace tuvo::bench {

inline const char* const kGivenMen[] = {"Johann", "Friedrich", "Carl", "Wilhelm", "Heinrich", "August"};
inline const char* const kGivenWomen[] = {"Anna", "Maria", "Elisabeth", "Catharina", "Margaretha", "Louise"};
inline const char* const kLastNames[] = {"Müller", "Schmidt", "Schneider", "Fischer",
                                         "Weber",  "Meyer",   "Wagner"};

inline TIndividual* newPerson(tools::SplitMix64& rng, TGender sex, int year)
{
    auto* person = new TIndividual();
    auto* name = new TName();
    name->FFirstName = sex == male ? kGivenMen[rng.below(6)] : kGivenWomen[rng.below(6)];
    name->FLastName = kLastNames[rng.below(7)];
    person->NameAdd(name);
    person->Fsex = sex;
    auto* birth = new TEvent(evBIRT);
    birth->FDate.SetGEDstr(QStringLiteral("%1 MAR %2").arg(1 + rng.below(28)).arg(year));
    birth->place.name = QStringLiteral("Hamburg");
    birth->entrynum = 1;
    person->AddEvent(birth);
    return person;
}

// `generations` generations of `width` men and `width` women; each person of a later
// generation is the child of one of width / 2 couples of the generation before, picked at
// random. Returns the youngest man.
inline TIndividual* collapsedFamily(int generations, int width)
{
    tools::SplitMix64 rng(20260101);
    std::vector<TIndividual*> men, women;
    for (int gen = 0; gen < generations; ++gen) {
        std::vector<TFamily*> couples;
        for (int i = 0; gen > 0 && i < width / 2; ++i) {
            auto* family = new TFamily();
            family->Husband = men[rng.below(std::uint32_t(width))];
            family->Wife = women[rng.below(std::uint32_t(width))];
            family->Husband->Marriages().Add(family);
            family->Wife->Marriages().Add(family);
            couples.push_back(family);
        }
        std::vector<TIndividual*> sons, daughters;
        for (int i = 0; i < width; ++i) {
            sons.push_back(newPerson(rng, male, 1500 + 25 * gen));
            daughters.push_back(newPerson(rng, female, 1500 + 25 * gen));
            for (TIndividual* child : {sons.back(), daughters.back()}) {
                if (couples.empty())
                    continue;
                TFamily* family = couples[rng.below(std::uint32_t(couples.size()))];
                family->Children.Add(child, csGenetic, csGenetic);
                child->ChildOfFamilies.Add(family);
            }
        }
        men = std::move(sons);
        women = std::move(daughters);
    }
    return men.front();
}

// The most collapsed pedigree there is: `generations` generations of one man and one
// woman, the two of each generation the parents of both of the generation after, so that
// 2^g lines lead to generation g. Returns the men, the youngest first; each man's wife is
// the woman of his generation.
inline std::vector<TIndividual*> implexFamily(int generations)
{
    tools::SplitMix64 rng(20261215);
    std::vector<TIndividual*> men, women;
    for (int gen = 0; gen < generations; ++gen) {
        men.push_back(newPerson(rng, male, 2000 - 25 * gen));
        women.push_back(newPerson(rng, female, 2000 - 25 * gen));
    }
    for (std::size_t gen = 0; gen + 1 < men.size(); ++gen) {
        auto* family = new TFamily();
        family->Husband = men[gen + 1];
        family->Wife = women[gen + 1];
        family->Husband->Marriages().Add(family);
        family->Wife->Marriages().Add(family);
        for (TIndividual* child : {men[gen], women[gen]}) {
            family->Children.Add(child, csGenetic, csGenetic);
            child->ChildOfFamilies.Add(family);
        }
    }
    return men;
}

} // namespace tuvo::bench
