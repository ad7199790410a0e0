// The sentences of the rules and the texts of the tasks they make.

#include "model/IndividualTexts.h"
#include "settings/Language.h"

#include "tests/model/TaskFixtures.h"

namespace tuvo {
namespace {

using test::parentsOf;
using test::personWith;


// Rules are turned into English sentences, and failed rules into tasks whose title and description
// are compared word for word. The first tests build checks by hand and ask for their text without
// a person. The later ones make trees, let a rule fail and read the task that results, where the
// placeholders for mother and father have given way to links. The expected strings keep double and
// trailing blanks, because those are part of the text produced.
class TaskCheckTexts : public test::TaskTest {};

TEST_F(TaskCheckTexts, RuleSentences)
{
    // The last argument picks the wording: true gives "must", false "normally happens" or
    // "should". The sign of the span picks the direction: -1 year asks for the second date to be
    // at least a year after the first, while +2 months lets it come up to two months before. The
    // longer constructor takes an event code after each date kind.
    struct Case {
        TTaskCheck check;
        const char* plain;
        const char* linked;
    } cases[] = {
        {{ctDateCompare, 1, cdIndiBirth, cdIndiDeath, 0, 0, 0, true},
         "Death must be after Birth",
         "<A HREF=\"DATE2\">Death</A> must be after <A HREF=\"DATE1\">Birth</A>"},
        {{ctDateCompare, 1, cdIndiBirth, cdMothersDeath, 0, 0, 0, false},
         "Mother's Death (%MOTHER%)  normally happens after Birth",
         "<A HREF=\"DATE2\">Mother's Death</A> normally happens after <A HREF=\"DATE1\">Birth</A>"},
        {{ctDateCompare, 1, cdFathersBirth, cdIndiBirth, -1, 0, 0, true},
         "Birth must be at least 1 Year after Father's Birth (%FATHER%) ",
         "<A HREF=\"DATE2\">Birth</A> must be at least <A HREF=\"TIMESPAN\">1</A> <A "
         "HREF=\"TIMEUNITS\">Year</A> "
         "after <A HREF=\"DATE1\">Father's Birth</A>"},
        {{ctDateCompare, 1, cdIndiBirth, cdIndiDeath, 0, 2, 0, true},
         "Death must be less than 2 Months prior to Birth",
         nullptr},
        {{ctDateCompare, 1, cdIndiBirth, cdIndiDeath, 0, 2, 0, false},
         "Death normally happens at most 2 Months prior to Birth",
         nullptr},
        {{ctDateCompare, 1, cdIndiBirth, cdIndiDeath, 0, 0, -3, false},
         "Death normally happens at least 3 Days after Birth",
         nullptr},
        {{ctMultipleEventOccurrance, 1, cdIndiEvent, evBURI, cdNone, 0, 0, 0, 0, false},
         "Burial should only exist once",
         nullptr},
        {{ctAgeCompare, 1, cdNone, cdNone, 0, 0, 0, false}, "Event date must match age", nullptr},
        {{ctDateExists, 1, cdIndiDeath, cdNone, 0, 0, 0, false},
         "Death should not have an empty date",
         nullptr},
        {{ctSameNameSibling, 1, cdNone, cdNone, 0, 0, 0, false},
         "has the same name as an older living sibling",
         nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.check.GetText(false), QString::fromUtf8(c.plain));
        // A row with no linked text is checked in its plain form only.
        if (c.linked) {
            EXPECT_EQ(c.check.GetText(true), QString::fromUtf8(c.linked));
        }
    }
}

TEST_F(TaskCheckTexts, DateTexts)
{
    // Birth and death of a relative have fixed phrases of their own, and an event code with the
    // person's own kind gives the event's name. The code 0 stands for no event.
    struct Case {
        TTaskCheckdate kind;
        std::uint8_t code;
        const char* text;
    } cases[] = {
        {cdNone, 0, "(...)"},
        {cdIndiFirstKnownDate, 0, "Earliest Recorded Date"},
        {cdWitnessedEvent, 0, "Witnessed Event"},
        {cdIndiEvent, evMARR, "Wedding"},
        {cdIndiEvent, evWITN, "Witnessed Event"},
        {cdIndiEvent, evBURI, "Burial"},
        {cdMothersEvent, evBIRT, "Mother's Birth"},
        {cdFathersEvent, evDEAT, "Father's Death"},
        {cdOlderSiblingEvent, evBIRT, "Birth of older sibling"},
    };
    for (const Case& c : cases) {
        TTaskCheck check(ctDateCompare, 1, c.kind, c.code, cdNone, 0, 0, 0, 0, false);
        EXPECT_EQ(check.GetDateText(1), QString::fromUtf8(c.text)) << int(c.kind) << "/" << int(c.code);
    }
}

TEST_F(TaskCheckTexts, EventsOfRelativesAreNamedInTheUsersLanguage)
{
    // An occupation has no fixed phrase for relatives, so the text is put together from the
    // relative and the event's name.
    const QString occupation = getLNGEventName(evOCCU);
    TTaskCheck mother(ctDateCompare, 1, cdMothersEvent, evOCCU, cdFathersEvent, evOCCU, 0, 0, 0, false);
    EXPECT_EQ(mother.GetDateText(1), QString::fromUtf8("mother´s ") + occupation);
    EXPECT_EQ(mother.GetDateText(2), QString::fromUtf8("father´s ") + occupation);
    TTaskCheck sibling(ctDateCompare, 1, cdOlderSiblingEvent, evOCCU, cdNone, 0, 0, 0, 0, false);
    EXPECT_EQ(sibling.GetDateText(1), QString::fromUtf8("older sibling´s ") + occupation);
    setLanguage(lngGERMAN);
    // The same check object now answers in German, so the language is looked up on each call and
    // not when the check is made. The event's name is fetched again because the one kept above is
    // English, and in German it comes first.
    EXPECT_EQ(mother.GetDateText(1), getLNGEventName(evOCCU) + " der Mutter");
    resetLanguage();
}

TEST_F(TaskCheckTexts, ATaskNamesThePersonAndTheMother)
{
    TIndividual* mother = personWith("Mary", female, "1870", "1 JAN 1900");
    TIndividual* child = personWith("Anna", female, "12 MAR 1900");
    parentsOf(child, nullptr, mother);
    // Running rule 1003 alone keeps the test independent of the order of the list, where an
    // earlier failing rule would get the task.
    TTask* task = TaskChecks.FindByID(1003)->Run(child);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->title, "Invalid date or relation");
    EXPECT_EQ(task->Description, QStringList{TaskPersonLink(child) + ": Mother's Death ("
                                             + TaskPersonLink(mother) + ")  must be after Birth"});
}

TEST_F(TaskCheckTexts, AnImprobableDateNamesTheFather)
{
    TIndividual* father = personWith("John", male, "10 MAY 1880");
    TIndividual* child = personWith("Anna", female, "9 MAY 1894");
    parentsOf(child, father, nullptr);
    TTask* task = TaskChecks.RunForIndividual(child);
    ASSERT_NE(task, nullptr);
    // The child is born one day before the father turns 14. This rule is not a severe one, which
    // shows in three places: priority 1 where a severe rule gives 2, "Improbable" instead of
    // "Invalid" in the title, and "normally happens" in the sentence.
    EXPECT_EQ(task->autochecknum, 1008u);
    EXPECT_EQ(task->priority, 1);
    EXPECT_EQ(task->title, "Improbable date or relation");
    EXPECT_EQ(task->Description,
              QStringList{TaskPersonLink(child)
                          + ": Birth normally happens at least 14 Years after Father's Birth ("
                          + TaskPersonLink(father) + ") "});
}

TEST_F(TaskCheckTexts, AnAgeTaskNamesTheEvent)
{
    TTaskCheckList list;
    list.Add(std::make_unique<TTaskCheck>(ctAgeCompare, 2000, cdNone, cdNone, 0, 0, 0, false));
    TIndividual* p = personWith("Anna", female, "1 JAN 1900");
    TEvent* e = test::addEvent(p, evOCCU, "13 APR 1945", "A<B");
    // On the day of the event the person is 45, so a stated age of 50 years fails.
    e->NeedAge().SetGEDstr(u"50y");
    TTask* task = list.RunForIndividual(p);
    ASSERT_NE(task, nullptr);
    // The description is markup, so the "<" of the event's text has to arrive escaped. Without
    // that it would be read as the start of a tag.
    EXPECT_EQ(task->Description[0], TaskPersonLink(p) + ": Event date must match age ("
                                        + GetDescription(e).replace("<", "&lt;") + ")");
}

} // namespace
} // namespace tuvo
