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
    for (int i = 0; i < count; ++i)
        names << stem + QString::number(100 + i);
    return names;
}

TEST_F(TreeTest, SurnameSuggestionsFollowTheSharedRule)
{
    addSurnames({QStringLiteral("Smith"), QStringLiteral("SMITH"), QStringLiteral("smithers"),
                 QStringLiteral("Smyth"), QStringLiteral("Müller"), QStringLiteral("MÜLLER"),
                 QStringLiteral("Mülheim"), QString()});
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
        QStringList items{QStringLiteral("kept")};
        BuildLastnameLookup(items, QString::fromUtf8(c.typed));
        EXPECT_EQ(items, QStringList{QStringLiteral("kept")} + c.suggested) << c.typed;
    }
}

TEST(Completion, PlainTextsFollowTheSameRule)
{
    TCompletionCollector places(u"new");
    for (const char* place : {"New York", "Newark", "NEW YORK", "Neustadt", "Ne", "new"})
        places.offer(QString::fromUtf8(place));
    QStringList items;
    places.appendTo(items);
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("new"), QStringLiteral("New York"), QStringLiteral("Newark")}));
}

} // namespace
} // namespace tuvo
