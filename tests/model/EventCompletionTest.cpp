/*
 * Fills a tree with event texts and attendee roles and checks which of them are suggested for a
 * typed beginning. The event type and cause lists draw on events of the same code and the same
 * kind of owner across the tree, the role list on attendees. The tests hold the three builders to
 * common matching rules: at least three typed characters, no regard to case, and one entry for
 * texts that differ only in case.
 */
#include "model/EventCompletion.h"
#include "tests/model/TreeFixtures.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using test::TreeTest;

// Numbers start at 100 so that all have three digits and text order equals number order; 19 texts
// end in 100 to 118.
QStringList numberedTexts(const QString& stem, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << stem + QString::number(100 + i);
    return texts;
}

// One person per text, each with an event of the code carrying it as type and cause.
void addPersonEvents(TEventCode code, const QStringList& texts)
{
    for (const QString& text : texts) {
        TEvent* e = test::addEvent(test::addPerson("Ann", "Smith", female), code);
        e->eventtype = text;
        e->SetCause(text);
    }
}

// Tom has no events of his own, so what he is offered comes from other persons.
TEST_F(TreeTest, TypeAndCauseSuggestionsComeFromEventsOfTheCodeAndOwnerKind)
{
    TIndividual* owner = test::addPerson("Tom", "Smith", male);
    // Farmer and FARMER must give one suggestion, in the spelling met first.
    addPersonEvents(evOCCU, {"Farmer", "FARMER", "farmhand", "Fisher", ""});
    // The three numbered groups test the limit on matches: 19 are all offered, while 20 or 200
    // give no suggestions at all instead of a shortened list.
    addPersonEvents(evOCCU, numberedTexts("Nineteen", 19));
    addPersonEvents(evOCCU, numberedTexts("Twenty", 20));
    addPersonEvents(evOCCU, numberedTexts("Many", 200));
    addPersonEvents(evEDUC, {"Farming school"});
    // A family event of the same code: its texts are not a person's.
    TFamily* family = test::addFamily(owner, nullptr);
    TEvent* familyEvent = test::addEvent(family, evOCCU);
    familyEvent->eventtype = "Farm together";
    familyEvent->SetCause("Farm debts");
    TEvent* marriage = test::addEvent(family, evMARR);
    marriage->SetCause("Farm merger");

    const struct {
        TEventCode code;
        const TRecord* owner;
        const char* typed;
        QStringList suggested;
    } cases[] = {
        {evOCCU, owner, "Fa", {}},
        {evOCCU, owner, "far", {"Farmer", "farmhand"}},
        {evOCCU, owner, "FARMH", {"farmhand"}},
        {evOCCU, owner, "Nin", numberedTexts("Nineteen", 19)},
        {evOCCU, owner, "Twe", {}},
        {evOCCU, owner, "Man", {}},
        {evOCCU, owner, "xyz", {}},
        {evEDUC, owner, "far", {"Farming school"}},
        {evOCCU, family, "far", {"Farm together"}},
        {evMARR, family, "far", {}},
    };
    for (const auto& c : cases) {
        // The entry already in the list must survive, as suggestions are appended to it.
        QStringList types{"kept"};
        EventTypeBuildItems(types, c.code, c.owner, QString::fromUtf8(c.typed));
        EXPECT_EQ(types, QStringList{"kept"} + c.suggested) << c.typed;
    }
    // A family's cause is offered only from family events of that code.
    const struct {
        TEventCode code;
        const TRecord* owner;
        QStringList suggested;
    } causes[] = {
        {evOCCU, family, {"Farm debts"}},
        {evMARR, family, {"Farm merger"}},
        {evDIV, family, {}},
        {evOCCU, owner, {"Farmer", "farmhand"}},
    };
    // Persons carry the same text as type and cause, so the last row expects the names known from
    // the types. evDIV has no event in the tree and gives nothing.
    for (const auto& c : causes) {
        QStringList items;
        CauseBuildItems(items, c.code, c.owner, "Far");
        EXPECT_EQ(items, c.suggested) << int(c.code);
    }
}

// "Infantry godfather" begins with the typed "inf" as well, but its attendee has the fixed role
// wiGodParent, so it is not offered.
TEST_F(TreeTest, RoleSuggestionsComeFromAttendeesWithoutAFixedRole)
{
    TIndividual* child = test::addPerson("Ben", "Smith", male);
    TEvent* christening = test::addEvent(child, evCHR);
    const struct {
        TWitnessCode code;
        const char* role;
    } attendees[] = {
        {wiOther, "Informant"}, {wiNone, "INFORMANT"},
        {wiOther, "Info desk"}, {wiGodParent, "Infantry godfather"},
        {wiOther, "Witness"},
    };
    for (const auto& a : attendees)
        christening->AddAttendant(test::addPerson("Ann", "Brown", female), child, a.code, a.role);
    // Info desk is added after Informant but expected before it: suggestions come sorted, not in
    // tree order. INFORMANT adds no second entry beside Informant.
    const struct {
        const char* typed;
        QStringList suggested;
    } cases[] = {
        {"In", {}},
        {"inf", {"Info desk", "Informant"}},
        {"INFORM", {"Informant"}},
        {"wit", {"Witness"}},
    };
    for (const auto& c : cases) {
        QStringList items;
        EditTypeBuildItems(items, QString::fromUtf8(c.typed));
        EXPECT_EQ(items, c.suggested) << c.typed;
    }
}

} // namespace
} // namespace tuvo
