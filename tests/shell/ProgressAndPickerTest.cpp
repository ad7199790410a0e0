#include "editors/IndiNewOrSelectForm.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "shell/ProgressForm.h"
#include "shell/ShellEngineHost.h"
#include "tests/shell/MainFormFixture.h"

#include <QAbstractEventDispatcher>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tuvo::test {
namespace {

using ProgressAndPickerTest = MainFormTest;

// Runs `act` on the modal dialog once it is open.
void onModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] { act(QApplication::activeModalWidget()); });
}

TEST_F(ProgressAndPickerTest, TheEnginesMessagesProgressAndCancel)
{
    start();
    TShellEngineHost host(form.get());
    host.setShowDelay(0);
    host.setRepaintInterval(0);
    host.message(QStringLiteral("The list was cut off."));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("The list was cut off."));
    EXPECT_EQ(ui->boxes[0].caption, kProgramCaption);

    host.progress(40);
    TProgressForm* window = host.progressForm();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->percent(), 40);
    EXPECT_TRUE(host.yield());
    saveScreenshot(window->grab().toImage(), QStringLiteral("progress-en"));

    window->cancelButton()->click();
    EXPECT_FALSE(host.yield());
    EXPECT_FALSE(host.yield()); // the work stops; it stays cancelled until it has

    // The event loop waiting again ends the work: the window goes, the cancel is forgotten.
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_FALSE(host.working());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(host.yield());
    EXPECT_EQ(window->percent(), 0);
    host.endWork();

    setLanguage(lngGERMAN);
    TShellEngineHost german(form.get());
    german.setShowDelay(0);
    german.progress(70);
    EXPECT_EQ(german.progressForm()->cancelButton()->text(), getLNG(3001));
    saveScreenshot(german.progressForm()->grab().toImage(), QStringLiteral("progress-de"));
    german.endWork();
}

TEST_F(ProgressAndPickerTest, TheMainWindowAsksThroughThePersonPicker)
{
    start(withFile(family));
    ASSERT_TRUE(dynamic_cast<TIndiSelect*>(personPicker()));
    static QStringList log; // the window outlives the test body: the main window closes it
    form->windows().setFactory(TWindowKind::IndiForm, [&] { return new FakeRecordWindow(QStringLiteral("Indi"), log); });
    TIndividual* chosen = nullptr;
    onModal([&](QWidget* modal) {
        auto* picker = qobject_cast<TIndiNewOrSelectForm*>(modal);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->mode(), modeSelect);
        picker->FillListBox();
        QListView* list = picker->ListView1;
        const QModelIndex third = list->model()->index(2, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(third).center());
        chosen = picker->selectedRowPersons().front();
        saveScreenshot(picker->grab().toImage(), QStringLiteral("main-window-picker-en"));
        QTest::mouseClick(picker->SelectButton, Qt::LeftButton);
    });
    form->EditEditIndiExecute();
    auto* editor = dynamic_cast<FakeRecordWindow*>(form->windows().window(TWindowKind::IndiForm));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(editor->shown, chosen);
}

} // namespace
} // namespace tuvo::test
