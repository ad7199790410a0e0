#pragma once

// Small family trees built in code, and the check of the tree's link invariants that
// every tree scenario runs at its end. Include this header from any test program that
// links tuvo_model.

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/RecordSort.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "model/Task.h"
#include "model/TreeObserver.h"
#include "tests/support/TestSupport.h"

#include <QSet>
#include <QStringList>

namespace tuvo::test {

// Counts the first-modification calls of the tree.
struct CountingObserver final : TreeObserver {
    int calls = 0;
    void treeFirstModified() override { ++calls; }
};

inline TIndividual* addPerson(const QString& given, const QString& last, TGender sex)
{
    auto* p = new TIndividual();
    auto* name = new TName();
    name->FFirstName = given.toUtf8();
    name->FLastName = last.toUtf8();
    p->NameAdd(name);
    p->Fsex = sex;
    return p;
}

inline TEvent* addEvent(TRecordWithEvents* owner, TEventCode code, const QString& gedDate = {},
                        const QString& place = {})
{
    auto* e = new TEvent(code);
    if (!gedDate.isEmpty())
        e->FDate.SetGEDstr(gedDate);
    e->place.name = place;
    e->entrynum = owner->EventCount() + 1;
    owner->AddEvent(e);
    return e;
}

// Both sides of each link, as the family and person operations keep them.
inline void setHusband(TFamily* f, TIndividual* p)
{
    f->Husband = p;
    p->Marriages().Add(f);
}
inline void setWife(TFamily* f, TIndividual* p)
{
    f->Wife = p;
    p->Marriages().Add(f);
}
inline void addChild(TFamily* f, TIndividual* child, TChildRelation frel = csGenetic,
                     TChildRelation mrel = csGenetic)
{
    f->Children.Add(child, frel, mrel);
    child->ChildOfFamilies.Add(f);
}
inline TFamily* addFamily(TIndividual* husband, TIndividual* wife)
{
    auto* f = new TFamily();
    if (husband)
        setHusband(f, husband);
    if (wife)
        setWife(f, wife);
    return f;
}

// The Smith family: John and Mary with children Anne (1852) and Tom (1850), Tom married
// to Lucy with child Ben. Every pointer is also reachable through the tree's lists.
struct SmithFamily {
    TIndividual *john, *mary, *anne, *tom, *lucy, *ben;
    TFamily *parents, *tomAndLucy;
};

inline SmithFamily buildSmithFamily()
{
    SmithFamily s{};
    s.john = addPerson("John", "Smith", male);
    s.mary = addPerson("Mary", "Brown", female);
    s.anne = addPerson("Anne", "Smith", female);
    s.tom = addPerson("Tom", "Smith", male);
    s.lucy = addPerson("Lucy", "Miller", female);
    s.ben = addPerson("Ben", "Smith", male);
    addEvent(s.anne, evBIRT, "1852");
    addEvent(s.tom, evBIRT, "12 MAR 1850", "Boston");
    s.parents = addFamily(s.john, s.mary);
    addChild(s.parents, s.anne);
    addChild(s.parents, s.tom);
    s.tomAndLucy = addFamily(s.tom, s.lucy);
    addChild(s.tomAndLucy, s.ben);
    addEvent(s.tomAndLucy, evMARR, "1875");
    return s;
}

// The Smith family and a record of every kind with the links whose freeing would unlink
// something: a note shared by three holders, a medium, a citation, a UID, a place, an event
// naming a family, a godparent, a task about a person, the file's submitter and address.
inline SmithFamily buildEveryKindOfRecord()
{
    SmithFamily s = buildSmithFamily();
    auto* note = new TNote();
    s.john->AddNote(note);
    s.parents->AddNote(note);
    auto* medium = new TMultimedia();
    medium->format = "JPG";
    s.mary->AddMedium(medium);
    auto* cit = new TSourceCit();
    cit->SetSource(new TSource());
    s.anne->AddSourceCit(cit);
    s.tom->CreateUID();
    auto* place = new TLocation();
    place->AddNote(note);
    TEvent* christening = addEvent(s.ben, evCHR, "1880");
    christening->SetFamily(s.tomAndLucy);
    christening->AddAttendant(s.anne, s.ben, wiGodParent);
    auto* task = new TTask();
    task->autocheckrec = s.ben;
    FAMtree->TASKs->Add(task);
    FAMtree->FileSubmitter = new TSubmitter();
    FAMtree->GEDSource.Corpaddr = std::make_unique<TAddress>();
    return s;
}

// Every broken link of the tree, as readable lines; empty when all hold.
inline QStringList treeLinkProblems(const TFamTree& tree)
{
    QStringList problems;
    QSet<const TIndividual*> persons(tree.INDIviduals->begin(), tree.INDIviduals->end());
    QSet<const TFamily*> families(tree.FAMilies->begin(), tree.FAMilies->end());
    if (persons.size() != tree.INDIviduals->count())
        problems << "a person is listed twice";
    if (families.size() != tree.FAMilies->count())
        problems << "a family is listed twice";
    for (const TFamily* f : *tree.FAMilies) {
        for (const TIndividual* partner : {f->Husband, f->Wife}) {
            if (!partner)
                continue;
            if (!persons.contains(partner))
                problems << "a family's partner is not in the tree";
            else if (!partner->FMarriages.contains(f))
                problems << "a partner does not list the family";
        }
        for (int i = 0; i < f->Children.count(); ++i) {
            const TIndividual* c = f->Children.Items(i);
            if (!persons.contains(c))
                problems << "a child is not in the tree";
            else if (!c->ChildOfFamilies.contains(f))
                problems << "a child does not list its family";
        }
    }
    for (const TIndividual* p : *tree.INDIviduals) {
        for (const TFamily* f : p->FMarriages)
            if (!families.contains(f) || (f->Husband != p && f->Wife != p))
                problems << "a partnership does not name the person";
        for (const TFamily* f : p->ChildOfFamilies)
            if (!families.contains(f) || f->Children.IndexOf(p) < 0)
                problems << "a parent family does not list the child";
        if (p->DistinctFromIfAny())
            for (const TIndividual* q : *p->DistinctFromIfAny())
                if (!persons.contains(q) || !q->DistinctFromIfAny() || !q->DistinctFromIfAny()->contains(p))
                    problems << "distinct-from is not symmetric";
    }
    // Attendants: the record, the attendant's pseudo-event and its back link go together.
    auto checkAttendants = [&](const TRecordWithEvents* owner) {
        for (int i = 0; i < owner->EventCount(); ++i) {
            const TEvent* e = owner->GetEvent(i);
            for (int a = 0; a < e->AttendantsCount(); ++a) {
                const TWitnessRecord* w = e->attendants()->Items(a);
                if (!persons.contains(w->indi) || !w->witnessevent || w->witnessevent->witnessed() != e
                    || w->witnessevent->code != evWITN || w->witnessedrec != owner || !w->indi->EventList()
                    || !w->indi->EventList()->contains(w->witnessevent))
                    problems << "an attendant record is not matched by its pseudo-event";
            }
        }
    };
    for (const TIndividual* p : *tree.INDIviduals)
        checkAttendants(p);
    for (const TFamily* f : *tree.FAMilies)
        checkAttendants(f);
    if (tree.HomeIndividual && !persons.contains(tree.HomeIndividual))
        problems << "the home person is not in the tree";
    QSet<const TNote*> notes(tree.Notes->begin(), tree.Notes->end());
    QHash<const TNote*, int> noteUses;
    auto countNotes = [&](const TRecordWithNotes* r) {
        if (r->Notes())
            for (const TNote* n : *r->Notes()) {
                if (!notes.contains(n))
                    problems << "an attached note is not in the tree";
                ++noteUses[n];
            }
    };
    for (const TIndividual* p : *tree.INDIviduals)
        countNotes(p);
    for (const TFamily* f : *tree.FAMilies)
        countNotes(f);
    for (const TNote* n : *tree.Notes)
        if (n->usage < noteUses.value(n))
            problems << "a note counts fewer uses than it has";
    return problems;
}

// A fresh open tree on the fixed test clock and UID source; the links are checked and the
// tree freed after every test.
class TreeTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        NewFamTree();
        FAMtree->FormNotification = &observer;
    }
    void TearDown() override
    {
        if (FAMtree) {
            EXPECT_EQ(treeLinkProblems(*FAMtree), QStringList());
            FreeFamTree();
        }
        TuvoTest::TearDown();
    }
    CountingObserver observer;
};

} // namespace tuvo::test
