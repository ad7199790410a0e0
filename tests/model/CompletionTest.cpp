/*
 * Checks which suggestions a typed beginning brings up, first through BuildLastnameLookup over the
 * surnames of a tree, then through TCompletionCollector fed with text or UTF-8 bytes. Values are
 * offered one at a time, and appendTo then adds the outcome to the caller's list. The cases expect
 * nothing for two typed letters, no regard to case, one entry for spellings that differ only in
 * case, and no suggestions at all once twenty different values match.
 */
#include "model/Completion.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::TreeTest;

void addSurnames(const QStringList& surnames)
{
    for (const QString& surname : surnames)
        test::addPerson(QStringLiteral("Ann"), surname, female);
}

QStringList numbered(const QString& stem, int count)
{
    QStringList names;
    // Numbers from 100 up all have three digits, so the order of the texts is also the order of
    // the numbers. Counting from 1 would put 10 before 2.
    for (int i = 0; i < count; ++i)
        names << stem + QString::number(100 + i);
    return names;
}

TEST_F(TreeTest, SurnameSuggestionsFollowTheSharedRule)
{
    addSurnames({QStringLiteral("Smith"), QStringLiteral("SMITH"), QStringLiteral("smithers"),
                 QStringLiteral("Smyth"), QStringLiteral("Müller"), QStringLiteral("MÜLLER"),
                 QStringLiteral("Mülheim"), QString()});
    // These two groups sit on either side of the limit: 19 matches are all suggested, 20 give
    // none.
    addSurnames(numbered(QStringLiteral("Nineteen"), 19));
    addSurnames(numbered(QStringLiteral("Twenty"), 20));
    addSurnames(numbered(QStringLiteral("Many"), 200));
    const struct {
        const char* typed;
        QStringList suggested;
    } cases[] = {
        {"Sm", {}},
        {"smi", {QStringLiteral("Smith"), QStringLiteral("smithers")}},
        {"SMITHE", {QStringLiteral("smithers")}},
        {"mül", {QStringLiteral("Mülheim"), QStringLiteral("Müller")}},
        {"MÜLL", {QStringLiteral("Müller")}},
        {"xyz", {}},
        {"Nin", numbered(QStringLiteral("Nineteen"), 19)},
        {"Twe", {}},
        {"Man", {}},
    };
    for (const auto& c : cases) {
        // An entry already in the list shows that suggestions are appended and do not replace what
        // is there.
        QStringList items{QStringLiteral("kept")};
        BuildLastnameLookup(items, QString::fromUtf8(c.typed));
        EXPECT_EQ(items, QStringList{QStringLiteral("kept")} + c.suggested) << c.typed;
    }
}

TEST(Completion, PlainTextsFollowTheSameRule)
{
    // The value "Ne" is shorter than the typed text and drops out, while "new" equals it and is
    // suggested.
    TCompletionCollector places(u"new");
    for (const char* place : {"New York", "Newark", "NEW YORK", "Neustadt", "Ne", "new"})
        places.offer(QString::fromUtf8(place));
    QStringList items;
    places.appendTo(items);
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("new"), QStringLiteral("New York"), QStringLiteral("Newark")}));
}

// Values held as UTF-8 are compared without decoding them first; they must be suggested
// exactly when their decoded text would be.
TEST(Completion, Utf8ValuesMatchAsTheirDecodedText)
{
    const QByteArray values[] = {
        "\xC3\xB8rsted",         // lower-case non-ASCII first letter
        "\xC3\x98RSTED",         // upper-case
        "Orsted",                // ASCII look-alike
        "\xC3\xB8r",             // shorter than the typed text
        "\xC3\xB8rs\xFF",        // an invalid byte after the prefix
        "\xC3rsted",             // a lead byte without its continuation
        "\xC0\xB8rsted",         // an overlong form
        "\xF0\x9F\x98\x80rs",    // a four-byte code point
        "\xC4\xB1rs",            // dotless i, upper-cased to I
        "Irs",                   //
        "\xED\xA0\x80rs",        // an encoded surrogate
    };
    // U+FFFD is what decoding puts in place of invalid bytes, so typing it must find broken values
    // too: the lone lead byte before "rsted" decodes to U+FFFD followed by "rsted".
    for (const QString& typed : {QStringLiteral("ØRS"), QStringLiteral("ørs"), QStringLiteral("irs"),
                                QStringLiteral("\U0001F600rs"), QString(QChar(0xFFFD)) + QStringLiteral("rs")}) {
        for (const QByteArray& value : values) {
            // New collectors for each pair keep earlier values from affecting the result. The test
            // does not say which values match, only that both ways agree.
            TCompletionCollector asBytes(typed);
            TCompletionCollector asText(typed);
            asBytes.offerUtf8(value);
            asText.offer(QString::fromUtf8(value));
            QStringList fromBytes, fromText;
            asBytes.appendTo(fromBytes);
            asText.appendTo(fromText);
            EXPECT_EQ(fromBytes, fromText) << typed.toStdString() << " / " << value.toHex().toStdString();
        }
    }
}

TEST(Completion, ASurnameOfManyPersonsIsSuggestedOnce)
{
    TCompletionCollector suggestions(u"mül");
    // Fifty offers of one name are far above the limit of twenty, so the name appears only if
    // different values are counted and not offers.
    for (int i = 0; i < 50; ++i)
        suggestions.offerUtf8("M\xC3\xBCller");
    suggestions.offerUtf8("M\xC3\x9CLLER");
    QStringList items;
    suggestions.appendTo(items);
    EXPECT_EQ(items, QStringList{QStringLiteral("Müller")});
}

} // namespace
} // namespace tuvo
