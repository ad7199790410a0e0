/*
 * Tests persons against a list of plausibility rules and turns failures into automatic tasks.
 * Evaluate gathers the dates a rule names and compares them; Run then refreshes or creates the
 * task in the tree, while Advise proposes one outside it. TTaskCheckList applies its rules in
 * order, and TTaskCheckTreeRun takes persons and then older tasks in pieces up to a deadline,
 * keeping a suspended task index between them. The date lists, the creation counter and the flag
 * that defers list rebuilding are shared by the whole program, so evaluations must not overlap.
 */
#include "model/TaskCheck.h"

#include "model/Age.h"
#include "model/Date.h"
#include "model/DateDays.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/LifeSpan.h"
#include "model/SharedStamp.h"
#include "model/Task.h"
#include "model/TaskCheckHooks.h"

#include <algorithm>

namespace tuvo {

TTaskCheckList TaskChecks;

namespace {

// Not owned, and null while no windows are installed, so each use tests it first.
TaskWindows* installedWindows = nullptr;

// While RunForTree works, new tasks do not rebuild the task list each; it is rebuilt once
// at the end.
bool deferListRebuild = false;
// A running total that is not reset; a tree run compares it with the value at its start to learn
// whether tasks were made.
int tasksCreated = 0;

} // namespace

TaskWindows* taskWindows()
{
    return installedWindows;
}

void setTaskWindows(TaskWindows* windows)
{
    installedWindows = windows;
}

// ---- Date kinds and date lists -------------------------------------------------------

void ConvertOldDateKind(TTaskCheckdate& kind, std::uint8_t& eventcode)
{
    // Both arguments are rewritten in place. An old kind replaces whatever event code was given:
    // cdMothersBirth with 0 becomes cdMothersEvent with evBIRT. Kinds already in the new form pass
    // unchanged, so converting twice does no harm.
    switch (kind) {
    case cdIndiBirth:
        kind = cdIndiEvent, eventcode = evBIRT;
        break;
    case cdIndiDeath:
        kind = cdIndiEvent, eventcode = evDEAT;
        break;
    case cdMothersBirth:
        kind = cdMothersEvent, eventcode = evBIRT;
        break;
    case cdMothersDeath:
        kind = cdMothersEvent, eventcode = evDEAT;
        break;
    case cdFathersBirth:
        kind = cdFathersEvent, eventcode = evBIRT;
        break;
    case cdFathersDeath:
        kind = cdFathersEvent, eventcode = evDEAT;
        break;
    case cdMarriagedate:
        kind = cdIndiEvent, eventcode = evMARR;
        break;
    case cdWitnessedEvent:
        kind = cdIndiEvent, eventcode = evWITN;
        break;
    case cdOlderSiblingBirth:
        kind = cdOlderSiblingEvent, eventcode = evBIRT;
        break;
    default:
        break;
    }
}

namespace {

// One date of a person. The dates are the events' own (nothing is copied).
struct DatedEntry {
    // Whose event it is, which may be a parent or sibling of the person tested; a failed
    // comparison names this one. The date pointer holds only as long as the event does, so entries
    // are used up within one evaluation.
    TIndividual* person;
    const TDate* date;
};

// Reused by every evaluation: a run over a large tree makes no allocation per rule.
// Evaluations never nest (a rule's run asks no other rule).
struct DateLists {
    std::vector<DatedEntry> first;
    std::vector<DatedEntry> second;
};
DateLists& dateLists()
{
    // Evaluate empties both lists before filling them, and clearing a vector keeps its memory for
    // the next rule.
    static DateLists lists;
    return lists;
}

bool isPartnershipEventToo(std::uint8_t code)
{
    return code == evEVEN || code == evCENS || code == evRESI || (code >= evANUL && code <= evMARS);
}

void addEventsOf(TIndividual* person, std::uint8_t code, std::vector<DatedEntry>& out)
{
    // A code can pass both this test and the one for partnerships below; then the person's own
    // events come first and those of each partnership follow in the same list.
    if ((code >= evEVEN && code <= maxINDIEvent) || code == evWITN) {
        for (int i = 0; i < person->EventCount(); ++i) {
            const TEvent* e = person->GetEvent(i);
            if (e->code != code)
                continue;
            if (code == evWITN) {
                // The date of the event attended; nothing when it is gone.
                if (e->witnessed())
                    out.push_back({person, &e->witnessed()->FDate});
            } else {
                out.push_back({person, &e->FDate});
            }
        }
    }
    // The entry names the person whose partnerships are searched, not the partner, so the failure
    // points to the one the rule asked about.
    if (isPartnershipEventToo(code)) {
        for (int f = 0; f < person->MarriageCount(); ++f) {
            const TFamily* family = person->GetMarriage(f);
            for (int i = 0; i < family->EventCount(); ++i) {
                const TEvent* e = family->GetEvent(i);
                if (e->code == code)
                    out.push_back({person, &e->FDate});
            }
        }
    }
}

const TDate* earliestDate(const TIndividual* person)
{
    // Stays null only when neither the person nor a partnership has an event. A blank candidate
    // gives way to the next date, so an undated first event does not hide a dated one; if each
    // date is blank, the answer is a blank date.
    const TDate* candidate = nullptr;
    auto consider = [&candidate](const TEvent* e) {
        const TDate& d = e->date();
        // A blank date has an empty GEDCOM text; asking for the text would cost a string
        // per event over the whole tree.
        if (!candidate || candidate->IsBlank() || TDateCompare(*candidate, d) > 0)
            candidate = &d;
    };
    for (int i = 0; i < person->EventCount(); ++i)
        consider(person->GetEvent(i));
    for (int f = 0; f < person->MarriageCount(); ++f) {
        const TFamily* family = person->GetMarriage(f);
        for (int i = 0; i < family->EventCount(); ++i)
            consider(family->GetEvent(i));
    }
    return candidate;
}

void GetDateList(TIndividual* person, TTaskCheckdate kind, std::uint8_t code, std::vector<DatedEntry>& out)
{
    // Kind and code are copies, so the rule itself keeps its old form. The default rules still use
    // old kinds, and this conversion is what makes them work without ConvertFromOldFormat.
    ConvertOldDateKind(kind, code);
    switch (kind) {
    case cdIndiFirstKnownDate:
        if (const TDate* d = earliestDate(person))
            out.push_back({person, d});
        break;
    case cdIndiEvent:
        addEventsOf(person, code, out);
        break;
    case cdMothersEvent:
    case cdFathersEvent:
        // Every parent family counts, whatever the child's relation to the parents.
        for (const TFamily* family : person->ChildOfFamilies)
            if (TIndividual* parent = kind == cdMothersEvent ? family->Wife : family->Husband)
                addEventsOf(parent, code, out);
        break;
    case cdOlderSiblingEvent:
        for (const TFamily* family : person->ChildOfFamilies) {
            // Older means listed earlier among the family's children; birth dates are not
            // consulted. For the third child self is 2, so the children at 0 and 1 are taken.
            // Twins are left out, since a rule about the gap between births would otherwise fail
            // for them.
            const int self = family->Children.IndexOf(person);
            for (int i = 0; i < self; ++i) {
                TIndividual* sibling = family->Children.Items(i);
                if (sibling && sibling != person && !IsTwinOf(person, sibling))
                    addEventsOf(sibling, code, out);
            }
        }
        break;
    default:
        break;
    }
}

bool hasFullDate(const TDate* d)
{
    // An age down to the day needs an exact day, month and year; a date with a relation or a
    // missing part is refused.
    return d && d->relation == rel_none && d->day != 0 && d->month != 0 && d->year != 0;
}

bool hasDate(const TDate* d)
{
    return d && !d->Empty();
}

// Years, months and days as one comparable key, at the precision the stated age gives:
// the finest unit it names; coarser units it leaves out count as 0.
struct AgeKey {
    // The order of these members matters: the comparison goes by years, then months, then days.
    int y, m, d;
    auto operator<=>(const AgeKey&) const = default;
};

// Whether an age computed from the dates agrees with the age stated at the event.
bool ageMatches(const TAge& computed, const TAge& stated)
{
    AgeKey want{stated.years, stated.months, stated.days};
    AgeKey have{computed.years, computed.months, computed.days};
    // The computed age is cut to the precision of the stated one. Stated 30y against a computed
    // 30y 5m 12d compares 30 with 30 and agrees. Stated 18m against a computed 1y 6m 20d compares
    // 1 * 12 + 6 = 18 months with 18. An age stated with days is compared as it is.
    if (stated.days == 0) {
        have.d = 0;
        if (stated.months == 0) {
            have.m = 0;
        } else {
            // "18m" and "1y 6m" name the same age.
            have = {0, have.y * 12 + have.m, 0};
            want = {0, want.y * 12 + want.m, 0};
        }
    }
    switch (stated.relation) {
    case rel_more:
        return have > want;
    case rel_less:
        return have < want;
    case rel_exact:
        return have == want;
    default:
        return true; // CHILD, INFANT, STILLBORN give no number to compare
    }
}

// What a task the rules made holds, whether it joins the tree or is only proposed.
void FillAutomaticTask(TTask& task, const QString& caption, const QString& text, bool isSevere, int checkId,
                       TIndividual* person)
{
    task.priority = isSevere ? 2 : 1;
    task.title = caption;
    task.Description = QStringList{text};
    task.automatic = true;
    task.autotext = true;
    task.autodelete = true;
    task.autochecknum = std::uint32_t(checkId);
    task.autocheckrec = person;
}

} // namespace

TDate ShiftDate(const TDate& date, const TTaskCheckSpan& span)
{
    // Starts as an unshifted copy of the calendar date. The shifted parts are stored only after
    // the new year has proved valid, so an early return gives back the old date and not a
    // half-shifted one.
    TDate shifted;
    shifted.calendar = date.calendar;
    shifted.day = date.day;
    shifted.month = date.month;
    shifted.year = date.year;
    shifted.isbc = date.isbc;
    shifted.isdouble = date.isdouble;
    shifted.notreetouch = true;
    // Year 0 means that no year is known, so there is nothing to count from.
    if (date.year == 0)
        return shifted;
    // Gregorian and Julian years are counted astronomically, so that a span crosses from
    // B.C. into A.D.; French and Hebrew years have a thirteenth month.
    const bool western = date.calendar == calGregorian || date.calendar == calJulian;
    const int monthsPerYear = western ? 12 : 13;
    // Counted this way 1 B.C. is year 0, so one year later is A.D. 1 with no gap between.
    std::int64_t year = (western ? ValueYear(date.year, date.isbc, date.isdouble) : date.year) + span.Y;
    int month = date.month;
    int day = date.day;
    // A missing month is taken from the end of the year that lies in the direction of the span.
    // The bare year 1900 plus 1 month starts at 12, becomes 13 and ends as January 1901; minus 8
    // months starts at 1, becomes -7 and ends as May 1899.
    if (month == 0 && span.m != 0)
        month = span.m > 0 ? monthsPerYear : 1;
    const bool monthKnown = month != 0;
    if (monthKnown)
        month += span.m;
    // A missing day follows the same idea: the end of the month for a forward span, its start for
    // a backward one.
    if (day == 0 && span.d != 0)
        day = span.d > 0 ? 30 : 1;
    if (day != 0) {
        day += span.d;
        // Months count as 30 days here. Day 5 minus 10 gives -5, which becomes day 25 of the month
        // before.
        while (day < 1) {
            day += 30;
            if (monthKnown)
                --month;
        }
        // Day 25 plus 10 gives 35, which becomes day 5 of the next month; a day 31 is left as it
        // is. When the month is unknown, no month is carried.
        while (day > 31) {
            day -= 30;
            if (monthKnown)
                ++month;
        }
    }
    // Follows the day step, because the days may have pushed the month out of its range; what is
    // left over goes into the year.
    if (monthKnown) {
        while (month < 1) {
            month += monthsPerYear;
            --year;
        }
        while (month > monthsPerYear) {
            month -= monthsPerYear;
            ++year;
        }
    }
    if (western) {
        std::uint16_t written = 0;
        bool bc = false;
        // The results go into local variables first, so a year that cannot be written leaves the
        // copy as it was.
        if (!FromAstronomicalYear(year, written, bc))
            return shifted;
        shifted.year = written;
        shifted.isbc = bc;
        shifted.isdouble = false; // the double year is counted in
    } else {
        if (year < 1 || year > 0xFFFF)
            return shifted;
        shifted.year = std::uint16_t(year);
    }
    shifted.month = std::uint16_t(month);
    shifted.day = std::uint16_t(day);
    return shifted;
}

// ---- One rule ------------------------------------------------------------------------

TTaskCheck::TTaskCheck(TTaskCheckType ACheckType, int AId, TTaskCheckdate Adate1, TTaskCheckdate Adate2,
                       int AaddY, int AaddM, int AaddD, bool Asevere)
    : TTaskCheck(ACheckType, AId, Adate1, 0, Adate2, 0, AaddY, AaddM, AaddD, Asevere)
{
}

TTaskCheck::TTaskCheck(TTaskCheckType ACheckType, int AId, TTaskCheckdate Arec1, std::uint8_t Aevent1,
                       TTaskCheckdate Arec2, std::uint8_t Aevent2, int AaddY, int AaddM, int AaddD,
                       bool Asevere)
    : checktype(ACheckType), id(AId), date1(Arec1), date1eventcode(Aevent1), date2(Arec2),
      date2eventcode(Aevent2), date2add{AaddY, AaddM, AaddD}, severe(Asevere)
{
}

void TTaskCheck::ConvertFromOldFormat()
{
    ConvertOldDateKind(date1, date1eventcode);
    ConvertOldDateKind(date2, date2eventcode);
}

bool TTaskCheck::Evaluate(const TRecord* record, TTaskCheckFailure& failure) const
{
    // A record that is no person answers false, which callers read as nothing to complain about.
    // The cast removes const because the entries and the failure hold writable person pointers;
    // nothing is changed here.
    auto* person = const_cast<TIndividual*>(dynamic_cast<const TIndividual*>(record));
    if (!person)
        return false;
    failure = {};
    DateLists& lists = dateLists();
    lists.first.clear();
    lists.second.clear();

    switch (checktype) {
    case ctDateCompare: {
        GetDateList(person, date1, date1eventcode, lists.first);
        // Without a first date there is no verdict. An empty second list has the same effect, as
        // the inner loop then finds no pair.
        if (lists.first.empty())
            return false;
        GetDateList(person, date2, date2eventcode, lists.second);
        // Without a span the recorded date itself is compared, with its relation; ShiftDate would
        // carry over the calendar parts alone.
        const bool shift = !date2add.isZero();
        bool failed = false;
        for (const DatedEntry& a : lists.first) {
            for (const DatedEntry& b : lists.second) {
                bool inOrder;
                if (shift) {
                    const TDate later = ShiftDate(*b.date, date2add);
                    inOrder = DateInOrder(a.date, &later);
                } else {
                    inOrder = DateInOrder(a.date, b.date);
                }
                // The inner loop goes on after a failure, so the failure names the last
                // conflicting second date for the first entry of date1 that has one.
                if (!inOrder) {
                    failed = true;
                    failure.first = a.person;
                    failure.second = b.person;
                }
            }
            if (failed)
                return true;
        }
        return false;
    }
    case ctAgeCompare: {
        const TEvent* birth = person->FindPrimary(evBIRT);
        if (!birth || !hasFullDate(&birth->FDate))
            return false;
        // The loop runs to the end, so with several disagreeing ages the failure names the last
        // event. Events without a stated age or a date are passed over, and so is the birth
        // itself.
        bool failed = false;
        for (int i = 0; i < person->EventCount(); ++i) {
            const TEvent* e = person->GetEvent(i);
            const TAge* stated = e->Age();
            if (e == birth || !stated || stated->isempty() || !hasDate(&e->date()))
                continue;
            TAge computed;
            computed.CalcDiff(birth->FDate, e->date());
            if (computed.isempty())
                continue;
            if (!ageMatches(computed, *stated)) {
                failed = true;
                failure.first = person;
                failure.event = e;
            }
        }
        return failed;
    }
    case ctDateExists:
        GetDateList(person, date1, date1eventcode, lists.first);
        return lists.first.empty();
    case ctBiologicalFatherIsMale:
    case ctBiologicalMotherIsFemale: {
        const bool father = checktype == ctBiologicalFatherIsMale;
        // The position is needed, not just the family: the child's relations to its parents are
        // asked for by the same index.
        for (int i = 0; i < person->ChildOfFamilies.count(); ++i) {
            const TFamily* family = person->ChildOfFamilies.Items(i);
            TIndividual* parent = father ? family->Husband : family->Wife;
            const TChildRelation rel = father ? person->getfatherrel(i) : person->getmotherrel(i);
            // Only a genetic parent is tested; with another relation the parent's sex does not
            // matter.
            if (!parent || rel != csGenetic)
                continue;
            if (parent->Fsex != (father ? male : female)) {
                failure.first = person;
                failure.second = parent;
                return true;
            }
        }
        return false;
    }
    case ctSameNameSibling: {
        const QString given = person->GetFirstName();
        if (given.isEmpty())
            return false;
        const TDate* birth = person->GetPrimaryDate(evBIRT);
        for (const TFamily* family : person->ChildOfFamilies) {
            // Looking only at children listed earlier reports a pair once, at the later child. The
            // given names must be equal to the letter.
            const int self = family->Children.IndexOf(person);
            for (int i = 0; i < self; ++i) {
                TIndividual* sibling = family->Children.Items(i);
                if (!sibling || sibling->GetFirstName() != given)
                    continue;
                // A name passed on after a death is no fault: a sibling dead in 1850 excuses the
                // same name for a birth in 1852. The burial stands in for a missing death date.
                // When the birth or both of those dates are missing, the pair is reported.
                if (hasDate(birth)) {
                    const TDate* death = sibling->GetPrimaryDate(evDEAT);
                    if (!hasDate(death))
                        death = sibling->GetPrimaryDate(evBURI);
                    if (hasDate(death) && DateInOrder(death, birth))
                        continue;
                }
                failure.first = person;
                failure.second = sibling;
                return true;
            }
        }
        return false;
    }
    case ctMultipleEventOccurrance:
        GetDateList(person, date1, date1eventcode, lists.first);
        // Counts the entries of the kind, whatever their dates say.
        return lists.first.size() >= 2;
    }
    return false;
}

TTask* TTaskCheck::Run(TRecord* record) const
{
    TTaskCheckFailure failure;
    // Null stands for a passed rule and also for a tree without a task list; RunById takes both as
    // satisfied.
    if (!Evaluate(record, failure) || !FAMtree || !FAMtree->TASKs)
        return nullptr;
    // The cast holds because Evaluate has answered true, which it does for persons alone.
    auto* person = static_cast<TIndividual*>(record);
    QString caption;
    QString text;
    bool isSevere = false;
    CreateText(caption, text, isSevere, person, failure.first, failure.second, failure.event);
    // The task keeps the text: without the room its building left over (a large tree has
    // tens of thousands of such tasks).
    text.squeeze();

    if (TTask* task = FindAutoTask(*FAMtree->TASKs, std::uint32_t(id), person)) {
        // Only the texts are renewed; priority and progress stay as the user left them. A task
        // whose text the user changed is not overwritten.
        if (task->autotext) {
            task->Description = QStringList{text};
            task->title = caption;
        } else {
            // The user's text may have come back to the generated one.
            QString full;
            // Lines are joined with a line feed after each, so the generated text gets one as well
            // before the comparison. Generated "a\nb" equals the lines "a" and "b", since both
            // give "a\nb\n". A match just sets the flag; the next run renews the texts.
            for (const QString& line : task->Description)
                full += line + QLatin1Char('\n');
            if (full == text + QLatin1Char('\n'))
                task->autotext = true;
        }
        return task;
    }

    auto* task = new TTask();
    // Must come before AddTreeTask: an index files the task under its check id and record at that
    // moment, and a task not yet automatic would get no key.
    FillAutomaticTask(*task, caption, text, isSevere, id, person);
    AddTreeTask(task);
    ++tasksCreated;
    // During a tree run the rebuild is left to its end, as one for each new task would be repeated
    // thousands of times.
    if (!deferListRebuild && installedWindows && installedWindows->taskListVisible())
        installedWindows->rebuildTaskList();
    return task;
}

void TProposedTaskDeleter::operator()(TTask* task) const
{
    // Lives until the delete is done, matching the guard that Advise holds while it makes the
    // task.
    const TUnstampedRecords scratch;
    delete task;
}

TTaskAdvice TTaskCheck::Advise(TRecord* record) const
{
    TTaskAdvice advice;
    TTaskCheckFailure failure;
    if (!Evaluate(record, failure) || !FAMtree || !FAMtree->TASKs)
        return advice;
    auto* person = static_cast<TIndividual*>(record);
    if (TTask* task = FindAutoTask(*FAMtree->TASKs, std::uint32_t(id), person)) {
        // The tree's own task is handed out as it is. Unlike Run, this does not renew its texts,
        // and proposed stays empty to show that nothing new was made.
        advice.task = task;
        return advice;
    }
    QString caption;
    QString text;
    bool isSevere = false;
    CreateText(caption, text, isSevere, person, failure.first, failure.second, failure.event, &advice.linked);
    TProposedTask task;
    {
        // The inner block ends the guard right after construction, so the texts are filled in
        // outside it.
        const TUnstampedRecords scratch;
        task.reset(new TTask());
    }
    FillAutomaticTask(*task, caption, text, isSevere, id, person);
    // Both members now name the same object: proposed owns it and task merely points to it, so
    // task must not outlive the advice.
    advice.task = task.get();
    advice.proposed = std::move(task);
    return advice;
}

// ---- The list ------------------------------------------------------------------------

void TTaskCheckList::Add(std::unique_ptr<TTaskCheck> check)
{
    if (!check)
        return;
    // Ids are not compared with those already there; of two equal ones FindByID finds the first.
    items.push_back(std::move(check));
    modified = true;
}

void TTaskCheckList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    items.erase(items.begin() + index);
    modified = true;
}

void TTaskCheckList::Clear()
{
    items.clear();
    modified = true;
}

void TTaskCheckList::LoadDefaults()
{
    struct Rule {
        TTaskCheckType type;
        int id;
        TTaskCheckdate d1;
        std::uint8_t e1;
        TTaskCheckdate d2;
        std::uint8_t e2;
        int y, m, d;
        bool severe;
    };
    // A date row demands that the first date is not later than the second plus the years, months
    // and days. Rule 1016: born 1800 plus 110 gives 1910, so a death in 1915 fails. Rule 1006:
    // child born 1890 minus 14 gives 1876, so a mother born 1880 fails. The order of the rows
    // matters, since RunForIndividual stops at the first open task.
    static const Rule rules[] = {
        {ctDateCompare, 1000, cdIndiBirth, 0, cdIndiDeath, 0, 0, 0, 0, true},
        {ctDateCompare, 1001, cdIndiBirth, 0, cdIndiFirstKnownDate, 0, 0, 0, 0, true},
        {ctDateCompare, 1002, cdMothersBirth, 0, cdIndiFirstKnownDate, 0, 0, 0, 0, true},
        {ctDateCompare, 1003, cdIndiBirth, 0, cdMothersDeath, 0, 0, 0, 0, true},
        {ctDateCompare, 1004, cdFathersBirth, 0, cdIndiFirstKnownDate, 0, 0, 0, 0, true},
        {ctDateCompare, 1005, cdIndiBirth, 0, cdFathersDeath, 0, 0, 10, 0, true},
        {ctDateCompare, 1006, cdMothersBirth, 0, cdIndiBirth, 0, -14, 0, 0, false},
        {ctDateCompare, 1007, cdMothersBirth, 0, cdIndiFirstKnownDate, 0, -14, 0, 0, false},
        {ctDateCompare, 1008, cdFathersBirth, 0, cdIndiBirth, 0, -14, 0, 0, false},
        {ctDateCompare, 1009, cdFathersBirth, 0, cdIndiFirstKnownDate, 0, -14, 0, 0, false},
        {ctDateCompare, 1010, cdIndiBirth, 0, cdMothersBirth, 0, 50, 0, 0, false},
        {ctDateCompare, 1011, cdIndiBirth, 0, cdMarriagedate, 0, 0, 0, 0, true},
        {ctDateCompare, 1012, cdIndiBirth, 0, cdMarriagedate, 0, -14, 0, 0, false},
        {ctDateCompare, 1013, cdMarriagedate, 0, cdIndiDeath, 0, 0, 0, 0, true},
        {ctDateCompare, 1014, cdIndiBirth, 0, cdWitnessedEvent, 0, 0, 0, 0, true},
        {ctDateCompare, 1015, cdWitnessedEvent, 0, cdIndiDeath, 0, 0, 0, 0, true},
        {ctDateCompare, 1016, cdIndiDeath, 0, cdIndiBirth, 0, 110, 0, 0, true},
        {ctDateCompare, 1017, cdWitnessedEvent, 0, cdIndiFirstKnownDate, 0, 99, 0, 0, false},
        {ctDateCompare, 1018, cdOlderSiblingBirth, 0, cdIndiBirth, 0, 0, -8, 0, false},
        {ctBiologicalFatherIsMale, 1020, cdNone, 0, cdNone, 0, 0, 0, 0, true},
        {ctBiologicalMotherIsFemale, 1021, cdNone, 0, cdNone, 0, 0, 0, 0, true},
        {ctMultipleEventOccurrance, 1023, cdIndiBirth, 0, cdNone, 0, 0, 0, 0, false},
        {ctMultipleEventOccurrance, 1024, cdIndiDeath, 0, cdNone, 0, 0, 0, 0, false},
        {ctDateCompare, 1025, cdIndiEvent, evBURI, cdIndiEvent, evDEAT, 0, 1, 0, false},
        {ctDateCompare, 1026, cdIndiEvent, evDEAT, cdIndiEvent, evBURI, 0, 0, 0, true},
    };
    // Appends to what is there; a list that is not emptied first would hold these rules twice.
    for (const Rule& r : rules)
        items.push_back(
            std::make_unique<TTaskCheck>(r.type, r.id, r.d1, r.e1, r.d2, r.e2, r.y, r.m, r.d, r.severe));
    modified = false;
}

TTaskCheck* TTaskCheckList::FindByID(int checkId) const
{
    for (const auto& check : items)
        if (check->id == checkId)
            return check.get();
    return nullptr;
}

bool TTaskCheckList::RunById(int checkId, TRecord* record) const
{
    const TTaskCheck* check = FindByID(checkId);
    // An unknown rule or a missing record counts as satisfied, so RunAgain finishes a task whose
    // rule has been taken out of the list.
    if (!check || !record)
        return true;
    return check->Run(record) == nullptr;
}

TTask* TTaskCheckList::RunForIndividual(TIndividual* person) const
{
    if (!person)
        return nullptr;
    for (const auto& check : items) {
        TTask* task = check->Run(person);
        // Stops at the first open task, so a person with several faults has the later rules tried
        // only once the earlier tasks are done.
        if (task && !task->Done())
            return task;
    }
    return nullptr;
}

TTaskAdvice TTaskCheckList::AdviseForIndividual(TIndividual* person) const
{
    if (!person)
        return {};
    for (const auto& check : items) {
        TTaskAdvice advice = check->Advise(person);
        // The same order and stopping point as RunForIndividual, but the tree stays as it is; an
        // advice that is not returned frees its proposed task.
        if (advice && !advice.task->Done())
            return advice;
    }
    return {};
}

TTask* TTaskCheckList::TakeUp(const TTask& proposed) const
{
    // The proposed task is not moved into the tree. Its rule runs afresh, so the answer is null
    // when the fault has been corrected meanwhile, and the caller keeps the proposal.
    const TTaskCheck* check = FindByID(int(proposed.autochecknum));
    if (!check || !proposed.autocheckrec || !FAMtree)
        return nullptr;
    // The advice may have outlived its person; only a person still in the tree is looked at.
    const TRecord* record = proposed.autocheckrec;
    const auto& persons = *FAMtree->INDIviduals;
    // Compares addresses alone, because the person may be freed already and must not be read
    // before being found.
    if (std::none_of(persons.begin(), persons.end(),
                     [record](const TIndividual* person) { return person == record; }))
        return nullptr;
    return check->Run(proposed.autocheckrec);
}

bool TTaskCheckList::RunForTree() const
{
    if (!FAMtree)
        return false;
    TTaskCheckTreeRun run(*this, false);
    // The clock does not reach this deadline, so the whole tree is done in one piece.
    run.runUntil(std::chrono::steady_clock::time_point::max());
    return run.created();
}

// ---- A run over the tree, in pieces ----------------------------------------------------

TTaskCheckTreeRun::TTaskCheckTreeRun(const TTaskCheckList& checks, bool keepModifiedMark, TTaskRunScope scope)
    : m_checks(checks), m_tree(FAMtree), m_createdBefore(tasksCreated), m_keepModifiedMark(keepModifiedMark),
      m_scope(scope)
{
    // Comes before the lists are copied, so that records removed after that point are noted in
    // m_gone.
    observeChanges();
    if (!m_tree || !m_tree->TASKs) {
        m_phase = Phase::Done;
        return;
    }
    if (scope == TTaskRunScope::AutomaticTasks) {
        // From the end of the list, as the task list always walked it.
        m_tasksBefore.assign(m_tree->TASKs->begin(), m_tree->TASKs->end());
        std::reverse(m_tasksBefore.begin(), m_tasksBefore.end());
        m_phase = Phase::Tasks;
        return;
    }
    m_persons.assign(m_tree->INDIviduals->begin(), m_tree->INDIviduals->end());
    // The tasks this run makes are appended and have just been checked; only the ones
    // there before it are checked again.
    m_tasksBefore.assign(m_tree->TASKs->begin(), m_tree->TASKs->end());
}

TTaskCheckTreeRun::~TTaskCheckTreeRun() = default;

double TTaskCheckTreeRun::doneShare() const
{
    const std::size_t all = m_persons.size() + m_tasksBefore.size();
    // A run with nothing to do counts as complete, which also avoids a division by zero.
    if (m_phase == Phase::Done || all == 0)
        return 1.0;
    // The position starts again at 0 for the tasks, so the finished persons are added. With 80
    // persons and 20 tasks, position 10 among the tasks gives 90 / 100 = 0.9.
    const std::size_t done = m_phase == Phase::Persons ? m_next : m_persons.size() + m_next;
    return double(done) / double(all);
}

void TTaskCheckTreeRun::recordChanged(const TRecordChange&)
{
    changedBetweenPieces();
}

void TTaskCheckTreeRun::manyRecordsChanged()
{
    changedBetweenPieces();
}

void TTaskCheckTreeRun::changedBetweenPieces()
{
    // What the pieces change themselves, their index hears of; anything else may have
    // added, removed or altered tasks behind its back.
    if (!m_inPiece)
        m_index.reset();
}

TAutoTaskIndex& TTaskCheckTreeRun::indexForPiece()
{
    // Building the index walks every task: for a large tree it would cost more than the
    // piece itself, so it is built again only when the tree changed between pieces.
    if (m_index && m_tree->TASKs->count() == m_tasksAfterPiece)
        m_index->resume();
    else
        m_index = std::make_unique<TAutoTaskIndex>();
    return *m_index;
}

void TTaskCheckTreeRun::recordRemoved(const void* record)
{
    changedBetweenPieces();
    // The records of the lists were all alive and distinct when the run began: an address
    // freed since stands for the record that was there, also when a record made later has
    // it now (that one is not in the lists).
    if (m_phase != Phase::Done)
        m_gone.insert(record);
}

bool TTaskCheckTreeRun::gone(const void* record) const
{
    // Looks at the address alone, so it must be asked before a listed record is read.
    return !m_gone.empty() && m_gone.count(record) > 0;
}

void TTaskCheckTreeRun::treeClosing()
{
    // A piece at work still holds a reference to the index, so the index is not freed beneath it.
    // Setting the phase to Done ends its loops.
    if (!m_inPiece)
        m_index.reset();
    m_phase = Phase::Done;
    m_persons.clear();
    m_tasksBefore.clear();
    m_gone.clear();
}

bool TTaskCheckTreeRun::runUntil(std::chrono::steady_clock::time_point deadline)
{
    // With another tree in place the lists no longer apply; the old tree is not touched, not even
    // to set its marks.
    if (m_phase == Phase::Done || FAMtree != m_tree) {
        m_phase = Phase::Done;
        return true;
    }
    // Noted before any work, so that a mark the user's own changes set is not taken away
    // afterwards.
    const bool touchedBefore = m_tree->Touched();
    {
        const TSharedStamp stamp; // the tasks of one piece are made at one time
        TAutoTaskIndex& index = indexForPiece();
        // From here on, changes made by the piece itself must not reset the index, which the
        // reference above still uses.
        m_inPiece = true;
        // Saved and put back at the end, so that a run inside another one does not switch off the
        // outer deferral.
        const bool wasDeferring = deferListRebuild;
        deferListRebuild = true;
        // The clock is read every few persons only.
        constexpr std::size_t kBetweenClockReadings = 64;
        std::size_t sinceReading = 0;
        while (m_phase == Phase::Persons) {
            if (m_next == m_persons.size()) {
                m_phase = Phase::Tasks;
                m_next = 0;
                break;
            }
            if (TIndividual* person = m_persons[m_next]; !gone(person))
                m_checks.RunForIndividual(person);
            // Moves on also past a removed person, and before the clock is read, so the next piece
            // begins with the next person.
            ++m_next;
            // The counter goes on into the task loop. Even with a deadline already past, a piece
            // does up to 64 steps before it stops, so repeated calls reach the end.
            if (++sinceReading == kBetweenClockReadings) {
                sinceReading = 0;
                if (std::chrono::steady_clock::now() >= deadline)
                    break;
            }
        }
        while (m_phase == Phase::Tasks) {
            if (m_next == m_tasksBefore.size()) {
                m_phase = Phase::Done;
                break;
            }
            // The position moves on first, since the task may be freed while it is handled.
            TTask* task = m_tasksBefore[m_next++];
            // A window told about a deleted task may have deleted others.
            const bool automatic = !gone(task) && task->automatic;
            if (automatic && m_scope == TTaskRunScope::AutomaticTasks) {
                // RunAgain stands to the left of the "or": the other way round, one satisfied task
                // would keep the rest from being checked. In this scope finished tasks are checked
                // again as well.
                m_satisfied = m_checks.RunAgain(task, false) || m_satisfied;
            } else if (automatic && !task->Done() && index.contains(task)) {
                // Without a record no rule can be applied, so the task is only marked done;
                // RunAgain would also delete it when autodelete is set.
                if (task->autocheckrec)
                    m_checks.RunAgain(task, false);
                else
                    task->progress = 100;
            }
            if (++sinceReading == kBetweenClockReadings) {
                sinceReading = 0;
                if (std::chrono::steady_clock::now() >= deadline)
                    break;
            }
        }
        deferListRebuild = wasDeferring;
        m_inPiece = false;
        // Compared before the next piece: a different count means that the kept index no longer
        // fits the list.
        m_tasksAfterPiece = m_tree->TASKs->count();
        // Between pieces the index must not answer, as tasks may change without its knowledge.
        index.suspend();
    }
    // Takes back the modified mark only when the tree did not carry it before this piece.
    if (m_keepModifiedMark && !touchedBefore)
        TreeUntouch();
    if (m_phase == Phase::Done)
        finish();
    return m_phase == Phase::Done;
}

void TTaskCheckTreeRun::finish()
{
    m_index.reset();
    if (m_scope == TTaskRunScope::AutomaticTasks)
        return; // a re-check makes no tasks: what is new stays new
    // Counts tasks made since the run was constructed, including ones other code made between
    // pieces.
    m_created = tasksCreated != m_createdBefore;
    m_tree->hasnewtasks = m_created;
    // The deferral has been put back by now, so this is skipped only inside an outer run, which
    // rebuilds the list itself.
    if (m_created && !deferListRebuild && installedWindows && installedWindows->taskListVisible())
        installedWindows->rebuildTaskList();
}

bool TTaskCheckList::RunAgain(TTask* task, bool updateTaskForm) const
{
    if (!task)
        return false;
    // False means that the fault is still there; the task stays, and Run has already renewed its
    // texts where allowed.
    if (!RunById(int(task->autochecknum), task->autocheckrec))
        return false;
    task->progress = 100;
    if (!task->autodelete)
        return true;
    // The order matters: out of the list first, so that a rebuilt view no longer shows the task,
    // then the windows let go of it while it is alive, then it is freed. After a true answer the
    // caller must not use the pointer unless autodelete was off.
    RemoveTreeTask(task);
    if (installedWindows) {
        installedWindows->forgetShownTask(task);
        if (updateTaskForm && installedWindows->taskListExists())
            installedWindows->rebuildTaskList();
        installedWindows->closeTaskEditor(task);
    }
    delete task;
    return true;
}

bool TTaskCheckList::RunAgainAllTasks() const
{
    TTaskCheckTreeRun run(*this, false, TTaskRunScope::AutomaticTasks);
    run.runUntil(std::chrono::steady_clock::time_point::max());
    return run.satisfied();
}

void InitTaskChecks()
{
    // LoadDefaults appends, so the list has to be empty before it.
    TaskChecks.items.clear();
    TaskChecks.LoadDefaults();
}

void FreeTaskChecks()
{
    // Emptied directly, because Clear would mark the rules as modified.
    TaskChecks.items.clear();
    TaskChecks.modified = false;
}

} // namespace tuvo
