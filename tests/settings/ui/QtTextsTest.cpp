// Qt's own texts (its file dialog, the names of shortcut keys) follow the program's language,
// also when the language changes while the program runs.

#include "settings/Language.h"

#include "tests/settings/ui/UiTestSupport.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QKeySequence>

namespace tuvo {
namespace {

// The button captions of a file dialog of Qt's own, as a user sees them.
QStringList fileDialogButtons()
{
    QFileDialog dialog(nullptr, {}, test::tempRoot());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList captions;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            captions.append(button->text().remove(u'&'));
    return captions;
}

QString newFileShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText);
}

using QtTextsTest = test::TuvoTest;

TEST_F(QtTextsTest, FollowTheProgramsLanguageBackAndForth)
{
    const struct {
        TLanguages lng;
        const char* cancel;
        const char* shortcut;
    } cases[] = {
        {lngENGLISH, "Cancel", "Ctrl+N"},
        {lngGERMAN, "Abbrechen", "Strg+N"},
        {lngENGLISH, "Cancel", "Ctrl+N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cancel);
        setLanguage(c.lng);
        EXPECT_TRUE(fileDialogButtons().contains(QLatin1String(c.cancel)))
            << fileDialogButtons().join(u',').toStdString();
        EXPECT_EQ(newFileShortcut(), QLatin1String(c.shortcut));
    }
}

TEST_F(QtTextsTest, TheLanguageChosenAtStartCountsToo)
{
    InitLanguage(QStringLiteral("de_DE"));
    ASSERT_EQ(LNG, lngGERMAN);
    EXPECT_EQ(newFileShortcut(), QStringLiteral("Strg+N"));
    resetLanguage();
    EXPECT_EQ(newFileShortcut(), QStringLiteral("Ctrl+N"));
}

} // namespace
} // namespace tuvo
