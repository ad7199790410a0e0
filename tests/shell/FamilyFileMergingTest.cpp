/*
 * Runs the main window's merge command against small GEDCOM texts and checks what the open tree,
 * the message boxes, the title and other windows show afterwards. The tests write their texts into
 * the test folder, open one as the tree, queue another for the file dialog and run the command.
 * Results are read from the global FAMtree, where merged records are appended after those already
 * there, so counts taken before a merge serve as indexes after it. One test loads an older file
 * instead of merging, to check the conversions made on opening.
 */
#include "tests/shell/MainFormFixture.h"

#include "editors/person/IndiForm.h"
#include "editors/merge/MergeAutoForm.h"
#include "editors/valueindex/NamesForm.h"
#include "gedcom/LineInput.h"
#include "gedcom/ReaderDispatch.h"
#include "model/Event.h"
#include "model/FamilyDocument.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Submitter.h"
#include "model/TreeDump.h"
#include "records/sources/SourcesForm.h"
#include "settings/ui/Confirm.h"
#include "shell/MainRibbon.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

namespace tuvo {
namespace {

using test::MainFormTest;

// John has a _UID and Mary has none, so a merged person with John's UID is how the tests make
// someone arrive twice. There is no source record here, and merged texts reuse the ids @U1@, @I1@
// and @I2@ for records of their own.
constexpr const char* kOwnFile = "0 HEAD\n1 SOUR OWN\n2 VERS 2.0\n1 CHAR UTF-8\n1 SUBM @U1@\n"
                                 "0 @U1@ SUBM\n1 NAME Ann Smith\n"
                                 "0 @I1@ INDI\n1 NAME John /Smith/\n1 _UID 00112233445566778899AABBCCDDEEFF\n"
                                 "0 @I2@ INDI\n1 NAME Mary /Smith/\n"
                                 "0 TRLR\n";

// Each test gets a fresh fixture, so own and ownSize describe the tree that this test opened. They
// hold nothing useful until startWithOwnFile has run.
class FileMergingTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The task checks would add tasks while a file opens and leave the tree modified, but the
        // tests need it unmodified at the start. The setting is written here, ahead of the start
        // call in each test.
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    }
    // Returns the full path under the test folder and replaces an existing file of that name. A
    // failed open is recorded without ending the test. The text reaches the file before the caller
    // uses it, because the QFile flushes and closes when it goes out of scope on return.
    QString writeGedcom(const QString& name, const QByteArray& text)
    {
        const QString file = folder + u'/' + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return file;
    }
    // The program with the own file open and nothing modified.
    void startWithOwnFile()
    {
        own = writeGedcom(QStringLiteral("own.ged"), kOwnFile);
        start(withFile(own));
        // An ASSERT in a helper returns from the helper alone, and the calling test goes on. The
        // tree must be unmodified here, since tests check later that the merge is what marked it.
        ASSERT_NE(FAMtree, nullptr);
        ASSERT_FALSE(FAMtree->Touched());
        // Kept because a merge reads a second file, whose size must not replace this one.
        ownSize = FAMtree->GEDfilesize;
    }
    // The file name is queued first, because the command asks for it while it runs. The event turn
    // afterwards handles what the command left posted, so callers check a settled state.
    void mergeByDialog(const QString& file)
    {
        ui->files.push_back(file);
        form->files().FileMergeExecute();
        QApplication::processEvents();
    }
    // Looks the window up in the registry without opening it. The check is for any widget under
    // this kind, so it works with the real search window and with the plain QWidget some tests
    // register instead.
    bool duplicateSearchOpened() const { return form->windows().window(TWindowKind::MergeAutoForm) != nullptr; }

    QString own;
    std::int32_t ownSize = 0;
};

TEST_F(FileMergingTest, TheMergedRecordsCiteASourceNamingTheFileAndItsSubmitters)
{
    startWithOwnFile();
    // With a plain widget as the search window, a search opened by mistake would show up in the
    // registry without doing any work of its own.
    form->windows().setFactory(TWindowKind::MergeAutoForm, [] { return new QWidget(); });
    // The ids @U1@ and @I1@ also occur in the own file, but Peter's UID differs from John's, so
    // nobody comes twice. The submitter has a two-line address to show how its lines are split.
    const QString second = writeGedcom(
        QStringLiteral("second.ged"),
        "0 HEAD\n1 SOUR OTHER\n2 VERS 9.1\n1 CHAR UTF-8\n1 SUBM @U1@\n"
        "0 @U1@ SUBM\n1 NAME Bob Miller\n1 ADDR Main Street 1\n2 CONT Springfield\n1 PHON 555\n1 FAX 556\n"
        "1 EMAIL bob@example.org\n1 WWW www.example.org\n"
        "0 @I1@ INDI\n1 NAME Peter /Miller/\n1 _UID FFEEDDCCBBAA99887766554433221100\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n"
        "0 TRLR\n");
    const int sourcesBefore = FAMtree->SOURces->count();

    mergeByDialog(second);

    // The merge adds a source of its own, although the merged text has no SOUR record. It is
    // appended, so the old count is its index: with 0 sources before, it is Items(0).
    ASSERT_EQ(FAMtree->SOURces->count(), sourcesBefore + 1);
    const TSource* source = FAMtree->SOURces->Items(sourcesBefore);
    EXPECT_EQ(source->title, QStringList{QFileInfo(second).absoluteFilePath()});
    EXPECT_EQ(source->Abbr, QStringLiteral("second.ged"));
    // The submitter's fields become separate entries in the order name, address, phone, fax, mail,
    // web. The CONT line makes the address two entries and an empty entry ends the list, which
    // gives 8.
    EXPECT_EQ(source->Author, (QStringList{"Bob Miller", "Main Street 1", "Springfield", "555", "556",
                                           "bob@example.org", "www.example.org", ""}));
    ASSERT_EQ(FAMtree->INDIviduals->count(), 3);
    // John and Mary hold the indexes 0 and 1, so Peter is Items(2). The text gives him no
    // citation, so the one found on him was added by the merge.
    const TIndividual* merged = FAMtree->INDIviduals->Items(2);
    ASSERT_EQ(merged->SourceCitsCount(), 1);
    EXPECT_EQ(merged->SourceCit(0)->source(), source);
    EXPECT_EQ(FAMtree->INDIviduals->Items(0)->SourceCitsCount(), 0);
    ASSERT_EQ(FAMtree->FAMilies->count(), 1);
    EXPECT_EQ(FAMtree->FAMilies->Items(0)->SourceCit(0)->source(), source);
    // The tree keeps the facts of its own file.
    EXPECT_EQ(FAMtree->GEDSource.Software, QStringLiteral("OWN"));
    EXPECT_EQ(FAMtree->GEDSource.Version, QStringLiteral("2.0"));
    EXPECT_EQ(FAMtree->GEDfilesize, ownSize);
    EXPECT_EQ(FAMtree->GEDfilename, own);
    EXPECT_EQ(FAMtree->FileSubmitter->Name, QStringLiteral("Ann Smith"));
    // No person came twice: the work is done.
    EXPECT_FALSE(duplicateSearchOpened());
    // With no duplicates to show, the command ends with this one box. When a person does come
    // twice, the search window opens and no box appears.
    ASSERT_EQ(ui->boxes.size(), 1u) << ui->boxes[0].text.toStdString();
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("Operation done."));
    EXPECT_EQ(ui->boxes[0].caption, QStringLiteral("Done."));
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("own* \u2014 Tuvo!"));
}

TEST_F(FileMergingTest, TheOpenTreesOwnRecordsStayAsTheyWere)
{
    startWithOwnFile();
    form->windows().setFactory(TWindowKind::MergeAutoForm, [] { return new QWidget(); });
    // The pointers are kept so that the checks after the merge can tell the same objects from
    // equal copies.
    TIndividual* john = FAMtree->INDIviduals->Items(0);
    TIndividual* mary = FAMtree->INDIviduals->Items(1);
    const TSubmitter* submitter = FAMtree->FileSubmitter;
    // An own record linked to a merged one by mistake could get a new change time, so the times
    // are compared as well as the contents.
    const TDateTime johnChanged = john->Modification();
    const TDateTime maryChanged = mary->Modification();
    const QByteArray johnUid = john->UIDHex(0);

    // The merged file uses the open file's ids for records of its own, and links them.
    mergeByDialog(writeGedcom(QStringLiteral("reused-ids.ged"),
                              "0 HEAD\n1 SOUR OTHER\n1 CHAR UTF-8\n1 SUBM @U1@\n"
                              "0 @U1@ SUBM\n1 NAME Bob Miller\n"
                              "0 @I1@ INDI\n1 NAME Peter /Miller/\n1 BIRT\n2 DATE 1900\n1 FAMS @F1@\n1 NOTE @N1@\n"
                              "0 @I2@ INDI\n1 NAME Susan /Miller/\n1 FAMS @F1@\n"
                              "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                              "0 @N1@ NOTE about Peter\n"
                              "0 TRLR\n"));

    ASSERT_EQ(FAMtree->INDIviduals->count(), 4);
    ASSERT_EQ(FAMtree->FAMilies->count(), 1);
    const TFamily* family = FAMtree->FAMilies->Items(0);
    // In the merged text @I1@ is Peter, while in the own file it is John. The family has to point
    // at Items(2) and Items(3), the persons read together with it.
    EXPECT_EQ(family->Husband, FAMtree->INDIviduals->Items(2));
    EXPECT_EQ(family->Wife, FAMtree->INDIviduals->Items(3));
    EXPECT_EQ(FAMtree->INDIviduals->Items(2)->NotesCount(), 1);
    // If the merged links were resolved to the own file's persons, John would now have Peter's
    // birth, note and marriage, and Mary would have Susan's marriage. The loop variable hides the
    // fixture's path of the same name.
    for (const TIndividual* own : {john, mary}) {
        SCOPED_TRACE(getname(own).toStdString());
        EXPECT_EQ(own->MarriageCount(), 0);
        EXPECT_EQ(own->EventCount(), 0);
        EXPECT_EQ(own->NotesCount(), 0);
        EXPECT_EQ(own->SourceCitsCount(), 0);
    }
    EXPECT_EQ(FAMtree->INDIviduals->Items(0), john);
    EXPECT_EQ(FAMtree->INDIviduals->Items(1), mary);
    EXPECT_EQ(getname(john), QStringLiteral("Smith, John"));
    EXPECT_EQ(getname(mary), QStringLiteral("Smith, Mary"));
    EXPECT_EQ(john->Modification(), johnChanged);
    EXPECT_EQ(mary->Modification(), maryChanged);
    EXPECT_EQ(john->UIDHex(0), johnUid);
    EXPECT_EQ(FAMtree->FileSubmitter, submitter);
    EXPECT_EQ(submitter->Name, QStringLiteral("Ann Smith"));
}

TEST_F(FileMergingTest, AMergeWhileTheFamilyFileIsBusyIsRefusedAndAddsNothing)
{
    startWithOwnFile();
    const QString second = writeGedcom(QStringLiteral("second.ged"),
                                       "0 HEAD\n0 @I1@ INDI\n1 NAME Peter /Miller/\n0 TRLR\n");
    const int persons = FAMtree->INDIviduals->count();
    const int sources = FAMtree->SOURces->count();
    {
        // As while a timed save or another reading runs the event loop.
        const TFamilyDocument::Work saving(OpenDocument(), TDocumentActivity::writing);
        // The Work object keeps the document busy until the end of this block, so the whole
        // command runs while it is in force.
        mergeByDialog(second);
    }
    EXPECT_EQ(FAMtree->INDIviduals->count(), persons);
    EXPECT_EQ(FAMtree->SOURces->count(), sources);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("Could not open ") + QFileInfo(second).absoluteFilePath() + QStringLiteral(": ") + DocumentBusyText());
    // Leaving the block ended the busy state, and the second attempt below depends on that.
    EXPECT_FALSE(OpenDocument().busy());

    // Afterwards the same file merges.
    ui->boxes.clear();
    mergeByDialog(second);
    // Peter arrives once, so the refused attempt left no part of him behind.
    EXPECT_EQ(FAMtree->INDIviduals->count(), persons + 1);
}

TEST_F(FileMergingTest, PersonsArrivingTwiceGoToTheDuplicateSearch)
{
    startWithOwnFile();
    form->windows().setFactory(TWindowKind::MergeAutoForm, [] { return new QWidget(); });
    // The id @I7@ differs from John's @I1@, while the name and the UID are the same.
    mergeByDialog(writeGedcom(QStringLiteral("again.ged"),
                                  "0 HEAD\n1 SOUR OTHER\n1 CHAR UTF-8\n"
                                  "0 @I7@ INDI\n1 NAME John /Smith/\n1 _UID 00112233445566778899AABBCCDDEEFF\n"
                                  "0 TRLR\n"));
    // Both records stay in the tree, 2 + 1 = 3, because the merge does not join them itself.
    EXPECT_EQ(FAMtree->INDIviduals->count(), 3);
    EXPECT_TRUE(duplicateSearchOpened());
    // The search window takes the place of the closing "Done." box.
    EXPECT_TRUE(ui->boxes.empty());
}

// The dialog cancelled, or a file that cannot be read: the tree keeps its records, yet the
// command leaves it marked modified.
// The program's own search window lists the person that came twice.
TEST_F(FileMergingTest, ASharedUidOpensTheDuplicateSearchWithThePair)
{
    startWithOwnFile();
    mergeByDialog(writeGedcom(QStringLiteral("again.ged"),
                              "0 HEAD\n1 SOUR OTHER\n1 CHAR UTF-8\n"
                              "0 @I7@ INDI\n1 NAME John /Smith/\n1 _UID 00112233445566778899AABBCCDDEEFF\n"
                              "0 TRLR\n"));
    QApplication::processEvents();
    // This test sets no factory, so the registry holds the real search window and the cast
    // succeeds.
    auto* search = qobject_cast<TMergeAutoForm*>(form->windows().window(TWindowKind::MergeAutoForm));
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->isVisible());
    ASSERT_EQ(search->mergelist().size(), 1u);
    // In the pair, keepindi is the person just read, Items(2), and mergeindi is the John who was
    // in the tree before, Items(0).
    EXPECT_EQ(search->mergelist()[0].couple.keepindi, FAMtree->INDIviduals->Items(2));
    EXPECT_EQ(search->mergelist()[0].couple.mergeindi, FAMtree->INDIviduals->Items(0));
    EXPECT_EQ(search->Heading->text(), QStringLiteral("Found Duplicates"));
}

TEST_F(FileMergingTest, ACancelledOrFailedMergeKeepsTheRecordsAndMarksTheTree)
{
    struct Case {
        const char* name;
        QString file; // empty: the dialog is cancelled
        bool errorBox;
    };
    const Case cases[] = {
        {"cancelled", QString(), false},
        {"missing file", QStringLiteral("missing.ged"), true},
        {"not a family file", QStringLiteral("picture.jpg"), true},
    };
    startWithOwnFile();
    // This file exists but holds no GEDCOM, so its case fails on the contents and not on a missing
    // file.
    writeGedcom(QStringLiteral("picture.jpg"), QByteArrayLiteral("\xff\xd8\xff\xe0 no GEDCOM at all"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the tree modified, so the own file is loaded again to start each
        // case from an unmodified tree.
        ASSERT_TRUE(form->files().LoadFile(own));
        ASSERT_FALSE(FAMtree->Touched());
        const int persons = FAMtree->INDIviduals->count();
        const int sources = FAMtree->SOURces->count();
        // Cleared after the loading, so that the count below covers the merge alone.
        ui->boxes.clear();
        // With nothing queued in ui->files the dialog counts as cancelled, so the command is run
        // directly here.
        if (c.file.isEmpty())
            form->files().FileMergeExecute();
        else
            mergeByDialog(folder + u'/' + c.file);
        EXPECT_EQ(FAMtree->INDIviduals->count(), persons);
        EXPECT_EQ(FAMtree->SOURces->count(), sources);
        EXPECT_EQ(FAMtree->GEDfilename, own);
        // This holds for the cancelled case too, where no file was chosen.
        EXPECT_TRUE(FAMtree->Touched());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("own* \u2014 Tuvo!"));
        // A failure gives one box, which names the file. A cancelled dialog gives none, not even
        // the closing one.
        ASSERT_EQ(ui->boxes.size(), c.errorBox ? 1u : 0u);
        if (c.errorBox) {
            EXPECT_TRUE(ui->boxes[0].text.contains(c.file));
        }
    }
}

// Reading that stops on a failing disk after many records were read: the tree is as it was
// before the merge, the error box says so and no "Done." follows.
TEST_F(FileMergingTest, AMergeThatFailsMidwayTakesBackWhatItRead)
{
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    form->windows().setFactory(TWindowKind::MergeAutoForm, [] { return new QWidget(); });
    // The records refer to each other, often before the target has been read, so taking them back
    // has to undo links as well as records. The _TODO record is where the replaced reader throws,
    // and @I3@ after it is not reached.
    const QString broken = writeGedcom(
        QStringLiteral("broken.ged"),
        "0 HEAD\n1 SOUR OTHER\n1 CHAR UTF-8\n1 SUBM @U1@\n1 _HOME @I1@\n"
        "0 @U1@ SUBM\n1 NAME Bob Miller\n"
        "0 @I1@ INDI\n1 NAME Peter /Miller/\n1 _UID FFEEDDCCBBAA99887766554433221100\n1 NOTE @N1@\n"
        "1 BIRT\n2 DATE 1900\n2 PLAC Nowhere Town\n1 OBJE @O1@\n1 SOUR @S1@\n2 PAGE 7\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Eve /Miller/\n1 FAMS @F1@\n1 _STP\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 PLAC Elsewhere\n"
        "0 @N1@ NOTE A shared note\n"
        "0 @O1@ OBJE\n1 FILE picture.jpg\n"
        "0 @S1@ SOUR\n1 TITL Parish book\n1 REPO @R1@\n"
        "0 @R1@ REPO\n1 NAME Archive\n"
        "0 @P1@ _LOC\n1 NAME Far Away\n"
        "0 @T1@ _TODO\n1 DESC here the disk fails\n"
        "0 @I3@ INDI\n1 NAME Never /Read/\n"
        "0 TRLR\n");
    // The dump is compared whole, including the lines about the file itself, so those facts have
    // to survive as well.
    const QStringList before = DumpTree(*FAMtree);
    const QString logBefore = FAMtree->LOGfilename;
    const int persons = FAMtree->INDIviduals->count();
    // The counter is global, so a citation taken out of the tree but not freed would still show as
    // a difference. Peter's SOUR line makes sure that one is read.
    const int citations = int(debugSOURCECITcounter);
    const TRecordReaderFunc taskReader = GedcomRecordReaders.ReadTask;
    // The table of record readers is global, and replacing its task entry makes the failure come
    // at a fixed point. The old entry is put back before the first check, because an ASSERT that
    // returned early would leave the throwing reader in place for later tests.
    GedcomRecordReaders.ReadTask = [](TGedcomReader&) { throw GedcomIoError("Cannot read broken.ged: I/O error"); };
    mergeByDialog(broken);
    GedcomRecordReaders.ReadTask = taskReader;

    EXPECT_EQ(FAMtree->INDIviduals->count(), persons);
    EXPECT_EQ(DumpTree(*FAMtree), before);
    EXPECT_EQ(FAMtree->LOGfilename, logBefore);
    EXPECT_EQ(debugSOURCECITcounter, citations);
    // Peter had this UID, so finding nobody shows that the lookup by UID has forgotten him too,
    // not just the list of persons.
    EXPECT_EQ(FAMtree->FindByUID(HexToUID("FFEEDDCCBBAA99887766554433221100")), nullptr);
    EXPECT_FALSE(duplicateSearchOpened());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->boxes[0].text.contains(QStringLiteral("broken.ged"))) << ui->boxes[0].text.toStdString();
    EXPECT_NE(ui->boxes[0].caption, QStringLiteral("Done."));
    // As after every merge, the tree counts as modified.
    EXPECT_TRUE(FAMtree->Touched());
}

// A file written by version 1 of the program: qualities 1 and 3 swapped back, a MARC event
// made a wedding and a MARS event a contract. Only in German is the type of the weddings
// asked for, once.
TEST_F(FileMergingTest, VersionOneFilesAreConvertedAsTheyOpen)
{
    // The two MARC events and the one MARS event differ in number, so the counts below show which
    // conversion each went through.
    const QString old = writeGedcom(
        QStringLiteral("old.ged"),
        "0 HEAD\n1 SOUR TUVO\n2 VERS 1.4\n1 CHAR UTF-8\n"
        "0 @I1@ INDI\n1 NAME Hans /Huber/\n1 SOUR @S1@\n2 QUAY 1\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 MARC\n2 DATE 1925\n1 MARC\n2 DATE 1930\n1 MARS\n2 DATE 1924\n"
        "0 @S1@ SOUR\n1 TITL Kirchenbuch\n"
        "0 TRLR\n");
    struct Case {
        TLanguages language;
        QString entered;
        // The numbers of the input prompts expected, in order. The list is empty where no question
        // may come.
        std::vector<int> asked;
        QString type;
    };
    // The German case answers one prompt and expects that answer on both weddings. The English
    // case queues an answer that must stay unused and expects an empty type.
    const Case cases[] = {
        {lngGERMAN, QStringLiteral("kirchlich"), {5995}, QStringLiteral("kirchlich")},
        {lngENGLISH, QStringLiteral("unused"), {}, QString()},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        // Set before loading, because the question comes up while the file opens.
        setLanguage(c.language);
        ui->inputsAsked.clear();
        ui->inputs = {c.entered};
        ASSERT_TRUE(form->files().LoadFile(old));
        EXPECT_EQ(ui->inputsAsked, c.asked);
        const TIndividual* person = FAMtree->INDIviduals->Items(0);
        ASSERT_EQ(person->SourceCitsCount(), 1);
        // The file says QUAY 1, and swapping 1 and 3 makes it 3.
        EXPECT_EQ(person->SourceCit(0)->Quality, 3);
        const TFamily* family = FAMtree->FAMilies->Items(0);
        ASSERT_EQ(family->EventCount(), 3);
        // Each event becomes one string of code and type, so both are counted together. An empty
        // type leaves a trailing blank, which the strings compared below have as well.
        QStringList events;
        for (int i = 0; i < family->EventCount(); ++i)
            events << QStringLiteral("%1 %2").arg(int(family->GetEvent(i)->code)).arg(family->GetEvent(i)->eventtype);
        EXPECT_EQ(events.count(QStringLiteral("%1 %2").arg(int(evMARR)).arg(c.type)), 2) << events.join(u'|').toStdString();
        // The one contract is the former MARS event. Had it also gone through the rule for MARC,
        // there would be 3 weddings and no contract.
        EXPECT_EQ(events.count(QStringLiteral("%1 ").arg(int(evMARC))), 1) << events.join(u'|').toStdString();
        EXPECT_FALSE(FAMtree->Touched());
    }
}

// The open windows show what a merge brought at once, each rebuilt once.
TEST_F(FileMergingTest, TheOpenWindowsShowTheMergedRecordsAtOnce)
{
    startWithOwnFile();
    form->windows().setFactory(TWindowKind::MergeAutoForm, [] { return new QWidget(); });
    form->EnableMenusNow(false);
    form->ribbon()->action(QStringLiteral("EditLastNames"))->trigger();
    auto* surnames = qobject_cast<TNamesForm*>(form->windows().window(TWindowKind::LastNamesForm));
    ASSERT_NE(surnames, nullptr);
    auto* sources = qobject_cast<TSourcesForm*>(form->windows().open(TWindowKind::SourcesForm));
    ASSERT_NE(sources, nullptr);
    // The chart writes its calls into log, so log has to outlive it. closeGraphs at the end closes
    // the chart while log still exists.
    QStringList log;
    auto* chart = new test::FakeChartWindow(QStringLiteral("chart"), log);
    form->AddGraphForm(chart);
    // The person editor on John, a new surname typed and not yet written.
    TIndividual* john = FAMtree->INDIviduals->Items(0);
    form->ShowObject(john);
    auto* editor = qobject_cast<TIndiForm*>(form->windows().window(TWindowKind::IndiForm));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->currentindi(), john);
    QApplication::processEvents();
    editor->Lastname->setText(QStringLiteral("Smyth"));
    const auto listsSurname = [surnames](const QString& surname) {
        return !surnames->Listbox->findItems(surname, Qt::MatchExactly).isEmpty();
    };
    // Both checks come before the merge, so that a Miller found later must have come from it.
    ASSERT_TRUE(listsSurname(QStringLiteral("Smith")));
    ASSERT_FALSE(listsSurname(QStringLiteral("Miller")));
    // Drops the calls made while the windows were set up, so that the count below covers the merge
    // alone.
    log.clear();

    ui->files.push_back(writeGedcom(QStringLiteral("millers.ged"),
                                    "0 HEAD\n1 SOUR OTHER\n1 CHAR UTF-8\n"
                                    "0 @I1@ INDI\n1 NAME Peter /Miller/\n1 SOUR @S1@\n"
                                    "0 @I2@ INDI\n1 NAME Susan /Miller/\n"
                                    "0 @S1@ SOUR\n1 TITL Parish book\n"
                                    "0 TRLR\n"));
    // Called directly because mergeByDialog would run the event loop afterwards, and the windows
    // have to be current without that.
    form->files().FileMergeExecute();

    // Without waiting for the event loop.
    EXPECT_TRUE(listsSurname(QStringLiteral("Miller")));
    // There are at least two, the Parish book of the text and the source the merge adds for the
    // file.
    ASSERT_GE(FAMtree->SOURces->count(), 2);
    for (const TSource* source : *FAMtree->SOURces) {
        SCOPED_TRACE(source->Abbr.toStdString());
        EXPECT_TRUE(sources->nodeIndex(source).isValid());
    }
    // A count of 2 would mean that one merge rebuilt the chart twice.
    EXPECT_EQ(log.count(QStringLiteral("chart.ApplyChanges")), 1) << log.join(u' ').toStdString();
    // The editor wrote what was typed before it showed its person again.
    EXPECT_EQ(john->GetLastName(), QStringLiteral("Smyth"));
    EXPECT_EQ(editor->Lastname->text(), QStringLiteral("Smyth"));
    form->windows().closeGraphs();
}

} // namespace
} // namespace tuvo
