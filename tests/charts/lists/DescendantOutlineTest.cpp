#include "tests/charts/lists/ListTestSupport.h"

#include "charts/lists/OutlineKinds.h"

#include <gtest/gtest.h>

#include <climits>

namespace tuvo::test {
namespace {

class DescendantOutlineTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        RegisterOutlineKinds();
    }

    std::unique_ptr<TDescOutline> outline(TIndividual* start)
    {
        TIndividual* persons[] = {start};
        auto list = makeList<TDescOutline>(gtDescendantsOutline, persons);
        list->rendersettings->GenerationLimitDescendants = 100;
        return list;
    }

    // One line per entry: "+" for a descendant, "&" for a partner, "=" for a partnership.
    static QStringList outlineLines(const TDescOutline& list)
    {
        QStringList lines;
        for (int i = 0; i < list.replist.Count(); ++i) {
            const TRep* rep = list.replist.GetItem(i);
            if (const auto* person = dynamic_cast<const TIndiRep*>(rep))
                lines << (person->bloodline ? QStringLiteral("+") + person->saragossa_nr + QLatin1Char(' ')
                                            : QStringLiteral("&"))
                             + person->indi->GetFirstName();
            else if (const auto* family = dynamic_cast<const TFamRep*>(rep))
                lines << QStringLiteral("=") + QString::number(family->partnerno);
        }
        return lines;
    }
};

TEST_F(DescendantOutlineTest, ADescendantMetTwiceIsListedAgainWithoutPartnersAndChildren)
{
    // Rolf's grandchildren Carl and Dora, cousins, married; Dora is met first as Carl's
    // wife, then as Berta's daughter.
    TIndividual* rolf = addPerson(QStringLiteral("Rolf"), QStringLiteral("Stein"), male);
    TIndividual* wilma = addPerson(QStringLiteral("Wilma"), QStringLiteral("Stein"), female);
    TIndividual* anton = addPerson(QStringLiteral("Anton"), QStringLiteral("Stein"), male);
    TIndividual* berta = addPerson(QStringLiteral("Berta"), QStringLiteral("Stein"), female);
    TIndividual* xenia = addPerson(QStringLiteral("Xenia"), QStringLiteral("Kalb"), female);
    TIndividual* yorck = addPerson(QStringLiteral("Yorck"), QStringLiteral("Lamm"), male);
    TIndividual* carl = addPerson(QStringLiteral("Carl"), QStringLiteral("Stein"), male);
    TIndividual* dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Lamm"), female);
    TIndividual* emil = addPerson(QStringLiteral("Emil"), QStringLiteral("Stein"), male);
    TFamily* first = addFamily(rolf, wilma);
    addChild(first, anton);
    addChild(first, berta);
    addChild(addFamily(anton, xenia), carl);
    addChild(addFamily(yorck, berta), dora);
    addChild(addFamily(carl, dora), emil);
    // A second partnership without partner counts its children on.
    TFamily* alone = addFamily(rolf, nullptr);
    TIndividual* late = addPerson(QStringLiteral("Late"), QStringLiteral("Stein"), male);
    addChild(alone, late);

    auto list = outline(rolf);
    build(*list);
    const QStringList expected = {
        "+1 Rolf",     "=1",          "&Wilma", "+1.1 Anton",    "=1",         "&Xenia",
        "+1.1.1 Carl", "=1",          "&Dora",  "+1.1.1.1 Emil", "+1.2 Berta", "=1",
        "&Yorck",      "+1.2.1 Dora", "=2",     "+1.3 Late",
    };
    EXPECT_EQ(outlineLines(*list), expected);
    EXPECT_EQ(list->genmax, 4);
    EXPECT_EQ(list->caption(1), QStringLiteral("Descendants of Rolf Stein"));
}

TEST_F(DescendantOutlineTest, TheTitleOfAPersonWithoutNameSaysNoName)
{
    auto list = outline(addPerson(QString(), QString(), male));
    build(*list);
    EXPECT_EQ(list->caption(1), QStringLiteral("Descendants of (no name)"));
}

TEST_F(DescendantOutlineTest, ANarrowPageShrinksTheIndent)
{
    struct Case {
        double paper, print;
        int generations;
        int indent;
    };
    // (print width - 50) / (generations - 1), cut, when the layout's 12 mm do not fit.
    const Case cases[] = {{210, 190, 10, 12}, {100, 80, 10, 3}, {60, 40, 10, 0}, {100, 80, 1, 12}};
    for (const Case& c : cases) {
        TIndividual* top = addPerson(QStringLiteral("G1"), QStringLiteral("Chain"), male);
        TIndividual* person = top;
        for (int g = 2; g <= c.generations; ++g) {
            TIndividual* child =
                addPerson(QStringLiteral("G") + QString::number(g), QStringLiteral("Chain"), male);
            addChild(addFamily(person, nullptr), child);
            person = child;
        }
        auto list = outline(top);
        TRenderSettings& layout = *list->rendersettings;
        layout.PaperWidth = c.paper;
        layout.PrintWidth = c.print;
        layout.IndentGenerations = 12;
        build(*list);
        list->PreparePage(INT_MAX);
        EXPECT_EQ(layout.IndentGenerations, c.indent) << c.print;
        for (int i = 0; i < list->replist.Count(); ++i)
            if (auto* box = dynamic_cast<TIndiRep*>(list->replist.GetItem(i))) {
                EXPECT_DOUBLE_EQ(box->posx, layout.LeftMargin
                                                + layout.BackgroundContents().basicframe.FPaddingLeft
                                                + c.indent * (box->generation - 1))
                    << c.print;
                EXPECT_LE(box->posx + box->dx, layout.LeftMargin + c.print + 1e-9) << c.print;
            }
    }
}

TEST_F(DescendantOutlineTest, TheGenerationLimitAndTheConditionEndALine)
{
    auto smith = buildSmithFamily();
    auto list = outline(smith.john);
    list->rendersettings->GenerationLimitDescendants = 1;
    build(*list);
    EXPECT_EQ(outlineLines(*list),
              (QStringList{"+1 John", "=1", "&Mary", "+1.1 Anne", "+1.2 Tom", "=1", "&Lucy"}));
    // A rejected person is left out with everyone below.
    list->rendersettings->GenerationLimitDescendants = 5;
    list->rendersettings->Condition = QStringLiteral("FIRSTNAMES<>\"Tom\"");
    build(*list);
    EXPECT_EQ(outlineLines(*list), (QStringList{"+1 John", "=1", "&Mary", "+1.1 Anne"}));
}

} // namespace
} // namespace tuvo::test
