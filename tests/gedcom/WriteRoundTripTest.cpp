/*
 * Saves trees as GEDCOM, reads them back and checks that nothing is lost on the way. Some tests
 * send existing files through GedcomRoundTrip, which reads a file, writes it in a chosen character
 * set to roundtrip.ged in a given folder, and reports whether both states agree. Others build a
 * tree, save it through saveAndRoundTrip and then look into FAMtree, which by that time is the
 * tree read back. Objects built before the save belong to the earlier tree, so these tests compare
 * with their own local values instead. The last test works on lists of text only and needs neither
 * a tree nor a file.
 */
#include "gedcom/WriteRoundTrip.h"
#include "gedcom/GedcomWriter.h"
#include "model/Event.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "model/Task.h"
#include "tests/gedcom/GedcomWriteFixture.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/GedcomDateGrammar.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Adds nothing to the read-back fixture and only gives these tests a suite name of their own.
class GedcomRoundTripTest : public test::gedwrite::ReadBackTest {};

// Makes a failure message out of the error text and the differences, "-" for lines found only
// before and "+" for lines found only after. Each side is cut at 20 lines so that one bad file
// does not flood the log: 50 lost and 3 new lines give 23.
QString describe(const TRoundTripResult& r)
{
    QString text = r.error;
    for (qsizetype i = 0; i < r.onlyBefore.size() && i < 20; ++i)
        text += QStringLiteral("\n- ") + r.onlyBefore[i];
    for (qsizetype i = 0; i < r.onlyAfter.size() && i < 20; ++i)
        text += QStringLiteral("\n+ ") + r.onlyAfter[i];
    return text;
}

TEST_F(GedcomRoundTripTest, EveryTestFileComesBackInUtf8)
{
    const QStringList files = test::gedwrite::ReadableTestFiles();
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const TRoundTripResult r = GedcomRoundTrip(path, UTF8, test::freshFolder(QStringLiteral("utf8")));
        EXPECT_EQ(r.status, TRoundTripResult::Equal) << describe(r).toStdString();
    }
}

TEST_F(GedcomRoundTripTest, AnsiAndAnselComeBackOrAreRefusedWithTheTexts)
{
    for (const QString& path : test::gedwrite::ReadableTestFiles()) {
        for (const TCharacterSet code : {ANSI, ANSEL}) {
            SCOPED_TRACE((path + QStringLiteral(" code ") + QString::number(int(code))).toStdString());
            // The same folder name serves every file and both character sets, so the check below
            // that roundtrip.ged does not exist depends on getting an empty folder each time.
            const QString folder = test::freshFolder(QStringLiteral("8bit"));
            const TRoundTripResult r = GedcomRoundTrip(path, code, folder);
            // A refusal is a valid outcome for an 8-bit character set, provided that it names the
            // texts in question and leaves no file behind. Whatever is not refused has to come
            // back equal.
            if (r.status == TRoundTripResult::Refused) {
                EXPECT_FALSE(r.refused.texts.isEmpty());
                EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/roundtrip.ged")));
                continue;
            }
            EXPECT_EQ(r.status, TRoundTripResult::Equal) << describe(r).toStdString();
        }
    }
}

// The open tree saved as a file of this program, then that file through the round trip; the
// tree read back stays open.
TRoundTripResult saveAndRoundTrip(const QString& name)
{
    TGedcomWriteOptions options;
    // The saved file and the output of the round trip get separate folders: for "subm" these are
    // subm with subm.ged, and subm2.
    options.filename = test::freshFolder(name) + u'/' + name + QStringLiteral(".ged");
    WRITEgedcomFile(options);
    // The round trip starts from the saved file, so Equal says nothing about a text that was
    // already lost in the first save. That is why callers also compare the tree with the values
    // they put in.
    return GedcomRoundTrip(options.filename, UTF8, test::freshFolder(name + u'2'));
}

// With an address whose lines, e-mail address and web address are too long for one line of
// the file: they are continued on CONC lines, which read back into the lines they continue.
TEST_F(GedcomRoundTripTest, TheFileSubmitterComesBack)
{
    NewFamTree();
    auto* submitter = new TSubmitter(QByteArray("@U1@"));
    submitter->Name = QStringLiteral("Ann Researcher");
    // All three values exceed the 255 characters of a GEDCOM line: the street has 359, the mail
    // address 311 and the web address 320. The last two have no blank at which they could be cut.
    const QString street = QStringLiteral("Long Street ").repeated(30).trimmed();
    const QString mail =
        QStringLiteral("ann.") + QStringLiteral("x").repeated(300) + QStringLiteral("@ex.org");
    const QString web = QStringLiteral("https://example.org/") + QStringLiteral("page/").repeated(60);
    submitter->address = std::make_unique<TAddress>();
    const QStringList postal = {street, QStringLiteral("Second ") + street, QStringLiteral("Berlin")};
    submitter->address->postal = postal;
    submitter->address->eMail << mail;
    submitter->address->WebURL << web;
    FAMtree->FileSubmitter = submitter;
    const TRoundTripResult r = saveAndRoundTrip(QStringLiteral("subm"));
    EXPECT_EQ(r.status, TRoundTripResult::Equal) << describe(r).toStdString();
    ASSERT_NE(FAMtree->FileSubmitter, nullptr);
    EXPECT_EQ(FAMtree->FileSubmitter->Name, QStringLiteral("Ann Researcher"));
    ASSERT_NE(FAMtree->FileSubmitter->address, nullptr);
    const TAddress& read = *FAMtree->FileSubmitter->address;
    EXPECT_EQ(read.postal, postal);
    // Compared as a list with one entry, so an address that came back in several pieces would be
    // noticed.
    EXPECT_EQ(read.eMail, QStringList({mail}));
    EXPECT_EQ(read.WebURL, QStringList({web}));
}

// A person's further names keep their kinds when the file is saved and opened again; a
// general name has no TYPE line to say so.
TEST_F(GedcomRoundTripTest, EveryKindOfAFurtherNameComesBack)
{
    NewFamTree();
    TIndividual* person = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berg"), female);
    // namUnspecified stands at both ends, so a name without a TYPE line is tested right after the
    // main name and also after names that have one.
    const TNameCode further[] = {namUnspecified, namAlias,          namMarried,
                                 namCalled,      namWrittenVersion, namUnspecified};
    // All further names have the same text, so they can be told apart only by their kind and their
    // place in the order.
    for (const TNameCode code : further)
        person->NameAdd(code, QStringLiteral("Ann /Holm/"));
    const TRoundTripResult r = saveAndRoundTrip(QStringLiteral("names"));
    EXPECT_EQ(r.status, TRoundTripResult::Equal) << describe(r).toStdString();
    ASSERT_EQ(FAMtree->INDIviduals->count(), 1);
    const TIndividual* read = FAMtree->INDIviduals->Items(0);
    // The main name and the six further ones make seven. Index 0 is the main name, hence the i + 1
    // in the loop below.
    ASSERT_EQ(read->NameCount(), 1 + int(std::size(further)));
    EXPECT_EQ(read->NameGet(0)->FCode, namUnspecified);
    for (std::size_t i = 0; i < std::size(further); ++i)
        EXPECT_EQ(read->NameGet(int(i) + 1)->FCode, further[i]) << i;
}

TEST_F(GedcomRoundTripTest, LongValuesAndCharactersAtTheCutsComeBack)
{
    NewFamTree();
    // Three texts that are awkward to cut. The words have a blank at every fifth character, so a
    // cut may fall next to one. The smiley takes two UTF-16 units, and a cut between them would
    // destroy it. The marks are a letter followed by a combining accent. Repeated as below, each
    // comes to 400 units, well beyond one line.
    const QString words = QStringLiteral("word ").repeated(80);
    const QString smiley = QString::fromUtf16(u"\U0001F600");
    const QString marks = QStringLiteral(u"e\u0301").repeated(200);
    auto* person = new TIndividual();
    auto* name = new TName();
    // The name fields hold UTF-8 bytes, while most other texts of the tree are QStrings.
    name->FFirstName = (QStringLiteral("Anna ") + words.trimmed()).toUtf8();
    name->FLastName = "Berg";
    person->NameAdd(name);
    auto* event = new TEvent(evEVEN);
    event->eventtype = QStringLiteral("T") + words;
    event->SetAgency(QStringLiteral("A") + smiley.repeated(200));
    event->SetCause(QStringLiteral("C") + marks);
    event->NeedAddress().eMail << QStringLiteral("e") + words;
    event->NeedAddress().WebURL << QStringLiteral("w") + words;
    person->AddEvent(event);
    auto* occupation = new TEvent(evOCCU);
    occupation->eventtype = QStringLiteral("O") + words + smiley;
    person->AddEvent(occupation);
    auto* source = new TSource();
    source->title << QStringLiteral("Title ") + words;
    source->Abbr = QStringLiteral("B") + words;
    auto* cit = new TSourceCit();
    cit->SetSource(source);
    cit->page = QStringLiteral("P") + words;
    event->AddSourceCit(cit);
    auto* note = new TNote();
    // A line of 800 units, an empty one and one of 200. The empty line has to stay a line of its
    // own between its long neighbours.
    note->Text << words + marks << QString() << smiley.repeated(100);
    person->AddNote(note);

    TGedcomWriteOptions options;
    options.filename = test::freshFolder(QStringLiteral("long")) + QStringLiteral("/long.ged");
    WRITEgedcomFile(options);
    // Every one of these values is continued on CONC lines, so no line is overlong.
    QFile written(options.filename);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The length is counted after decoding, in UTF-16 units and not in bytes: a smiley counts as 2
    // although it takes 4 bytes. Splitting at the line feed leaves the carriage return in place,
    // so that is counted as well.
    for (const QByteArray& line : written.readAll().split('\n'))
        EXPECT_LE(QString::fromUtf8(line).size(), 255) << line.toStdString();
    const TRoundTripResult r =
        GedcomRoundTrip(options.filename, UTF8, test::freshFolder(QStringLiteral("long2")));
    EXPECT_EQ(r.status, TRoundTripResult::Equal) << describe(r).toStdString();
}

// Every text that is kept in lines comes back whole when its lines are too long for lines of
// the file: the header's copyright, a source's author, publication facts, text and the notes
// of its data and of its holding, a repository's address, a task's description, a note.
TEST_F(GedcomRoundTripTest, LongLinesOfEveryTextComeBackWhole)
{
    NewFamTree();
    const QString words = QStringLiteral("word ").repeated(80).trimmed();
    // Cells of a table pasted in: tabs wherever a line may be cut.
    const QString cells =
        QStringLiteral("row ") + QStringLiteral("cell\t").repeated(60) + QStringLiteral("end");
    // The first two lines are cut in running words and the third, with 307 characters, among tabs.
    // Their different beginnings reveal lines that were swapped or joined.
    const QStringList lines = {QStringLiteral("first ") + words, QStringLiteral("second ") + words, cells};
    FAMtree->FileCopyright = lines;
    auto* repository = new TRepository();
    repository->name = QStringLiteral("Archive");
    repository->address = std::make_unique<TAddress>();
    repository->address->postal = lines;
    auto* source = new TSource();
    source->title << QStringLiteral("Register");
    source->Author = lines;
    source->PublicationFacts = lines;
    source->Text = lines;
    // Each entry of this list is one note with all its lines, so the three lines form a single
    // note.
    source->DataNotes.push_back(lines);
    source->Repository = repository;
    source->NeedCallNumbers().notes.push_back(lines);
    auto* task = new TTask();
    task->title = QStringLiteral("Look for the will");
    task->Description = lines;
    AddTreeTask(task);
    TIndividual* person = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berg"), female);
    auto* note = new TNote();
    note->Text = lines;
    person->AddNote(note);

    const TRoundTripResult r = saveAndRoundTrip(QStringLiteral("longlines"));
    EXPECT_EQ(r.status, TRoundTripResult::Equal) << describe(r).toStdString();
    // From here on the tree is compared with the original lines, which also covers the first save.
    EXPECT_EQ(FAMtree->FileCopyright, lines);
    ASSERT_EQ(FAMtree->REPOsitories->count(), 1);
    ASSERT_NE(FAMtree->REPOsitories->Items(0)->address, nullptr);
    EXPECT_EQ(FAMtree->REPOsitories->Items(0)->address->postal, lines);
    ASSERT_EQ(FAMtree->SOURces->count(), 1);
    const TSource* read = FAMtree->SOURces->Items(0);
    EXPECT_EQ(read->Author, lines);
    EXPECT_EQ(read->PublicationFacts, lines);
    EXPECT_EQ(read->Text, lines);
    // One entry that holds three lines: a continuation mistaken for the start of a new note would
    // give more entries.
    EXPECT_EQ(read->DataNotes, std::vector<QStringList>{lines});
    ASSERT_NE(read->CallNumbers, nullptr);
    EXPECT_EQ(read->CallNumbers->notes, std::vector<QStringList>{lines});
    ASSERT_EQ(FAMtree->TASKs->count(), 1);
    EXPECT_EQ(FAMtree->TASKs->Items(0)->Description, lines);
    ASSERT_EQ(FAMtree->INDIviduals->count(), 1);
    ASSERT_EQ(FAMtree->INDIviduals->Items(0)->NotesCount(), 1);
    EXPECT_EQ(FAMtree->INDIviduals->Items(0)->Notes()->Items(0)->Text, lines);
}

// A name with every part a name can have, an address that gives its structured parts out
// of their order and one of them empty, and a citation quoting lines: all of it comes back,
// held in the tree as it was read.
TEST_F(GedcomRoundTripTest, EveryPartOfANameAnAddressAndACitationComesBack)
{
    const QString folder = test::freshFolder(QStringLiteral("parts"));
    const QString path = folder + QStringLiteral("/parts.ged");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The parts differ from the NAME line on purpose: GIVN has a comma and SURN is in capitals.
    // Neither can be rebuilt from "Johann Georg /von Berg/", so both have to be stored as read. In
    // the address the country comes before the city, STAE has no value and POST is absent.
    file.write("0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n"
               "0 @N1@ NOTE Called so after his grandfather\n"
               "0 @S1@ SOUR\n1 TITL Church register\n"
               "0 @I1@ INDI\n"
               "1 NAME Dr. Johann Georg /von Berg/ Jr.\n"
               "2 TYPE birth\n2 NPFX Dr.\n2 GIVN Johann, Georg\n2 NICK Hansi\n2 SPFX von\n"
               "2 SURN BERG\n2 NSFX Jr.\n2 RESN privacy\n2 NOTE @N1@\n"
               "2 SOUR @S1@\n3 PAGE p. 4\n3 DATA\n4 TEXT the first line\n5 CONT the second line\n"
               "2 ROMN Johann /Berg/\n3 TYPE romaji\n2 FONE Yohan /Beruku/\n3 TYPE kana\n"
               "1 RESI\n2 ADDR Main Street 1\n3 CTRY Land\n3 CITY Town\n3 STAE\n"
               "0 TRLR\n");
    file.close();

    // The output is named roundtrip.ged, so it can go into the same folder without overwriting
    // parts.ged.
    const TRoundTripResult r = GedcomRoundTrip(path, UTF8, folder);
    // Ends the test here if the trees differ, since the checks below would then only repeat the
    // failure.
    ASSERT_EQ(r.status, TRoundTripResult::Equal) << describe(r).toStdString();
    ASSERT_EQ(FAMtree->INDIviduals->count(), 1);
    const TIndividual* person = FAMtree->INDIviduals->Items(0);
    const TName* name = person->NameGet(0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetNamePrefix(), QByteArray("Dr."));
    EXPECT_EQ(name->GetNickname(), QByteArray("Hansi"));
    EXPECT_EQ(name->GetSurnamePrefix(), QByteArray("von"));
    EXPECT_EQ(name->GetNameSuffix(), QByteArray("Jr."));
    // The comma and the capitals show that these texts come from the GIVN and SURN lines and not
    // from the NAME line.
    EXPECT_EQ(name->GivenLineText(), QStringLiteral("Johann, Georg"));
    EXPECT_EQ(name->SurnameLineText(), QStringLiteral("BERG"));
    EXPECT_EQ(name->TypeText(), QByteArray("birth"));
    EXPECT_EQ(name->Restriction(), resPrivacy);
    EXPECT_EQ(name->NoteCount(), 1);
    ASSERT_EQ(name->SourceCitsCount(), 1);
    EXPECT_EQ(name->SourceCit(0)->page, QStringLiteral("p. 4"));
    EXPECT_EQ(name->SourceCit(0)->Text(),
              (QStringList{QStringLiteral("the first line"), QStringLiteral("the second line")}));
    EXPECT_TRUE(name->HasRomanized());
    EXPECT_TRUE(name->HasPhonetic());

    // The file has no _PRI mark; the person's only residence is found as the primary one all the
    // same.
    const TEvent* residence = person->FindPrimary(evRESI);
    // Checked from left to right, so each pointer is known to be set before the next one is
    // reached through it.
    ASSERT_TRUE(residence && residence->address() && residence->address()->parts);
    const TAddressParts& parts = *residence->address()->parts;
    EXPECT_EQ(parts.Value(TAddressParts::CITY), QStringLiteral("Town"));
    EXPECT_EQ(parts.Value(TAddressParts::CTRY), QStringLiteral("Land"));
    // Has tells a part that was given empty from one that was not given. STAE was present without
    // a value and still counts; POST never occurred.
    EXPECT_TRUE(parts.Has(TAddressParts::STAE));
    EXPECT_TRUE(parts.Value(TAddressParts::STAE).isEmpty());
    EXPECT_FALSE(parts.Has(TAddressParts::POST));
}

// Whatever dates the files hold, every DATE line written is a GEDCOM date: texts the reader
// cannot take whole, open ranges and odd forms included.
TEST_F(GedcomRoundTripTest, EveryDateWrittenIsAGedcomDate)
{
    QDirIterator it(test::dataPath(QStringLiteral("gedcom")),
                    {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Counts the lines checked, for the guard at the end.
    int dates = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        const QString folder = test::freshFolder(QStringLiteral("dates"));
        const TRoundTripResult r = GedcomRoundTrip(path, UTF8, folder);
        // Other results are not judged here, since this test is only about the form of the dates.
        // A file that came back with differences is still examined.
        if (r.status == TRoundTripResult::CannotRead)
            continue; // nothing was written
        QFile written(folder + QStringLiteral("/roundtrip.ged"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Removes the carriage return, which would otherwise become part of the date.
            const QString line = lines[i].trimmed();
            // The first blank separates the level from the tag. In "2 DATE 1900" it is at 1, so
            // the tag starts at 2 and the value at 1 + 6 = 7. Records with an id, such as "0 @I1@
            // INDI", do not match, and neither does a DATE without a value.
            const qsizetype tag = line.indexOf(QLatin1Char(' '));
            if (tag < 0 || !QStringView(line).mid(tag + 1).startsWith(u"DATE "))
                continue;
            const QString value = line.mid(tag + 6);
            ++dates;
            EXPECT_TRUE(test::IsGedcomDateValue(value)) << "line " << i + 1 << ": " << line.toStdString();
            // A DATE has no continuation lines.
            if (i + 1 < lines.size()) {
                EXPECT_FALSE(lines[i + 1].contains(QLatin1String(" CONC "))) << "line " << i + 2;
            }
        }
    }
    // Guards against a test that passes because no files were found or all of them were skipped.
    EXPECT_GT(dates, 100);
}

// Works on the text form of a tree, hence TEST without the fixture. Each line of the dump is there
// either to be dropped or to show, beside a similar one, where dropping stops. "ADOPTED BY" goes
// for EVEN#2, which names no family, but stays for EVEN#3, which has a FAMC. SUBM#2 goes because
// the tree refers to SUBM#1.
TEST(RoundTripComparable, LeavesOutWhatTheFormatDoesNotKeep)
{
    const QStringList dump{
        QStringLiteral("file CHAR: UTF-8"),
        QStringLiteral("tree SUBM: SUBM#1"),
        QStringLiteral("INDI#1 RIN: 7"),
        QStringLiteral("INDI#1 UID: 00"),
        QStringLiteral("INDI#1 CHAN: 45000.5"),
        QStringLiteral("INDI#1.NAME#1 TEXT: LouisIV ofHesse // "),
        QStringLiteral("INDI#1.NAME#1 GIVN: Louis_IV of_Hesse"),
        QStringLiteral("INDI#1.NAME#2 GIVN: Anna _Maria_"),
        QStringLiteral("INDI#1.EVEN#1 AGE: (empty)"),
        QStringLiteral("INDI#1.EVEN#2 ADOPTED BY: 3"),
        QStringLiteral("INDI#1.EVEN#3 ADOPTED BY: 1"),
        QStringLiteral("INDI#1.EVEN#3 FAMC: FAM#1"),
        QStringLiteral("FAM#1 CHAN: 45000.5"),
        QStringLiteral("FAM#1.EVEN#1 HUSB.AGE: (empty)"),
        QStringLiteral("SUBM#1 NAME: Ann"),
        QStringLiteral("SUBM#2"),
        QStringLiteral("SUBM#2 NAME: Other"),
    };
    // Underscores inside words, as in Louis_IV, make the GIVN line drop out, while the pair around
    // Maria marks a called name and is kept. Empty ages, the NAME text, the file's character set
    // and the family's change date are gone too. The order is not that of the dump: UID now comes
    // before RIN, so code that compares two dumps has to pass both through this function.
    EXPECT_EQ(RoundTripComparable(dump, UTF8),
              (QStringList{QStringLiteral("tree SUBM: SUBM#1"), QStringLiteral("INDI#1 UID: 00"),
                           QStringLiteral("INDI#1 RIN: 7"), QStringLiteral("INDI#1 CHAN: 45000.5"),
                           QStringLiteral("INDI#1.NAME#2 GIVN: Anna _Maria_"),
                           QStringLiteral("INDI#1.EVEN#3 ADOPTED BY: 1"),
                           QStringLiteral("INDI#1.EVEN#3 FAMC: FAM#1"), QStringLiteral("SUBM#1 NAME: Ann")}));
}

} // namespace
} // namespace tuvo
