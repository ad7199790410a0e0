#include "tests/gedcom/GedcomReadFixture.h"

#include "gedcom/ProgressSink.h"
#include "gedcom/UserPrompt.h"
#include "model/ImportLog.h"
#include "model/Location.h"
#include "model/Note.h"
#include "settings/Language.h"

#include <QStringConverter>

#include <new>
#include <stdexcept>

using namespace tuvo;
using namespace tuvo::test::gedread;

namespace {

class ReadFrame : public GedcomReadTest {
protected:
    void SetUp() override
    {
        GedcomReadTest::SetUp();
        GedcomRecordReaders.READindi = &CollectingReader;
        GedcomRecordReaders.READfam = &CollectingReader;
    }
};

QByteArray encodeUtf16(const QString& text, bool bigEndian, bool bom)
{
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QString withBreaks(const QString& lf, const QString& lineEnd)
{
    QString s = lf;
    s.replace(u'\n', lineEnd);
    return s;
}

const QString kUnicodeFile = QStringLiteral("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Zoë /Mü")
                             + QString::fromUtf8("\xF0\x9F\x98\x80")
                             + QStringLiteral("ller/\n1 SEX F\n0 TRLR\n");
const QStringList kUnicodeLines = {QStringLiteral("id:I1"),
                                   QStringLiteral("1|NAME|Zoë /Mü") + QString::fromUtf8("\xF0\x9F\x98\x80")
                                       + QStringLiteral("ller/"),
                                   QStringLiteral("1|SEX|F")};

} // namespace

TEST_F(ReadFrame, EveryUnicodeFormAndLineEnd)
{
    struct Form {
        const char* name;
        TCharacterSet code;
        std::function<QByteArray(const QString&)> encode;
    };
    const Form forms[] = {
        {"UTF-8 with BOM", UTF8, [](const QString& s) { return QByteArray("\xEF\xBB\xBF") + s.toUtf8(); }},
        {"UTF-8 by CHAR", UTF8, [](const QString& s) { return s.toUtf8(); }},
        {"UTF-16LE with BOM", UnicodeLH, [](const QString& s) { return encodeUtf16(s, false, true); }},
        {"UTF-16LE", UnicodeLH, [](const QString& s) { return encodeUtf16(s, false, false); }},
        {"UTF-16BE with BOM", UnicodeHL, [](const QString& s) { return encodeUtf16(s, true, true); }},
        {"UTF-16BE", UnicodeHL, [](const QString& s) { return encodeUtf16(s, true, false); }},
    };
    for (const Form& form : forms) {
        for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
            SCOPED_TRACE(testing::Message()
                         << form.name << " line end " << int(lineEnd[0]) << int(lineEnd[1]));
            NewFamTree();
            seen().lines.clear();
            const TGedcomReadResult result =
                readText(form.encode(withBreaks(kUnicodeFile, QString::fromLatin1(lineEnd))));
            ASSERT_TRUE(result.ok()) << result.error.toStdString();
            EXPECT_EQ(seen().lines, kUnicodeLines);
            EXPECT_EQ(FAMtree->GEDSource.code, form.code);
            EXPECT_EQ(result.lines, 6);
        }
    }
}

TEST_F(ReadFrame, EightBitCharacterSetsFromTheHeader)
{
    struct Case {
        QByteArray charLine;
        QByteArray name; // the NAME value's bytes
        QString expected;
        TCharacterSet code;
    };
    const Case cases[] = {
        {"1 CHAR ANSEL",
         "Zo\xE8"
         "e \xE2"
         "E",
         QStringLiteral("Zoë É"), ANSEL},
        {"1 CHAR ANSI", "\x80 \x93x\x94", QStringLiteral("€ “x”"), ANSI},
        {"1 CHAR WINDOWS", "\xE9", QStringLiteral("é"), ANSI},
        {"1 CHAR ascii", "\xE9", QStringLiteral("é"), ANSI},
        {"1 CHAR ASCII", "\xE9", QStringLiteral("é"), ASCII},
        {"1 CHAR MACINTOSH", "\x8A\xD2x\xD3", QStringLiteral("ä\"x\""), MACRoman},
        {"1 CHAR IBMPC", "\x81\x94", QStringLiteral("üö"), DOS},
        {"1 CHAR IBM PC", "\x84", QStringLiteral("ä"), DOS},
        {"1 CHAR UTF8", "Zo\xC3\xAB", QStringLiteral("Zoë"), UTF8},
        {"1 CHAR UNICODE", "\xE9", QStringLiteral("é"), ANSI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charLine.toStdString());
        NewFamTree();
        seen().lines.clear();
        ASSERT_TRUE(
            readText("0 HEAD\n" + c.charLine + "\n0 @I1@ INDI\n1 NAME " + c.name + "\n0 TRLR\n").ok());
        ASSERT_EQ(seen().lines.size(), 2);
        EXPECT_EQ(seen().lines[1], QStringLiteral("1|NAME|") + c.expected);
        EXPECT_EQ(FAMtree->GEDSource.code, c.code);
    }
}

TEST_F(ReadFrame, HeaderCharWinsOverAUtf8ByteOrderMarkButNotOverUtf16)
{
    ASSERT_TRUE(readText("\xEF\xBB\xBF"
                         "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Zo\xE8"
                         "e\n0 TRLR\n")
                    .ok());
    EXPECT_EQ(seen().lines.value(1), QStringLiteral("1|NAME|Zoë"));
    EXPECT_EQ(FAMtree->GEDSource.code, ANSEL);

    NewFamTree();
    seen().lines.clear();
    ASSERT_TRUE(
        readText(encodeUtf16(QStringLiteral("0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Zoë\n0 TRLR\n"), false,
                             true))
            .ok());
    EXPECT_EQ(seen().lines.value(1), QStringLiteral("1|NAME|Zoë"));
    EXPECT_EQ(FAMtree->GEDSource.code, UnicodeLH);
}

TEST_F(ReadFrame, ConcPiecesAreJoinedBeforeDecoding)
{
    // A character cut between a line and its CONC continuation survives.
    ASSERT_TRUE(readText("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NOTE abc\xE2\x82\n2 CONC \xAC"
                         "def\n"
                         "1 NOTE x\xC3\n1 SEX M\n0 TRLR\n")
                    .ok());
    EXPECT_EQ(seen().lines, (QStringList{QStringLiteral("id:I1"), QStringLiteral("1|NOTE|abc"),
                                         QStringLiteral("2|CONC|€def"), QStringLiteral("1|NOTE|x\uFFFD"),
                                         QStringLiteral("1|SEX|M")}));
    // Only the cut character without continuation is reported.
    EXPECT_EQ(logText().count(QStringLiteral("malformed UTF-8")), 1) << logText().toStdString();
    EXPECT_TRUE(
        logText().contains(QStringLiteral("Line #6:malformed UTF-8 replaced by U+FFFD: NOTE x\uFFFD")))
        << logText().toStdString();

    NewFamTree();
    seen().lines.clear();
    ASSERT_TRUE(readText("0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NOTE Ren\xE2\n2 CONC e \xE8\xE5\n"
                         "2 CONCATENATION u.\n0 TRLR\n")
                    .ok());
    EXPECT_EQ(seen().lines,
              (QStringList{QStringLiteral("id:I1"), QStringLiteral("1|NOTE|Ren"), QStringLiteral("2|CONC|é "),
                           QStringLiteral("2|CONCATENATION|") + QString(QChar(0x00FC)) + QChar(0x0304)
                               + QStringLiteral(".")}));
}

TEST_F(ReadFrame, AnyLineLengthAndTwoDigitLevels)
{
    const QByteArray longValue(300000, 'x');
    ASSERT_TRUE(readText("0 HEAD\n0 @I1@ INDI\n1 NOTE " + longValue + "\n12 DEEP y\n0 TRLR").ok());
    ASSERT_EQ(seen().lines.size(), 3);
    EXPECT_EQ(seen().lines[1].size(), 7 + 300000);
    EXPECT_EQ(seen().lines[2], QStringLiteral("12|DEEP|y"));
}

TEST_F(ReadFrame, LongValuesReadLikeShortOnes)
{
    // Values far longer than an input block and than what is decoded aside: viewed, taken
    // or joined with their CONC lines they come back whole, a bad byte in them is reported
    // once, and the lines after them read as before.
    const QString longText = QString(150000, QChar(0x00E9)) + QStringLiteral("end");
    const QByteArray longUtf8 = longText.toUtf8();
    QStringList differing;
    seen().handler = [&](TGedcomReader& f) {
        if (f.keyIs("CONC"))
            return;
        const QString key = f.keyString();
        const QString viewed = f.valueView().toString();
        const QString taken = f.value();
        const QString joined = f.valueWithConc();
        if (viewed != taken || !joined.startsWith(taken))
            differing.append(key);
        seen().lines.append(key + u'|' + QString::number(joined.size()) + u'|' + joined.right(3));
    };
    ASSERT_TRUE(readText("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NOTE " + longUtf8 + "\n1 NOTE " + longUtf8
                         + "\xFF\n2 CONC " + longUtf8 + "\n2 CONC tail\n1 SEX M\n0 @N1@ NOTE " + longUtf8
                         + "\n0 TRLR\n")
                    .ok());
    EXPECT_TRUE(differing.isEmpty()) << differing.join(u'|').toStdString();
    const QString size = QString::number(longText.size());
    EXPECT_EQ(seen().lines,
              (QStringList{QStringLiteral("id:I1"), QStringLiteral("NOTE|") + size + QStringLiteral("|end"),
                           QStringLiteral("NOTE|") + QString::number(2 * longText.size() + 5)
                               + QStringLiteral("|ail"),
                           QStringLiteral("SEX|1|M")}));
    EXPECT_EQ(logText().count(QStringLiteral("malformed UTF-8")), 1) << logText().left(300).toStdString();
    ASSERT_EQ(FAMtree->Notes->count(), 1);
    EXPECT_EQ(FAMtree->Notes->Items(0)->Text, QStringList{longText});
}

TEST_F(ReadFrame, NoteRecordOfTwentyMegabytesOnOneLineKeepsEveryCharacter)
{
    // Such a note is decoded in pieces while its line's memory goes back: characters,
    // whole and broken, fall on the places where it is cut.
    QByteArray text;
    // 21 bytes: the first cut, 8 MiB in, falls inside the four bytes of U+1F600.
    const QByteArray pattern = "Zo\xC3\xAB \xE2\x82\xAC\xF0\x9F\x98\x80 \x80\xE2\x82 ends";
    while (text.size() < 20 * 1024 * 1024)
        text += pattern;
    ASSERT_TRUE(readText("0 HEAD\n1 CHAR UTF-8\n0 @N1@ NOTE " + text + "\n1 CONT next\n0 TRLR\n").ok());
    ASSERT_EQ(FAMtree->Notes->count(), 1);
    const QStringList& lines = FAMtree->Notes->Items(0)->Text;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0]
                == DecodeToString(UTF8, std::string_view(text.constData(), std::size_t(text.size()))));
    EXPECT_EQ(lines[1], QStringLiteral("next"));
    EXPECT_EQ(logText().count(QStringLiteral("malformed UTF-8")), 1);
}

TEST_F(ReadFrame, NulBytesAreDroppedAndLogged)
{
    static const char text[] =
        "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NOTE a\0b\0\n1 SEX M\n1 NOTE \0\n0 TRLR\n";
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form);
        NewFamTree();
        seen().lines.clear();
        const QByteArray utf8(text, sizeof text - 1);
        ASSERT_TRUE(readText(form == 0 ? utf8 : encodeUtf16(QString::fromUtf8(utf8), false, true)).ok());
        EXPECT_EQ(seen().lines, (QStringList{QStringLiteral("id:I1"), QStringLiteral("1|NOTE|ab"),
                                             QStringLiteral("1|SEX|M"), QStringLiteral("1|NOTE|")}));
        EXPECT_EQ(logText().count(QStringLiteral("NUL character dropped")), 2) << logText().toStdString();
    }
}

TEST_F(ReadFrame, FileWithoutTrailerKeepsItsLastLineAndSaysWhereItStops)
{
    const TGedcomReadResult result = readText("0 HEAD\n0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 NAME Jo");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(seen().lines, (QStringList{QStringLiteral("id:I1"), QStringLiteral("1|SEX|M"),
                                         QStringLiteral("id:I2"), QStringLiteral("1|NAME|Jo")}));
    EXPECT_TRUE(logText().contains(QStringLiteral("the file ends without a trailer (TRLR) line: it seems cut "
                                                  "short after line 5; the last record begins at line 4: "
                                                  "@I2@ INDI")))
        << logText().toStdString();
    EXPECT_EQ(result.problems, 1);
    EXPECT_TRUE(result.cutShort);
    EXPECT_EQ(result.lines, 5);
    EXPECT_EQ(result.lastRecordLine, 4);
    EXPECT_EQ(result.lastRecord, QStringLiteral("@I2@ INDI"));
    EXPECT_FALSE(result.logPath.isEmpty());

    const TGedcomReadResult whole = readText("0 HEAD\n0 @I3@ INDI\n0 TRLR\n");
    EXPECT_FALSE(whole.cutShort);
    EXPECT_EQ(whole.problems, 0);
}

TEST_F(ReadFrame, PushBackIsOneLineDeep)
{
    seen().handler = [](TGedcomReader& f) {
        const QString first = f.value();
        f.UNGETline();
        f.UNGETline();
        f.GETline();
        seen().lines.append(first + u'=' + f.value());
        f.GETline(); // the next line was not pushed back twice
        seen().lines.append(f.value());
        f.UNGETline();
    };
    ASSERT_TRUE(readText("0 HEAD\n0 @I1@ INDI\n1 A one\n1 B two\n0 TRLR\n").ok());
    EXPECT_EQ(seen().lines,
              (QStringList{QStringLiteral("id:I1"), QStringLiteral("one=one"), QStringLiteral("two"),
                           QStringLiteral("two=two"), QStringLiteral("")}));
}

TEST_F(ReadFrame, ViewedAndSharedValuesReadLikeTheValue)
{
    // A bad UTF-8 byte in two values: each is reported once, however the value is taken.
    QList<QString> kept;
    QStringList differing;
    seen().handler = [&](TGedcomReader& f) {
        const QString viewed = f.valueView().toString();
        if (viewed != f.value() || viewed != f.valueView())
            differing.append(viewed);
        kept.append(f.keyIs("PLAC") ? f.sharedTrimmedValue() : f.sharedValue());
    };
    ASSERT_TRUE(readText("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 PLAC  Ulm\xFF \n1 PLAC Ulm\xFF\n1 CAUS x \n"
                         "1 CAUS x \n1 CAUS\n0 TRLR\n")
                    .ok());
    EXPECT_TRUE(differing.isEmpty()) << differing.join(u'|').toStdString();
    ASSERT_EQ(kept.size(), 5);
    EXPECT_EQ(kept[0], QStringLiteral("Ulm\uFFFD"));
    EXPECT_EQ(kept[0].constData(), kept[1].constData()); // one text for equal values
    EXPECT_EQ(kept[2], QStringLiteral("x "));
    EXPECT_EQ(kept[2].constData(), kept[3].constData());
    EXPECT_TRUE(kept[4].isEmpty());
    EXPECT_EQ(logText().count(QStringLiteral("malformed UTF-8")), 2);
}

TEST_F(ReadFrame, OtherProgramsRecordForms)
{
    seen().atRecordStart = [](TGedcomReader& f) { seen().lines.append(f.keyString()); };
    ASSERT_TRUE(readText("0 HEAD\n0 @I1@INDI\n1 SEX M\n0 @W2@ _WITN\n0 @F1@FAMI\n0 TRLR\n").ok());
    EXPECT_EQ(seen().lines, (QStringList{QStringLiteral("id:I1"), QString(), QStringLiteral("1|SEX|M"),
                                         QStringLiteral("id:W2"), QStringLiteral("_WITN"),
                                         QStringLiteral("id:F1"), QString()}));
}

TEST_F(ReadFrame, ChildStatusNames)
{
    seen().atRecordStart = [](TGedcomReader& f) {
        for (int i = 0; i < 10; ++i)
            if (!f.CompatCSTA[std::size_t(i)].isEmpty())
                seen().lines.append(QString::number(i) + u'=' + f.CompatCSTA[std::size_t(i)]);
    };
    // A CSTA record takes the next line only when it is deeper.
    ASSERT_TRUE(readText("0 HEAD\n0 @C3@ CSTA\n1 NAME Adopted\n0 @C5@ CSTA\n0 @F1@ FAM\n0 TRLR\n").ok());
    EXPECT_EQ(seen().lines, (QStringList{QStringLiteral("id:F1"), QStringLiteral("3=Adopted")}));
}

TEST_F(ReadFrame, OnlyTheFirstSubmitterIsRead)
{
    GedcomRecordReaders.READsubm = &CollectingReader;
    const TGedcomReadResult result =
        readText("0 HEAD\n0 @U1@ SUBM\n1 NAME First\n0 @U2@ SUBM\n1 NAME Second\n0 TRLR\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(seen().lines, (QStringList{QStringLiteral("id:U1"), QStringLiteral("1|NAME|First")}));
    EXPECT_TRUE(
        logText().contains(QStringLiteral("Line #4:only one SUBMitter per file supported SUBM @U2@")));
    EXPECT_EQ(result.skippedLines, 1);
}

TEST_F(ReadFrame, RecordKindsWithoutReaderAreCounted)
{
    ResetRecordReaders();
    const TGedcomReadResult result =
        readText("0 HEAD\n0 @I1@ INDI\n1 SEX M\n0 @F1@ FAM\n0 @S1@ SOUR\n0 TRLR\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.skippedRecords, 3);
}

TEST_F(ReadFrame, ReaderExceptionIsLoggedAndTheRecordSkipped)
{
    seen().handler = [](TGedcomReader& f) {
        if (f.keyIs("BAD"))
            throw std::runtime_error("boom");
        seen().lines.append(f.keyString());
    };
    const TGedcomReadResult result =
        readText("0 HEAD\n0 @I1@ INDI\n1 OK\n1 BAD x\n2 BELOW\n1 AFTER\n0 @I2@ INDI\n1 OK\n0 TRLR\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(seen().lines, (QStringList{QStringLiteral("id:I1"), QStringLiteral("OK"),
                                         QStringLiteral("id:I2"), QStringLiteral("OK")}));
    EXPECT_TRUE(logText().contains(QStringLiteral("Line #4:Exception: boom BAD x\r\n")));
    // The rest of the record at its level is out of place now.
    EXPECT_TRUE(logText().contains(QStringLiteral("Line #6:indentation fault AFTER \r\n")));
}

TEST_F(ReadFrame, FailureRestoresTheReaderState)
{
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        NewFamTree();
        seen().handler = [kind](TGedcomReader&) {
            if (kind == 0)
                throw GedcomIoError("disk gone");
            throw std::bad_alloc();
        };
        ImportLog* before = importLog();
        options.TryToLock = true;
        const TGedcomReadResult result = readText("0 HEAD\n0 @I1@ INDI\n1 SEX M\n0 TRLR\n");
        EXPECT_EQ(result.status, TGedcomReadStatus::Failed);
        EXPECT_EQ(result.error, kind == 0 ? QStringLiteral("disk gone") : QStringLiteral("out of memory"));
        EXPECT_FALSE(FAMtree->isloading);
        EXPECT_FALSE(FAMtree->INDIviduals->IDhashTable);
        EXPECT_FALSE(FAMtree->Notes->IDhashTable);
        EXPECT_FALSE(FAMtree->Locations->IDhashTable);
        EXPECT_EQ(importLog(), before);
        EXPECT_FALSE(HaveLock());
    }
}

TEST_F(ReadFrame, FilesThatCannotBeReadOrAreNoGedcom)
{
    TGedcomReadResult result = readFile(m_folder + QStringLiteral("/missing.ged"));
    EXPECT_EQ(result.status, TGedcomReadStatus::CannotOpen);
    EXPECT_FALSE(FAMtree->isloading);
    EXPECT_FALSE(FAMtree->INDIviduals->IDhashTable);
    EXPECT_EQ(readFile(m_folder).status, TGedcomReadStatus::CannotOpen);

    result = readText("This is a letter,\nnot a family file.\n");
    EXPECT_EQ(result.status, TGedcomReadStatus::NotGedcom);
    EXPECT_FALSE(FAMtree->isloading);
    EXPECT_EQ(readText(QByteArray()).status, TGedcomReadStatus::NotGedcom);
    EXPECT_EQ(readText("0 TRLR\n").status, TGedcomReadStatus::NotGedcom);
    EXPECT_TRUE(readText("0 HEAD\n0 TRLR\n").ok());
}

TEST_F(ReadFrame, LockingReadKeepsTheFileLocked)
{
    options.TryToLock = true;
    const QString path = writeFile("0 HEAD\n0 TRLR\n", QStringLiteral("locked.ged"));
    ASSERT_TRUE(readFile(path).ok());
    EXPECT_TRUE(options.TryToLock);
    EXPECT_TRUE(HaveLock());
    EXPECT_EQ(LockedName(), path);
    // Merging the open file into itself reads it like any other file.
    options.TryToLock = false;
    EXPECT_TRUE(readFile(path).ok());
    EXPECT_TRUE(HaveLock());
    ClearLock();
    EXPECT_FALSE(HaveLock());
    EXPECT_TRUE(LockedName().isEmpty());
}

namespace {

struct CountingPrompt final : UserPrompt {
    bool askYesNo(const QString& question) override
    {
        ++asked;
        lastQuestion = question;
        return answer;
    }
    int asked = 0;
    bool answer = true;
    QString lastQuestion;
};

int freeNotes()
{
    return FAMtree->Notes->count();
}

} // namespace

TEST_F(ReadFrame, ProblemsBecomeNotesWhenTheSettingOrTheUserSaysSo)
{
    const QByteArray text =
        "0 HEAD\n0 @X1@ XYZ first\n1 A one\n2 B two\n1 C three\n0 @X2@ XYZ\n1 D\n0 TRLR\n";
    CountingPrompt prompt;
    options.prompt = &prompt;

    options.ExceptionsToNotesSetting = etnToNotes;
    TGedcomReadResult result = readText(text);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.skippedLines, 4);
    ASSERT_EQ(freeNotes(), 2);
    EXPECT_EQ(FAMtree->Notes->Items(0)->Text,
              (QStringList{QStringLiteral("XYZ first @X1@"), QStringLiteral("A one"), QStringLiteral("B two"),
                           QStringLiteral("C three")}));
    EXPECT_EQ(prompt.asked, 0);

    NewFamTree();
    options.ExceptionsToNotesSetting = etnNoNotes;
    ASSERT_TRUE(readText(text).ok());
    EXPECT_EQ(freeNotes(), 0);
    EXPECT_EQ(prompt.asked, 0);

    // Asking: at most once per file, at the first line a block skip passes over.
    NewFamTree();
    options.ExceptionsToNotesSetting = etnUndecided;
    ASSERT_TRUE(readText(text).ok());
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_EQ(prompt.lastQuestion, getLNG(8530));
    EXPECT_EQ(freeNotes(), 2);

    // A problem without lines below and without a record never asks.
    NewFamTree();
    ASSERT_TRUE(readText("0 HEAD\n1 SOUR X\n0 @X1@ XYZ\n0 TRLR\n").ok());
    EXPECT_EQ(prompt.asked, 1);
}

TEST_F(ReadFrame, ASettingThatDecidesKeepsEvenAStrayFirstLineButNoDecodingNotice)
{
    CountingPrompt prompt;
    options.prompt = &prompt;
    options.ExceptionsToNotesSetting = etnToNotes;
    // The stray line comes before any record could ask; the broken character is read with
    // its line, so a note of it would hold the line twice.
    ASSERT_TRUE(readText("1 STRAY before the header\n0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NOTE x\xC3\n"
                         "0 TRLR\n")
                    .ok());
    ASSERT_EQ(freeNotes(), 1);
    EXPECT_EQ(FAMtree->Notes->Items(0)->Text, QStringList{QStringLiteral("STRAY before the header")});
    EXPECT_TRUE(logText().contains(QStringLiteral("malformed UTF-8"))) << logText().toStdString();
    EXPECT_EQ(prompt.asked, 0);
}

namespace {

struct RecordingSink final : ProgressSink {
    void setPosition(float percent, double) override { positions.append(percent); }
    void finish() override { ++finished; }
    QList<float> positions;
    int finished = 0;
};

} // namespace

TEST_F(ReadFrame, ProgressFromZeroToHundred)
{
    RecordingSink sink;
    options.progress = &sink;
    ASSERT_TRUE(readText("0 HEAD\n0 TRLR\n").ok());
    ASSERT_GE(sink.positions.size(), 2);
    EXPECT_EQ(sink.positions.first(), 0.0f);
    EXPECT_EQ(sink.positions.last(), 100.0f);
    EXPECT_EQ(sink.finished, 1);
}

TEST_F(ReadFrame, LogFileName)
{
    EXPECT_TRUE(MakeLogFilename(QStringLiteral("/some/where/a.b.ged"))
                    .endsWith(QStringLiteral("/tuvo/a.b-import.log")));
    ASSERT_TRUE(readText("0 HEAD\n0 TRLR\n").ok());
    EXPECT_EQ(FAMtree->LOGfilename, MakeLogFilename(m_folder + QStringLiteral("/test.ged")));
    EXPECT_TRUE(QFile::exists(FAMtree->LOGfilename));
}

TEST_F(ReadFrame, GoldenImportLogOfAMalformedFile)
{
    options.ExceptionsToNotesSetting = etnNoNotes;
    QFile golden(tuvo::test::dataPath(QStringLiteral("gedcom/malformed-import.log")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    ASSERT_TRUE(readFile(tuvo::test::dataPath(QStringLiteral("gedcom/malformed.ged"))).ok());
    EXPECT_EQ(logText().toStdString(), golden.readAll().toStdString());
}

TEST_F(ReadFrame, RecordsWriteToTheImportLogWhileTheFileIsRead)
{
    seen().handler = [](TGedcomReader&) { LogImportProblem(QStringLiteral("the record says so")); };
    const TGedcomReadResult result = readText("0 HEAD\n0 @I1@ INDI\n1 SEX M\n0 TRLR\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.problems, 1);
    EXPECT_EQ(logText(), QStringLiteral("the record says so\r\n"));
    EXPECT_EQ(importLog(), nullptr);
}

TEST_F(ReadFrame, OneSampleInUtf8AndBothUtf16Orders)
{
    GedcomRecordReaders.ReadSource = &CollectingReader;
    GedcomRecordReaders.ReadRepository = &CollectingReader;
    GedcomRecordReaders.READsubm = &CollectingReader;
    QStringList first;
    for (const char* name : {"555SAMPLE.GED", "555SAMPLE16BE.GED", "555SAMPLE16LE.GED"}) {
        SCOPED_TRACE(name);
        NewFamTree();
        seen().lines.clear();
        const TGedcomReadResult result =
            readFile(tuvo::test::dataPath(QStringLiteral("gedcom/") + QLatin1String(name)));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.problems, 0) << logText().toStdString();
        EXPECT_GT(seen().lines.size(), 50);
        if (first.isEmpty())
            first = seen().lines;
        else
            EXPECT_EQ(seen().lines, first);
    }
}

TEST_F(ReadFrame, LinesAcrossBlockBoundaries)
{
    // Enough lines of changing length that lines, CR LF pairs and surrogate pairs fall on
    // the edges of the input blocks.
    QString text = QStringLiteral("0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n");
    QStringList expected{QStringLiteral("id:I1")};
    for (int i = 0; i < 12000; ++i) {
        const QString value = QString::number(i) + QString(i % 37, u'x')
                              + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("é");
        text += QStringLiteral("1 NOTE ") + value + QStringLiteral("\r\n");
        expected.append(QStringLiteral("1|NOTE|") + value);
    }
    text += QStringLiteral("0 TRLR\r\n");
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form);
        NewFamTree();
        seen().lines.clear();
        ASSERT_TRUE(readText(form == 0 ? text.toUtf8() : encodeUtf16(text, true, true)).ok());
        EXPECT_EQ(seen().lines, expected);
    }
}

TEST_F(ReadFrame, ProblemNotesNeedAKeyOrValueAndGoToTheRecord)
{
    CountingPrompt prompt;
    options.prompt = &prompt;
    options.ExceptionsToNotesSetting = etnUndecided;
    seen().handler = [](TGedcomReader& f) {
        const int notesBefore = FAMtree->Notes->count();
        f.GEDCOMerror(1, QStringLiteral("nothing to keep"), QString(), false, nullptr, QString());
        EXPECT_EQ(FAMtree->Notes->count(), notesBefore);
    };
    // Severity 1 with a record asks, and the note goes to the record.
    ASSERT_TRUE(readText("0 HEAD\n0 @I1@ INDI\n1 X y\n0 TRLR\n").ok());
    EXPECT_EQ(prompt.asked, 0); // no record given: no question
    EXPECT_TRUE(logText().contains(QStringLiteral("Line #3:nothing to keep  \r\n")));

    NewFamTree();
    seen().handler = [](TGedcomReader& f) {
        auto* place = new TLocation(QStringLiteral("Here"));
        f.GEDCOMerror(1, QStringLiteral("odd line:"), true, place);
        EXPECT_EQ(place->NotesCount(), 1);
        if (place->NotesCount() == 1) {
            EXPECT_EQ(place->Note(0)->Text, (QStringList{QStringLiteral("X y"), QStringLiteral("Z below")}));
        }
    };
    ASSERT_TRUE(readText("0 HEAD\n0 @I1@ INDI\n1 X y\n2 Z below\n0 TRLR\n").ok());
    EXPECT_EQ(prompt.asked, 1);
}
