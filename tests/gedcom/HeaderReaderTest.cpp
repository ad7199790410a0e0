/*
 * Checks what reading a GEDCOM header leaves in the open tree: producer, character set,
 * submitters, home person, file date, file source, notes and log. Each test passes header lines to
 * readHeader, which adds one individual and a trailer and reads the text as a file. The
 * individual's reader runs after the header, so its start hook can list the custom tags then in
 * force. Call NewFamTree before each further header in a test, because the results are looked up
 * in the open tree.
 */
#include "tests/gedcom/GedcomReadFixture.h"

#include "gedcom/Header.h"
#include "model/Note.h"
#include "model/Source.h"

using namespace tuvo;
using namespace tuvo::test::gedread;

namespace {

class HeaderReader : public GedcomReadTest {
protected:
    // The base SetUp resets the reader table and seen(), so it has to run before the reader and
    // the hook are set.
    void SetUp() override
    {
        GedcomReadTest::SetUp();
        GedcomRecordReaders.READindi = &CollectingReader;
        // The custom tags in force when the first record is read.
        seen().atRecordStart = [](TGedcomReader& f) {
            for (const auto& [tag, schema] : f.SchemaTagsIndi.items)
                seen().lines.append(QStringLiteral("INDI ") + QString::fromLatin1(tag) + u'='
                                    + schema->taglabel);
            for (const auto& [tag, schema] : f.SchemaTagsFam.items)
                seen().lines.append(QStringLiteral("FAM ") + QString::fromLatin1(tag) + u'='
                                    + schema->taglabel);
        };
    }

    // Reads a header followed by one individual; answers the custom tags seen.
    QStringList readHeader(const QByteArray& head)
    {
        // A test may read several headers, and the lines of the last one would otherwise be mixed
        // in.
        seen().lines.clear();
        options.filesrc = nullptr; // the last file's source went with its tree
        EXPECT_TRUE(readText("0 HEAD\n" + head + "0 @I1@ INDI\n0 TRLR\n").ok());
        // CollectingReader adds the id before it calls the hook, and the individual has no lines
        // of its own, so the list is the id followed by the tags.
        QStringList tags = seen().lines;
        tags.removeFirst(); // the record's id
        return tags;
    }
    const TGedSourceInfo& info() const { return FAMtree->GEDSource; }
};

} // namespace

TEST_F(HeaderReader, ProducerIdSoftwareAndVersion)
{
    readHeader("1 SOUR AHNENWIN\n2 VERS 4.0\n2 NAME Ahnenwin\n2 CORP Someone\n3 ADDR Street 1\n4 CONT Town\n"
               "3 PHON 123\n3 EMAIL a@b.c \n3 WWW www.x.org\n");
    // The internal name joins the SOUR value and the version with a hyphen.
    EXPECT_EQ(info().internal, QStringLiteral("AHNENWIN-4.0"));
    EXPECT_EQ(info().Software, QStringLiteral("AHNENWIN"));
    EXPECT_EQ(info().Version, QStringLiteral("4.0"));
    EXPECT_EQ(info().CorpInfo, QStringLiteral("Someone"));
    ASSERT_TRUE(info().Corpaddr);
    EXPECT_EQ(info().Corpaddr->postal, (QStringList{QStringLiteral("Street 1"), QStringLiteral("Town")}));
    EXPECT_EQ(info().Corpaddr->phones, QStringList{QStringLiteral("123")});
    // The blank after the address in the EMAIL line is not kept.
    EXPECT_EQ(info().Corpaddr->eMail, QStringList{QStringLiteral("a@b.c")});
    EXPECT_EQ(info().Corpaddr->WebURL, QStringList{QStringLiteral("www.x.org")});

    NewFamTree();
    // Here the VERS line holds both name and version: the text before the bracket becomes the
    // software name. The expected version lacks the final 0 of the bracketed text, while the
    // internal name keeps the whole line.
    readHeader("1 SOUR FTM\n2 VERS Family Tree Maker (16.0.350)\n");
    EXPECT_EQ(info().Software, QStringLiteral("Family Tree Maker"));
    EXPECT_EQ(info().Version, QStringLiteral("16.0.35"));
    EXPECT_EQ(info().internal, QStringLiteral("FTM-Family Tree Maker (16.0.350)"));

    NewFamTree();
    readHeader("1 SOUR FTW\n2 VERS 5.0\n");
    // Unlike AHNENWIN, FTW gets no version added to its internal name.
    EXPECT_EQ(info().internal, QStringLiteral("FTW"));
    EXPECT_EQ(info().Version, QStringLiteral("5.0"));

    NewFamTree();
    // With an empty SOUR value the NAME line supplies the internal name.
    readHeader("1 SOUR\n2 NAME Named Only\n");
    EXPECT_EQ(info().internal, QStringLiteral("Named Only"));
}

TEST_F(HeaderReader, ProducerPresets)
{
    struct Case {
        QByteArray head;
        QStringList tags;
    };
    // The SOUR value is matched with its case, so "ftw" gets no tags, while MacFamilyTree is found
    // by its NAME line under SOUR X. Order counts in the comparison: the hook lists the INDI tags
    // before the FAM tags, and DEGR, HOBB, HONO, CITN shows that they are not sorted by name.
    const Case cases[] = {
        {"1 SOUR FTW\n",
         {"INDI _DEG=Degree", "INDI _ELEC=Election", "INDI _EXCM=Excommunication",
          "INDI _MDCL=Medical Information", "INDI _MILT=Military Service", "INDI _MISN=Mission",
          "INDI _NAMS=Namesake", "FAM _DETS=Death of Spouse", "FAM _SEPR=Separation"}},
        {"1 SOUR FTM\n",
         {"INDI _DEG=Degree", "INDI _HEIG=Height", "INDI _MDCL=Medical Information",
          "INDI _MILT=Military Service", "INDI _NAMS=Namesake", "INDI _ORIG=Origin", "INDI _WEIG=Weight"}},
        {"1 SOUR EasyTree\n",
         {"INDI DEGR=Degree", "INDI HOBB=Hobbies", "INDI HONO=Honoration", "INDI CITN=Citizen",
          "INDI CLER=Clergy", "FAM SEPA=Separation"}},
        {"1 SOUR Reunion\n", {"INDI CITN=Citizen", "FAM SEPA=Separation"}},
        {"1 SOUR Ancestry.com Family Trees\n", {"INDI _MILT=Military Service"}},
        {"1 SOUR MYHERITAGE\n", {"INDI _MEDICAL=Medical Information"}},
        {"1 SOUR X\n2 NAME MacFamilyTree\n", {"INDI DEED=Deed", "INDI MISE=Military Service"}},
        {"1 SOUR ftw\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.toStdString());
        NewFamTree();
        EXPECT_EQ(readHeader(c.head), c.tags);
    }
    NewFamTree();
    // No CHAR line is given, so ANSI comes from the producer; an empty header gives Some8bit
    // instead.
    readHeader("1 SOUR GEN-Master\n");
    EXPECT_EQ(info().code, ANSI);
}

TEST_F(HeaderReader, CharacterSetLine)
{
    struct Case {
        QByteArray head;
        TCharacterSet code;
    };
    // ASCII must be in capitals, for "ascii" gives ANSI, but ANSEL is also taken as "Ansel".
    // UNICODE ends as ANSI too. A VERS line below CHAR can change the set, as MacOS Roman does,
    // and Ahnenforscher 2000 is read as ANSI although it declares ANSEL.
    const Case cases[] = {
        {"1 CHAR ASCII\n", ASCII},
        {"1 CHAR ascii\n", ANSI},
        {"1 CHAR ANSEL\n", ANSEL},
        {"1 CHAR Ansel\n", ANSEL},
        {"1 CHAR UTF-8\n", UTF8},
        {"1 CHAR UNICODE\n", ANSI},
        {"1 CHAR MACINTOSH\n", MACRoman},
        {"1 CHAR IBM PC\n", DOS},
        {"1 CHAR ANSI\n2 VERS MacOS Roman\n", MACRoman},
        {"1 Char ANSI\n", ANSI},
        {"1 SOUR Ahnenforscher\n2 VERS 2000\n1 CHAR ANSEL\n", ANSI},
        {"", Some8bit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.toStdString());
        NewFamTree();
        readHeader(c.head);
        EXPECT_EQ(info().code, c.code);
    }
}

TEST_F(HeaderReader, HomePersonSubmittersAndFileDate)
{
    readHeader("1 SUBM @U1@\n1 SUBM @U2@\n1 _HOME @I7@\n1 DATE 2 JAN 2003\n2 TIME 12:00:00\n");
    // The first SUBM line fills the submitter and the second the merge submitter, both without
    // their @ signs.
    EXPECT_EQ(FAMtree->IDSubmitter, QByteArray("U1"));
    EXPECT_EQ(FAMtree->IDMergeSubmitter, QByteArray("U2"));
    // The file holds only I1, so the home person I7 is taken from the header line without such a
    // record.
    ASSERT_TRUE(FAMtree->HASHhomeIndividual);
    // 2 Jan 2003 is day 37623 after 30 Dec 1899; noon is half a day.
    EXPECT_DOUBLE_EQ(FAMtree->FileCreationDate, 37623.5);

    // _NAVI names the home person only after _NAVM 2.
    NewFamTree();
    readHeader("1 _NAVI @I1@\n");
    EXPECT_FALSE(FAMtree->HASHhomeIndividual);
    EXPECT_TRUE(logText().contains(QStringLiteral("unknown tag in HEAD : _NAVI @I1@")));
    NewFamTree();
    readHeader("1 _NAVM 2\n1 _NAVI @I1@\n");
    EXPECT_TRUE(FAMtree->HASHhomeIndividual);

    NewFamTree();
    readHeader("1 SOUR AHNENWIN\n2 VERS 4.0\n2 DATE 24.12.2001\n");
    // The DATE below SOUR, written day.month.year, also sets the file date. 24 Dec 2001 is 374
    // days before 2 Jan 2003, and 37623 - 374 = 37249; without a TIME line there is no fraction.
    EXPECT_DOUBLE_EQ(FAMtree->FileCreationDate, 37249);
    // A date that is not one is logged, and the rest of the header is still read.
    NewFamTree();
    readHeader("1 SOUR AHNENWIN\n2 VERS 4.0\n2 DATE 31.02.2001\n1 CHAR ANSEL\n");
    EXPECT_TRUE(logText().contains(QStringLiteral("Exception: '31.02.2001' is not a valid date")));
    EXPECT_EQ(info().code, ANSEL);
}

TEST_F(HeaderReader, FileSourceFromTheDataLine)
{
    // The DATA value and its DATE become two title lines. CONT starts a new publication line and
    // CONC extends it: of the two blanks after CONC one separates the value, the other is kept,
    // giving "domain forever".
    readHeader("1 SOUR X\n2 DATA Census 1900\n3 DATE 1901\n3 COPR Public\n4 CONT domain\n4 CONC  forever\n");
    ASSERT_EQ(FAMtree->SOURces->count(), 1);
    const TSource* source = FAMtree->SOURces->Items(0);
    EXPECT_EQ(source->title, (QStringList{QStringLiteral("Census 1900"), QStringLiteral("1901")}));
    EXPECT_EQ(source->PublicationFacts,
              (QStringList{QStringLiteral("Public"), QStringLiteral("domain forever")}));

    // Without a file source, publication lines have nowhere to go.
    NewFamTree();
    readHeader("1 COPR Mine\n2 CONT more\n");
    EXPECT_EQ(FAMtree->SOURces->count(), 0);
}

TEST_F(HeaderReader, UnsupportedLinesAreLoggedAndSkipped)
{
    const QStringList tags =
        readHeader("1 NOTE a header note\n2 CONT second\n1 GEDC\n2 VERS 5.5.1\n"
                   "2 FORM LINEAGE-LINKED\n1 CONT stray\n1 _EXTENDED_LOCATIONS Y\n1 TYPE FULL\n1 DEST X\n"
                   "1 PLAC\n2 FORM a, b\n1 TIME 10:00\n1 FILE x.ged\n");
    EXPECT_TRUE(tags.isEmpty());
    ASSERT_EQ(FAMtree->Notes->count(), 1);
    EXPECT_EQ(FAMtree->Notes->Items(0)->Text,
              (QStringList{QStringLiteral("a header note"), QStringLiteral("second")}));
    const QString log = logText();
    EXPECT_TRUE(
        log.contains(QStringLiteral("Line #7:HEAD: CONT tag not supported in this context: CONT stray")));
    EXPECT_TRUE(log.contains(QStringLiteral("Line #11:unknown tag in HEAD : PLAC ")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Line #13:HEAD: TIME tag not supported in this context: TIME 10:00")));
    // Exactly three entries: GEDC, _EXTENDED_LOCATIONS, TYPE, DEST, FILE and the FORM below PLAC
    // pass without one.
    EXPECT_EQ(log.count(QStringLiteral("Line #")), 3) << log.toStdString();
}
