// The text helpers of window translation.

#include "settings/ui/TranslationTexts.h"
#include "controls/WexoCarousel.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(TranslationTextsTest, StripHotkeyAndEllipsis)
{
    EXPECT_EQ(StripHotkey(QStringLiteral("Save &as")), QStringLiteral("Save as"));
    EXPECT_EQ(StripHotkey(QStringLiteral("&Save && &quit")), QStringLiteral("Save && &quit"));
    EXPECT_EQ(StripHotkey(QStringLiteral("Plain")), QStringLiteral("Plain"));
    EXPECT_EQ(StripEllipsis(QStringLiteral("Open...")), QStringLiteral("Open"));
    EXPECT_EQ(StripEllipsis(QStringLiteral("Wait... and see...")), QStringLiteral("Wait... and see..."));
    EXPECT_EQ(StripEllipsis(QStringLiteral("...")), QString());
    EXPECT_EQ(StripEllipsis(QStringLiteral("Open..")), QStringLiteral("Open.."));
}

TEST(TranslationTextsTest, ReplacePlaceholders)
{
    const struct {
        const char* text;
        const char* replacement;
        const char* expected;
    } kCases[] = {
        {"Open %NAME%", "(...)", "Open (...)"},
        {"%A% and %B%", "(...)", "(...) and (...)"},
        {"%%", "x", "x"},
        {"100% sure", "(...)", "100(...) sure"},
        {"a %b% c %d", "-", "a - c -d"},
        {"no placeholder", "(...)", "no placeholder"},
        {"%A%", "", ""},
        // A replacement holding a "%" is inserted once, not replaced again.
        {"%A% %B%", "%", "% %"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ReplacePlaceholders(QString::fromUtf8(c.text), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text;
    }
}

TEST(TranslationTextsTest, WordbreakMakesLinesOfAtMostSixty)
{
    const QString word60(60, u'x');
    const QString word70(70, u'y');
    const QString ten = QStringLiteral("abcdefghi "); // 10 characters
    const QString line59 =
        ten.repeated(5) + QStringLiteral("abcdefghi"); // a blank right after it is the 60th
    const struct {
        QString text;
        QString expected;
    } kCases[] = {
        {QStringLiteral("short hint"), QStringLiteral("short hint")},
        {QString(), QString()},
        {word60, word60},
        {word70, word70}, // no blank at all: stays whole
        // The last blank within the first 60 characters.
        {ten.repeated(13), ten.repeated(6).chopped(1) + QStringLiteral("\r\n") + ten.repeated(6).chopped(1)
                               + QStringLiteral("\r\n") + ten.chopped(0)},
        // A blank exactly at position 61 (index 60) is beyond the first 60: the next one found.
        {word60 + QStringLiteral(" rest"), word60 + QStringLiteral("\r\nrest")},
        // No blank in the first 60: the first one after them.
        {word70 + QStringLiteral(" tail and more"), word70 + QStringLiteral("\r\ntail and more")},
        // A long word after a break stays whole as the last line.
        {QStringLiteral("start ") + word70, QStringLiteral("start\r\n") + word70},
        {line59 + QStringLiteral(" next"), line59 + QStringLiteral("\r\nnext")},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(wordbreak(c.text), c.expected) << c.text.toStdString();
}

TEST(TranslationTextsTest, WordbreakOfAHundredThirtyCharacterHint)
{
    QString hint;
    while (hint.size() < 130)
        hint += QStringLiteral("word ");
    hint.truncate(130);
    const QStringList lines = wordbreak(hint).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 60) << line.toStdString();
    EXPECT_EQ(lines.join(u' '), hint);
}

} // namespace
} // namespace tuvo
