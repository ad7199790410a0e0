/*
 * Exercises the person records of a family tree through their names, sex, family links and scratch
 * data. Each test starts from the tree fixture, builds persons, families and events with its
 * helpers, makes one kind of change and reads the result back from the persons, the families and
 * the tree's lists. A link between two records has two ends, so the removal and deletion tests
 * look at both. Several deletion tests also run a check over the whole tree, and there the order
 * of the deletions matters, since each one decides what the next finds.
 */
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class IndividualTest : public TreeTest {};

TEST_F(IndividualTest, SetLastNameCreatesTheNameAndIgnoresTheSameValue)
{
    // The surname arrives between slashes and is stored without them. With no name present yet,
    // setting it creates name 0, whose given part reads as empty.
    auto* p = new TIndividual();
    p->SetLastName("/Miller/");
    ASSERT_EQ(p->NameCount(), 1);
    EXPECT_EQ(p->GetLastName(), "Miller");
    EXPECT_EQ(p->GetFirstName(), "");
    EXPECT_EQ(p->NameGet(0)->FCode, namUnspecified);
    // The value 1 serves as a marker: a setter that took the repeated surname for a change would
    // overwrite it with a new stamp.
    p->SetModification(1);
    p->SetLastName("/Miller/");
    EXPECT_EQ(p->Modification(), 1) << "the same value is no change";
    p->SetFirstName("Jo Ann ");
    EXPECT_EQ(p->GetFirstName(), "Jo Ann");
    const TDateTime stamp = p->Modification();
    // The stored text has lost its trailing blank, so the raw argument differs from it. The
    // comparison has to be made on the trimmed text, or each repeated call would count as a
    // change.
    p->SetFirstName("Jo Ann ");
    EXPECT_EQ(p->Modification(), stamp);
}

TEST_F(IndividualTest, AddAndRemoveNameParts)
{
    TIndividual* p = addPerson("Maria", "Weber", female);
    p->AddLastName("/Schulz/");
    // Both spellings mean the same surname once the slashes are gone, so the second call adds
    // nothing: Weber stays name 0 and Schulz is name 1.
    p->AddLastName("Schulz");
    ASSERT_EQ(p->NameCount(), 2);
    EXPECT_EQ(p->NameGet(1)->FLastName, "Schulz");
    p->AddFirstName("Maria");
    EXPECT_EQ(p->NameCount(), 2) << "name 0 has these given names";
    // Mia is new among the given names and becomes name 2, which the next step overwrites directly
    // to produce a duplicate.
    p->AddFirstName("Mia");
    ASSERT_EQ(p->NameCount(), 3);

    // Two names with "Maria": the one with a last name keeps it, the other goes.
    p->NameGet(2)->FFirstName = "Maria";
    // Names 0 and 2 both match here. Name 0 only has its given part emptied because Weber would be
    // lost with it, while name 2 holds nothing else and is dropped, so the count goes from 3 to 2.
    p->RemoveFirstName("Maria");
    ASSERT_EQ(p->NameCount(), 2);
    EXPECT_EQ(p->NameGet(0)->FFirstName, "");
    EXPECT_EQ(p->NameGet(0)->FLastName, "Weber");
    p->RemoveLastName("Schulz");
    EXPECT_EQ(p->NameCount(), 1);
}

// Only the first character decides, and only in upper case: "Male" is read as M, while "female"
// ends up unknown just like an empty text.
TEST_F(IndividualTest, SexFromTheFirstCharacterCaseSensitive)
{
    struct Case {
        const char16_t* text;
        TGender sex;
        const char* shown;
    } cases[] = {{u"F", female, "F"},
                 {u"Male", male, "M"},
                 {u"female", sexunknown, "-"},
                 {u"", sexunknown, "-"},
                 {u"U", sexunknown, "-"}};
    for (const Case& c : cases) {
        TIndividual p;
        p.setsex(QStringView(c.text));
        EXPECT_EQ(p.Fsex, c.sex);
        EXPECT_EQ(p.getsex(), c.shown);
        // A second, fresh person takes the other setter, so its result cannot be left over from
        // the first. Both setters must agree on every row.
        TIndividual q;
        q.SetSexFast(c.text);
        EXPECT_EQ(q.Fsex, c.sex);
    }
}

TEST_F(IndividualTest, MarriedToAndParents)
{
    SmithFamily s = buildSmithFamily();
    EXPECT_EQ(s.mary->married_to(0), s.john);
    EXPECT_EQ(s.john->married_to(0), s.mary);
    // John has one family, so index 1 lies past the end and yields null instead of failing.
    EXPECT_EQ(s.john->married_to(1), nullptr);
    EXPECT_EQ(s.anne->father(), s.john);
    EXPECT_EQ(s.anne->mother(), s.mary);
    EXPECT_TRUE(s.john->HasChildren());
    EXPECT_FALSE(s.anne->HasChildren());
    // Anne now has a family but no partner in it. A null from married_to therefore does not prove
    // that there is no family at that index.
    TFamily* alone = addFamily(s.anne, nullptr);
    EXPECT_EQ(s.anne->married_to(0), nullptr);
    EXPECT_EQ(alone->Husband, s.anne);
}

TEST_F(IndividualTest, AdoptionRelationsPerParent)
{
    SmithFamily s = buildSmithFamily();
    // Ben is also adopted by John and Mary; his birth family stays the main one.
    addChild(s.parents, s.ben, csAdoptive, csAdoptive);
    ASSERT_EQ(s.ben->ChildOfFamilies.count(), 2);
    EXPECT_EQ(s.ben->father(), s.tom);
    // getfatherrel takes a position in ChildOfFamilies, where 0 is the birth family and 1 the
    // adoption. getparentrel takes the parent and finds the family itself, giving csUnknown for
    // someone like Anne who is no parent of Ben.
    EXPECT_EQ(s.ben->getfatherrel(1), csAdoptive);
    EXPECT_EQ(s.ben->getparentrel(s.mary), csAdoptive);
    EXPECT_EQ(s.ben->getparentrel(s.lucy), csGenetic);
    EXPECT_EQ(s.ben->getparentrel(s.anne), csUnknown);
    s.ben->setmotherrel(1, csFoster);
    EXPECT_EQ(s.ben->getmotherrel(1), csFoster);
    // AddParents makes a family the main one.
    s.ben->ChildOfFamilies.Remove(s.parents);
    // The removal just before takes the family out of Ben's own list. AddParents puts it back
    // ahead of his birth family, and father(), which reads the main family, changes from Tom to
    // John.
    s.ben->AddParents(s.parents);
    EXPECT_EQ(s.ben->father(), s.john);
}

TEST_F(IndividualTest, RemoveFromFatherFreesAFamilyLeftEmpty)
{
    TIndividual* dad = addPerson("Dad", "X", male);
    TIndividual* kid = addPerson("Kid", "X", male);
    TFamily* f = addFamily(dad, nullptr);
    addChild(f, kid);
    // Without the father this family has no partner, and the child has no parent left in it to
    // stay for. Both links go and the family disappears from the tree's list too.
    kid->RemoveFromFather(0);
    EXPECT_EQ(kid->ChildOfFamilies.count(), 0);
    EXPECT_EQ(dad->MarriageCount(), 0);
    EXPECT_EQ(FAMtree->FAMilies->count(), 0);
}

TEST_F(IndividualTest, RemoveFromFatherKeepsTheMotherThroughHerSingleFamily)
{
    SmithFamily s = buildSmithFamily();
    // Mary already has a partnership without partner.
    TFamily* single = addFamily(nullptr, s.mary);
    // A relation other than the genetic one shows whether the value moves along when Anne is put
    // into the other family.
    s.anne->setmotherrel(0, csAdoptive);
    const int families = FAMtree->FAMilies->count();
    // Anne cannot stay in the shared family, since Tom still has John as father there. She moves
    // to Mary's existing family without a partner, so the number of families does not change, and
    // the father relation becomes unknown because that family has no husband.
    s.anne->RemoveFromFather(0);
    ASSERT_EQ(s.anne->ChildOfFamilies.count(), 1);
    EXPECT_EQ(s.anne->ChildOfFamilies.Items(0), single);
    EXPECT_EQ(s.anne->getfatherrel(0), csUnknown);
    EXPECT_EQ(s.anne->getmotherrel(0), csAdoptive);
    EXPECT_EQ(FAMtree->FAMilies->count(), families);
    EXPECT_EQ(s.parents->Children.count(), 1) << "Tom stays";
}

TEST_F(IndividualTest, RemoveFromMotherCreatesTheFathersSingleFamily)
{
    SmithFamily s = buildSmithFamily();
    const int families = FAMtree->FAMilies->count();
    // John has no family of his own without a partner, so one is made for Tom: one more family in
    // the tree and a second one for John. The genetic relation to the father is carried over.
    s.tom->RemoveFromMother(0);
    EXPECT_EQ(FAMtree->FAMilies->count(), families + 1);
    EXPECT_EQ(s.tom->father(), s.john);
    EXPECT_EQ(s.tom->mother(), nullptr);
    EXPECT_EQ(s.john->MarriageCount(), 2);
    EXPECT_EQ(s.tom->getfatherrel(0), csGenetic);
}

TEST_F(IndividualTest, DeletingPersonsInEveryRole)
{
    SmithFamily s = buildSmithFamily();
    // The distinct-from mark is set on both persons, so deleting Ben has to clear the entry that
    // John holds.
    s.john->SetDistinctFrom(s.ben);
    s.ben->SetDistinctFrom(s.john);
    FAMtree->SetHomeIndividual(s.tom);
    delete s.ben; // a child: leaves his family and the distinct-from list
    EXPECT_EQ(s.tomAndLucy->Children.count(), 0);
    EXPECT_EQ(s.john->DistinctFrom().count(), 0);
    EXPECT_TRUE(treeLinkProblems(*FAMtree).isEmpty());
    delete s.john; // a husband with a wife: the family stays with her
    EXPECT_EQ(s.parents->Husband, nullptr);
    EXPECT_EQ(s.parents->Wife, s.mary);
    EXPECT_TRUE(treeLinkProblems(*FAMtree).isEmpty());
    delete s.mary; // the last partner, but the children stay together as siblings
    ASSERT_TRUE(FAMtree->FAMilies->contains(s.parents));
    EXPECT_EQ(s.anne->ChildOfFamilies.Items(0), s.parents);
    EXPECT_TRUE(treeLinkProblems(*FAMtree).isEmpty());
    // Tom is a child in one family and husband in another, and the tree points to him as home
    // person. All three links must be cleared: Anne remains as the only child of the first family,
    // and Lucy keeps the second.
    delete s.tom; // a child and a husband; the home person
    EXPECT_EQ(FAMtree->HomeIndividual, nullptr);
    EXPECT_EQ(s.parents->Children.count(), 1);
    EXPECT_EQ(s.tomAndLucy->Wife, s.lucy);
    delete s.lucy; // the last partner of a childless family frees it
    EXPECT_FALSE(FAMtree->FAMilies->contains(s.tomAndLucy));
    // The family left over is the one that holds only Anne, with neither husband nor wife.
    EXPECT_EQ(FAMtree->FAMilies->count(), 1);
}

TEST_F(IndividualTest, RemarriageAndSeveralNames)
{
    SmithFamily s = buildSmithFamily();
    TIndividual* second = addPerson("Rose", "Gray", female);
    s.mary->AddLastName("Smith");
    TFamily* remarriage = addFamily(s.john, second);
    // The later marriage gets its date first. After sorting, the family of 1849 must stand before
    // that of 1880, whatever the order in which the events were entered.
    addEvent(remarriage, evMARR, "1880");
    addEvent(s.parents, evMARR, "1849");
    s.john->SortMarriages();
    EXPECT_EQ(s.john->married_to(0), s.mary);
    EXPECT_EQ(s.john->married_to(1), second);
    delete s.mary;
    EXPECT_EQ(s.john->MarriageCount(), 2) << "the first family still holds the children";
    // Deleting a family directly must take it out of the lists of both partners, so John drops
    // from 2 to 1 and Rose from 1 to 0.
    delete remarriage;
    EXPECT_EQ(s.john->MarriageCount(), 1);
    EXPECT_EQ(second->MarriageCount(), 0);
}

TEST_F(IndividualTest, DeletingAPersonWithEveryKindOfLink)
{
    // Karl: two names, married twice, adoptive father of Paul in the second marriage,
    // Paul's godfather, and recorded as distinct from a namesake. Paul has his birth
    // family as well.
    TIndividual* karl = addPerson("Karl", "Roth", male);
    karl->AddLastName("Rot");
    TIndividual* eva = addPerson("Eva", "Lang", female);
    TIndividual* ida = addPerson("Ida", "Kern", female);
    TIndividual* namesake = addPerson("Karl", "Roth", male);
    TIndividual* paul = addPerson("Paul", "Kern", male);
    TIndividual* birthFather = addPerson("Otto", "Kern", male);
    TFamily* first = addFamily(karl, eva);
    TFamily* second = addFamily(karl, ida);
    TFamily* birth = addFamily(birthFather, ida);
    addChild(birth, paul);
    addChild(second, paul, csAdoptive, csGenetic);
    // AddAttendant takes the attendant, the owner of the event and the role. It also gives the
    // attendant a pseudo-event, which is why Karl has one event although none was added to him.
    addEvent(paul, evCHR, "1901")->AddAttendant(karl, paul, wiGodParent);
    // Here the owner of the event is a family, not a person, so the witness link is tested with
    // both kinds of owner.
    addEvent(second, evMARR, "1905")->AddAttendant(namesake, second, wiMarriageWitness);
    karl->SetDistinctFrom(namesake);
    namesake->SetDistinctFrom(karl);
    ASSERT_EQ(karl->EventCount(), 1) << "the godfather's pseudo-event";
    EXPECT_EQ(paul->getparentrel(karl), csAdoptive);

    delete karl;
    // Comparing with an empty list, instead of asking whether it is empty, lets a failure print
    // the problems found.
    EXPECT_EQ(treeLinkProblems(*FAMtree), QStringList());
    EXPECT_EQ(first->Wife, eva);
    EXPECT_EQ(second->Husband, nullptr);
    EXPECT_EQ(paul->ChildOfFamilies.count(), 2) << "the adoptive family stays with the mother";
    // The christening itself stays with Paul; only the record of the deleted godfather leaves it.
    EXPECT_EQ(paul->FindPrimary(evCHR)->AttendantsCount(), 0);
    EXPECT_EQ(namesake->DistinctFrom().count(), 0);

    delete namesake; // the marriage witness
    EXPECT_EQ(second->FindPrimary(evMARR)->AttendantsCount(), 0);
    delete paul; // a child of two families
    EXPECT_EQ(birth->Children.count(), 0);
    EXPECT_EQ(second->Children.count(), 0);
    // Ida is the wife in two families. The one with Karl has lost its husband and its child and is
    // freed, while the other still has Otto.
    delete ida; // the last partner of two childless families
    EXPECT_FALSE(FAMtree->FAMilies->contains(second));
    EXPECT_TRUE(FAMtree->FAMilies->contains(birth)) << "Otto is still its husband";
    EXPECT_TRUE(FAMtree->FAMilies->contains(first));
}

TEST_F(IndividualTest, ScratchModes)
{
    TIndividual* p = addPerson("A", "B", male);
    p->PrepareForProcessing();
    EXPECT_TRUE(p->IsProcessing());
    p->TempProcessing()->processid = 42;
    // A person has one scratch block, described by tempmode. Preparing for export during
    // processing must carry over the processing values, here 42.
    p->PrepareForExport();
    EXPECT_TRUE(p->IsExporting());
    EXPECT_EQ(p->TempExport()->processid, 42) << "the processing block is kept";
    // Once the export mode is on, finishing the processing changes nothing. Only FinishExport
    // releases the block and resets both mode and pointer.
    p->FinishProcessing();
    EXPECT_TRUE(p->IsExporting());
    p->FinishExport();
    EXPECT_EQ(p->tempmode, tmNone);
    EXPECT_EQ(p->tempptr, nullptr);

    // PrepareForImport enters the person in the hash table under its import id, so the table is
    // prepared first.
    FAMtree->INDIviduals->HashPrepare();
    p->PrepareForImport("I1");
    EXPECT_TRUE(p->IsImporting());
    EXPECT_EQ(FAMtree->INDIviduals->IDhashTable->GetPointer(std::string_view("I1")), p);
    // This goes from import straight to export with no finishing call between them; the export
    // mode has to replace the import mode.
    p->PrepareForExport();
    EXPECT_TRUE(p->IsExporting());
    TIndividual* q = addPerson("C", "D", female);
    q->PrepareForImport("I2");
    delete q; // the block goes with the person
}

} // namespace
} // namespace tuvo::test

namespace tuvo::test {
namespace {

TEST_F(IndividualTest, SetNameFastForms)
{
    // A line that begins with the surname is stored as last name first. A stray slash after the
    // surname becomes a blank in given names ("a/b" gives "a b") but vanishes in a suffix ("Jr/x"
    // gives "Jrx"). Tabs and no-break spaces at the edges are trimmed, and letters that need two
    // UTF-16 units stay whole.
    struct Case {
        const char16_t* line;
        const char* given;
        const char* last;
        const char* suffix;
        TNameCulturalOrder order;
        // False for the row without a surname between slashes: the call returns null there, yet
        // the name is stored all the same.
        bool returnsName;
    } cases[] = {
        {u"John /Smith/ Jr.", "John", "Smith", "Jr.", namFirstLast, true},
        {u"/Wang/ Li", "Li", "Wang", "", namLastFirst, true},
        // Underscores that enclose no whole word are text, as in every surname.
        {u"Hans _Peter", "Hans _Peter", "", "", namFirstLast, false},
        {u"Anna /van_der_Berg/", "Anna", "van_der_Berg", "", namFirstLast, true},
        {u"\tJürgen\u00a0/Groß/ ", "Jürgen", "Groß", "", namFirstLast, true},
        {u"/Wang/ a/b", "a b", "Wang", "", namLastFirst, true},
        {u"Li /Wang/ Jr/x", "Li", "Wang", "Jrx", namFirstLast, true},
        {u"Karl /Berg/ Jr_", "Karl", "Berg", "Jr_", namFirstLast, true},
        {u"𝔄nna /𝔅erg/", "𝔄nna", "𝔅erg", "", namFirstLast, true},
    };
    // Each line twice through one pool: stored alone, then shared with an equal part.
    TNameTextPool pool;
    // The first pass works without a pool, the second fills an empty one, and the third finds its
    // texts already there. The results must not differ.
    for (TNameTextPool* through : {static_cast<TNameTextPool*>(nullptr), &pool, &pool})
        for (const Case& c : cases) {
            TIndividual* p = new TIndividual();
            TName* n = p->SetNameFast(c.line, through);
            EXPECT_EQ(n != nullptr, c.returnsName);
            ASSERT_EQ(p->NameCount(), 1);
            EXPECT_EQ(p->GetFirstName(), c.given);
            EXPECT_EQ(p->GetLastName(), c.last);
            EXPECT_EQ(p->NameGet(0)->GetNameSuffix(), c.suffix);
            EXPECT_EQ(p->NameGet(0)->FCulturalOrder, c.order);
        }
}

TEST_F(IndividualTest, NameAddAndSetname)
{
    TIndividual* p = new TIndividual();
    p->setname("Karl /Berg/");
    EXPECT_EQ(p->GetFirstName(), "Karl");
    EXPECT_EQ(p->GetLastName(), "Berg");
    // A second setname rewrites name 0 instead of adding another name.
    p->setname("Carl /Berg/");
    EXPECT_EQ(p->NameCount(), 1);
    TName* married = p->NameAdd(namMarried, u"Karl /Stein/");
    EXPECT_EQ(married->FCode, namMarried);
    EXPECT_EQ(p->IndexOfName(married), 1);
    // GetLastName reads name 0, so the exchange makes the married name the one shown. NameRemove
    // then finds it by its pointer at its new position.
    p->ExchangeNames(0, 1);
    EXPECT_EQ(p->GetLastName(), "Stein");
    p->NameRemove(married);
    EXPECT_EQ(p->NameCount(), 1);
    EXPECT_EQ(p->IndexOfName(married), -1);
}

TEST_F(IndividualTest, NameCitationsAreTheNamesOwn)
{
    TIndividual* p = addPerson("A", "B", male);
    EXPECT_EQ(p->NameSourceCitsCount(0), 0);
    // An index without a name counts as having no citations.
    EXPECT_EQ(p->NameSourceCitsCount(5), 0);
    auto* cit = new TSourceCit();
    p->NameAddSourceCit(0, cit);
    // Adding the same citation again is ignored, so one drop is enough to detach it. It also stays
    // out of the person's own citations.
    p->NameAddSourceCit(0, cit);
    EXPECT_EQ(p->NameSourceCitsCount(0), 1);
    EXPECT_EQ(p->NameSourceCit(0, 0), cit);
    EXPECT_EQ(p->NameSourceCit(0, 1), nullptr);
    EXPECT_EQ(p->SourceCitsCount(), 0);
    p->NameDropSourceCit(0, cit);
    EXPECT_EQ(p->NameSourceCitsCount(0), 0);
    delete cit; // given back to the caller
}

} // namespace
} // namespace tuvo::test
