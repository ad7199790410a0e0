/*
 * Runs the person editor over GEDCOM files on disk and checks that looking at people leaves the
 * data alone while an edit reaches the tree and the saved file. The fixture replaces the tree in
 * the global FAMtree with the sample family and clears its changed mark, so a later Touched()
 * speaks for the editor. The tests compare text dumps of the tree, modification stamps or the
 * bytes of a saved file. A test that loads another file must free the current tree first, because
 * read() creates a new one without freeing the old.
 */
#include "editors/person/IndiForm.h"

#include "controls/WexoSmartEdit.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/GedcomWriter.h"
#include "gedcom/ReaderDispatch.h"
#include "model/Event.h"
#include "model/Individual.h"
#include "model/TreeDump.h"
#include "model/StringTools.h"
#include "tests/editors/PersonEditorFixture.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The person editor on the bundled sample family file.
class IndiFormSampleTest : public test::PersonEditorFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the GEDCOM reading is installed that read() depends
        // on. The tree present at that point is freed before the sample is loaded.
        PersonEditorFixture::SetUp();
        InstallGedcomReading();
        FreeFamTree();
        read(test::sourcePath(QStringLiteral("resources/samples/family.ged")));
    }
    static void read(const QString& file)
    {
        NewFamTree();
        TGedcomReadOptions options;
        options.filename = file;
        options.ExceptionsToNotesSetting = etnNoNotes;
        // A failed ASSERT returns from read() only; the calling test still runs on, with whatever
        // tree is there.
        ASSERT_TRUE(READgedcomFile(options).ok());
        // Clears the changed mark after loading, so that the Touched() checks report what the
        // editor did.
        TreeUntouch();
    }
    // The dump without the facts of the file itself (its name, size, date).
    static QStringList recordLines(QStringList lines)
    {
        lines.removeIf([](const QString& line) { return IsFileFactLine(line); });
        return lines;
    }
    // Writes the current tree to a temporary file and returns its path. The caller removes the
    // file.
    static QString save()
    {
        const QString file = CreateTempFile();
        TGedcomWriteOptions options;
        options.filename = file;
        WRITEgedcomFile(options);
        return file;
    }
};

TEST_F(IndiFormSampleTest, ShowingEveryPersonWithoutTypingChangesNothing)
{
    // A saved copy first, so that what saving adds (UIDs) is in both dumps.
    const QString first = save();
    FreeFamTree();
    read(first);
    QFile::remove(first);
    // The reference dump is taken after one save and reload, so both dumps have been through the
    // writer and the reader.
    const QStringList before = DumpTree(*FAMtree);
    ASSERT_GT(FAMtree->INDIviduals->count(), 0);
    auto* form = dynamic_cast<TIndiForm*>(windows.open(TWindowKind::IndiForm));
    ASSERT_TRUE(form);
    form->show();
    for (TIndividual* person : *FAMtree->INDIviduals) {
        form->showPerson(person, nullptr);
        // The view without a partnership comes first, then one view for each marriage; a person
        // with none gets just the first.
        for (int i = 0; i < person->MarriageCount(); ++i)
            form->showPerson(person, person->GetMarriage(i));
    }
    form->close();
    // Asked before save() and the reload, while the tree is still the one the editor worked on.
    EXPECT_FALSE(FAMtree->Touched());
    const QString file = save();
    FreeFamTree();
    read(file);
    const QStringList after = DumpTree(*FAMtree);
    QFile::remove(file);
    EXPECT_EQ(recordLines(after).join(u'\n').toStdString(), recordLines(before).join(u'\n').toStdString());
}

TEST_F(IndiFormSampleTest, AnEditedDateReachesTheSavedFile)
{
    TIndividual* person = FAMtree->INDIviduals->Items(0);
    TIndiForm* form = editor(person);
    QLineEdit* birth = form->IndiEventEditor(1).Date;
    // Day, month, year: 3.4.1777 has to come out as 3 APR 1777 in the file.
    replaceText(birth, QStringLiteral("3.4.1777"));
    leave(birth);
    form->close();
    EXPECT_TRUE(FAMtree->Touched());
    const QString file = save();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QFile::remove(file);
    EXPECT_TRUE(text.contains("1 BIRT\r\n2 DATE 3 APR 1777") || text.contains("1 BIRT\n2 DATE 3 APR 1777"));
}

TEST_F(IndiFormSampleTest, ASurnameWithSlashesIsNotRewrittenByShowingIt)
{
    FreeFamTree();
    read(test::sourcePath(QStringLiteral("tests/data/editors/slash-surname.ged")));
    TIndividual* hans = FAMtree->INDIviduals->Items(0);
    // The test means something only if the slash survived reading, so this is required before the
    // editor opens.
    ASSERT_TRUE(hans->GetLastName().contains(u'/')) << hans->GetLastName().toStdString();
    const QStringList before = DumpTree(*FAMtree);
    const TDateTime stamp = hans->Modification();
    for (const bool partnership : {false, true}) {
        TIndiForm* form = editor(hans, partnership ? hans->GetMarriage(0) : nullptr);
        EXPECT_EQ(form->Lastname->text(), hans->GetLastName());
        form->Lastname->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < 6; ++i)
            leave(QApplication::focusWidget());
        test::saveScreenshot(form->grab().toImage(), QStringLiteral("person-editor-slash-surname"));
        form->close();
        // Deletes posted with deleteLater() wait for an event loop; carrying them out here lets
        // the second pass start with the closed editor gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(hans->Modification(), stamp);
    // The full dumps are compared, file facts included, because nothing was saved or read again in
    // between.
    EXPECT_EQ(DumpTree(*FAMtree).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    // An edit of the field still writes it, cleaned as typed names are.
    TIndiForm* form = editor(hans);
    replaceText(form->Lastname, QStringLiteral("Meyer / Mayr"));
    leave(form->Lastname);
    form->close();
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_NE(hans->GetLastName(), QStringLiteral("Meyer / Maier"));
}

} // namespace
} // namespace tuvo
