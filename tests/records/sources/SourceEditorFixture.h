/*
 * Provides the common ground for tests of the source editor: a family, a source to edit, and test
 * doubles in place of the main window, the UI services and the person picker. SetUp installs the
 * doubles before an editor can be opened, and TearDown removes them after the editor is gone. A
 * test opens the editor through open(), which stores it for the helpers that read the citation
 * list or type into the event grid.
 */
#pragma once

#include "controls/WexoListBox.h"
#include "editors/pickers/EventNewOrSelectForm.h"
#include "model/FamTree.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "editors/AttachmentPages.h"
#include "records/sources/EditSourceForm.h"
#include "records/sources/SourceCitationPane.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/ScriptedPicker.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/RecordServices.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

// An open source editor on a church book, the Smith family, and scripted dialogs.
namespace tuvo::test {

// Being inline, the constant is one object however many test files include this header, so the
// reset is registered once per program. The same holds for the next one.
inline const bool famTreeResetRegistered = addGlobalReset(&FreeFamTree);
inline const bool servicesResetRegistered = addGlobalReset(&resetRecordServices);

class SourceEditorTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        // The tree has to exist before the family and the book are created, as records enter the
        // current tree.
        NewFamTree();
        s = buildSmithFamily();
        book = new TSource;
        book->title = QStringList{QStringLiteral("Church book of St. Mary"), QStringLiteral("1850-1900")};
        book->Author = QStringList{QStringLiteral("Parish")};
        book->Abbr = QStringLiteral("Church book");
        installMainWindowPort(&mainWindow);
        auto fake = std::make_unique<ScriptedUiServices>();
        // The plain pointer is taken before the move, which leaves fake empty. Tests use it to
        // reach the double but do not own it.
        ui = fake.get();
        installUiServices(std::move(fake));
        installPersonPicker(&picker);
    }
    void TearDown() override
    {
        // The editor goes first, while the doubles are still installed for anything its destructor
        // calls. If it has already been destroyed, the QPointer is null and the delete does
        // nothing.
        delete editor.data();
        installPersonPicker(nullptr);
        installUiServices(nullptr);
        // The main window and the picker are members installed by address, so they must be
        // withdrawn before the fixture is destroyed.
        installMainWindowPort(nullptr);
        TuvoTest::TearDown();
    }
    // Attaches the new citation to the holder, whereas cit() below only makes one and leaves
    // attaching it to the caller.
    TSourceCit* cite(TRecordWithMMandNotesAndSources* holder, TSource* source, const QString& page = {})
    {
        auto* cit = new TSourceCit;
        cit->SetSource(source);
        cit->page = page;
        holder->AddSourceCit(cit);
        return cit;
    }
    static TSourceCit* cit(TSource* source)
    {
        auto* made = new TSourceCit;
        made->SetSource(source);
        return made;
    }
    // Has to run before citationRows() and editCell(), which use the editor without a null check.
    // Only the editor opened last is remembered and deleted in TearDown.
    TEditSourceForm* open(TSource* source, TSourceCit* cit = nullptr)
    {
        editor = TEditSourceForm::DoEditSource(source, cit);
        return editor;
    }
    QStringList citationRows() const
    {
        QStringList rows;
        for (int i = 0; i < editor->Citations->ListSourceCits->count(); ++i)
            rows << editor->Citations->ListSourceCits->item(i)->text();
        return rows;
    }
    // The row must exist. Its rectangle is in viewport coordinates, hence the click on the
    // viewport.
    void clickRow(QListWidget* list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Edits as a user would: open the cell, replace its whole text, confirm with Return. If no
    // cell editor opens, the assertion ends the helper before the null pointer is used.
    void editCell(int row, int column, const QString& text)
    {
        QTableWidget* grid = editor->SourceEvents;
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        // The open cell editor (closed ones linger until deleted later).
        QLineEdit* line = nullptr;
        for (QLineEdit* edit : grid->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible())
                line = edit;
        ASSERT_NE(line, nullptr);
        // Without the selection the typed text could be added to the old content instead of
        // replacing it.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }

    SmithFamily s{};
    TSource* book = nullptr;
    // A QPointer becomes null when the form is destroyed, so a test can close the editor without
    // leaving a dangling pointer for TearDown.
    QPointer<TEditSourceForm> editor;
    RecordingMainWindow mainWindow;
    ScriptedUiServices* ui = nullptr;
    ScriptedPicker picker;
};

} // namespace tuvo::test
