/*
 * Checks the UI services that answer dialogs with nobody at the screen. The services report
 * through a callback, which the fixture appends to a list of lines. Each test calls the services,
 * then compares both the returned answer and the lines collected. Message boxes take their default
 * button, questions get Yes, and choosers come back empty.
 */
#include "uicore/UnattendedUiServices.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

class UnattendedUiServicesTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The expected lines hold English captions and question text, so the language must be set
        // before any call.
        setLanguage(lngENGLISH);
    }
    // Declared before the services, so it is built before and destroyed after the callback that
    // writes to it.
    QStringList said;
    TUnattendedUiServices services{[this](const QString& line) { said << line; }};
};

TEST_F(UnattendedUiServicesTest, AMessageBoxTakesItsDefaultButtonAndSaysSo)
{
    struct Case {
        int flags;
        int answer;
        const char* word;
    } cases[] = {
        {MB_OK | MB_ICONASTERISK, IDOK, "OK"},
        {MB_YESNO | MB_ICONQUESTION, IDYES, "Yes"},
        {MB_YESNO | MB_DEFBUTTON2, IDNO, "No"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, "Cancel"},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, "Cancel"},
        {MB_RETRYCANCEL, IDRETRY, "Retry"},
        // A default button beyond the box's buttons is its first.
        {MB_OK | MB_DEFBUTTON3, IDOK, "OK"},
    };
    for (const Case& c : cases) {
        // Lines pile up across calls; without this the second case would compare two lines with
        // one.
        said.clear();
        EXPECT_EQ(services.messageBox(QStringLiteral("Make\nnotes?"), QStringLiteral("Tuvo!"), c.flags),
                  c.answer)
            << c.flags;
        // The line break in "Make\nnotes?" is expected as a space, keeping each report on one
        // line.
        EXPECT_EQ(said,
                  QStringList{QStringLiteral("answered %1: Tuvo!: Make notes?").arg(QLatin1String(c.word))});
    }
}

TEST_F(UnattendedUiServicesTest, AQuestionIsAnsweredYesWithoutStoppingItForGood)
{
    bool stopped = false;
    EXPECT_TRUE(services.confirm(8527, &stopped));
    EXPECT_FALSE(stopped);
    EXPECT_EQ(said, QStringList{QStringLiteral("answered Yes: Save changes to the current layout?")});
    // A question the user stopped is not asked, so nothing is said.
    said.clear();
    stopped = true;
    EXPECT_TRUE(services.confirm(8527, &stopped));
    EXPECT_TRUE(said.isEmpty());
}

TEST_F(UnattendedUiServicesTest, ChoosersAreCancelled)
{
    // A value other than zero, so that a cancelled chooser resetting the filter would show.
    int filter = 2;
    EXPECT_TRUE(
        services.getOpenFileName(nullptr, QStringLiteral("Open"), QString(), QStringLiteral("*.ged"), &filter)
            .isEmpty());
    EXPECT_EQ(filter, 2);
    EXPECT_TRUE(services.getSaveFileName(nullptr, QStringLiteral("Save As"), QString(), QString()).isEmpty());
    EXPECT_TRUE(services.getExistingDirectory(nullptr, QStringLiteral("Folder"), QString()).isEmpty());
    EXPECT_FALSE(services.chooseColor(nullptr, 0x0000FF).has_value());
    QString value = QStringLiteral("kept");
    services.inputTextOK(8527, value);
    EXPECT_EQ(value, QStringLiteral("kept"));
    // Five choosers were called above, so five lines, in call order.
    EXPECT_EQ(said.size(), 5);
    EXPECT_TRUE(said[0].contains(QLatin1String("\"Open\" cancelled")));
}

} // namespace
} // namespace tuvo
