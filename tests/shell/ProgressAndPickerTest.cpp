#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "shell/PersonPickerStandIn.h"
#include "shell/ProgressForm.h"
#include "shell/ShellEngineHost.h"
#include "tests/shell/MainFormFixture.h"

#include <QAbstractEventDispatcher>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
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

TEST_F(ProgressAndPickerTest, ThePickerNarrowsTheListAsTheUserTypes)
{
    start(withFile(family));
    TIndividual* current = FAMtree->INDIviduals->Items(7);
    TPersonPickerDialog picker(QStringLiteral("Person"), false, {current});
    EXPECT_EQ(picker.shownPersons().size(), std::size_t(FAMtree->INDIviduals->count()));
    EXPECT_EQ(picker.chosen(), TPickedPersons{current});
    EXPECT_TRUE(picker.okButton()->isEnabled());
    saveScreenshot(picker.grab().toImage(), QStringLiteral("picker-en"));

    const QString surname = getname(current).section(u',', 0, 0);
    picker.filterEdit()->setText(surname.toLower());
    const TPickedPersons shown = picker.shownPersons();
    EXPECT_GT(shown.size(), 0u);
    EXPECT_LT(shown.size(), std::size_t(FAMtree->INDIviduals->count()));
    for (TIndividual* p : shown)
        EXPECT_TRUE(getnameanddates(p).contains(surname, Qt::CaseInsensitive));
    // The person chosen before is still among them and stays chosen.
    EXPECT_EQ(picker.chosen(), TPickedPersons{current});

    picker.filterEdit()->setText(QStringLiteral("no such name at all"));
    EXPECT_TRUE(picker.shownPersons().empty());
    EXPECT_TRUE(picker.chosen().empty());
    EXPECT_FALSE(picker.okButton()->isEnabled());

    setLanguage(lngGERMAN);
    TPersonPickerDialog german(getLNG(5010), true, {current});
    EXPECT_EQ(german.okButton()->text(), getLNG(3000));
    saveScreenshot(german.grab().toImage(), QStringLiteral("picker-multi-de"));
}

TEST_F(ProgressAndPickerTest, SeveralChosenPersonsSurviveTheFilter)
{
    start(withFile(family));
    TIndividual* current = FAMtree->INDIviduals->Items(0);
    TPersonPickerDialog picker(QStringLiteral("Person"), true, {current});
    EXPECT_EQ(picker.chosen(), TPickedPersons{current});

    const TPickedPersons all = picker.shownPersons();
    TIndividual* other = all.back() == current ? all.front() : all.back();
    picker.filterEdit()->setText(getnameanddates(other));
    ASSERT_FALSE(picker.shownPersons().empty());
    EXPECT_EQ(picker.shownPersons().front(), other);
    picker.choose(0);
    picker.filterEdit()->clear();
    const TPickedPersons chosen = picker.chosen();
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), current), chosen.end());
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), other), chosen.end());
}

TEST_F(ProgressAndPickerTest, TheStandInAnswersThePickerPort)
{
    start(withFile(family));
    TPersonPickerStandIn standIn(form.get());
    const TPickedPersons all(FAMtree->INDIviduals->begin(), FAMtree->INDIviduals->end());

    onModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TPersonPickerDialog*>(modal);
        ASSERT_TRUE(dialog);
        dialog->choose(0);
        dialog->choose(1);
        dialog->okButton()->click();
    });
    const TPickedPersons several =
        standIn.SelectIndis(modeSelect, QStringLiteral("Person"), genderDontCare, nullptr, {});
    EXPECT_EQ(several.size(), 2u);

    onModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TPersonPickerDialog*>(modal);
        ASSERT_TRUE(dialog);
        dialog->reject();
    });
    EXPECT_EQ(standIn.SelectIndi(modeSelect, QStringLiteral("Person"), genderDontCare, all[3], {}, {}),
              nullptr);

    onModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TPersonPickerDialog*>(modal);
        ASSERT_TRUE(dialog);
        dialog->okButton()->click();
    });
    EXPECT_EQ(standIn.SelectIndi(modeSelect, QStringLiteral("Person"), genderDontCare, all[3], {}, {}),
              all[3]);

    // Creating a person is not the stand-in's: no dialog, nobody.
    EXPECT_EQ(standIn.SelectIndi(modeNew, QStringLiteral("Person"), genderDontCare, nullptr, {}, {}),
              nullptr);
}

} // namespace
} // namespace tuvo::test
