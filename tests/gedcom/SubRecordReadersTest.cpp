/*
 * Feeds short GEDCOM texts to the sub-record readers and compares the objects, leftover lines and
 * log messages that come out. A test calls readLines, which wraps its lines in one individual
 * record; handle then picks a sub-record reader by tag and keeps the result in a fixture field.
 * Lines that no reader takes end up in seen().lines, so a reader that stops too early or too late
 * shows there. Tests that read more than once call NewFamTree where the tree's lists must start
 * empty. The FieldValues tests at the end need no fixture and call the text converters directly.
 */
#include "tests/gedcom/GedcomReadFixture.h"

#include "gedcom/FieldValues.h"
#include "gedcom/SubRecords.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"

#include <cmath>

using namespace tuvo;
using namespace tuvo::test::gedread;

namespace {

// Reads one individual record whose lines are handed to the sub-record readers; lines the
// readers give back are collected as "<key>|<value>".
class SubRecordReaders : public GedcomReadTest {
protected:
    void SetUp() override
    {
        GedcomReadTest::SetUp();
        GedcomRecordReaders.READindi = &CollectingReader;
        // The lambda keeps this, so the handler may run only while this fixture object lives.
        seen().handler = [this](TGedcomReader& f) { handle(f); };
    }

    // A sub-record reader also consumes the lines below its own, and the next call starts at the
    // first line it left. So a level 2 line such as AGE below a SOUR can still reach the default
    // branch.
    void handle(TGedcomReader& f)
    {
        // The cast gives both branches of the conditional one type; a TLocation* and a
        // TRepository* have no common type by themselves.
        TRecordWithNotes* owner = ownerIsLocation ? static_cast<TRecordWithNotes*>(location) : repository;
        switch (f.tag()) {
        case tagADDR:
            address = ReadAddress(f);
            return;
        case tagCHAN:
            stamp = READchange(f);
            return;
        case tanUID:
            ReadUid(f, owner, f.rawValue());
            return;
        case tagNOTE:
            note = ReadNote(f, TNoteOwner{owner, nullptr, &noteIds});
            // Copied here because the reader is out of reach once readText has returned.
            notesInsideNotes = int(f.CompatNOTESOURCE.size());
            return;
        case tagSOUR:
            citations.push_back(ReadSourceCit(f));
            return;
        case tagOBJE:
            mediaIds.append(QString::fromLatin1(ReadMultimedia(f)));
            return;
        default:
            seen().lines.append(f.keyString() + u'|' + f.value());
        }
    }

    // Reads "0 @I1@ INDI" followed by the lines.
    void readLines(const QByteArray& lines)
    {
        options.filesrc = nullptr;
        // New owners for each read, so the counts of notes, UIDs and citations on them concern the
        // last read alone.
        location = new TLocation(QStringLiteral("Place"));
        repository = new TRepository();
        seen().lines.clear();
        // The lines must end with a line feed, since the trailer is appended directly. Three lines
        // go before them, so messages about the first one say "Line #4". A failed ASSERT_TRUE
        // leaves only this function; the calling test goes on.
        ASSERT_TRUE(readText("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n" + lines + "0 TRLR\n").ok());
        seen().lines.removeFirst(); // the record's id
    }

    // Finds the text anywhere in the log, so it cannot show that nothing else was logged. Tests
    // that need this count the "Line #" prefixes.
    bool logHas(const QString& text) const { return logText().contains(text); }

    TLocation* location = nullptr;
    TRepository* repository = nullptr;
    bool ownerIsLocation = true;
    std::unique_ptr<TAddress> address;
    // The start value differs from the 0 that a CHAN without a date gives.
    TDateTime stamp = -1;
    // Overwritten by each NOTE line, and null after a pointer or a note without text.
    TNote* note = nullptr;
    int notesInsideNotes = 0;
    // readLines does not empty this list, nor citations and mediaIds below; they grow over the
    // reads of one test.
    std::vector<pStringHashTableEntry> noteIds;
    std::vector<std::unique_ptr<TSourceCit>> citations;
    QStringList mediaIds;
};

} // namespace

TEST_F(SubRecordReaders, AddressBlock)
{
    // ADDR has no text of its own, so the postal lines begin with an empty one. "Main St" follows,
    // and "main st" is left out as a repeat that differs only in case.
    readLines(
        "1 ADDR\n2 CONT Main St\n2 CONT main st\n2 CITY Town \n2 _EMAIL a@b\n2 PHON 1\n2 FAX 2\n2 WWW w\n"
        "2 ADR4 x\n3 DEEP y\n2 POST 123\n2 CONC 4\n1 SEX M\n");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->postal, (QStringList{QString(), QStringLiteral("Main St")}));
    // The structured lines stay apart; the CONC continues the POST line above it.
    ASSERT_TRUE(address->parts);
    EXPECT_EQ(address->parts->Value(TAddressParts::CITY), QStringLiteral("Town"));
    EXPECT_EQ(address->parts->Value(TAddressParts::POST), QStringLiteral("1234"));
    EXPECT_FALSE(address->parts->Has(TAddressParts::STAE));
    EXPECT_EQ(address->eMail, QStringList{QStringLiteral("a@b")});
    EXPECT_EQ(address->phones, QStringList{QStringLiteral("1")});
    EXPECT_EQ(address->fax, QStringList{QStringLiteral("2")});
    EXPECT_EQ(address->WebURL, QStringList{QStringLiteral("w")});
    // ADR4 is the ninth line of the block; with the three lines before the block it is number 12.
    EXPECT_TRUE(logHas(QStringLiteral("Line #12:ADDR-Tag unknown: ADR4 x\r\n")));
    // SEX at level 1 ends the address and goes back to the caller.
    EXPECT_EQ(seen().lines, QStringList{QStringLiteral("SEX|M")});

    // CONC joins its text to the empty ADDR line instead of opening a new one, so no empty first
    // entry remains here.
    readLines("1 ADDR\n2 CONC abc\n");
    EXPECT_EQ(address->postal, QStringList{QStringLiteral("abc")});
}

TEST_F(SubRecordReaders, ChangeStamps)
{
    readLines("1 CHAN\n2 DATE 2 JAN 2003\n3 TIME 12:00:00\n2 NOTE not here\n3 CONT x\n1 SEX M\n");
    // A TDateTime counts days and holds the time of day as the fraction: 2 January 2003 is day
    // 37623, and noon adds 0.5.
    EXPECT_DOUBLE_EQ(stamp, 37623.5);
    EXPECT_TRUE(logHas(QStringLiteral("Line #7:CHANge Tag unknown: NOTE not here")));
    // Neither the refused NOTE nor the CONT below it comes back to the caller; both are used up
    // with the CHAN block.
    EXPECT_EQ(seen().lines, QStringList{QStringLiteral("SEX|M")});
    readLines("1 CHAN\n");
    EXPECT_EQ(stamp, 0);
    // The zone has no effect: 18:00 gives 0.75 of a day even with GMT+0100 behind it. Without a
    // time the value is the whole day, as the next line shows.
    EXPECT_DOUBLE_EQ(ReadMyHeritageUPD(u"12 JAN 2020 18:00:00 GMT+0100"), 43842.75);
    EXPECT_DOUBLE_EQ(ReadMyHeritageUPD(u"12 JAN 2020"), 43842);
}

TEST_F(SubRecordReaders, Uids)
{
    const QByteArray digits = "0123456789ABCDEF0123456789ABCDEF";
    // The checksum comes from the converters themselves: UIDToHex puts it behind the digits as the
    // last four characters.
    const QByteArray check = UIDToHex(HexToUID(digits)).right(4);
    QByteArray wrong = check;
    // Exchanges the last digit for another one, so the value keeps its 36 characters and only the
    // checksum is wrong.
    wrong[3] = wrong[3] == '0' ? '1' : '0';
    struct Case {
        QByteArray value;
        const char* message; // nullptr: accepted
    };
    // Hyphens, blanks and points between the digits are skipped, and small letters count as
    // capitals. Four checksum characters may follow the 32 digits, where "0000" passes as well as
    // the right ones; with "00" there are 34 characters and the value is refused. The value ending
    // in G has the right length, so the letter alone is what fails.
    const Case cases[] = {
        {"01234567-89AB-CDEF 0123.4567 89ABCDEF", nullptr},
        {digits.toLower() + check.toLower(), nullptr},
        {digits + "0000", nullptr},
        {digits + wrong, "UID checksum failure - ignored"},
        {digits + "00", "UID must have 32 or 36 characters - ignored"},
        {"0123456789ABCDEF0123456789ABCDEG", "UID contains an invalid character G - ignored"},
        {"  ", "UID is empty - ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        NewFamTree();
        readLines("1 _UID " + c.value + "\n");
        EXPECT_EQ(location->UIDCount(), c.message ? 0 : 1);
        if (c.message) {
            EXPECT_TRUE(
                logHas(QStringLiteral("Line #4:") + QString::fromLatin1(c.message) + QStringLiteral(" _UID")))
                << logText().toStdString();
        } else {
            // Only the digits are compared, since checksum characters may follow them.
            EXPECT_EQ(location->UIDHex(0).left(32), digits);
        }
    }
}

TEST_F(SubRecordReaders, NoteRecordPointerAndInlineNotes)
{
    // A note record whose text starts on its own line and goes on in a CONC line.
    ASSERT_TRUE(readText("0 HEAD\n0 @N1@ NOTE first\n1 CONC  part\n1 CONT next\n0 TRLR\n").ok());
    ASSERT_EQ(FAMtree->Notes->count(), 1);
    // Of the two blanks after CONC the first ends the tag and the second belongs to the text,
    // which keeps the words apart. CONT opens a new line.
    EXPECT_EQ(FAMtree->Notes->Items(0)->Text,
              (QStringList{QStringLiteral("first part"), QStringLiteral("next")}));

    // Also when a character is cut between the note line and its continuation.
    NewFamTree();
    // The UTF-8 bytes of "ë", C3 and AB, stand on different lines. They give the letter only when
    // the lines are joined before decoding.
    ASSERT_TRUE(readText("0 HEAD\n1 CHAR UTF-8\n0 @N1@ NOTE Zo\xC3\n1 CONC \xAB\n0 TRLR\n").ok());
    ASSERT_EQ(FAMtree->Notes->count(), 1);
    EXPECT_EQ(FAMtree->Notes->Items(0)->Text, QStringList{QStringLiteral("Zoë")});

    // A pointer creates no note; its id goes to the owner's import data.
    NewFamTree();
    readLines("1 NOTE @N5@\n2 CONT dropped\n");
    EXPECT_EQ(note, nullptr);
    EXPECT_EQ(noteIds.size(), 1u);
    EXPECT_EQ(FAMtree->Notes->count(), 0);

    // Inline: "~" makes it confidential; a CONT at the note's level continues it, a
    // shallower one is dropped.
    NewFamTree();
    // The note stands at level 2, so the CONT lines at levels 2 and 1 try both sides of the limit.
    readLines("1 EVEN x\n2 NOTE ~secret\n2 CONT more\n1 CONT dropped\n1 SEX M\n");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Text, (QStringList{QStringLiteral("secret"), QStringLiteral("more")}));
    EXPECT_EQ(note->restriction, resConfidential);
    EXPECT_TRUE(location->HasNote(note));
    // The shallower CONT is used up by the note reader; otherwise it would be listed between EVEN
    // and SEX.
    EXPECT_EQ(seen().lines, (QStringList{QStringLiteral("EVEN|x"), QStringLiteral("SEX|M")}));

    // A note whose lines are all empty leaves nothing behind.
    NewFamTree();
    // A line of blanks counts as empty too. The note must be missing from the owner as well as
    // from the tree's list.
    readLines("1 NOTE\n2 CONT \n2 CONT   \n");
    EXPECT_EQ(note, nullptr);
    EXPECT_EQ(location->NotesCount(), 0);
    EXPECT_EQ(FAMtree->Notes->count(), 0);

    NewFamTree();
    readLines("1 NOTE text\n2 TITL Title\n2 _PRIV Y\n2 COLR red\n2 BOGUS b\n3 BELOW c\n");
    ASSERT_TRUE(note);
    // The title goes before the text, although TITL comes later in the file.
    EXPECT_EQ(note->Text, (QStringList{QStringLiteral("Title"), QStringLiteral("text")}));
    EXPECT_EQ(note->restriction, resConfidential);
    EXPECT_TRUE(logHas(QStringLiteral("Line #8:NOTE-Tag unknown: BOGUS b\r\n")));
    // One message for the whole note: COLR is accepted, and BELOW is passed over silently as part
    // of the refused BOGUS.
    EXPECT_EQ(logText().count(QStringLiteral("Line #")), 1);
}

TEST_F(SubRecordReaders, CitationsInsideNotes)
{
    // A note with text keeps the citation of its text.
    readLines("1 NOTE n\n2 SOUR @S1@\n3 PAGE 7\n");
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->Citations);
    ASSERT_EQ(note->Citations->count(), 1);
    EXPECT_EQ(note->Citations->Items(0)->page, QStringLiteral("7"));
    EXPECT_EQ(location->SourceCitsCount(), 0);
    EXPECT_EQ(notesInsideNotes, 0);

    // Below a pointer to a note the citation waits for the passes after reading, which give
    // it to the note; the record that points does not get it.
    NewFamTree();
    readLines("1 NOTE @N1@\n2 SOUR @S1@\n3 PAGE 7\n");
    EXPECT_EQ(location->SourceCitsCount(), 0);
    // The waiting citation sits in the reader's CompatNOTESOURCE, whose size handle has copied.
    EXPECT_EQ(notesInsideNotes, 1);
}

TEST_F(SubRecordReaders, CitationFields)
{
    // The first citation holds a line for each field under test. The second has a role from the
    // known list and an unknown tag.
    readLines(
        "1 SOUR @S1@\n2 PAGE p. 5\n2 QUAY 3\n2 ROLE (Godfather )\n2 DATA\n3 DATE 1 JAN 1900\n"
        "3 TEXT line one\n4 CONC  more\n4 CONT line two\n2 EVEN MARRIAGE\n2 _ZUS vol\n2 _FOOT f\n2 AGE 34\n"
        "1 SOUR @S2@\n2 ROLE wife\n2 FOO bar\n");
    ASSERT_EQ(citations.size(), 2u);
    const TSourceCit& cit = *citations[0];
    // The _ZUS text is put before the page, even though its line comes after PAGE.
    EXPECT_EQ(cit.page, QStringLiteral("vol p. 5"));
    EXPECT_EQ(cit.Quality, 3);
    EXPECT_TRUE(FAMtree->GEDSource.hasQUAY1or3);
    // "(Godfather )" loses its brackets and the blank inside. As it matches no known role, it is
    // kept as text with the code scrOther.
    EXPECT_EQ(cit.role, scrOther);
    EXPECT_EQ(cit.rolestring(), QStringLiteral("Godfather"));
    // TEXT stands one level deeper, below DATA, and its CONC and CONT another level below. The
    // _FOOT text is added as a last line with a prefix.
    EXPECT_EQ(cit.Text(), (QStringList{QStringLiteral("line one more"), QStringLiteral("line two"),
                                       QStringLiteral("Footnote: f")}));
    EXPECT_EQ(cit.eventcode, evMARR);
    EXPECT_EQ(cit.recordingdate().GetGEDstr(), QStringLiteral("1 JAN 1900"));
    ASSERT_TRUE(cit.IsImporting());
    EXPECT_TRUE(cit.HASHsource());
    // The AGE line ends the citation and goes back to the caller.
    EXPECT_EQ(seen().lines, QStringList{QStringLiteral("AGE|34")});
    // The role word is recognised in small letters too.
    EXPECT_EQ(citations[1]->role, scrWIFE);
    EXPECT_TRUE(logHas(QStringLiteral("SOURce Citation Tag unknown: FOO bar")));
}

TEST_F(SubRecordReaders, InlineSources)
{
    for (int file = 0; file < 2; ++file) {
        NewFamTree();
        // The list outlives a read, so without this the second round would find four citations.
        citations.clear();
        readLines("1 SOUR Parish book\n2 CONC  of X\n2 CONT second title\n2 STAT ok\n2 NOTE about it\n"
                  "1 SOUR Another\n2 FOO bar\n");
        ASSERT_EQ(citations.size(), 2u);
        const TSource* first = citations[0]->source();
        ASSERT_TRUE(first);
        // The numbering starts again with every file.
        EXPECT_EQ(first->xrec->xref_id, QByteArray("INLINESOURCE1"));
        EXPECT_EQ(citations[1]->source()->xrec->xref_id, QByteArray("INLINESOURCE2"));
        EXPECT_EQ(first->title,
                  (QStringList{QStringLiteral("Parish book of X"), QStringLiteral("second title")}));
        // The short title is the first title line with the STAT text in brackets; the second title
        // line stays out.
        EXPECT_EQ(first->Abbr, QStringLiteral("Parish book of X (ok)"));
        EXPECT_EQ(first->NotesCount(), 1);
        EXPECT_TRUE(logHas(QStringLiteral("SOURce Tag unknown: FOO bar")));
    }
}

TEST_F(SubRecordReaders, Media)
{
    readLines("1 OBJE\n2 FILE \\\\server\\\\share\\\\a.jpeg\n2 TITL Pic\n2 FILE other\n2 _SENS N\n"
              "1 OBJE @M1@\n2 TITL not for anyone\n1 OBJE\n2 FILE c:\\\\x\\\\photo.tif\n2 MEDI PHOTO\n2 TYPE "
              "odd\n");
    // The pointer gives back its own id and uses up no number, so the next inline medium is number
    // 2.
    EXPECT_EQ(mediaIds, (QStringList{QStringLiteral("INLINEOBJECT1"), QStringLiteral("M1"),
                                     QStringLiteral("INLINEOBJECT2")}));
    ASSERT_EQ(FAMtree->Multimedias->count(), 2);
    const TMultimedia* first = FAMtree->Multimedias->Items(0);
    // In the text each separator is doubled. The pair at the start of a server path is kept, and
    // the later pairs become one backslash.
    EXPECT_EQ(first->filename, QStringLiteral("\\\\server\\share\\a.jpeg"));
    EXPECT_EQ(first->title, QStringLiteral("Pic"));
    // No FORM line is given, so the format comes from the file's extension, with jpeg shortened to
    // JPG.
    EXPECT_EQ(first->format, QStringLiteral("JPG"));
    const TMultimedia* second = FAMtree->Multimedias->Items(1);
    EXPECT_EQ(second->filename, QStringLiteral("c:\\x\\photo.tif"));
    EXPECT_EQ(second->format, QStringLiteral("TIF"));
    EXPECT_EQ(second->mediatype, smtPhoto);
    // A second FILE is a further file of the medium.
    ASSERT_TRUE(first->extra);
    ASSERT_EQ(first->extra->morefiles.size(), 1u);
    EXPECT_EQ(first->extra->morefiles[0].filename, QStringLiteral("other"));
    EXPECT_TRUE(logHas(QStringLiteral("OBJE-Tag unknown: TYPE odd")));
    // A line below a link to a medium record touches no medium, but is not lost unseen.
    EXPECT_TRUE(logHas(QStringLiteral("OBJE-Tag unknown: TITL not for anyone")));
    EXPECT_EQ(logText().count(QStringLiteral("Line #")), 2);

    NewFamTree();
    ASSERT_TRUE(readText("0 HEAD\n0 @M2@ OBJE\n1 FORM jpeg\n1 FILE x.png\n0 TRLR\n").ok());
    ASSERT_EQ(FAMtree->Multimedias->count(), 1);
    EXPECT_EQ(FAMtree->Multimedias->Items(0)->xref_id, QByteArray("M2"));
    // The FORM line read before the file wins over the extension png.
    EXPECT_EQ(FAMtree->Multimedias->Items(0)->format, QStringLiteral("JPG"));
}

TEST(FieldValues, Coordinates)
{
    // A leading S or W makes the value negative, and a comma serves as a decimal point. Text
    // without a number gives -1000, which is outside any coordinate. Other signs are skipped, so
    // 50°30' reads as 5030. In "1.2.3" both fractions are added: 1 + 0.2 + 0.3 = 1.5. The "e" in
    // "e8" means east, not an exponent.
    EXPECT_DOUBLE_EQ(gedtodeg(u"N50.5"), 50.5);
    EXPECT_DOUBLE_EQ(gedtodeg(u"S33.9"), -33.9);
    EXPECT_DOUBLE_EQ(gedtodeg(u"W0,25"), -0.25);
    EXPECT_DOUBLE_EQ(gedtodeg(u"12"), 12);
    EXPECT_DOUBLE_EQ(gedtodeg(u" "), -1000);
    EXPECT_DOUBLE_EQ(gedtodeg(u"50°30'"), 5030);
    EXPECT_DOUBLE_EQ(gedtodeg(u"1.2.3"), 1.5);
    EXPECT_DOUBLE_EQ(gedtodeg(u"e8"), 8);
    // The first letter is for negative values and the second for the others, so zero gets E. The
    // digits are as many as are needed to read back the same double, which shows in the value
    // widened from a float.
    EXPECT_EQ(degtoged(u'S', u'N', -33.9), QStringLiteral("S33.9"));
    EXPECT_EQ(degtoged(u'W', u'E', 0), QStringLiteral("E0"));
    EXPECT_EQ(degtoged(u'S', u'N', double(52.52f)), QStringLiteral("N52.52000045776367"));
}

TEST(FieldValues, CoordinatesComeBackAsTheyWereWritten)
{
    // The very small and very long values would show an exponent form or a rounding to a fixed
    // number of places.
    const char16_t* const texts[] = {u"N33.6671",         u"W1.6", u"S0.0000001", u"E179.99999999",
                                     u"N51.123456789012", u"W0.1", u"N90",        u"E12.5"};
    for (const char16_t* text : texts) {
        const QString given = QString::fromUtf16(text);
        const bool latitude = given.front() == u'N' || given.front() == u'S';
        const double value = gedtodeg(given);
        EXPECT_EQ(latitude ? degtoged(u'S', u'N', value) : degtoged(u'W', u'E', value), given);
    }
    // The digits, not a sum of fractions: the text reads as the nearest double.
    EXPECT_EQ(gedtodeg(u"N33.6671"), 33.6671);
    EXPECT_EQ(gedtodeg(u"S0,1"), -0.1);
}

TEST(FieldValues, NumbersAndMediaTypes)
{
    EXPECT_DOUBLE_EQ(ReadFloat(u"3.25"), 3.25);
    EXPECT_DOUBLE_EQ(ReadFloat(u" -2 "), -2);
    // A decimal comma is no number here, unlike in gedtodeg; unreadable text gives 0.
    EXPECT_DOUBLE_EQ(ReadFloat(u"3,25"), 0);
    EXPECT_DOUBLE_EQ(ReadFloat(u"abc"), 0);
    EXPECT_EQ(StringToMediaType(u"BOOK"), smtBook);
    EXPECT_EQ(StringToMediaType(u"Book"), smtUnknown);
    EXPECT_EQ(StringToMediaType(u""), smtUnknown);
    // Goes through the codes by counting, so they must stay without gaps and in the order of
    // SourceMediaTypeStrings.
    for (int code = smtAudio; code <= smtVideo; ++code)
        EXPECT_EQ(StringToMediaType(QString::fromLatin1(SourceMediaTypeStrings[code])), code);
}
