/*
 * Builds family trees in memory, has the GEDCOM writer turn them into bytes, and compares parts of
 * the result with literal text. The writer takes its data from the one tree that is currently
 * open, so tests fill that tree first and pass only options to write(). record() cuts one level-0
 * record out of the output, which lets a test check a person or family exactly without depending
 * on the rest of the file. Record ids follow from what the tree holds, so loops that build a new
 * tree for each case call NewFamTree() first and can then expect @I1@ or @F1@ again.
 */
#include "gedcom/GedcomWriter.h"
#include "gedcom/WriteSubstructures.h"
#include "model/Age.h"
#include "model/Children.h"
#include "tests/gedcom/GedcomWriteFixture.h"
#include "tests/model/DateFixtures.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::addChild;
using test::addEvent;
using test::addFamily;
using test::addPerson;

// Adds two helpers to the shared writing fixture. Both are static, so even a lambda that captures
// nothing can call them, as body does in the character set test below.
class GedcomWriteTest : public test::gedwrite::WritingTest {
protected:
    // Without an argument the writer's default options apply; a test that needs others sets only
    // the fields it is about.
    static QByteArray write(TGedcomWriteOptions options = {})
    {
        return test::gedwrite::WriteToBytes(options);
    }

    // The lines of the level-0 record whose line is `head`, up to the next level-0 line.
    static QByteArray record(const QByteArray& file, const QByteArray& head)
    {
        // The line breaks on both sides make head match a whole line and never a piece of text
        // inside another one. For a note, head therefore has to include the note's first line. The
        // very first record of a file has no line break before it and cannot be found this way.
        const qsizetype start = file.indexOf("\r\n0 " + head + "\r\n");
        if (start < 0)
            return {};
        // Steps over the line break, so that the result starts with the record's own "0 ".
        const qsizetype from = start + 2;
        // Searching from the record's own first byte cannot find that record again, because its
        // line break lies before from. The added 2 keeps the line break of the last line: with
        // from 10 and end 50, the 42 bytes from 10 to 51 are returned.
        const qsizetype end = file.indexOf("\r\n0 ", from);
        return file.mid(from, end - from + 2);
    }
};

// GoogleTest prints a std::string as readable text, which helps when records of several lines
// differ.
std::string str(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// The source may be null: buildSmallTree uses that for a citation which has only its page text.
// The citation is returned so that a caller can fill in further details after it has been
// attached.
TSourceCit* cite(TRecordWithMMandNotesAndSources* holder, TSource* source, const QString& page)
{
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    cit->page = page;
    holder->AddSourceCit(cit);
    return cit;
}

// Constructing the note is enough to get it written. ConfidentialNoteStartsWithATilde attaches its
// notes to nothing and still finds them in the file as @N1@ and @N2@.
TNote* note(const QStringList& lines)
{
    auto* n = new TNote();
    n->Text = lines;
    return n;
}

// A small tree with one of nearly everything the writer writes.
void buildSmallTree()
{
    // Underscores mark the called name among the given names. They do not reach the NAME line: for
    // "Anna _Maria_" other tests here expect "Anna Maria" there, and a _RUFNAME line with Maria.
    TIndividual* john = addPerson(QStringLiteral("John _Henry_"), QStringLiteral("Smith"), male);
    TName* johnName = john->NameGet(0);
    johnName->SetNamePrefix("Dr.");
    johnName->SetNameSuffix("Jr.");
    johnName->SetSurnamePrefix("van");
    auto* alias = new TName();
    alias->FFirstName = "Jack";
    alias->FLastName = "Smith";
    alias->FCode = namAlias;
    john->NameAdd(alias);
    TIndividual* mary = addPerson(QStringLiteral("Mary"), QStringLiteral("Brown"), female);
    TIndividual* anne = addPerson(QStringLiteral("Anne"), QStringLiteral("Smith"), female);
    TIndividual* wei = addPerson(QStringLiteral("Wei"), QStringLiteral("Li"), sexunknown);
    // This order puts the surname first in the NAME line, as in "/Li/ Wei".
    wei->NameGet(0)->FCulturalOrder = namLastFirst;
    john->SetModification(DateTimeToTDateTime(QDateTime(QDate(2020, 5, 4), QTime(10, 11, 12))));

    auto* place = new TLocation(QStringLiteral("Boston"));
    // Both coordinates are sums of powers of two, so a float holds them exactly and no rounding
    // digits can turn up in the golden file.
    place->latitude = 42.25f;
    place->longitude = -71.0625f;
    place->zipcode = QStringLiteral("02101");
    new TLocation(QStringLiteral("Nowhere")); // named by no event, still saved

    auto* repository = new TRepository();
    repository->name = QStringLiteral("City Archive");
    repository->address = std::make_unique<TAddress>();
    repository->address->postal << QStringLiteral("1 Main St") << QStringLiteral("Boston");
    repository->address->phones << QStringLiteral("555-1") << QStringLiteral("555-2");
    repository->address->WebURL << QStringLiteral("https://archive.example");

    auto* source = new TSource();
    source->Abbr = QStringLiteral("Parish book");
    source->title << QStringLiteral("Parish register of St. Mary");
    source->Author << QStringLiteral("Rev. Miller");
    source->Repository = repository;
    // The call number passes into the source's ownership here. The list of call numbers is
    // optional: a source without one has a null CallNumbers, and NeedCallNumbers() is the way to
    // get a list that can be filled.
    source->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>(QStringLiteral("PR-12"), smtBook));
    // Has to be filled completely before the move below, which leaves this pointer empty.
    auto recorded = std::make_unique<TSourceEvent>(evBIRT);
    recorded->dateperiod.SetGEDstr(u"FROM 1800 TO 1850");
    recorded->place.name = QStringLiteral("Boston");
    source->DataEvents.Add(std::move(recorded));

    TNote* shared = note({QStringLiteral("Family matter"), QStringLiteral("second line")});
    shared->restriction = resConfidential;
    auto* medium = new TMultimedia();
    medium->filename = QStringLiteral("photos/john.jpg");
    medium->format = QStringLiteral("JPG");
    medium->title = QStringLiteral("John");
    john->AddMedium(medium);
    john->AddNote(shared);

    TEvent* birth = addEvent(john, evBIRT, QStringLiteral("ABT 1820"), QStringLiteral("Boston"));
    // A primary event gets a _PRI line of its own, as the family status test below shows.
    birth->isprimary = true;
    TSourceCit* cit = cite(birth, source, QStringLiteral("p. 12"));
    cit->Quality = 3;
    cit->eventcode = evBIRT;
    cit->role = scrCHIL;
    cit->NeedText() << QStringLiteral("John, son of ...");
    cit->SetRecordingdate(test::gedDate("1 JAN 1821"));
    TEvent* occupation = addEvent(john, evOCCU);
    occupation->eventtype = QStringLiteral("Carpenter");
    occupation->NeedAge().SetGEDstr(u"30y");
    TEvent* death = addEvent(john, evDEAT, QStringLiteral("1880"), QStringLiteral("Elsewhere"));
    death->SetCause(QStringLiteral("fever"));
    death->restriction = resPrivacy;
    TEvent* christening = addEvent(anne, evCHR, QStringLiteral("1852"));
    // One attendant has a role and the next has none, so both forms go through the writer.
    christening->AddAttendant(mary, anne, wiGodParent);
    christening->AddAttendant(wei, anne, wiNone);

    TFamily* family = addFamily(john, mary);
    family->MarriageStatus = msDivorced;
    // The two parents differ in their relation to the child, so each gets a line of its own, _FREL
    // BIRTH and _MREL ADOPTED, in place of one common PEDI line.
    addChild(family, anne, csGenetic, csAdoptive);
    // A family with only one parent. Its child has unknown relations to both sides, which gives no
    // pedigree line at all.
    TFamily* second = addFamily(nullptr, mary);
    addChild(second, wei, csUnknown, csUnknown);
    TEvent* marriage = addEvent(family, evMARR, QStringLiteral("12 MAR 1850"));
    marriage->NeedHusbAge().SetGEDstr(u"25y");
    // A citation that names no source and has nothing but its page text.
    cite(family, nullptr, QStringLiteral("hearsay"));

    auto* submitter = new TSubmitter(QByteArray("@U1@"));
    submitter->Name = QStringLiteral("Ann Researcher");
    // The repository's address had to be made before use; here the code relies on the submitter
    // coming with one.
    submitter->address->eMail << QStringLiteral("ann@example.org");
    FAMtree->FileSubmitter = submitter;
    FAMtree->HomeIndividual = anne;

    auto* task = new TTask();
    task->title = QStringLiteral("Find the baptism");
    task->Description << QStringLiteral("Look in the parish book");
    task->priority = 2;
    task->progress = 50;
    task->expenses = 12.5;
    task->Repository = repository;
    // A task enters the tree by this call, whereas notes and places are written after nothing but
    // their construction.
    AddTreeTask(task);
}

// Compares bytes, so line ends, the order of records and generated ids count as much as the
// visible text.
TEST_F(GedcomWriteTest, SmallTreeMatchesTheGoldenFileByteForByte)
{
    buildSmallTree();
    const QByteArray written = write();
    QFile golden(test::dataPath(QStringLiteral("gedcom-write/small.ged")));
    // With this variable set the golden file is replaced by the new output. The comparison below
    // then reads back what was just written and cannot differ, so the changed file itself has to
    // be looked through before it is kept.
    if (qEnvironmentVariableIsSet("TUVO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
        golden.write(written);
        // The same QFile is opened again for reading below, and Qt does not open a file object
        // that is still open.
        golden.close();
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written, golden.readAll());
}

// Saving changes the tree, because the first save gives a UID to persons without one. The second
// save has to find those and must not make new ones, or the files would differ.
TEST_F(GedcomWriteTest, ASecondSaveIsByteIdentical)
{
    buildSmallTree();
    const QByteArray first = write();
    EXPECT_EQ(write(), first);
}

TEST_F(GedcomWriteTest, EveryPersonHasAUidAfterWritingAndKeepsIt)
{
    TIndividual* p = addPerson(QStringLiteral("A"), QStringLiteral("B"), male);
    // Shows that the person starts without a UID, so the one found after writing is the writer's
    // work.
    ASSERT_EQ(p->UIDCount(), 0);
    write();
    ASSERT_EQ(p->UIDCount(), 1);
    const QByteArray uid = p->UIDHex(0);
    write();
    EXPECT_EQ(p->UIDCount(), 1);
    EXPECT_EQ(p->UIDHex(0), uid);
}

// Even an empty tree gets a submitter record, under the fixed id @SUBM@. Comparing the whole
// record also shows that no address or other line follows the name.
TEST_F(GedcomWriteTest, TreeWithoutSubmitterWritesNameUnknownOnly)
{
    const QByteArray file = write();
    EXPECT_EQ(record(file, "@SUBM@ SUBM"), "0 @SUBM@ SUBM\r\n1 NAME unknown\r\n");
}

// Equal relations to both parents give one line, PEDI or STAT, except for csStep, which is written
// once per parent. Unequal relations are also written per parent, and a parent with csUnknown is
// left out: csGenetic with csUnknown gives only "2 _FREL BIRTH". All these lines stand under FAMC
// in the child's record; the CHIL line of the family stays bare in every case here.
TEST_F(GedcomWriteTest, PedigreeLinesFromTheChildRelations)
{
    struct Case {
        TChildRelation father, mother;
        QByteArray famc; // lines under FAMC
        QByteArray chil; // lines under CHIL
    } cases[] = {
        {csUnknown, csUnknown, "", ""},
        {csGenetic, csGenetic, "2 PEDI birth\r\n", ""},
        {csAdoptive, csAdoptive, "2 PEDI adopted\r\n", ""},
        {csFoster, csFoster, "2 PEDI foster\r\n", ""},
        {csUnsecured, csUnsecured, "2 STAT challenged\r\n", ""},
        {csStep, csStep, "2 _FREL STEP\r\n2 _MREL STEP\r\n", ""},
        {csGenetic, csAdoptive, "2 _FREL BIRTH\r\n2 _MREL ADOPTED\r\n", ""},
        {csGenetic, csUnknown, "2 _FREL BIRTH\r\n", ""},
    };
    for (const Case& c : cases) {
        NewFamTree();
        TIndividual* child = addPerson(QStringLiteral("C"), QStringLiteral("D"), male);
        // Without parents there are no HUSB and WIFE lines, so the family record can be compared
        // as a whole.
        TFamily* family = addFamily(nullptr, nullptr);
        addChild(family, child, c.father, c.mother);
        // Zero means no change date. Otherwise its lines could follow FAMC and the comparison up
        // to the end of the record would fail.
        child->SetModification(0);
        const QByteArray file = write();
        const QByteArray person = record(file, "@I1@ INDI");
        // Everything from FAMC to the end of the record is compared, so a surplus line after the
        // expected ones fails too. The relations are printed as numbers to tell which case went
        // wrong.
        EXPECT_EQ(str(person.mid(person.indexOf("1 FAMC"))), str("1 FAMC @F1@\r\n" + c.famc))
            << int(c.father) << int(c.mother);
        EXPECT_EQ(str(record(file, "@F1@ FAM")), str("0 @F1@ FAM\r\n1 CHIL @I1@\r\n" + c.chil))
            << int(c.father) << int(c.mother);
    }
}

// A status is written only as far as the events do not already tell it. Divorced without events
// gives "1 MARR Y" and "1 DIV Y", since a divorce implies a marriage and Y states that an event
// took place without details. The second family has a MARR event, so no line with Y is added.
// Unmarried has no standard event and goes into _STAT.
TEST_F(GedcomWriteTest, FamilyStatusWithoutEventsGivesMarrAndDiv)
{
    TFamily* divorced = addFamily(nullptr, nullptr);
    divorced->MarriageStatus = msDivorced;
    TFamily* married = addFamily(nullptr, nullptr);
    married->MarriageStatus = msMarried;
    addEvent(married, evMARR, QStringLiteral("1900"))->isprimary = true;
    TFamily* unmarried = addFamily(nullptr, nullptr);
    unmarried->MarriageStatus = msUnmarried;
    const QByteArray file = write();
    EXPECT_EQ(record(file, "@F1@ FAM"), "0 @F1@ FAM\r\n1 MARR Y\r\n1 DIV Y\r\n");
    EXPECT_EQ(record(file, "@F2@ FAM"), "0 @F2@ FAM\r\n1 MARR\r\n2 DATE 1900\r\n2 _PRI\r\n");
    EXPECT_EQ(record(file, "@F3@ FAM"), "0 @F3@ FAM\r\n1 _STAT NOT MARRIED\r\n");
}

TEST_F(GedcomWriteTest, ConfidentialNoteStartsWithATilde)
{
    // The restriction is written as a tilde in front of the first line, which is why the tilde is
    // part of the head searched for below.
    TNote* n = note({QStringLiteral("Family matter")});
    n->restriction = resConfidential;
    // A note of blank lines only: they are dropped, leaving a bare NOTE line without a trailing
    // blank or CONT lines.
    note({QStringLiteral(" "), QString()});
    const QByteArray file = write();
    EXPECT_EQ(record(file, "@N1@ NOTE ~Family matter"), "0 @N1@ NOTE ~Family matter\r\n");
    EXPECT_EQ(record(file, "@N2@ NOTE"), "0 @N2@ NOTE\r\n");
}

// The surname always stands between slashes, and a prefix comes first in either order, as in "Dr.
// /Li/ Wei". Parts that are empty must leave no stray blank behind: an empty given name with Li
// gives "/Li/" and nothing after it.
TEST_F(GedcomWriteTest, NameForms)
{
    struct Case {
        const char* given;
        const char* last;
        TNameCulturalOrder order;
        const char* prefix;
        const char* suffix;
        QByteArray nameLine;
    } cases[] = {
        {"Wei", "Li", namLastFirst, "", "", "1 NAME /Li/ Wei\r\n"},
        {"", "Li", namLastFirst, "", "", "1 NAME /Li/\r\n"},
        {"Wei", "Li", namLastFirst, "Dr.", "", "1 NAME Dr. /Li/ Wei\r\n"},
        {"Anna _Maria_", "Berg", namFirstLast, "", "II", "1 NAME Anna Maria /Berg/ II\r\n"},
        {"Anna", "Berg", namFirstLast, "Dr.", "", "1 NAME Dr. Anna /Berg/\r\n"},
    };
    for (const Case& c : cases) {
        NewFamTree();
        TIndividual* p = addPerson(QString::fromUtf8(c.given), QString::fromUtf8(c.last), female);
        p->NameGet(0)->FCulturalOrder = c.order;
        p->NameGet(0)->SetNamePrefix(c.prefix);
        p->NameGet(0)->SetNameSuffix(c.suffix);
        const QByteArray person = record(write(), "@I1@ INDI");
        // The line breaks before and after make this a match of the whole line, so a blank too
        // many at its end is noticed.
        EXPECT_TRUE(person.contains("\r\n" + c.nameLine)) << person.constData();
    }
}

// The person has no events at all and is treated as living. Reduced, the record keeps the UID and
// the surname with its prefix, while title, given names, alias, sex and the link to the other
// person are gone.
TEST_F(GedcomWriteTest, ALivingPersonReducedKeepsOnlyTheSurname)
{
    TIndividual* p = addPerson(QStringLiteral("Anna _Maria_"), QStringLiteral("Berg"), female);
    p->NameGet(0)->SetSurnamePrefix("von");
    p->NameGet(0)->SetNamePrefix("Dr.");
    p->NameAdd(namAlias, QStringLiteral("Ann /Berg/"));
    TIndividual* other = addPerson(QStringLiteral("X"), QStringLiteral("Y"), male);
    // Linked both ways, and neither expected record below has a line for it.
    p->SetDistinctFrom(other);
    other->SetDistinctFrom(p);
    p->SetModification(0);
    TGedcomWriteOptions options;
    options.reduceliving = true;
    const QByteArray reduced = write(options);
    // The UID is read after the write above, because the write is what creates it.
    EXPECT_EQ(str(record(reduced, "@I1@ INDI")), str("0 @I1@ INDI\r\n"
                                                     "1 _UID "
                                                     + p->UIDHex(0)
                                                     + "\r\n"
                                                       "1 NAME /von Berg/\r\n"
                                                       "2 SPFX von\r\n"
                                                       "2 SURN Berg\r\n"));
    // reduceliving is still set. The second option brings back the title, the given names with the
    // called name, and the sex, but not the alias or the link.
    options.keepfirstnameandsex = true;
    EXPECT_EQ(str(record(write(options), "@I1@ INDI")), str("0 @I1@ INDI\r\n"
                                                            "1 _UID "
                                                            + p->UIDHex(0)
                                                            + "\r\n"
                                                              "1 NAME Dr. Anna Maria /von Berg/\r\n"
                                                              "2 NPFX Dr.\r\n"
                                                              "2 GIVN Anna Maria\r\n"
                                                              "2 SPFX von\r\n"
                                                              "2 SURN Berg\r\n"
                                                              "2 _RUFNAME Maria\r\n"
                                                              "1 SEX F\r\n"));
}

// A Hebrew year that begins in autumn is 3761 ahead of the common year: 5500 - 3761 = 1739 and
// 5770 - 3761 = 2009. Taken as they stand, both numbers would look like births far in the future.
// Converted, Anna is too old to be living and keeps her full name, while Ben is reduced to his
// surname.
TEST_F(GedcomWriteTest, ThePrivacyFilterKnowsWhenAHebrewDateLies)
{
    TIndividual* old = addPerson(QStringLiteral("Anna"), QStringLiteral("Berg"), female);
    addEvent(old, evBIRT, QStringLiteral("@#DHEBREW@ 1 TSH 5500")); // 1739
    TIndividual* young = addPerson(QStringLiteral("Ben"), QStringLiteral("Berg"), male);
    addEvent(young, evBIRT, QStringLiteral("@#DHEBREW@ 5770")); // 2009
    TGedcomWriteOptions options;
    options.reduceliving = true;
    const QByteArray file = write(options);
    EXPECT_TRUE(record(file, "@I1@ INDI").contains("1 NAME Anna /Berg/\r\n")) << file.constData();
    EXPECT_TRUE(record(file, "@I2@ INDI").contains("1 NAME /Berg/\r\n")) << file.constData();
}

TEST_F(GedcomWriteTest, ExportOfMarkedRecordsNumbersOnlyWhatItWrites)
{
    // First in the tree but not chosen for the export. He must not use up a number, so the two
    // others become @I1@ and @I2@, and the family is written without a HUSB line.
    TIndividual* a = addPerson(QStringLiteral("A"), QStringLiteral("Out"), male);
    TIndividual* b = addPerson(QStringLiteral("B"), QStringLiteral("In"), female);
    TIndividual* c = addPerson(QStringLiteral("C"), QStringLiteral("In"), male);
    TFamily* family = addFamily(a, b);
    addChild(family, c);
    family->export_tag = true;
    TEvent* christening = addEvent(c, evCHR, QStringLiteral("1900"), QStringLiteral("Boston"));
    christening->export_tag = true;
    christening->AddAttendant(a, c, wiGodParent); // not exported: left out
    // This source gets no export mark, so neither its record nor the citation of it may appear in
    // the file.
    auto* hidden = new TSource();
    hidden->Abbr = QStringLiteral("hidden");
    cite(christening, hidden, QStringLiteral("p. 1"));
    // Nothing but the shared name Boston ties this place to the christening, and yet the event's
    // PLAC gets the coordinates and the reference to @L1@. Only a latitude is set, so LATI is
    // expected without a LONG line.
    auto* boston = new TLocation(QStringLiteral("Boston"));
    boston->latitude = 1;
    boston->export_tag = true;
    boston->fromFileRecord = true; // a place record, not only an event's coordinates
    // Marked for export as well, but named by no event and without fromFileRecord, so it gets no
    // record.
    auto* unused = new TLocation(QStringLiteral("Unused"));
    unused->latitude = 2;
    unused->export_tag = true;
    // Persons are chosen by this call, whereas the family, the event and the places above are
    // chosen by their export_tag.
    b->PrepareForExport();
    c->PrepareForExport();

    TGedcomWriteOptions options;
    options.full = false;
    const QByteArray file = write(options);
    SCOPED_TRACE(file.toStdString());
    // The first 15 bytes are the head line of 11, its line break of 2 and "1 ", which shows that
    // the record exists and has at least one line below its head.
    EXPECT_EQ(record(file, "@I1@ INDI").left(15), "0 @I1@ INDI\r\n1 ");
    EXPECT_TRUE(record(file, "@I1@ INDI").contains("1 NAME B /In/"));
    EXPECT_TRUE(record(file, "@I2@ INDI").contains("1 NAME C /In/"));
    EXPECT_FALSE(file.contains("@I3@"));
    EXPECT_EQ(record(file, "@F1@ FAM"), "0 @F1@ FAM\r\n1 WIFE @I1@\r\n1 CHIL @I2@\r\n");
    EXPECT_TRUE(
        record(file, "@I2@ INDI")
            .contains("1 CHR\r\n2 DATE 1900\r\n2 PLAC Boston\r\n3 MAP\r\n4 LATI N1\r\n3 _LOC @L1@\r\n"));
    EXPECT_TRUE(file.contains("0 @L1@ _LOC\r\n1 NAME Boston\r\n"));
    EXPECT_FALSE(file.contains("_LOC\r\n1 NAME Unused"));
    EXPECT_FALSE(file.contains("SOUR @S"));
}

// The sign becomes the letter, N or S for a latitude and E or W for a longitude, and zero counts
// as positive. Digits are written without an exponent and without trailing zeros: 1e-7 gives
// "E0.0000001" and -10.0 gives "W10". The long value is 2 to the power of -16, which must keep all
// its digits, while 33.6671 must not grow a tail of rounding digits.
TEST_F(GedcomWriteTest, CoordinatesInFixedNotation)
{
    struct Case {
        double value;
        bool latitude;
        const char* text;
    } cases[] = {{53.5, true, "N53.5"},       {-10.0, false, "W10"},
                 {0.0, true, "N0"},           {-0.0000152587890625, true, "S0.0000152587890625"},
                 {1e-7, false, "E0.0000001"}, {179.999, false, "E179.999"},
                 {33.6671, true, "N33.6671"}, {-1.6, false, "W1.6"}};
    for (const Case& c : cases)
        EXPECT_EQ(degtoged(c.value, c.latitude).toStdString(), c.text);
}

TEST_F(GedcomWriteTest, TasksWithAndWithoutTheirSubject)
{
    TIndividual* p = addPerson(QStringLiteral("A"), QStringLiteral("B"), male);
    auto* manual = new TTask();
    manual->title = QStringLiteral("manual");
    AddTreeTask(manual);
    auto* automatic = new TTask();
    automatic->title = QStringLiteral("auto");
    automatic->automatic = true;
    automatic->autochecknum = 7;
    // Ties the task to a person, which is what decides about it in the partial export below. The
    // manual task has no such subject.
    automatic->autocheckrec = p;
    automatic->autotext = true;
    AddTreeTask(automatic);
    const QByteArray full = write();
    // No priority was set on either task, so the 1 is the default, and it is written all the same.
    EXPECT_TRUE(full.contains("0 _TASK\r\n1 TITL manual\r\n1 _PRIO 1\r\n"));
    EXPECT_TRUE(full.contains(
        "0 _TASK\r\n1 TITL auto\r\n1 _AUTO 7\r\n2 _REC @I1@\r\n2 _AUTOTEXT 1\r\n1 _PRIO 1\r\n"));
    TGedcomWriteOptions options;
    options.full = false;
    // A task about a person who is not exported is left out, since its _REC would point to no
    // record. A task without a subject does not depend on anyone and stays.
    const QByteArray partial = write(options); // nobody is exporting
    EXPECT_TRUE(partial.contains("1 TITL manual"));
    EXPECT_FALSE(partial.contains("1 TITL auto"));
}

TEST_F(GedcomWriteTest, CharacterSetsAskedForAndWritten)
{
    // Not every set asked for is written as such: MACRoman and ASCII give an ANSI file, and
    // UnicodeHL gives UTF-8. The literal with the byte order mark is split before "0 HEAD" because
    // a hex escape takes in all hex digits that follow, so the 0 would become part of the last
    // byte.
    struct Case {
        TCharacterSet asked;
        QByteArray start;
        QByteArray charLine;
    } cases[] = {{MACRoman, "0 HEAD", "1 CHAR ANSI"},
                 {UnicodeHL,
                  "\xEF\xBB\xBF"
                  "0 HEAD",
                  "1 CHAR UTF-8"},
                 {ANSEL, "0 HEAD", "1 CHAR ANSEL"},
                 {ASCII, "0 HEAD", "1 CHAR ANSI"}};
    for (const Case& c : cases) {
        TGedcomWriteOptions options;
        options.characterset = c.asked;
        const QByteArray file = write(options);
        EXPECT_TRUE(file.startsWith(c.start)) << int(c.asked);
        EXPECT_TRUE(file.contains("\r\n" + c.charLine + "\r\n")) << int(c.asked);
    }
}

// Lines of plain ASCII text are the same bytes in every character set, however they are
// made: the UTF-8 file writes the common ones straight into its buffer.
TEST_F(GedcomWriteTest, AsciiLinesAreTheSameInEveryCharacterSet)
{
    TIndividual* anna = addPerson(QStringLiteral("Anna Maria"), QStringLiteral("Berg"), female);
    anna->NameGet(0)->SetRufname("Maria");
    // One digit minutes and seconds here and midnight below: times in which a missing leading zero
    // would show.
    anna->SetModification(DateTimeToTDateTime(QDateTime(QDate(1999, 12, 31), QTime(23, 5, 9))));
    TIndividual* karl = addPerson(QStringLiteral("Karl"), QStringLiteral("Berg"), male);
    karl->SetModification(DateTimeToTDateTime(QDateTime(QDate(2020, 1, 2), QTime(0, 0, 0))));
    // One of many date forms each: a month, an approximate date, a range, a double year, B.C., an
    // interpreted date, another calendar and a mere phrase. Each has to appear in its DATE line
    // exactly as given here.
    const char* const dates[] = {"3 MAR 1850",        "ABT MAR 1850", "BET 1850 AND 11 FEB 1860/61",
                                 "FROM 1850 TO 1860", "AFT 44 B.C.",  "INT 1850 (as stated)",
                                 "@#DJULIAN@ 1700",   "(winter)"};
    for (const char* date : dates)
        addEvent(anna, evRESI, QString::fromLatin1(date), QStringLiteral("Kiel"));
    // An event with neither date nor place.
    addEvent(karl, evBIRT);
    addFamily(karl, anna);
    // Removes the two things that rightly differ between character sets, the byte order mark and
    // the CHAR line, so that the rest can be compared as a whole.
    const auto body = [](TCharacterSet set) {
        TGedcomWriteOptions options;
        options.characterset = set;
        QByteArray file = write(options);
        if (file.startsWith("\xEF\xBB\xBF"))
            file.remove(0, 3);
        const qsizetype charLine = file.indexOf("\r\n1 CHAR ");
        // Searching from charLine + 2 passes over the line break in front of the CHAR line. That
        // break is removed together with the line, and the one after it stays, so the neighbouring
        // lines remain separate.
        file.remove(charLine, file.indexOf("\r\n", charLine + 2) - charLine);
        return file;
    };
    const QByteArray utf8 = body(UTF8);
    for (const char* date : dates)
        EXPECT_TRUE(utf8.contains(QByteArray("\r\n2 DATE ") + date + "\r\n")) << date;
    EXPECT_TRUE(utf8.contains("\r\n1 _UID " + anna->UIDHex(0) + "\r\n"));
    EXPECT_EQ(str(body(ANSI)), str(utf8));
    EXPECT_EQ(str(body(ANSEL)), str(utf8));
}

TEST_F(GedcomWriteTest, TextsAnAnselOrAnsiFileCannotHoldAreReportedNotWritten)
{
    addPerson(QStringLiteral(u"\u0418\u0432\u0430\u043D"), QStringLiteral("Petrov"), male);
    // The accented letter exists in both ANSEL and ANSI, so this name must not be reported. Being
    // outside ASCII is no reason for refusal.
    addPerson(QStringLiteral(u"Jos\u00E9"), QStringLiteral("Garcia"), male);
    for (const TCharacterSet code : {ANSEL, ANSI}) {
        TGedcomWriteOptions options;
        options.characterset = code;
        // Each text is reported with its tag, once for every line that cannot be written. Ivan's
        // given name spoils the NAME and GIVN lines, while his surname alone is plain ASCII and is
        // not listed.
        const TUnencodableTexts found = FindUnencodableTexts(options);
        EXPECT_EQ(found.texts, (QStringList{QStringLiteral(u"NAME \u0418\u0432\u0430\u043D /Petrov/"),
                                            QStringLiteral(u"GIVN \u0418\u0432\u0430\u043D")}))
            << int(code);
        try {
            write(options);
            // Reached only if the writer does not throw. The exception has to carry the same list
            // that the check beforehand gave.
            ADD_FAILURE() << "written anyway";
        } catch (const EGedcomCharsetError& e) {
            EXPECT_EQ(e.unencodable.texts, found.texts);
        }
    }
}

TEST_F(GedcomWriteTest, AFailureInsideARecordNamesTheRecord)
{
    // Enough text that the output reaches the sink while persons are written.
    for (int i = 0; i < 3000; ++i) {
        // All persons have the same name, so the message expected below fits whichever of them is
        // being written when the sink is first called.
        TIndividual* p = addPerson(QStringLiteral("Anna"), QStringLiteral("Berg"), female);
        addEvent(p, evOCCU)->eventtype = QString(400, QLatin1Char('x'));
    }
    int calls = 0;
    TGedcomWriteOptions options;
    options.filename = QStringLiteral("x.ged");
    try {
        // The sink reports failure on its first call, as 1 < 1 is false.
        WriteGedcomToSink(options, [&](QByteArrayView) { return ++calls < 1; });
        ADD_FAILURE() << "no failure";
    } catch (const EGedcomWriteError& e) {
        // Only the start is compared; the cause of the failure follows after the colon.
        EXPECT_TRUE(
            e.text().startsWith(QStringLiteral("Error writing individual record for \"Anna Berg\" :")))
            << e.text().toStdString();
    }
}

} // namespace
} // namespace tuvo
