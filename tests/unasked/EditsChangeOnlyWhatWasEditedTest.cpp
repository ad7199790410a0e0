// An edit in an editor changes what was edited (and the edited record's change stamp), and
// nothing else; typing a field's own value again changes nothing.
#include "tests/unasked/UnaskedFixture.h"

#include "controls/WexoSmartEdit.h"
#include "editors/event/EditEventForm.h"
#include "editors/person/EditNameForm.h"
#include "editors/EditNoteForm.h"
#include "editors/NoteCommands.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Task.h"
#include "records/places/EditLocationForm.h"
#include "records/sources/EditSourceForm.h"
#include "records/sources/SourceCitationPane.h"
#include "records/tasks/EditTaskForm.h"
#include "shell/MainForm.h"
#include "uicore/MainWindowPort.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <ostream>

namespace tuvo::test {
namespace {

// One edit: the window that opens, the field typed into, the new text and the dump lines it
// changes ("-" before, "+" after). The records are looked up in the open tree when the edit
// runs.
struct FieldEdit {
    const char* what;
    std::function<void(TMainForm& form)> open;
    std::function<QWidget*(QWidget* window)> field;
    const char* text;
    std::vector<const char*> difference;
};

TIndividual* person(int i)
{
    return FAMtree->INDIviduals->Items(i);
}

TEvent* eventOf(int person, int event)
{
    return FAMtree->INDIviduals->Items(person)->GetEvent(event);
}

void openEventEditor(TMainForm& form, int person, int event)
{
    DoEditEvent(form.windows(), eventOf(person, event), true, true, QStringLiteral("Event"),
                FAMtree->INDIviduals->Items(person), false);
}

template <typename Form, typename Field> std::function<QWidget*(QWidget*)> fieldOf(Field* Form::*member)
{
    return [member](QWidget* window) -> QWidget* {
        auto* form = dynamic_cast<Form*>(window);
        return form ? form->*member : nullptr;
    };
}

// The fixture's records: INDI#1 Johann Georg with his birth (event 1, cited from the parish
// register) and death (event 5), INDI#2 Maria /Schmid/, the note under Johann's second name,
// the place record and the task. A changed record takes the test clock's moment as its stamp.
const FieldEdit kEdits[] = {
    {"name",
     [](TMainForm& form) { DoEditNames(form.windows(), person(1)); },
     fieldOf(&TEditNameForm::Lastname),
     "Berger",
     {"-INDI#2.NAME#1 TEXT: Maria /Schmid/ ", "-INDI#2.NAME#1 SURN: Schmid", "-INDI#2 CHAN: 43893.4201389",
      "+INDI#2.NAME#1 TEXT: Maria /Berger/ ", "+INDI#2.NAME#1 SURN: Berger", "+INDI#2 CHAN: 46370.5"}},
    {"date",
     [](TMainForm& form) { openEventEditor(form, 0, 0); },
     fieldOf(&TEditEventForm::Date),
     "13 MAR 1850",
     {"-INDI#1.EVEN#1 DATE: 12 MAR 1850", "+INDI#1.EVEN#1 DATE: 13 MAR 1850",
      "+INDI#1.EVEN#1 CHAN: 46370.5"}},
    {"place",
     [](TMainForm& form) { openEventEditor(form, 0, 0); },
     fieldOf(&TEditEventForm::Location),
     "Blaubeuren",
     {"-INDI#1.EVEN#1 PLAC: Ulm, Württemberg", "+INDI#1.EVEN#1 PLAC: Blaubeuren",
      "+INDI#1.EVEN#1 CHAN: 46370.5"}},
    {"event",
     [](TMainForm& form) { openEventEditor(form, 0, 4); },
     fieldOf(&TEditEventForm::Agency),
     "Town hall",
     {"+INDI#1.EVEN#5 AGNC: Town hall", "+INDI#1.EVEN#5 CHAN: 46370.5"}},
    {"source",
     [](TMainForm&) { mainWindowPort()->ShowObject(FAMtree->SOURces->Items(0)); },
     fieldOf(&TEditSourceForm::EditTitle),
     "Parish register of Ulm, volume 2",
     {"-SOUR#1 TITL: Parish register of Ulm", "+SOUR#1 TITL: Parish register of Ulm, volume 2",
      "+SOUR#1 CHAN: 46370.5"}},
    {"citation",
     [](TMainForm&) { mainWindowPort()->ShowObject(eventOf(0, 0)->SourceCit(0)); },
     [](QWidget* window) -> QWidget* {
         auto* editor = dynamic_cast<TEditSourceForm*>(window);
         return editor ? editor->Citations->EditPage : nullptr;
     },
     "p. 13",
     {"-INDI#1.EVEN#1.SOUR#1 PAGE: p. 12", "+INDI#1.EVEN#1.SOUR#1 PAGE: p. 13",
      "+INDI#1.EVEN#1.SOUR#1 CHAN: 46370.5"}},
    {"note",
     [](TMainForm&) { DoEditNote(FAMtree->Notes->Items(0)); },
     fieldOf(&TEditNoteForm::Memo),
     "One line only.",
     {"-INDI#1.NAME#2.NOTE#1 TEXT: Called so in the village.", "+INDI#1.NAME#2.NOTE#1 TEXT: One line only."}},
    {"place record",
     [](TMainForm&) { mainWindowPort()->ShowObject(FAMtree->Locations->Items(0)); },
     fieldOf(&TEditLocationForm::EditPLZ),
     "89073",
     {"+PLAC#1 POST: 89073", "+PLAC#1 CHAN: 46370.5"}},
    {"task",
     [](TMainForm&) { mainWindowPort()->ShowObject(FAMtree->TASKs->Items(0)); },
     fieldOf(&TEditTaskForm::Expenses),
     "12.5",
     {"+TASK#1 EXPENSES: 12.5", "+TASK#1 CHAN: 46370.5"}},
};

void PrintTo(const FieldEdit& edit, std::ostream* out)
{
    *out << edit.what;
}

class EditsChangeOnlyWhatWasEditedTest : public UnaskedTest, public ::testing::WithParamInterface<FieldEdit> {
protected:
    void SetUp() override
    {
        UnaskedTest::SetUp();
        openFamily(QStringLiteral("tests/data/unasked/unasked.ged"));
    }

    static QString textOf(QWidget* field)
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            return plain->toPlainText();
        return {};
    }
    // Types as a user does, letter by letter (any letter, not only those on the keys).
    static void typeInto(QWidget* field, const QString& text)
    {
        for (const QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(field, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Opens the window, replaces the field's text by typing and closes the window by its OK
    // (or its close box); returns what changed in the dump.
    QStringList type(const std::function<QString(QWidget* field)>& text)
    {
        const FieldEdit& edit = GetParam();
        const QStringList before = DumpTree(*FAMtree);
        const QSet<QWidget*> earlier = shownWindows();
        edit.open(*form);
        settle();
        QWidget* window = nullptr;
        for (QWidget* shown : shownWindows())
            if (!earlier.contains(shown))
                window = shown;
        QWidget* field = window ? edit.field(window) : nullptr;
        if (!field) {
            ADD_FAILURE() << "no window with the field came up";
            return {};
        }
        window->activateWindow();
        field->setFocus();
        const QString typed = text(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        typeInto(field, typed);
        EXPECT_EQ(textOf(field), typed);
        closeBy(Road::Ok, window);
        settle();
        closeOpenWindows();
        return dumpDifference(before, DumpTree(*FAMtree));
    }
};

TEST_P(EditsChangeOnlyWhatWasEditedTest, RetypingTheFieldsOwnValueChangesNothing)
{
    const QStringList difference = type([](QWidget* field) { return textOf(field); });
    EXPECT_TRUE(difference.isEmpty()) << difference.join(u'\n').toStdString();
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_P(EditsChangeOnlyWhatWasEditedTest, TheEditChangesItsFieldAndStampAlone)
{
    const QStringList difference = type([](QWidget*) { return QString::fromUtf8(GetParam().text); });
    QStringList expected;
    for (const char* line : GetParam().difference)
        expected.append(QString::fromUtf8(line));
    EXPECT_EQ(difference, expected) << difference.join(u'\n').toStdString();
    EXPECT_TRUE(FAMtree->Touched());
}

INSTANTIATE_TEST_SUITE_P(Fields, EditsChangeOnlyWhatWasEditedTest, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<FieldEdit>& info) {
                             return QString::fromLatin1(info.param.what).replace(u' ', u'_').toStdString();
                         });

} // namespace
} // namespace tuvo::test
