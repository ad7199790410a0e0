/*
 * Checks how the ids named by imported records turn into links between persons, families, events,
 * notes, media, places and sources. The read helpers build records and hang id table entries on
 * them, RunIndividualAndFamilyPasses then resolves those entries, and the expectations look at
 * both ends of the links and at the log. The global FAMtree, the import log and the number of pass
 * workers are shared state, so a test that loops builds a new tree for each round. The id tables
 * must be prepared before an entry is taken or a record registers its id. A few tests leave the
 * passes out and check the placeholder log, the key lookup or the entry list directly.
 */
#include "model/ImportXref.h"
#include "tests/model/CollectingLog.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tuvo::test {
namespace {

// Records as the reader leaves them: registered under their ids, with the ids they name
// kept as trie entries. The passes then make the links.
class ImportXrefTest : public TreeTest {
protected:
    // The tables belong to FAMtree, so the base class sets up first. The log is installed last and
    // receives only what the test itself causes.
    void SetUp() override
    {
        TreeTest::SetUp();
        prepareIdTables();
        setImportLog(&log);
    }
    // Has to run again after each NewFamTree, because the tables hang on the tree that FAMtree
    // points to at that moment. The source table is not among them; the citation test prepares it
    // itself.
    static void prepareIdTables()
    {
        FAMtree->INDIviduals->HashPrepare();
        FAMtree->FAMilies->HashPrepare();
        FAMtree->Notes->HashPrepare();
        FAMtree->Multimedias->HashPrepare();
        FAMtree->Locations->HashPrepare();
    }
    // The import log setting holds the address of a member of this fixture, so it is cleared
    // before the fixture goes away.
    void TearDown() override
    {
        setImportLog(nullptr);
        TreeTest::TearDown();
    }

    // Takes the table entry for an id whether or not its person has been read. Tests call it on
    // both sides of readPerson and rely on getting the same entry each time, with a record already
    // registered there left in place; the 0 stands for no record yet.
    static pStringHashTableEntry indiRef(const char* id)
    {
        return FAMtree->INDIviduals->IDhashTable->Add(std::string_view(id), 0);
    }
    static pStringHashTableEntry famRef(const char* id)
    {
        return FAMtree->FAMilies->IDhashTable->Add(std::string_view(id), 0);
    }
    static pStringHashTableEntry noteRef(const char* id)
    {
        return FAMtree->Notes->IDhashTable->Add(std::string_view(id), 0);
    }

    // Gives a person one name and a sex but no links. PrepareForImport comes first, as it
    // registers the id and creates the import data that imp() hands out.
    static TIndividual* readPerson(const char* id, const char* given, const char* last, TGender sex)
    {
        auto* p = new TIndividual();
        p->PrepareForImport(id);
        auto* name = new TName();
        name->FFirstName = given;
        name->FLastName = last;
        p->NameAdd(name);
        p->Fsex = sex;
        return p;
    }
    // Valid only between PrepareForImport and the end of the passes: the passes reset tempptr to
    // null, so a test must name all its references before it runs them.
    static TIndividualTempImport& imp(TIndividual* p) { return *p->TempImport(); }

    // Fills only the family's side of the links; a test adds the persons' side through imp(). A
    // null husband or wife leaves that slot unnamed, while an id that no person ever gets is a
    // reference that cannot be resolved.
    static TFamily* readFamily(const char* id, const char* husband, const char* wife,
                               std::initializer_list<const char*> children = {})
    {
        auto* f = new TFamily();
        f->XREFprepare(id);
        if (husband)
            f->xrec->HASHhusband = indiRef(husband);
        if (wife)
            f->xrec->HASHwife = indiRef(wife);
        for (const char* child : children) {
            TFamilyChildXref ref;
            // Children listed by the family start as genetic to both parents. A child known only
            // from its own side ends up as csUnknown instead, which lets the tests tell the two
            // origins apart.
            ref.frel = ref.mrel = csGenetic;
            ref.hashchild = indiRef(child);
            f->xrec->HASHchildren.push_back(std::move(ref));
        }
        return f;
    }
    // An event given neither a date nor other content counts as holding nothing and is removed by
    // the passes, so tests that want to keep one pass a date or set a field afterwards.
    static TEvent* readEvent(TRecordWithEvents* owner, TEventCode code, const QString& gedDate = {})
    {
        auto* e = new TEvent(code);
        e->XREFprepare();
        if (!gedDate.isEmpty())
            e->FDate.SetGEDstr(gedDate);
        // Taken before AddEvent, so the number is the event's zero-based position: the first event
        // of an owner gets 0, the second 1.
        e->entrynum = owner->EventCount();
        owner->AddEvent(e);
        return e;
    }

    CollectingLog log;
};

// The child link is named twice, by the family's list and by the child's own parent entry, and
// must still come out as one link on each side.
TEST_F(ImportXrefTest, ForwardReferencesBecomeLinksOnBothSides)
{
    // The family comes first in the file and names persons not read yet.
    TFamily* f = readFamily("F1", "I1", "I2", {"I3"});
    TIndividual* john = readPerson("I1", "John", "Smith", male);
    TIndividual* mary = readPerson("I2", "Mary", "Brown", female);
    TIndividual* anne = readPerson("I3", "Anne", "Smith", female);
    imp(john).HASHmarriages << famRef("F1");
    imp(mary).HASHmarriages << famRef("F1");
    imp(anne).HASHfirstparents = famRef("F1");
    readEvent(anne, evBIRT, "1852");

    RunIndividualAndFamilyPasses(0, 0);

    EXPECT_EQ(f->Husband, john);
    EXPECT_EQ(f->Wife, mary);
    ASSERT_EQ(f->Children.count(), 1);
    EXPECT_EQ(f->Children.Items(0), anne);
    EXPECT_EQ(f->Children.frel(0), csGenetic);
    EXPECT_EQ(anne->ChildOfFamilies.count(), 1) << "CHIL and FAMC give one link";
    EXPECT_EQ(john->MarriageCount(), 1);
    EXPECT_EQ(anne->father(), john);
    // The passes must also clear up after themselves: persons, family and event all end without
    // import data, even the event that named nothing.
    for (TIndividual* p : {john, mary, anne}) {
        EXPECT_EQ(p->tempmode, tmNone);
        EXPECT_EQ(p->tempptr, nullptr);
    }
    EXPECT_EQ(f->xrec, nullptr);
    EXPECT_EQ(anne->GetEvent(0)->xrec(), nullptr);
    EXPECT_EQ(log.lines, QStringList());
}

TEST_F(ImportXrefTest, OneSidedLinksAreCompleted)
{
    // The family lists neither partner nor child; the persons name it by FAMS and FAMC.
    TFamily* f = readFamily("F1", nullptr, nullptr);
    // The woman is read before the man on purpose. Filling the husband slot first, whatever the
    // sex, would put her there and leave him the wrong one.
    TIndividual* wife = readPerson("I1", "Mary", "Brown", female);
    TIndividual* husband = readPerson("I2", "John", "Smith", male);
    TIndividual* child = readPerson("I3", "Tom", "Smith", male);
    imp(wife).HASHmarriages << famRef("F1");
    imp(husband).HASHmarriages << famRef("F1");
    imp(child).HASHfirstparents = famRef("F1");

    RunIndividualAndFamilyPasses(0, 0);

    EXPECT_EQ(f->Wife, wife) << "a woman named first takes the wife slot";
    EXPECT_EQ(f->Husband, husband);
    ASSERT_EQ(f->Children.count(), 1);
    EXPECT_EQ(f->Children.frel(0), csUnknown);
}

// Each row starts from a family record that names up to two partners and adds a third person who
// names the family only from his own side. Sex picks the slot when it is free, unknown sex takes
// the husband slot of an empty family, and a slot that is taken is never overwritten.
TEST_F(ImportXrefTest, PartnerSlotsByFamsOnly)
{
    struct Case {
        const char* name;
        TGender newcomer;
        bool husbandGiven;
        bool wifeGiven;
        const char* expectedSlot; // "husband", "wife" or "none"
    } cases[] = {
        {"woman into a family with a husband", female, true, false, "wife"},
        {"man into a family with a wife", male, false, true, "husband"},
        {"woman into an empty family", female, false, false, "wife"},
        {"unknown sex into an empty family", sexunknown, false, false, "husband"},
        {"man when only the wife slot is free", male, true, false, "wife"},
        {"anyone into a family with two partners", male, true, true, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewFamTree();
        prepareIdTables();
        TFamily* f = readFamily("F1", c.husbandGiven ? "I1" : nullptr, c.wifeGiven ? "I2" : nullptr);
        // Both persons exist in every row, linked or not, so that the ids in the family record
        // resolve and the newcomer is always the third person read.
        TIndividual* h = readPerson("I1", "Hans", "A", male);
        TIndividual* w = readPerson("I2", "Wilma", "B", female);
        if (c.husbandGiven)
            imp(h).HASHmarriages << famRef("F1");
        if (c.wifeGiven)
            imp(w).HASHmarriages << famRef("F1");
        TIndividual* newcomer = readPerson("I3", "New", "C", c.newcomer);
        imp(newcomer).HASHmarriages << famRef("F1");

        RunIndividualAndFamilyPasses(0, 0);

        // Derived from the family's side and then held against the newcomer's. In the last row
        // both slots are taken, so slot is "none", his partnership count is 0 and exactly one line
        // is logged; in the other rows it is 1 partnership and no line.
        const QString slot = f->Husband == newcomer ? "husband" : f->Wife == newcomer ? "wife" : "none";
        EXPECT_EQ(slot, c.expectedSlot);
        EXPECT_EQ(newcomer->MarriageCount(), slot == "none" ? 0 : 1);
        EXPECT_EQ(log.lines.size(), slot == "none" ? 1 : 0) << log.lines.join('\n').toStdString();
        EXPECT_EQ(treeLinkProblems(*FAMtree), QStringList());
        // The log belongs to the fixture and outlives the tree of one row, so without this a line
        // from one row would be counted in the next.
        log.lines.clear();
    }
}

// One missing id of each kind: wife, child, parent family, note and witness. Comparing whole lists
// makes the order of the lines part of the rule: those of the person come before those of the
// family, which is why the family can already be named by its resolved husband.
TEST_F(ImportXrefTest, MissingIdsAreLoggedWithTheirIdAndAddNothing)
{
    TFamily* f = readFamily("F1", "I1", "I9", {"I8"});
    TIndividual* john = readPerson("I1", "John", "Smith", male);
    imp(john).HASHmarriages << famRef("F1");
    imp(john).HASHfirstparents = famRef("F7");
    imp(john).Rare().HASHnotes << noteRef("N5");
    TEvent* birth = readEvent(john, evBIRT, "1850");
    birth->xrec()->AddWitness(indiRef("I6"), "GODPARENT");

    RunIndividualAndFamilyPasses(0, 0);

    EXPECT_EQ(f->Husband, john);
    EXPECT_EQ(f->Wife, nullptr);
    EXPECT_EQ(f->Children.count(), 0);
    EXPECT_EQ(john->ChildOfFamilies.count(), 0);
    EXPECT_EQ(john->NotesCount(), 0);
    EXPECT_EQ(birth->AttendantsCount(), 0);
    EXPECT_EQ(log.lines, QStringList({
                             "Could not resolve the parent family @F7@ of individual Smith, John",
                             "Could not resolve the note @N5@ of individual Smith, John",
                             "Could not resolve the witness @I6@ of BIRT of individual Smith, John",
                             "Could not resolve the wife @I9@ of family Smith, John & unknown",
                             "Could not resolve the child @I8@ of family Smith, John & unknown",
                         }));
}

// Calls XRef on one person directly instead of running the passes, and expects the line in the log
// as soon as the call returns.
TEST_F(ImportXrefTest, WithoutScopeTheLineIsWrittenAtOnce)
{
    TIndividual* p = readPerson("I1", "John", "Smith", male);
    imp(p).HASHmarriages << famRef("F2");
    p->XRef();
    EXPECT_EQ(log.lines, QStringList({"Could not resolve the partnership @F2@ of individual Smith, John"}));
    // The passes are not there to end the import of this person, so the test does it by hand.
    p->FinishImport();
}

// Five witnesses are named and four remain, as the child cannot witness its own christening.
// "GODPARENT" is recognised in capitals only, since "godparent" falls to wiOther, while
// "TaufPatin" is recognised in mixed case. A recognised role leaves the text empty; an
// unrecognised one keeps its word there, so nothing from the import is lost.
TEST_F(ImportXrefTest, WitnessRolesAndTheOwnerAsWitness)
{
    TIndividual* child = readPerson("I1", "Paul", "Kern", male);
    TIndividual* w1 = readPerson("I2", "Eva", "Roth", female);
    TIndividual* w2 = readPerson("I3", "Karl", "Roth", male);
    TIndividual* w3 = readPerson("I4", "Ida", "Lang", female);
    TIndividual* w4 = readPerson("I5", "Otto", "Lang", male);
    TEvent* chr = readEvent(child, evCHR, "1900");
    chr->xrec()->AddWitness(indiRef("I2"), "GODPARENT");
    chr->xrec()->AddWitness(indiRef("I3"), "godparent");
    chr->xrec()->AddWitness(indiRef("I4"), "TaufPatin");
    chr->xrec()->AddWitness(indiRef("I5"), "Pfarrer");
    chr->xrec()->AddWitness(indiRef("I1"), "GODPARENT"); // the child itself
    // A christening that only names its owner as witness holds nothing and goes.
    TEvent* second = readEvent(child, evCHR);
    second->xrec()->AddWitness(indiRef("I1"));

    RunIndividualAndFamilyPasses(0, 0);

    ASSERT_EQ(child->EventCount(), 1);
    ASSERT_EQ(chr->AttendantsCount(), 4);
    struct Expected {
        TIndividual* who;
        TWitnessCode code;
        const char* text;
    } expected[] = {
        {w1, wiGodParent, ""}, {w2, wiOther, "godparent"}, {w3, wiGodParent, ""}, {w4, wiOther, "Pfarrer"}};
    for (int i = 0; i < 4; ++i) {
        const TWitnessRecord* w = chr->attendants()->Items(i);
        EXPECT_EQ(w->indi, expected[i].who);
        EXPECT_EQ(w->code, expected[i].code);
        EXPECT_EQ(w->witnesstype, expected[i].text);
        EXPECT_EQ(w->witnessedrec, child);
        // The link runs both ways: each witness gets one event of his own, and that event points
        // back to the christening.
        ASSERT_EQ(expected[i].who->EventCount(), 1);
        EXPECT_EQ(expected[i].who->GetEvent(0)->witnessed(), chr);
    }
}

// For a family event the witnessed record is the family itself, not one of the partners.
TEST_F(ImportXrefTest, MarriageWitnessOfAFamilyEvent)
{
    TFamily* f = readFamily("F1", "I1", "I2");
    TIndividual* h = readPerson("I1", "Hans", "Berg", male);
    TIndividual* w = readPerson("I2", "Grete", "Holm", female);
    TIndividual* witness = readPerson("I3", "Fritz", "Holm", male);
    imp(h).HASHmarriages << famRef("F1");
    imp(w).HASHmarriages << famRef("F1");
    TEvent* marr = readEvent(f, evMARR, "1920");
    marr->xrec()->AddWitness(indiRef("I3"), "WITNESS_OF_MARRIAGE");

    RunIndividualAndFamilyPasses(0, 0);

    ASSERT_EQ(marr->AttendantsCount(), 1);
    EXPECT_EQ(marr->attendants()->Items(0)->code, wiMarriageWitness);
    EXPECT_EQ(marr->attendants()->Items(0)->witnessedrec, f);
    EXPECT_EQ(f->MarriageStatus, msMarried) << "a marriage event marks an unknown status married";
    // Deleting the witness takes his record out of the marriage.
    delete witness;
    EXPECT_EQ(marr->AttendantsCount(), 0);
}

// No christening is read for the child, so the association has to create one to hold the godmother
// as attendant. An association to oneself is dropped before that happens: the child keeps one
// attendant out of two associations, and the loner gets no event at all.
TEST_F(ImportXrefTest, GodparentAssociations)
{
    TIndividual* child = readPerson("I1", "Paul", "Kern", male);
    TIndividual* godmother = readPerson("I2", "Eva", "Roth", female);
    imp(child).Rare().Asso.push_back({indiRef("I2"), "Taufpatin"});
    imp(child).Rare().Asso.push_back({indiRef("I1"), "GODFATHER"}); // to the person itself
    TIndividual* loner = readPerson("I3", "Tim", "Self", male);
    imp(loner).Rare().Asso.push_back({indiRef("I3"), "pate"});

    RunIndividualAndFamilyPasses(0, 0);

    const TEvent* chr = child->FindPrimary(evCHR);
    ASSERT_NE(chr, nullptr) << "the christening is created for the godparent";
    ASSERT_EQ(chr->AttendantsCount(), 1);
    EXPECT_EQ(chr->attendants()->Items(0)->indi, godmother);
    EXPECT_EQ(chr->attendants()->Items(0)->code, wiGodParent);
    EXPECT_EQ(loner->EventCount(), 0) << "no christening for one's own godparent";
}

// Three associations start from the same person and each ends differently: the first becomes a
// distinct-from mark, the second a plain association, and the third, to herself, disappears. The
// mark is checked on b, who named nobody, because it must be set on both persons.
TEST_F(ImportXrefTest, AssociationsToPersons)
{
    TIndividual* a = readPerson("I1", "Anna", "Alt", female);
    TIndividual* b = readPerson("I2", "Anna", "Alt", female);
    imp(a).Rare().Asso.push_back({indiRef("I2"), "DISTINCT_FROM"});
    imp(a).Rare().Asso.push_back({indiRef("I2"), "Nachbarin"});
    imp(a).Rare().Asso.push_back({indiRef("I1"), "DISTINCT_FROM"});

    RunIndividualAndFamilyPasses(0, 0);

    ASSERT_TRUE(b->DistinctFromIfAny() && b->DistinctFromIfAny()->contains(a));
    EXPECT_EQ(a->DistinctFromIfAny()->count(), 1) << "nobody is distinct from himself";
    // A relation without a rule of its own is kept as an association with its word.
    EXPECT_EQ(a->NotesCount(), 0);
    ASSERT_EQ(a->AssociationCount(), 1);
    EXPECT_EQ(a->Association(0)->indi, b);
    EXPECT_EQ(a->Association(0)->relation, QStringLiteral("Nachbarin"));
}

// The relation word decides what happens. "FATHER-ADOPTED" changes the father relation of a child
// already listed, "ADOPTED" sets both relations and adds the missing child, and "GODFATHER", which
// fits no family, is kept as a note that names the word and the family.
TEST_F(ImportXrefTest, AssociationsToFamiliesSetTheChildRelations)
{
    TFamily* f = readFamily("F1", "I1", "I2", {"I3"});
    TIndividual* father = readPerson("I1", "Hans", "Kern", male);
    TIndividual* mother = readPerson("I2", "Eva", "Kern", female);
    TIndividual* listed = readPerson("I3", "Paul", "Kern", male);
    TIndividual* unlisted = readPerson("I4", "Lena", "Kern", female);
    TIndividual* stranger = readPerson("I5", "Max", "Fremd", male);
    for (TIndividual* p : {father, mother})
        imp(p).HASHmarriages << famRef("F1");
    imp(listed).Rare().Asso.push_back({famRef("F1"), "FATHER-ADOPTED"});
    imp(unlisted).Rare().Asso.push_back({famRef("F1"), "ADOPTED"});
    imp(stranger).Rare().Asso.push_back({famRef("F1"), "GODFATHER"});

    RunIndividualAndFamilyPasses(0, 0);

    ASSERT_EQ(f->Children.count(), 2);
    const int l = f->Children.IndexOf(listed), u = f->Children.IndexOf(unlisted);
    // These two must stop the test on failure, since the positions are used as indexes right below
    // and -1 would reach outside the list.
    ASSERT_GE(l, 0);
    ASSERT_GE(u, 0) << "an association adds the person the family does not list";
    EXPECT_EQ(f->Children.frel(l), csAdoptive);
    EXPECT_EQ(f->Children.mrel(l), csGenetic) << "only the father relation changes";
    EXPECT_EQ(f->Children.frel(u), csAdoptive);
    EXPECT_EQ(f->Children.mrel(u), csAdoptive);
    EXPECT_EQ(unlisted->ChildOfFamilies.count(), 1);
    EXPECT_EQ(stranger->ChildOfFamilies.count(), 0) << "a godfather is no child of the family";
    ASSERT_EQ(stranger->NotesCount(), 1);
    EXPECT_EQ(stranger->Note(0)->Text,
              QStringList({"unknown relation: GODFATHER to family Kern, Hans & Kern, Eva"}));
}

// The first family names the woman as husband and the man as wife, so the two change places. The
// second names her alone as husband: she moves to the wife slot and leaves the other one null.
TEST_F(ImportXrefTest, FamilyPartnersAreSwappedBySex)
{
    TFamily* swapped = readFamily("F1", "I1", "I2");
    TFamily* alone = readFamily("F2", "I1", nullptr);
    TIndividual* woman = readPerson("I1", "Eva", "Roth", female);
    TIndividual* man = readPerson("I2", "Karl", "Roth", male);
    imp(woman).HASHmarriages << famRef("F1") << famRef("F2");
    imp(man).HASHmarriages << famRef("F1");

    RunIndividualAndFamilyPasses(0, 0);

    EXPECT_EQ(swapped->Husband, man);
    EXPECT_EQ(swapped->Wife, woman);
    EXPECT_EQ(alone->Husband, nullptr);
    EXPECT_EQ(alone->Wife, woman);
}

// The divorce is read before the marriage, so the order of the events shows that they are sorted,
// and the status shows that the divorce outweighs the marriage. Three events are read and two
// remain. The married name of the family goes to both partners as a second name, including the one
// already called that.
TEST_F(ImportXrefTest, MarriedNameStatusAndEventCleanUp)
{
    TFamily* f = readFamily("F1", "I1", "I2");
    f->xrec->Rare().MarriedName = "Berg";
    TIndividual* h = readPerson("I1", "Hans", "Berg", male);
    TIndividual* w = readPerson("I2", "Grete", "Holm", female);
    for (TIndividual* p : {h, w})
        imp(p).HASHmarriages << famRef("F1");
    readEvent(f, evDIV, "1930");
    readEvent(f, evMARR, "1920");
    readEvent(f, evENGA); // holds nothing

    RunIndividualAndFamilyPasses(0, 0);

    EXPECT_EQ(f->MarriageStatus, msDivorced);
    ASSERT_EQ(f->EventCount(), 2);
    EXPECT_EQ(f->GetEvent(0)->code, evMARR) << "sorted by date";
    for (TIndividual* p : {h, w}) {
        ASSERT_EQ(p->NameCount(), 2);
        EXPECT_EQ(p->NameGet(1)->FCode, namMarried);
        EXPECT_EQ(p->NameGet(1)->FLastName, "Berg");
    }
}

TEST_F(ImportXrefTest, NotesMediaAndChildNotes)
{
    auto* note = new TNote("N1");
    note->Text << "read later than used";
    TFamily* f = readFamily("F1", nullptr, nullptr, {"I1"});
    // Index 0 exists because readFamily was given one child. The text sits on the relation between
    // family and child, and the passes turn it into a note of the child.
    f->xrec->HASHchildren[0].Rare().shortnote = "Pflegekind seit 1902";
    f->xrec->Rare().HASHnotes << noteRef("N1");
    TIndividual* child = readPerson("I1", "Paul", "Kern", male);
    // The same note is named twice by one person and must be linked once. With the note from the
    // child relation that makes two, the shared one first.
    imp(child).Rare().HASHnotes << noteRef("N1") << noteRef("N1");
    auto* medium = new TMultimedia("M1");
    imp(child).Rare().HASHmultimedias << FAMtree->Multimedias->IDhashTable->Add(std::string_view("M1"), 0);

    RunIndividualAndFamilyPasses(0, 0);

    EXPECT_EQ(f->NotesCount(), 1);
    ASSERT_EQ(child->NotesCount(), 2) << "the shared note once, and the note on the child relation";
    EXPECT_EQ(child->Note(0), note);
    EXPECT_EQ(child->Note(1)->Text, QStringList({"Pflegekind seit 1902"}));
    EXPECT_EQ(child->MediaCount(), 1);
    EXPECT_EQ(child->Medium(0), medium);
}

// Four events cover the ways to a place: by id, where the coordinate goes to the registered place
// and its name to the event; by name, where the place is created with the data; without a name,
// where the data is dropped and logged; and by an unknown id, which is logged while the name still
// leads to a place.
TEST_F(ImportXrefTest, PlaceDataOfEvents)
{
    auto* registered = new TLocation("Hamburg");
    registered->XREFprepare("L1");
    TIndividual* p = readPerson("I1", "Hans", "Berg", male);
    TEvent* byId = readEvent(p, evBIRT, "1900");
    byId->xrec()->IDlocation = "L1";
    byId->xrec()->GEDlatitude = 53.5;
    TEvent* byName = readEvent(p, evDEAT, "1970");
    byName->place.name = "Kiel";
    byName->xrec()->GEDlongitude = 10.1;
    byName->xrec()->GEDpostcode = "24103";
    TEvent* nameless = readEvent(p, evBURI, "1970");
    nameless->xrec()->GEDlatitude = 1;
    TEvent* missing = readEvent(p, evRESI, "1950");
    missing->xrec()->IDlocation = "L9";
    missing->place.name = "Lübeck";

    RunIndividualAndFamilyPasses(0, 0);

    EXPECT_EQ(byId->place.name, "Hamburg");
    EXPECT_FLOAT_EQ(registered->latitude, 53.5f);
    const TLocation* kiel = FAMtree->Locations->Find("Kiel");
    ASSERT_NE(kiel, nullptr) << "the place named like the event is created";
    EXPECT_FLOAT_EQ(kiel->longitude, 10.1f);
    EXPECT_EQ(kiel->zipcode, "24103");
    EXPECT_EQ(FAMtree->Locations->Find(""), nullptr) << "no shared nameless place";
    EXPECT_NE(FAMtree->Locations->Find("Lübeck"), nullptr)
        << "a place id without record falls back to the name";
    // The lines follow the order in which the events were read, not their dates: BURI of 1970
    // stands before RESI of 1950.
    EXPECT_EQ(log.lines,
              QStringList({
                  "Coordinates or postal code without a place name ignored in BURI of individual Berg, Hans",
                  "Could not resolve the place @L9@ of RESI of individual Berg, Hans",
              }));
    // The test prepared this place for import itself, so it also ends that state itself.
    registered->XREFdone();
}

// Known elements become "Label:value" and the rest stays as free text. In the weight case the
// description comes first in the input but last in the result. Text whose tags are missing,
// unclosed or in the wrong order, or whose elements hold nothing, comes back unchanged instead of
// being partly rewritten.
TEST_F(ImportXrefTest, PhysicalDescriptionFromElements)
{
    struct Case {
        const char* type;
        const char* expected;
    } cases[] = {
        {"<DESC><HAIR>brown</HAIR></DESC>", "Hair:brown"},
        {"tall", "tall"},
        // The parts are joined as they stand, blanks and all.
        {"Build <DESC>slim <EYES>blue</EYES><HEIGHT>180</HEIGHT></DESC>",
         "Build  slim  Eyes:blue Height:180"},
        {"<DESC><DESCRIPTION>scar</DESCRIPTION><WEIGHT>80</WEIGHT></DESC>", "Weight:80 scar"},
        {"<DESC>unclosed", "<DESC>unclosed"},
        {"</DESC>x<DESC>", "</DESC>x<DESC>"},
        {"<DESC></DESC>", "<DESC></DESC>"},
        {"<DESC><HAIR></HAIR></DESC>", "<DESC><HAIR></HAIR></DESC>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewritePhysicalDescription(c.type), c.expected) << c.type;

    TIndividual* p = readPerson("I1", "Hans", "Berg", male);
    TEvent* dscr = readEvent(p, evDSCR);
    dscr->eventtype = "<DESC><HAIR>grey</HAIR></DESC>";
    EXPECT_TRUE(dscr->xrec()->Empty());
    dscr->XREFdone(); // a reader drops the import records that name nothing
    // The rewriting must reach events without an import record too, as this one has just lost its
    // own.
    RunIndividualAndFamilyPasses(0, 0);
    EXPECT_EQ(dscr->eventtype, "Hair:grey");
}

// The partnership of 1930 is read and named first, so only sorting by marriage date can put the
// one of 1920 at position 0. The deletions then show that the links made by the passes are
// complete enough to be taken apart again.
TEST_F(ImportXrefTest, PartnershipsAreSortedAndPersonsCanBeDeletedAfterwards)
{
    TFamily* later = readFamily("F1", "I1", "I2", {"I4"});
    TFamily* earlier = readFamily("F2", "I1", "I3");
    TIndividual* h = readPerson("I1", "Hans", "Berg", male);
    TIndividual* w1 = readPerson("I2", "Grete", "Holm", female);
    TIndividual* w2 = readPerson("I3", "Ida", "Lang", female);
    TIndividual* child = readPerson("I4", "Paul", "Berg", male);
    imp(h).HASHmarriages << famRef("F1") << famRef("F2");
    imp(w1).HASHmarriages << famRef("F1");
    imp(w2).HASHmarriages << famRef("F2");
    imp(child).HASHfirstparents = famRef("F1");
    readEvent(later, evMARR, "1930");
    readEvent(earlier, evMARR, "1920");

    RunIndividualAndFamilyPasses(0, 0);
    ASSERT_EQ(h->MarriageCount(), 2);
    EXPECT_EQ(h->GetMarriage(0), earlier);
    EXPECT_EQ(h->GetMarriage(1), later);
    EXPECT_EQ(treeLinkProblems(*FAMtree), QStringList());

    delete h;
    EXPECT_EQ(later->Husband, nullptr);
    EXPECT_EQ(later->Wife, w1);
    // Works only after the husband is gone: each partner's deletion empties one slot, and this one
    // empties the last. From here on the pointer to the earlier family is compared as an address
    // and never followed.
    delete w2; // the family without partners and children goes
    EXPECT_FALSE(FAMtree->FAMilies->contains(earlier));
    delete w1; // the family keeps its child
    EXPECT_TRUE(FAMtree->FAMilies->contains(later));
    EXPECT_EQ(child->ChildOfFamilies.count(), 1);
}

// Citations can hang on a person, on a name and on an event, and all three places must be reached.
// Equal citations are merged within the person's own list: two with "p. 1" become one, while the
// citations on the name and the event stay.
TEST_F(ImportXrefTest, CitationsOfPersonsNamesAndEventsAreResolved)
{
    FAMtree->SOURces->HashPrepare();
    auto cite = [](const char* sourceId, const char* page) {
        auto* cit = new TSourceCit();
        cit->XREFprepare();
        cit->SetHASHsource(FAMtree->SOURces->IDhashTable->Add(std::string_view(sourceId), 0));
        cit->page = page;
        return cit;
    };
    TIndividual* p = readPerson("I1", "Hans", "Berg", male);
    p->AddSourceCit(cite("S1", "p. 1"));
    p->AddSourceCit(cite("S1", "p. 1")); // the same citation twice
    p->NameAddSourceCit(0, cite("S1", "p. 2"));
    TEvent* birth = readEvent(p, evBIRT, "1900");
    // Dropping the record checks that the citations of an event are resolved even when the event
    // has no references of its own.
    birth->XREFdone(); // an event that names nothing keeps no import record
    birth->AddSourceCit(cite("S1", "p. 3"));
    auto* source = new TSource(); // read after the persons that cite it
    source->XREFprepare("S1");

    RunIndividualAndFamilyPasses(0, 0);

    ASSERT_EQ(p->SourceCitsCount(), 1) << "duplicates go";
    EXPECT_EQ(p->SourceCit(0)->source(), source);
    EXPECT_EQ(p->NameSourceCit(0, 0)->source(), source);
    EXPECT_EQ(birth->SourceCit(0)->source(), source);
    EXPECT_FALSE(birth->SourceCit(0)->IsImporting());
    // The source was prepared by the test, so its import state is also ended here.
    source->XREFdone();
}

// An entry does not lead to its key by itself, so the table is searched for it. "I10" runs through
// the shorter key "I1", and the whole path must come back, not just the first key met on the way.
// An entry from outside the table gives an empty key.
TEST_F(ImportXrefTest, KeyOfAnEntry)
{
    TStringHashTable table;
    table.Add(std::string_view("I1"), 1);
    pStringHashTableEntry deep = table.Add(std::string_view("I10"), 0);
    pStringHashTableEntry other = table.Add(std::string_view("F22"), 0);
    EXPECT_EQ(XrefKeyOfEntry(table, deep), "I10");
    EXPECT_EQ(XrefKeyOfEntry(table, other), "F22");
    TStringHashTableEntry stranger{};
    EXPECT_EQ(XrefKeyOfEntry(table, &stranger), "");
}

// A person's partnership ids come back in the order named, whatever of them is null (an id
// table may answer none for an id it cannot hold).
TEST(FirstInPlaceEntries, KeepEveryEntryInOrder)
{
    TStringHashTable ids;
    const pStringHashTableEntry a = ids.Add(std::string_view("F1"), 0);
    const pStringHashTableEntry b = ids.Add(std::string_view("F2"), 0);
    const pStringHashTableEntry c = ids.Add(std::string_view("F3"), 0);
    // Null stands alone, twice, and in first, middle and last place. A list that read null as an
    // unused slot would shorten {nullptr, a, b} to two entries or move them.
    const std::vector<std::vector<pStringHashTableEntry>> cases = {
        {}, {a}, {nullptr}, {a, b, c}, {nullptr, a, b}, {a, nullptr, b}, {a, b, nullptr}, {nullptr, nullptr},
    };
    for (const auto& named : cases) {
        TFirstInPlaceEntries list;
        for (pStringHashTableEntry entry : named)
            list << entry;
        std::vector<pStringHashTableEntry> back;
        for (pStringHashTableEntry entry : list)
            back.push_back(entry);
        EXPECT_EQ(back, named) << "entries named: " << named.size();
        EXPECT_EQ(list.size(), named.size());
    }
}


// Each person's events are sorted as they stood when the person pass reached that person,
// on one thread or on several: a witness's pseudo-event that a later person adds stays
// behind the witness's own sorted events.
TEST_F(ImportXrefTest, EventsSortedOnWorkersAsOnOneThread)
{
    // The same tree is built for 0, 1 and 4 workers and held to the same expectations, so the
    // result cannot depend on how the persons are divided among threads.
    for (const int workers : {0, 1, 4}) {
        SCOPED_TRACE(workers);
        SetPassWorkers(workers);
        FreeFamTree();
        NewFamTree();
        prepareIdTables();
        TIndividual* witness = readPerson("I1", "Eva", "Roth", female);
        // Death is read before birth, so the witness has something to sort as well.
        TEvent* death = readEvent(witness, evDEAT, "1900");
        TEvent* birth = readEvent(witness, evBIRT, "1850");
        TIndividual* child = readPerson("I2", "Paul", "Kern", male);
        TEvent* chr = readEvent(child, evCHR, "1870");
        chr->xrec()->AddWitness(indiRef("I1"), "GODPARENT");
        // Enough persons with events out of order for every worker to have some.
        std::vector<TIndividual*> others;
        // The dates keep the right order for every i while the events are read in reverse: births
        // fall in 1800 to 1839, deaths in 1880 to 1884 and burials in 1890 to 1896. The ids run
        // from I3 to I42, after the two persons above.
        for (int i = 0; i < 40; ++i) {
            const QByteArray id = "I" + QByteArray::number(i + 3);
            TIndividual* p = readPerson(id.constData(), "Karl", "Lang", male);
            readEvent(p, evBURI, QString::number(1890 + i % 7));
            readEvent(p, evDEAT, QString::number(1880 + i % 5));
            readEvent(p, evBIRT, QString::number(1800 + i));
            others.push_back(p);
        }

        RunIndividualAndFamilyPasses(0, 0);

        ASSERT_EQ(witness->EventCount(), 3);
        EXPECT_EQ(witness->GetEvent(0), birth);
        EXPECT_EQ(witness->GetEvent(1), death);
        // By the christening's date, 1870, this event would stand between the birth of 1850 and
        // the death of 1900. It stands last because the child is reached after the witness, whose
        // events were fixed in order by then. Sorting everything at the end would break this.
        EXPECT_EQ(witness->GetEvent(2)->witnessed(), chr);
        for (TIndividual* p : others) {
            ASSERT_EQ(p->EventCount(), 3);
            EXPECT_EQ(p->GetEvent(0)->code, evBIRT);
            EXPECT_EQ(p->GetEvent(1)->code, evDEAT);
            EXPECT_EQ(p->GetEvent(2)->code, evBURI);
        }
    }
    // The worker count is not part of the tree or the fixture, so the 4 of the last round would
    // otherwise carry over to later tests.
    SetPassWorkers(-1);
}

} // namespace
} // namespace tuvo::test
