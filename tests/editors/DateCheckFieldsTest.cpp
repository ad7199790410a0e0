/*
 * Runs the date check over a set of line edits and reads the result from their background colours.
 * The fixture links event codes to edits and builds a woman and her family with contradictory
 * dates. The test then calls RunDateCheck three times on the same fields, so each call must also
 * undo marks left by the one before.
 */
#include "editors/DateCheckFields.h"

#include "model/EventCodes.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "tests/model/TreeFixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace tuvo {
namespace {

class DateCheckFieldsTest : public test::TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        for (int code :
             {int(evBIRT), int(evCHR), int(evDEAT), int(evBURI), int(evOCCU), int(evMARR), int(evDIV)}) {
            edits[code] = std::make_unique<QLineEdit>();
            fields.push_back({code, edits[code].get()});
        }
        // The check has to pass over a slot that has no edit.
        fields.push_back({0, nullptr}); // an unused slot
        person = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
        test::addEvent(person, evBIRT, QStringLiteral("1900"));
        test::addEvent(person, evDEAT, QStringLiteral("1850"));
        family = test::addFamily(nullptr, person);
        family->MarriageStatus = msMarried;
        test::addEvent(family, evDIV, QStringLiteral("1925"));
    }
    // The codes whose fields are not in the normal colour.
    std::vector<int> markedFields() const
    {
        // Collects any colour other than the normal one, so the yellow occupation field counts
        // too. The codes come out in ascending order because edits is a map, and the expected
        // lists must follow that order.
        std::vector<int> red;
        for (const auto& [code, edit] : edits)
            if (edit->palette().color(QPalette::Base) != normal)
                red.push_back(code);
        return red;
    }

    // Owns the edits; fields holds only raw pointers to them.
    std::map<int, std::unique_ptr<QLineEdit>> edits;
    std::vector<DateSlotField> fields;
    QColor normal = QApplication::palette().color(QPalette::Base);
    TIndividual* person = nullptr;
    TFamily* family = nullptr;
};

TEST_F(DateCheckFieldsTest, SuspectsTurnRedAndOthersReturnToNormal)
{
    QPalette marked = edits[evOCCU]->palette();
    marked.setColor(QPalette::Base, Qt::yellow);
    edits[evOCCU]->setPalette(marked);

    EXPECT_TRUE(RunDateCheck(person, family, fields));
    // The divorce event turns the status from msMarried to msDivorced.
    EXPECT_EQ(family->MarriageStatus, msDivorced);
    // The death before the birth and before the divorce breaks two rules: only it is red.
    EXPECT_EQ(markedFields(), (std::vector<int>{evDEAT, evOCCU}));
    EXPECT_EQ(edits[evOCCU]->palette().color(QPalette::Base), QColor(Qt::yellow))
        << "other slots keep their colour";

    person->SetPrimaryDateStr(evDEAT, QStringLiteral("1970"));
    test::addEvent(family, evMARR, QStringLiteral("1930")); // after the divorce
    // The result is false although two fields get marked, so it does not tell whether suspect
    // dates were found. Death in 1970 now follows both birth and divorce and loses its mark, while
    // marriage in 1930 and divorce in 1925 contradict each other and are both marked.
    EXPECT_FALSE(RunDateCheck(person, family, fields));
    EXPECT_EQ(markedFields(), (std::vector<int>{evOCCU, evDIV, evMARR}));

    // Without a person nothing is checked, but the earlier marks are still cleared.
    EXPECT_FALSE(RunDateCheck(nullptr, family, fields));
    EXPECT_EQ(markedFields(), (std::vector<int>{evOCCU}));
}

} // namespace
} // namespace tuvo
