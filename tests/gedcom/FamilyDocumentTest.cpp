/*
 * Checks that several family files can be read side by side without touching each other's trees,
 * and that a document being read refuses a second reading or save. The fixture loads a locked file
 * into the open document, which FAMtree follows. The tests then read further files into separate
 * trees or documents and compare the open tree's address, records and lock with what they were
 * before. The last test works from inside a reading: the reader calls the prompt, and the prompt
 * tries two more readings and a save, storing the answers for the test to compare afterwards.
 */
#include "tests/gedcom/GedcomReadFixture.h"

#include "gedcom/GedcomWriter.h"
#include "gedcom/UserPrompt.h"
#include "model/FamilyDocument.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::gedread::RecordsReadTest;

// It has no family record, so a link that leaked in from another file would show up as a family or
// a marriage here.
constexpr const char* kOpenFile = "0 HEAD\n1 CHAR UTF-8\n"
                                  "0 @I1@ INDI\n1 NAME John /Open/\n"
                                  "0 @I2@ INDI\n1 NAME Mary /Open/\n"
                                  "0 TRLR\n";

// Names come in record order as "surname, given name", so one comparison checks the number, order
// and content of the records.
QStringList namesOf(const TFamTree& tree)
{
    QStringList names;
    for (const TIndividual* person : *tree.INDIviduals)
        names.append(getname(person));
    return names;
}

class FamilyDocumentTest : public RecordsReadTest {
protected:
    // The open document with its file read and locked.
    void openTheOpenFile()
    {
        openPath = writeFile(kOpenFile, QStringLiteral("open.ged"));
        // The options are used by later reads too, so the lock request is switched on for this one
        // reading only.
        options.TryToLock = true;
        ASSERT_TRUE(readFile(openPath).ok());
        options.TryToLock = false;
        ASSERT_EQ(namesOf(*FAMtree), (QStringList{"Open, John", "Open, Mary"}));
        ASSERT_TRUE(HaveLock());
    }

    QString openPath;
};

TEST_F(FamilyDocumentTest, TwoFilesReadIntoTreesOfTheirOwnLeaveTheOpenDocumentAlone)
{
    openTheOpenFile();
    TFamTree* open = OpenDocument().tree();
    // Kept as an address: a tree rebuilt with equal names would pass a comparison of names but not
    // of this pointer.
    const TIndividual* john = open->INDIviduals->Items(0);

    // The same ids as the open file's: each tree resolves them among its own records.
    TGedcomReadOptions first;
    // I1 is John in the open file and Anna here. WIFE @I1@ must therefore give this tree's first
    // person, and John must still have no marriage.
    first.filename = writeFile("0 HEAD\n0 @I1@ INDI\n1 NAME Anna /First/\n1 FAMS @F1@\n"
                               "0 @I2@ INDI\n1 NAME Bert /First/\n1 FAMS @F1@\n"
                               "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n0 TRLR\n",
                               QStringLiteral("first.ged"));
    TGedcomTreeRead firstRead = ReadGedcomTree(first);
    ASSERT_TRUE(firstRead.result.ok()) << firstRead.result.error.toStdString();

    // The second one locked for a document of its own.
    TFamilyDocument other;
    TGedcomReadOptions second;
    second.filename = writeFile("0 HEAD\n0 @I1@ INDI\n1 NAME Carl /Second/\n0 TRLR\n", QStringLiteral("second.ged"));
    second.TryToLock = true;
    // Ties the reading to this document, so that it holds the lock on second.ged while the open
    // document keeps its own on open.ged.
    second.document = &other;
    auto secondTree = std::make_unique<TFamTree>();
    ASSERT_TRUE(READgedcomFile(*secondTree, second).ok());
    // The tree is filled outside the document and handed over only once the reading has succeeded.
    other.exchangeTree(std::move(secondTree));

    EXPECT_EQ(namesOf(*firstRead.tree), (QStringList{"First, Anna", "First, Bert"}));
    ASSERT_EQ(firstRead.tree->FAMilies->count(), 1);
    EXPECT_EQ(firstRead.tree->FAMilies->Items(0)->Wife, firstRead.tree->INDIviduals->Items(0));
    EXPECT_EQ(namesOf(*other.tree()), QStringList{"Second, Carl"});
    EXPECT_TRUE(other.haveLock());
    EXPECT_EQ(other.lockedName(), second.filename);
    EXPECT_FALSE(other.busy());

    // The open document: the same tree with the same records, unmarked, its lock kept.
    EXPECT_EQ(OpenDocument().tree(), open);
    EXPECT_EQ(FAMtree, open);
    EXPECT_EQ(open->INDIviduals->Items(0), john);
    EXPECT_EQ(namesOf(*open), (QStringList{"Open, John", "Open, Mary"}));
    EXPECT_EQ(open->FAMilies->count(), 0);
    EXPECT_EQ(john->MarriageCount(), 0);
    EXPECT_FALSE(open->Touched());
    EXPECT_FALSE(open->isloading);
    EXPECT_EQ(open->GEDfilename, TFamTree::UnnamedFileName);
    EXPECT_EQ(LockedName(), openPath);
    EXPECT_FALSE(OpenDocument().busy());

    // A tree of its own that could not be read is given back empty; the open one stays.
    first.filename = m_folder + QStringLiteral("/missing.ged");
    const TGedcomTreeRead missing = ReadGedcomTree(first);
    EXPECT_EQ(missing.result.status, TGedcomReadStatus::CannotOpen);
    ASSERT_NE(missing.tree, nullptr);
    EXPECT_EQ(missing.tree->INDIviduals->count(), 0);
    EXPECT_EQ(FAMtree, open);
}

TEST_F(FamilyDocumentTest, ReplacingTheTreeOfADocumentThatIsNotOpenLeavesFamtree)
{
    TFamTree* open = FAMtree;
    TFamilyDocument other;
    other.newTree();
    EXPECT_EQ(FAMtree, open);
    // Passing null takes the tree out and leaves the document with none, so its file name is
    // empty. The caller now owns the tree and can give it to another document.
    std::unique_ptr<TFamTree> taken = other.exchangeTree(nullptr);
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(other.tree(), nullptr);
    EXPECT_TRUE(other.fileName().isEmpty());

    // The open document's own replacement moves FAMtree along.
    std::unique_ptr<TFamTree> before = OpenDocument().exchangeTree(std::move(taken));
    // The old tree is now owned by this variable and lives to the end of the test, so comparing
    // its address is sound.
    EXPECT_EQ(before.get(), open);
    EXPECT_EQ(FAMtree, OpenDocument().tree());
    EXPECT_EQ(OpenDocument().fileName(), TFamTree::UnnamedFileName);
}

// Asked while the open document's file is read: every second reading or save it tries is
// refused, in the user's language.
struct InterferingPrompt final : UserPrompt {
    // Runs in the middle of the outer reading, so each attempt below meets a busy document. The
    // attempts are stored in a fixed order: a reading for the document, a reading into its tree, a
    // save.
    bool askYesNo(const QString&) override
    {
        ++asked;
        TGedcomReadOptions again;
        again.filename = otherFile;
        again.document = &OpenDocument();
        TFamTree fresh;
        const TGedcomReadResult forDocument = READgedcomFile(fresh, again);
        refusals.append(forDocument.error);
        // The tree ends with this call, so what the test needs from it is noted now.
        freshStayedEmpty = fresh.INDIviduals->count() == 0;

        TGedcomReadOptions intoTheTreeBeingRead;
        intoTheTreeBeingRead.filename = otherFile;
        // No document is named here; the tree alone must be enough for the refusal.
        refusals.append(READgedcomFile(*FAMtree, intoTheTreeBeingRead).error);

        TGedcomWriteOptions save;
        save.filename = savedFile;
        try {
            WRITEgedcomFile(save);
            // A save that went through leaves this word in the list, which makes the comparison
            // with the refusal text fail.
            refusals.append(QStringLiteral("saved"));
        } catch (const EGedcomWriteError& e) {
            refusals.append(e.text());
        }
        return false;
    }
    QString otherFile;
    QString savedFile;
    int asked = 0;
    bool freshStayedEmpty = false;
    QStringList refusals;
};

TEST_F(FamilyDocumentTest, ReadingsAndSavesDuringAReadingAreRefusedInTheUsersLanguage)
{
    setLanguage(lngGERMAN);
    const QString refusal = QStringLiteral("Gerade wird eine andere Familiendatei gelesen oder gespeichert. "
                                           "Bitte versuchen Sie es erneut, wenn das beendet ist.");
    EXPECT_EQ(DocumentBusyText(), refusal);

    InterferingPrompt prompt;
    prompt.otherFile = writeFile("0 HEAD\n0 @I1@ INDI\n1 NAME Carl /Other/\n0 TRLR\n", QStringLiteral("other.ged"));
    // The file exists with known content, so a refused save that had still emptied or rewritten it
    // would be noticed.
    prompt.savedFile = writeFile("0 HEAD\n0 TRLR\n", QStringLiteral("saved.ged"));
    options.prompt = &prompt;
    options.document = &OpenDocument();
    // Left undecided, so that the reader has to ask and thereby calls the prompt.
    options.ExceptionsToNotesSetting = etnUndecided;
    // An unknown record with lines below it makes the reader ask its one question.
    const TGedcomReadResult result =
        readText("0 HEAD\n0 @I1@ INDI\n1 NAME John /Read/\n0 @X1@ XYZ\n1 A one\n0 TRLR\n");

    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(prompt.asked, 1);
    // One question gives three entries, one for each attempt.
    EXPECT_EQ(prompt.refusals, (QStringList{refusal, refusal, refusal}));
    EXPECT_TRUE(prompt.freshStayedEmpty);
    EXPECT_EQ(namesOf(*FAMtree), QStringList{"Read, John"});
    QFile saved(prompt.savedFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("0 HEAD\n0 TRLR\n"));

    // Once the reading is over the document takes the next one.
    EXPECT_FALSE(OpenDocument().busy());
    // The prompt is local to this test, and the next reading should run without it.
    options.prompt = nullptr;
    EXPECT_TRUE(readFile(prompt.otherFile).ok());
    // This reading adds to the tree already there, so John stays first and Carl follows.
    EXPECT_EQ(namesOf(*FAMtree), (QStringList{"Read, John", "Other, Carl"}));
}

} // namespace
} // namespace tuvo
