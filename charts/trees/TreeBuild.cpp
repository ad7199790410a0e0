#include "charts/trees/GraphTree.h"

#include "charts/output/EngineHost.h"

#include "layout/contents/ConnectorRep.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/NameTexts.h"
#include "settings/Language.h"

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextNoLinkFound = 31040;
constexpr int kTextTitle = 31043;
QString plainName(const TIndividual* p)
{
    return getnamefirstlastornoname(p);
}

template <typename T> bool contains(const std::vector<T>& list, const T& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

bool KekuleInRange(std::int64_t k)
{
    return k > 0 && k <= kKekuleMax;
}

QString SiblingSuffix(int n)
{
    QString s;
    for (; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(u'a' + (n - 1) % 26));
    return s;
}

TAncDescTree::TAncDescTree(TIndividual* _startindi, TAddType typ) : starttyp(typ)
{
    startindi = _startindi;
}

QString TAncDescTree::caption(int) const
{
    if (graphtype == gtPreview && starttyp == atAncestors)
        return getLNG(kTextTitle);
    int a = 10008;
    switch (starttyp) {
    case atAncestors:
        a = 10000;
        break;
    case atDescendants:
        a = 10002;
        break;
    case atAncAndDesc:
        a = 10004;
        break;
    case atSingleFamily:
        a = 10006;
        break;
    default:
        break;
    }
    QString b = getLNG(a + 1);
    // The table holds "-" for an empty text.
    if (b == QLatin1String("-"))
        b.clear();
    return (getLNG(a) + QLatin1Char(' ') + plainName(startindi) + QLatin1Char(' ') + b).trimmed();
}

void TAncDescTree::Build()
{
    BuildCondition();
    TRenderSettings& layout = *rendersettings;
    if (starttyp == atSingleFamily) {
        layout.GenerationLimitAncestors = 1;
        layout.GenerationLimitDescendants = 1;
    }
    if (!startindi)
        return;
    optionalfields = {ofGeneration};
    auto start = newIndiRep(startindi, 0);
    if (!start)
        return;
    start->kekule_nr = startkekule;
    start->saragossa_nr = startsaragossa;
    TIndiRep* startbox = placeIndi(std::move(start), 0);
    if (starttyp != atDescendants && starttyp != atNone) {
        AddAncestorsOf(startbox, starttyp);
        optionalfields = optionalfields + TOptionalFields{ofKekule};
        if (layout.IncludeGeneration0Siblings || starttyp == atFullFamily)
            AddSiblingsOfStart(startbox);
    }
    if (starttyp == atDescendants || starttyp == atAncAndDesc || starttyp == atSingleFamily
        || starttyp == atFullFamily) {
        optionalfields = optionalfields + TOptionalFields{ofSaragossa};
        AddDescendentsOf(startbox, starttyp);
    }
    CreateGenerationHeaders();
    preparedpages = 0;
    numpages = -1;
}

void TAncDescTree::AddSiblingsOfStart(TIndiRep* startbox)
{
    int visited = 0;
    TIndiRep* last = nullptr;
    for (int f = 0; f < startindi->ChildOfFamilies.count(); ++f) {
        TFamily* fam = startindi->ChildOfFamilies.Items(f);
        TFamRep* fambox = findfamintree(fam);
        if (!fambox)
            continue;
        const auto& children = fam->Children.records();
        const auto startat = std::find_if(children.begin(), children.end(),
                                          [&](const TChildRecord& c) { return c.indi == startindi; });
        for (auto it = children.begin(); it != children.end(); ++it) {
            TIndiRep* box = findintree(it->indi);
            if (!box) {
                auto created = newIndiRep(it->indi, 0);
                if (!created)
                    continue;
                created->kekule_nr = startkekule;
                const int index = it < startat ? row(0).IndexOf(startbox) : -1;
                box = placeIndi(std::move(created), 0, index);
                // Each sibling hangs from the family it was found in, once.
                AddConnector(fambox->generation, fambox, box, ltFamilyChild);
            }
            if (starttyp == atAncAndDesc)
                AddDescendentsOf(box, atAncAndDesc);
            box->kekule_add = SiblingSuffix(++visited);
            last = box;
        }
    }
    if (visited == 1 && last)
        last->kekule_add.clear();
}

void TAncDescTree::AddAncestorsOf(TIndiRep* rep, TAddType typ)
{
    if (!rep || !rep->indi || buildstopped || (hints && hints->HasHint(hideAncestorsHint, rep->indi)))
        return;
    rep->IsAncestor = true;
    const int g = rep->generation;
    TRenderSettings& layout = *rendersettings;
    const bool link = layout.ImplexHandling == ihLink;
    std::vector<TIndiRep*> pending;
    if (g < layout.GenerationLimitAncestors) {
        int mothersinserted = 0;
        TIndividual* person = rep->indi;
        for (int f = 0; f < person->ChildOfFamilies.count(); ++f) {
            TFamily* fam = person->ChildOfFamilies.Items(f);
            widen(g);
            TIndiRep* father = fam->Husband ? findintree(fam->Husband) : nullptr;
            TIndiRep* mother = fam->Wife ? findintree(fam->Wife) : nullptr;
            TFamRep* fambox = findfamintree(fam);
            int p = g + 1;
            if (link) {
                if (father && mother)
                    p = std::min(father->generation, mother->generation);
                else if (father)
                    p = father->generation;
                else if (mother)
                    p = mother->generation;
            }
            if (!rowExists(p))
                continue;
            widen(p);
            const std::int64_t k = rep->kekule_nr;

            // One parent: a new box when none may be shared; the Kekule number doubles.
            auto addParent = [&](TIndividual* parent, TIndiRep*& box, bool isMother) {
                const std::int64_t number = KekuleInRange(k) ? 2 * k + (isMother ? 1 : 0) : 0;
                if ((!link || !box) && parent) {
                    const bool existed = box != nullptr;
                    auto created = newIndiRep(parent, p);
                    if (created && KekuleInRange(k))
                        created->kekule_nr = number;
                    if (created && CheckCondition(created.get())) {
                        int index = -1;
                        if (!isMother && link && mother && mother->parentlist == &row(p))
                            index = row(p).IndexOf(mother);
                        else if (isMother && link && father && father->parentlist == &row(p))
                            index = row(p).IndexOf(father) + 1 + mothersinserted++;
                        TIndiRep* placed = placeIndi(std::move(created), p, index);
                        if (layout.ImplexHandling == ihCopy || !existed)
                            pending.push_back(placed);
                        fambox = nullptr;
                        box = placed;
                    } else {
                        box = nullptr;
                        fambox = nullptr;
                    }
                }
                if (link && box) {
                    if (KekuleInRange(k) && box->kekule_nr == 0)
                        box->kekule_nr = number;
                    if (!contains(pending, box) && !box->IsAncestor)
                        pending.push_back(box);
                }
            };
            addParent(fam->Husband, father, false);
            addParent(fam->Wife, mother, true);

            if (!fambox && father && mother) {
                fambox = newFamRep(fam, father, mother, p);
                if (fambox) {
                    AddConnector(p, father, fambox, ltHusbandFamily);
                    AddConnector(p, mother, fambox, ltWifeFamily);
                }
            }
            // Under the row of the box above: a family box met again may stand in another
            // row than p (found first beside partners of different generations).
            if (fambox)
                AddConnector(fambox->generation, fambox, rep, ltFamilyChild);
            else if (father)
                AddConnector(father->generation, father, rep, ltFatherChild);
            else if (mother)
                AddConnector(mother->generation, mother, rep, ltMotherChild);
        }
    }
    if (typ == atFullFamily)
        AddDescendentsOf(rep, typ);
    if (g < layout.GenerationLimitAncestors && !pending.empty() && nextGeneration())
        for (TIndiRep* box : pending)
            AddAncestorsOf(box, typ);
}

void TAncDescTree::AddDescendentsOf(TIndiRep* rep, TAddType)
{
    if (!rep || !rep->indi || buildstopped || (hints && hints->HasHint(hideDescendentsHint, rep->indi)))
        return;
    const int g = rep->generation;
    rep->IsDescendent = true;
    TRenderSettings& layout = *rendersettings;
    const bool link = layout.ImplexHandling == ihLink;
    std::vector<TIndiRep*> pending;
    if (g <= layout.GenerationLimitDescendants) {
        widen(g);
        int childcounter = 0;
        int rightcount = 0;
        TIndividual* person = rep->indi;
        for (int m = 0; m < person->MarriageCount(); ++m) {
            TFamily* fam = person->GetMarriage(m);
            const bool isHusband = fam->Husband == person;
            TIndividual* partner = isHusband ? fam->Wife : fam->Husband;
            TIndiRep* partnerbox = nullptr;
            if (partner) {
                TIndiRep* existing = findintree(partner);
                if (!link || !existing) {
                    auto created = newIndiRep(partner, g);
                    if (created && existing)
                        created->saragossa_nr = existing->saragossa_nr;
                    if (created && CheckCondition(created.get())) {
                        if (isHusband)
                            partnerbox =
                                placeIndi(std::move(created), g, row(g).IndexOf(rep) + 1 + rightcount++);
                        else
                            partnerbox = placeIndi(std::move(created), g, row(g).IndexOf(rep));
                    }
                } else {
                    partnerbox = existing;
                    ++rightcount;
                }
            }
            const int f = partnerbox ? std::max(g, int(partnerbox->generation)) : g;
            TFamRep* fambox = findfamintree(fam);
            bool implex = false;
            if (!link) {
                implex = fambox != nullptr;
                fambox = nullptr;
            }
            if (!fambox && partnerbox) {
                TIndiRep* husb = isHusband ? rep : partnerbox;
                TIndiRep* wife = isHusband ? partnerbox : rep;
                fambox = newFamRep(fam, husb, wife, f);
                if (fambox) {
                    AddConnector(husb->generation, husb, fambox, ltHusbandFamily);
                    AddConnector(wife->generation, wife, fambox, ltWifeFamily);
                }
            }
            if (f > -layout.GenerationLimitDescendants && !(layout.ImplexHandling == ihCutOff && implex)) {
                for (const TChildRecord& child : fam->Children.records()) {
                    ++childcounter;
                    TIndiRep* childbox = findintree(child.indi);
                    const QString number =
                        rep->saragossa_nr + QLatin1Char('.') + QString::number(childcounter);
                    if (childbox && childbox->saragossa_nr.isEmpty())
                        childbox->saragossa_nr = number;
                    if (!link || !childbox) {
                        auto created = newIndiRep(child.indi, f - 1);
                        if (created && !rep->saragossa_nr.isEmpty())
                            created->saragossa_nr = number;
                        childbox = nullptr;
                        if (created && CheckCondition(created.get())) {
                            childbox = placeIndi(std::move(created), f - 1);
                            pending.push_back(childbox);
                            widen(f - 1);
                        }
                    } else if (!childbox->IsDescendent) {
                        pending.push_back(childbox);
                    }
                    if (!childbox)
                        continue;
                    if (fambox)
                        AddConnector(fambox->generation, fambox, childbox, ltFamilyChild);
                    else
                        AddConnector(g, rep, childbox, isHusband ? ltFatherChild : ltMotherChild);
                }
            }
        }
    }
    if (!pending.empty() && nextGeneration())
        for (TIndiRep* box : pending)
            AddDescendentsOf(box, atDescendants);
}

TCousinsTree::TCousinsTree(TIndividual* _startindi, TIndividual* _startindi2) : startindi2(_startindi2)
{
    startindi = _startindi;
}

QString TCousinsTree::caption(int) const
{
    return plainName(startindi) + QStringLiteral(" - ") + plainName(startindi2);
}

void TCousinsTree::Build()
{
    if (!startindi || !startindi2)
        return;
    genmin = 0;
    // Breadth-first over the ancestors of each person: every parent family met.
    std::vector<const TFamily*> recorded, linking;
    auto walk = [&](TIndividual* from, bool second) {
        std::vector<TIndividual*> persons{from};
        for (std::size_t i = 0; i < persons.size(); ++i) {
            for (int f = 0; f < persons[i]->ChildOfFamilies.count(); ++f) {
                TFamily* fam = persons[i]->ChildOfFamilies.Items(f);
                if (second && contains(recorded, static_cast<const TFamily*>(fam))) {
                    if (!contains(linking, static_cast<const TFamily*>(fam)))
                        linking.push_back(fam);
                    continue;
                }
                if (!second)
                    recorded.push_back(fam);
                for (TIndividual* parent : {fam->Husband, fam->Wife})
                    if (parent && !contains(persons, parent))
                        persons.push_back(parent);
            }
        }
    };
    walk(startindi, false);
    walk(startindi2, true);
    if (linking.empty())
        host().message(getLNG(kTextNoLinkFound));

    auto placeStart = [&](TIndividual* person) -> TIndiRep* {
        auto created = newIndiRep(person, 0);
        return created ? placeIndi(std::move(created), 0) : nullptr;
    };
    TIndiRep* box1 = placeStart(startindi);
    TIndiRep* box2 = placeStart(startindi2);
    if (!box1 || !box2)
        return;
    for (const TFamily* L : linking) {
        for (auto [person, box] : {std::pair{startindi, box1}, std::pair{startindi2, box2}}) {
            for (int f = 0; f < person->ChildOfFamilies.count(); ++f) {
                std::vector<const TFamily*> path;
                if (TFamRep* fb = PathTo(person->ChildOfFamilies.Items(f), const_cast<TFamily*>(L), 0, path))
                    AddConnector(1, fb, box, ltFamilyChild);
            }
        }
    }
    optionalfields = {ofGeneration};
    CreateGenerationHeaders();
    preparedpages = 0;
    numpages = -1;
}

TFamRep* TCousinsTree::PathTo(TFamily* F, TFamily* L, int generation, std::vector<const TFamily*>& path)
{
    const int famgen = generation + 1;
    if (F == L)
        return CreateFamilyBoxes(F, famgen, nullptr, true);
    // A person who is his own ancestor would lead round the same families for ever.
    if (contains(path, static_cast<const TFamily*>(F)) || !rowExists(famgen + 1) || !nextGeneration())
        return nullptr;
    path.push_back(F);
    TFamRep* last = nullptr;
    for (auto [parent, throughHusband] : {std::pair{F->Husband, true}, std::pair{F->Wife, false}}) {
        if (!parent)
            continue;
        for (int f = 0; f < parent->ChildOfFamilies.count(); ++f)
            if (TFamRep* upper = PathTo(parent->ChildOfFamilies.Items(f), L, famgen, path))
                if (TFamRep* made = CreateFamilyBoxes(F, famgen, upper, throughHusband))
                    last = made;
    }
    path.pop_back();
    return last;
}

TFamRep* TCousinsTree::CreateFamilyBoxes(TFamily* F, int generation, TFamRep* parentfam, bool throughHusband)
{
    if (!rowExists(generation))
        return nullptr;
    widen(generation);
    auto place = [&](TIndividual* p) -> TIndiRep* {
        auto created = newIndiRep(p, generation);
        return created ? placeIndi(std::move(created), generation) : nullptr;
    };
    TIndiRep* husb = place(F->Husband);
    TIndiRep* wife = place(F->Wife);
    TFamRep* fambox = newFamRep(F, husb, wife, generation);
    if (!fambox)
        return nullptr;
    if (husb)
        AddConnector(generation, husb, fambox, ltHusbandFamily);
    if (wife)
        AddConnector(generation, wife, fambox, ltWifeFamily);
    if (parentfam) {
        if (TIndiRep* child = throughHusband ? husb : wife)
            AddConnector(generation + 1, parentfam, child, ltFamilyChild);
    }
    return fambox;
}

} // namespace tuvo
