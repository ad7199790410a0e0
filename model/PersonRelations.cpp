/*
 * Edits the links between persons and families, each of which is held on two sides: a family's
 * Children against the child's ChildOfFamilies, and Husband or Wife against the person's
 * marriages. IsAncestorOf climbs the parent families, and the refusal functions use it to stop a
 * link that would close a loop before SetParents, AddChild or MoveKidsToPartnership changes
 * anything. When a removal has undone both sides, deleteIfLeftOver may delete the family, so
 * family pointers held by a caller can end there. Reordering works by neighbour exchanges, which
 * keep the remaining entries in their relative order.
 */
#include "model/PersonRelations.h"

#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"

#include <QSet>

#include <algorithm>

namespace tuvo {

namespace {

bool holdsOwnData(const TFamily* f)
{
    return f->EventCount() > 0 || f->NotesCount() > 0 || f->MediaCount() > 0 || f->SourceCitsCount() > 0;
}

// A family that a removal left with neither partner nor child is unreachable and goes. One
// left with a single partner and no child goes too, unless it holds events, notes, media or
// citations of its own: those would be lost with it.
bool deleteIfLeftOver(TFamily* f)
{
    if (!f || f->Children.count() > 0 || (f->Husband && f->Wife))
        return false;
    if ((f->Husband || f->Wife) && holdsOwnData(f))
        return false;
    delete f; // leaves its partners' partnerships and the tree's list
    return true;
}

// Looks through the marriages of `searched` for the family whose other slot holds the other
// parent. With searchFather the wife is compared, otherwise the husband. A null other parent
// matches a family whose slot is empty, so a single parent's own partner-less family can be found
// too.
TFamily* findCouple(TIndividual* searched, TIndividual* father, TIndividual* mother, bool searchFather)
{
    TFamily* found = nullptr;
    for (int i = 0; i < searched->MarriageCount(); ++i) {
        TFamily* f = searched->GetMarriage(i);
        if (f && (searchFather ? f->Wife == mother : f->Husband == father))
            found = f; // the last match wins
    }
    return found;
}

} // namespace

// Walks upwards with an explicit stack, so depth of descent costs heap and not call stack.
// `person` itself is not tested at the start, so asking about the same person twice gives false
// unless the tree already holds a loop back to them.
bool IsAncestorOf(const TIndividual* ancestor, const TIndividual* person)
{
    if (!ancestor || !person)
        return false;
    QSet<const TIndividual*> seen;
    std::vector<const TIndividual*> open{person};
    while (!open.empty()) {
        const TIndividual* p = open.back();
        open.pop_back();
        for (const TFamily* f : p->ChildOfFamilies)
            for (const TIndividual* parent : {f->Husband, f->Wife}) {
                if (!parent || seen.contains(parent))
                    continue;
                if (parent == ancestor)
                    return true;
                // Marking a parent before it is pushed puts each one on the stack at most once.
                // This ends the walk on a cyclic tree and spares shared ancestors a second visit.
                seen.insert(parent);
                open.push_back(parent);
            }
    }
    return false;
}

TLinkRefusal ParentRefusal(const TIndividual* person, const TIndividual* parent)
{
    if (!parent)
        return TLinkRefusal::None;
    if (parent == person)
        return TLinkRefusal::Self;
    // The arguments are turned round on purpose: the link is a loop when the person is already
    // above the proposed parent. If A is the father of B, choosing B as a parent of A gives Cycle.
    return IsAncestorOf(person, parent) ? TLinkRefusal::Cycle : TLinkRefusal::None;
}

TLinkRefusal ChildRefusal(const TIndividual* person, const TFamily* family, const TIndividual* child)
{
    if (!child)
        return TLinkRefusal::None;
    // A child gets both partners as parents, so the partner has to pass the same tests as the
    // person. With no family or no person, only the tests that need no partner remain.
    const TIndividual* partner = family && person ? family->PartnerOf(person) : nullptr;
    if (child == person || (partner && child == partner))
        return TLinkRefusal::Self;
    if (IsAncestorOf(child, person) || (partner && IsAncestorOf(child, partner)))
        return TLinkRefusal::Cycle;
    return TLinkRefusal::None;
}

TLinkRefusal PartnerRefusal(const TIndividual* person, const TIndividual* partner)
{
    return partner && partner == person ? TLinkRefusal::Self : TLinkRefusal::None;
}

TFamily* CreateMarriage(TIndividual* p1, TIndividual* p2)
{
    auto* f = new TFamily();
    TreeTouch();
    const auto sex = [](const TIndividual* p) { return p ? p->getsex() : QString(); };
    // Swaps when that puts a known woman in the wife slot or a known man in the husband slot. For
    // p1 "F" and p2 of unknown sex, p2 becomes husband; a lone "F" leaves the husband slot empty.
    // Two persons of the same sex stay in the order given.
    const bool swap = (p1 && !p2 && sex(p1) == u"F") || (!p1 && p2 && sex(p2) == u"M")
                      || (p1 && p2 && sex(p1) == u"F" && sex(p2) != u"F")
                      || (p1 && p2 && sex(p1) != u"M" && sex(p2) == u"M");
    f->Husband = swap ? p2 : p1;
    f->Wife = swap ? p1 : p2;
    if (p1)
        p1->AddMarriage(f);
    // One person given twice fills both slots but gets the partnership listed once.
    if (p2 && p2 != p1)
        p2->AddMarriage(f);
    f->Check();
    return f;
}

TFamily* SetParents(TIndividual* person, int index, TIndividual* father, TIndividual* mother,
                    TChildRelation frel, TChildRelation mrel)
{
    // Everything is refused before the first change, so a null return means the person's parents
    // are as they were. One person as both father and mother is refused as well.
    if (!person || ParentRefusal(person, father) != TLinkRefusal::None
        || ParentRefusal(person, mother) != TLinkRefusal::None || (father && father == mother))
        return nullptr;
    TFamily* family = nullptr;
    if (TFamily* old = person->ChildOfFamilies.Items(index)) {
        person->ChildOfFamilies.Delete(index);
        // Both sides are undone before deleteIfLeftOver, which keeps a family that still counts a
        // child. The search for a couple comes after it, so it cannot return the family just
        // deleted.
        old->Children.Remove(person);
        deleteIfLeftOver(old);
        if (father)
            family = findCouple(father, father, mother, true);
        // The mother's marriages are searched when there is no father or when his gave no match.
        if (!family && mother)
            family = findCouple(mother, father, mother, false);
    }
    if (!family)
        family = CreateMarriage(father, mother);
    family->Children.Add(person, frel, mrel);
    // The family may already be another of the person's parent sets: it moves to the front
    // instead of being listed twice.
    person->ChildOfFamilies.Remove(family);
    person->AddParents(family);
    TreeTouch();
    return family;
}

TCoParentChoice CoParentCandidates(const TIndividual* person, int index)
{
    TCoParentChoice choice;
    const TFamily* family = person ? person->ChildOfFamilies.Items(index) : nullptr;
    if (!family)
        return choice;
    // A present husband means the wife is the one asked for, even if that slot is filled too. With
    // neither parent there is nobody whose partners could be proposed, and the choice goes back
    // without `known`.
    choice.askMother = family->Husband != nullptr;
    choice.known = family->Husband ? family->Husband : family->Wife;
    if (!choice.known)
        return choice;
    for (int i = 0; i < choice.known->MarriageCount(); ++i) {
        TIndividual* partner = choice.known->married_to(i);
        // Descendants of the person are left out, since SetParents would refuse them, and so is
        // the person. Someone married to the known parent in two families is proposed once.
        if (partner && ParentRefusal(person, partner) == TLinkRefusal::None
            && std::find(choice.candidates.begin(), choice.candidates.end(), partner)
                   == choice.candidates.end())
            choice.candidates.push_back(partner);
    }
    return choice;
}

void CompleteParents(TIndividual* person, int index, const TCoParentChoice& choice, TIndividual* taken)
{
    if (!taken || !choice.known)
        return;
    // askMother tells which slot the known parent held, so the taken candidate goes into the
    // opposite one.
    TIndividual* father = choice.askMother ? choice.known : taken;
    TIndividual* mother = choice.askMother ? taken : choice.known;
    SetParents(person, index, father, mother, csGenetic, csGenetic);
}

void SetParentRelation(TIndividual* person, int index, bool father, TChildRelation rel)
{
    TFamily* family = person ? person->ChildOfFamilies.Items(index) : nullptr;
    if (!family)
        return;
    const int at = family->Children.IndexOf(person);
    // An unchanged relation returns early, which keeps the tree from being marked modified for
    // nothing.
    if ((father ? family->Children.frel(at) : family->Children.mrel(at)) == rel)
        return;
    if (father)
        family->Children.Setfrel(at, rel);
    else
        family->Children.Setmrel(at, rel);
    person->Touch();
}

void RemoveParent(TIndividual* person, int index, bool father)
{
    if (!person)
        return;
    if (father)
        person->RemoveFromFather(index);
    else
        person->RemoveFromMother(index);
}

TFamily* AddParentSet(TIndividual* person)
{
    if (!person)
        return nullptr;
    auto* family = new TFamily();
    person->ChildOfFamilies.Add(family);
    family->Children.Add(person, csUnknown, csUnknown);
    person->Touch();
    return family;
}

void DeleteParentSet(TIndividual* person, int index)
{
    TFamily* family = person ? person->ChildOfFamilies.Items(index) : nullptr;
    if (!family)
        return;
    family->Children.Remove(person);
    person->ChildOfFamilies.Delete(index);
    // Runs after both sides are unlinked, because the child count decides whether the family
    // stays.
    deleteIfLeftOver(family);
    person->Touch();
}

void MoveParentSet(TIndividual* person, int from, int to)
{
    if (!person || from == to || !person->ChildOfFamilies.Items(from) || !person->ChildOfFamilies.Items(to))
        return;
    // Exchanging step by step shifts the sets in between by one place. Moving 0 to 2 in A, B, C
    // gives B, A, C and then B, C, A; a single exchange of the ends would give C, B, A.
    const int step = to > from ? 1 : -1;
    for (int i = from; i != to; i += step)
        person->ChildOfFamilies.Exchange(i, i + step);
    TreeTouch();
}

std::vector<TIndividual*> SinglesChildren(const TIndividual* person, const TIndividual* partner)
{
    std::vector<TIndividual*> kids;
    for (const TIndividual* parent : {person, partner}) {
        if (!parent)
            continue;
        for (int i = 0; i < parent->MarriageCount(); ++i) {
            const TFamily* f = parent->GetMarriage(i);
            // Only families in which this parent has no partner count; children of a couple stay
            // where they are.
            if (!f || parent->married_to(i))
                continue;
            for (int c = 0; c < f->Children.count(); ++c) {
                TIndividual* kid = f->Children.Items(c);
                if (kid && std::find(kids.begin(), kids.end(), kid) == kids.end())
                    kids.push_back(kid);
            }
        }
    }
    return kids;
}

void MoveKidsToPartnership(TFamily* family, const std::vector<TIndividual*>& kids)
{
    if (!family)
        return;
    const auto isPartner = [family](const TIndividual* p) {
        return p && (p == family->Husband || p == family->Wife);
    };
    for (TIndividual* kid : kids) {
        if (!kid
            || ChildRefusal(family->Husband ? family->Husband : family->Wife, family, kid)
                   != TLinkRefusal::None)
            continue;
        int oldAt = -1;
        for (int i = 0; i < kid->ChildOfFamilies.count(); ++i) {
            const TFamily* f = kid->ChildOfFamilies.Items(i);
            // The old family must have exactly one partner, and that one must belong to the new
            // partnership. A child's family with an unrelated single parent is therefore not
            // replaced.
            if (f != family
                && ((f->Husband && !f->Wife && isPartner(f->Husband))
                    || (f->Wife && !f->Husband && isPartner(f->Wife))))
                oldAt = i; // the last one counts
        }
        family->Children.Add(kid, csGenetic, csGenetic);
        if (kid->ChildOfFamilies.contains(family))
            continue;
        // Without such an old family the partnership is added as a further parent set, and the
        // existing sets remain.
        if (oldAt < 0) {
            kid->ChildOfFamilies.Add(family);
            continue;
        }
        // The new partnership takes the old family's place, so the main parents stay main.
        TFamily* old = kid->ChildOfFamilies.Items(oldAt);
        // Overwrites the slot instead of deleting and adding: X, old, Y becomes X, family, Y.
        // `old` was fetched first because this line drops the child's only reference to it.
        kid->ChildOfFamilies.items()[size_t(oldAt)] = family;
        old->Children.Remove(kid);
        deleteIfLeftOver(old);
    }
    TreeTouch();
}

// The family may be deleted here and nothing is returned to say so, so the caller must not use the
// pointer afterwards unless a partner or child is known to remain.
void RemovePartnership(TIndividual* person, TFamily* family)
{
    if (!person || !family || (family->Husband != person && family->Wife != person))
        return;
    (family->Husband == person ? family->Husband : family->Wife) = nullptr;
    person->RemoveMarriage(family);
    // Milder than deleteIfLeftOver: one remaining partner keeps the family, even without children
    // or data of its own.
    if (!family->Husband && !family->Wife && family->Children.count() == 0)
        delete family;
    TreeTouch();
}

void MovePartnership(TIndividual* person, int from, int to)
{
    if (!person || !FAMtree || from == to || !person->GetMarriage(from) || !person->GetMarriage(to))
        return;
    TPersonFamilies& own = person->Marriages();
    TFamilies& all = *FAMtree->FAMilies;
    const int step = to > from ? 1 : -1;
    for (int i = from; i != to; i += step) {
        // The tree's list is changed in step with the person's own, touching only the places this
        // person's families hold. If A, B, C stand at 4, 7, 9 in the tree, moving A from 0 to 2
        // leaves B at 4, C at 7 and A at 9.
        all.Exchange(all.IndexOf(own.Items(i)), all.IndexOf(own.Items(i + step)));
        own.Exchange(i, i + step);
    }
    person->SortMarriages();
    TreeTouch();
}

void SetMarriageStatus(TFamily* family, TMarriageStatus status)
{
    if (!family || family->MarriageStatus == status)
        return;
    family->MarriageStatus = status;
    TreeTouch();
}

void AddChild(TFamily* family, TIndividual* child)
{
    if (!family || !child || family->Children.IndexOf(child) >= 0)
        return;
    // Either partner will do here, since ChildRefusal looks up the other one itself. A family
    // without partners passes null and accepts the child.
    const TIndividual* partner = family->Husband ? family->Husband : family->Wife;
    if (ChildRefusal(partner, family, child) != TLinkRefusal::None)
        return;
    family->Children.Add(child, csGenetic, csGenetic);
    child->ChildOfFamilies.Add(family);
    TreeTouch();
}

bool RemoveChild(TFamily* family, TIndividual* child)
{
    if (!family || !child || family->Children.IndexOf(child) < 0)
        return false;
    family->Children.Remove(child);
    child->ChildOfFamilies.Remove(family);
    TreeTouch();
    // True means `family` is gone and the caller must drop its pointer. False covers both a family
    // that stays and a call that changed nothing.
    return deleteIfLeftOver(family);
}

int MoveChild(TFamily* family, int from, int to, TIndividual* person, bool stamp)
{
    if (!family)
        return -1;
    TChildren& kids = family->Children;
    TIndividual* moved = kids.Items(from);
    if (!moved)
        return -1;
    // A child was found at `from`, so the list is not empty and the upper bound is at least 0, as
    // std::clamp requires. With three children a target of 5 becomes 2.
    to = std::clamp(to, 0, kids.count() - 1);
    const int step = to > from ? 1 : -1;
    for (int i = from; i != to; i += step)
        kids.Exchange(i, i + step);
    kids.SortByDate();
    if (stamp) {
        if (person)
            person->Touch();
        family->Touch();
    } else {
        TreeTouch();
    }
    // Looked up again because sorting by date may have moved the child away from `to`.
    return kids.IndexOf(moved);
}

} // namespace tuvo
