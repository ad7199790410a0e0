#include "model/SharedText.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(SharedTextTest, CopiesShareTheTextAndAssigningMakesItsOwn)
{
    TSharedText place = QStringLiteral("Hamburg");
    const TSharedText copy = place;
    EXPECT_EQ(&copy.text(), &place.text()); // one stored text
    place = QStringLiteral("Hamburg");      // the same text keeps it
    EXPECT_EQ(&copy.text(), &place.text());
    place += QStringLiteral(", Germany");
    EXPECT_EQ(place, QStringLiteral("Hamburg, Germany"));
    EXPECT_EQ(copy, QStringLiteral("Hamburg")); // the copy is left as it was
    EXPECT_NE(place, copy);
    EXPECT_EQ(TSharedText(QStringLiteral("Hamburg")), copy); // equal texts compare equal
}

TEST(SharedTextTest, AnEmptyTextHoldsNothing)
{
    TSharedText text;
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(text.text(), QString());
    text += QString();
    EXPECT_TRUE(text.isEmpty());
    text += QStringLiteral("Bern");
    EXPECT_EQ(text, QStringLiteral("Bern"));
    text = QString();
    EXPECT_TRUE(text.isEmpty());
    text = QStringLiteral("Bern");
    text.clear();
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(sizeof(TSharedText), sizeof(void*));
}

} // namespace
} // namespace tuvo
