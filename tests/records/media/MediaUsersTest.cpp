/*
 * Checks which media a typed search pattern lists, which records MediumUsers reports for a medium
 * and in what order, and from which records UnlinkMediumFromUser takes it away. The fixture builds
 * a new family tree with one picture for each test; the tests hang that picture on persons,
 * families, events, citations, locations and sources and then ask for its users. Results are
 * compared as ordered lists, so the order in which a test creates and links its records is part of
 * what it checks.
 */
#include "records/media/MediaUsers.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class MediaUsersTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The expected texts, such as "Source: Album" and "no title", are English, so the language
        // is fixed before a test lists anything.
        setLanguage(lngENGLISH);
        NewFamTree();
        medium = FAMtree->Multimedias->AddFromFile(QStringLiteral("/pictures/wedding.jpg"));
        // An ordinary id, because MediumListed refuses a medium whose id is @TEMPORARY@ and the
        // search test needs one that can be listed.
        medium->xref_id = "M1";
    }
    void TearDown() override
    {
        FreeFamTree();
        TuvoTest::TearDown();
    }
    static TSource* source(const QString& abbreviation)
    {
        auto* s = new TSource();
        s->Abbr = abbreviation;
        return s;
    }
    // A citation of the source on the record, holding the medium when asked.
    TSourceCit* cite(TRecordWithMMandNotesAndSources* record, TSource* cited, bool holding)
    {
        auto* citation = new TSourceCit();
        citation->SetSource(cited);
        // Without the medium the citation still ties the source to the record. The tests use such
        // citations to show that citing a source is not enough to get it listed.
        if (holding)
            citation->AddMedium(medium);
        record->AddSourceCit(citation);
        return citation;
    }
    // Keeps only the texts, in the order MediumUsers returns them, so one comparison covers names,
    // order and missing duplicates.
    QStringList userTexts() const
    {
        QStringList texts;
        for (const TMediumUser& user : MediumUsers(medium))
            texts << user.text;
        return texts;
    }
    TMultimedia* medium = nullptr;
};

TEST_F(MediaUsersTest, SearchPatternsMatchTheLettersAnywhere)
{
    // Blanks around the text are dropped, letters become capitals, and a star is put at each end
    // unless one was typed there. So " *äb* " turns into *ÄB*, and nothing but blanks leaves a
    // single star.
    const struct {
        const char* typed;
        const char* pattern;
    } patterns[] = {{"", "*"},       {"   ", "*"},    {"ed", "*ED*"},
                    {"*ed", "*ED*"}, {"ed*", "*ED*"}, {" *äb* ", "*ÄB*"}};
    // The table holds UTF-8 bytes, so they are decoded as such; read as Latin-1, the ä would
    // become two characters.
    for (const auto& p : patterns)
        EXPECT_EQ(MediaSearchPattern(QString::fromUtf8(p.typed)), QString::fromUtf8(p.pattern)) << p.typed;

    medium->title = QStringLiteral("Wedding of Anna");
    // Against "Wedding of Anna", "dd" is found in the middle of a word and "ANNA" despite its
    // case, while "x" occurs nowhere in the title.
    const struct {
        const char* typed;
        bool listed;
    } searches[] = {{"", true}, {"wed", true}, {"ANNA", true}, {"*ing*", true}, {"dd", true}, {"x", false}};
    for (const auto& s : searches)
        EXPECT_EQ(MediumListed(*medium, MediaSearchPattern(QLatin1String(s.typed))), s.listed) << s.typed;
}

TEST_F(MediaUsersTest, MediaNoViewerAcceptedOrGivenUpAreNeverListed)
{
    medium->title = QStringLiteral("Wedding");
    medium->xref_id = "@TEMPORARY@";
    EXPECT_FALSE(MediumListed(*medium, QStringLiteral("*")));
    // Only the exact id @TEMPORARY@ hides a medium; ids that merely look like it are listed as
    // usual.
    for (const char* id : {"@ADDED@", "@TEMP@", "M1"}) {
        medium->xref_id = id;
        EXPECT_TRUE(MediumListed(*medium, QStringLiteral("*"))) << id;
    }
    // The loop left the id at M1, which is listed, so the refusal here comes from the usage of -1
    // alone.
    medium->usage = -1;
    EXPECT_FALSE(MediumListed(*medium, QStringLiteral("*")));
    medium->usage = 0;
    medium->title.clear();
    EXPECT_EQ(MediumCaption(*medium), u"no title");
}

TEST_F(MediaUsersTest, UsersAreListedOnceEachInTheOrderFound)
{
    // A person holding the medium itself and through an event; its own citation of a source
    // that holds the medium, cited once more through the event.
    TIndividual* anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    anna->AddMedium(medium);
    TEvent* baptism = addEvent(anna, evBAPM, QStringLiteral("1850"));
    baptism->AddMedium(medium);
    // One source object is cited twice and later holds the medium itself, which gives three ways
    // to reach it and still a single entry.
    TSource* church = source(QStringLiteral("Church book"));
    cite(anna, church, true);
    cite(baptism, church, true);
    // A person who does not hold the medium, but whose citation does.
    TIndividual* carl = addPerson(QStringLiteral("Carl"), QStringLiteral("Adler"), male);
    cite(carl, source(QStringLiteral("Census 1861")), true);
    // A citation holding it on a family that does not: the source is not listed.
    TIndividual* ben = addPerson(QStringLiteral("Ben"), QStringLiteral("Berger"), male);
    TFamily* couple = addFamily(ben, anna);
    cite(couple, source(QStringLiteral("Letters")), true);
    // A family event holding it lists both partners and the source of its holding citation.
    TEvent* wedding = addEvent(couple, evMARR, QStringLiteral("1872"));
    wedding->AddMedium(medium);
    cite(wedding, source(QStringLiteral("Marriage register")), true);
    cite(wedding, source(QStringLiteral("Newspaper")), false);
    auto* place = new TLocation(QStringLiteral("Linz"));
    place->AddMedium(medium);
    TSource* album = source(QStringLiteral("Album"));
    album->AddMedium(medium);
    // The church book holds the medium too, but is listed already.
    church->AddMedium(medium);

    // Anna comes first with her source, then Carl's source without Carl. The wedding adds Ben, as
    // Anna is listed already, and the register. Newspaper is absent because its citation does not
    // hold the medium, Letters because the family itself does not. The location and the album,
    // which hold it directly, end the list.
    EXPECT_EQ(userTexts(), (QStringList{QStringLiteral("Berger, Anna"), QStringLiteral("Source: Church book"),
                                        QStringLiteral("Source: Census 1861"), QStringLiteral("Berger, Ben"),
                                        QStringLiteral("Source: Marriage register"),
                                        QStringLiteral("Location: Linz"), QStringLiteral("Source: Album")}));
    // Positions 5 and 6 are the last two texts above; record must point to the very object that
    // holds the medium.
    EXPECT_EQ(MediumUsers(medium)[5].record, place);
    EXPECT_EQ(MediumUsers(medium)[6].record, album);
}

TEST_F(MediaUsersTest, AFamilyHoldingTheMediumItselfListsItsPartnersAndItsHoldingCitations)
{
    TIndividual* ben = addPerson(QStringLiteral("Ben"), QStringLiteral("Berger"), male);
    // The second partner is null and must not produce an entry of its own.
    TFamily* alone = addFamily(ben, nullptr);
    alone->AddMedium(medium);
    cite(alone, source(QStringLiteral("Letters")), true);
    cite(alone, source(QStringLiteral("Diary")), false);
    EXPECT_EQ(userTexts(), (QStringList{QStringLiteral("Berger, Ben"), QStringLiteral("Source: Letters")}));
}

TEST_F(MediaUsersTest, UnlinkingAPersonLeavesTheOwnCitationsOfPersonAndPartnershipAlone)
{
    TIndividual* anna = addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TIndividual* ben = addPerson(QStringLiteral("Ben"), QStringLiteral("Berger"), male);
    TFamily* couple = addFamily(ben, anna);
    anna->AddMedium(medium);
    TEvent* baptism = addEvent(anna, evBAPM);
    baptism->AddMedium(medium);
    TSourceCit* baptismCitation = cite(baptism, source(QStringLiteral("Church book")), true);
    TSourceCit* ownCitation = cite(anna, source(QStringLiteral("Census")), true);
    couple->AddMedium(medium);
    TSourceCit* coupleCitation = cite(couple, source(QStringLiteral("Letters")), true);
    TEvent* wedding = addEvent(couple, evMARR);
    wedding->AddMedium(medium);
    TSourceCit* weddingCitation = cite(wedding, source(QStringLiteral("Register")), true);
    auto* place = new TLocation(QStringLiteral("Linz"));
    place->AddMedium(medium);

    // One call for Anna reaches her event and its citation, her family, and the family's event
    // with its citation. Citations attached directly to her or to the family keep the medium, and
    // so does the location.
    UnlinkMediumFromUser(medium, anna);
    // The element type is written out because the pointers are of different classes, and a bare
    // braced list could not deduce a common one.
    for (const TRecordWithMMandNotes* gone : std::initializer_list<const TRecordWithMMandNotes*>{
             anna, baptism, baptismCitation, couple, wedding, weddingCitation})
        EXPECT_FALSE(gone->HasMedium(medium));
    EXPECT_TRUE(ownCitation->HasMedium(medium));
    EXPECT_TRUE(coupleCitation->HasMedium(medium));
    EXPECT_TRUE(place->HasMedium(medium));

    // Unlinking the location affects that record alone: the citation on Anna still holds the
    // medium afterwards.
    UnlinkMediumFromUser(medium, place);
    EXPECT_FALSE(place->HasMedium(medium));
    EXPECT_TRUE(ownCitation->HasMedium(medium));
}

} // namespace
} // namespace tuvo::test
