#pragma once

#include "model/RecordChanges.h"

#include <QString>

#include <chrono>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

// Research-task checks: plausibility rules over the persons of the tree (a child born
// after its mother's death, a father younger than 14...). A rule that fails for a person
// makes an automatic research task for that person or refreshes the one it made before;
// when the rule passes again, the task is completed and normally deleted.
namespace tuvo {

class TRecord;
class TFamTree;
class TIndividual;
class TFamily;
class TEvent;
class TTask;
class TAutoTaskIndex;
class TDate;

enum TTaskCheckType : std::uint8_t {
    ctDateCompare,
    ctAgeCompare,
    ctDateExists,
    ctBiologicalFatherIsMale,
    ctBiologicalMotherIsFemale,
    ctSameNameSibling,
    ctMultipleEventOccurrance
};
inline constexpr int kTaskCheckTypeCount = ctMultipleEventOccurrance + 1;

// The kind of date a rule takes from the person. 1, 2 and 4-10 are an older form of 11-14
// with a fixed event code.
enum TTaskCheckdate : std::uint8_t {
    cdNone,
    cdIndiBirth,
    cdIndiDeath,
    cdIndiFirstKnownDate,
    cdMothersBirth,
    cdMothersDeath,
    cdFathersBirth,
    cdFathersDeath,
    cdMarriagedate,
    cdWitnessedEvent,
    cdOlderSiblingBirth,
    cdIndiEvent,
    cdMothersEvent,
    cdFathersEvent,
    cdOlderSiblingEvent
};
inline constexpr int kTaskCheckdateCount = cdOlderSiblingEvent + 1;

// A time span added to the second date of a rule.
struct TTaskCheckSpan {
    int Y = 0;
    int m = 0;
    int d = 0;
    bool isZero() const { return Y == 0 && m == 0 && d == 0; }
    bool operator==(const TTaskCheckSpan&) const = default;
};

// The date kind and event code an older date kind stands for; others stay as they are.
void ConvertOldDateKind(TTaskCheckdate& kind, std::uint8_t& eventcode);

// A copy of the first value of date, moved by the span (months count as 30 days) in the
// date's own calendar; B.C. years count down to 1 A.D. Only the parts the date gives are
// moved: a year-only date stays year-only, so it is never borrowed into the month before.
// A date without year, or one the span would move out of the years a date can hold, stays
// as it is.
TDate ShiftDate(const TDate& date, const TTaskCheckSpan& span);

// What an evaluation noted about a failure.
struct TTaskCheckFailure {
    TIndividual* first = nullptr;
    TIndividual* second = nullptr;
    const TEvent* event = nullptr;
};

// The anchor that links a person of a proposed task by place (see TTaskAdvice::linked).
inline constexpr char kProposalLinkAnchor[] = "INDI";

// Frees a proposed task, which never was in the tree, without marking the tree changed.
struct TProposedTaskDeleter {
    void operator()(TTask* task) const;
};
using TProposedTask = std::unique_ptr<TTask, TProposedTaskDeleter>;

// What the rules advise for a record, found without changing the tree: the tree's own
// automatic task, or a proposed one that joins the tree only when the user takes it up
// (TTaskCheckList::TakeUp). Empty when every rule passes.
struct TTaskAdvice {
    TTask* task = nullptr;            // the task to show: the tree's, or `proposed`
    TProposedTask proposed;           // not in the tree; owned here
    std::vector<TIndividual*> linked; // the persons the proposal links by place
    explicit operator bool() const { return task != nullptr; }
};

class TTaskCheck {
public:
    // A rule whose event codes are 0.
    TTaskCheck(TTaskCheckType ACheckType, int AId, TTaskCheckdate Adate1, TTaskCheckdate Adate2, int AaddY,
               int AaddM, int AaddD, bool Asevere);
    TTaskCheck(TTaskCheckType ACheckType, int AId, TTaskCheckdate Arec1, std::uint8_t Aevent1,
               TTaskCheckdate Arec2, std::uint8_t Aevent2, int AaddY, int AaddM, int AaddD, bool Asevere);

    void ConvertFromOldFormat();

    // Evaluates the rule on the record without touching any task: true when it fails
    // (only persons can fail).
    bool Evaluate(const TRecord* record, TTaskCheckFailure& failure) const;
    // Evaluates the rule; nullptr when it passes, otherwise the automatic task it made or
    // refreshed.
    TTask* Run(TRecord* record) const;
    // Evaluates the rule and changes nothing: an empty advice when it passes, otherwise the
    // automatic task it made before, as it stands, or a new one that is not in the tree.
    TTaskAdvice Advise(TRecord* record) const;

    // The rule's sentence; with setup links the dates and the span are links the rule
    // editor reacts to.
    QString GetText(bool setuplinks) const;
    // The display text of the first (1) or second (2) date kind.
    QString GetDateText(int which) const;
    // Title and description of a task for a failure of the rule on person. The persons are
    // linked by UID (made when missing); with `linkedByPlace`, for a text that is only
    // shown, a person without a UID gets none: the link names the person's place in that
    // list instead (kProposalLinkAnchor and the index).
    void CreateText(QString& caption, QString& text, bool& isSevere, TIndividual* person, TIndividual* first,
                    TIndividual* second, const TEvent* event,
                    std::vector<TIndividual*>* linkedByPlace = nullptr) const;

    TTaskCheckType checktype = ctDateCompare;
    int id = 0;
    TTaskCheckdate date1 = cdNone;
    std::uint8_t date1eventcode = 0;
    TTaskCheckdate date2 = cdNone;
    std::uint8_t date2eventcode = 0;
    TTaskCheckSpan date2add;
    bool severe = false;
};

class TTaskCheckList {
public:
    int Count() const { return int(items.size()); }
    TTaskCheck* GetItem(int index) const
    {
        return index >= 0 && index < Count() ? items[size_t(index)].get() : nullptr;
    }
    // The list takes the rule over. Every edit marks the list modified.
    void Add(std::unique_ptr<TTaskCheck> check);
    void Delete(int index);
    void Clear();

    // Appends the built-in rules and clears `modified`.
    void LoadDefaults();
    TTaskCheck* FindByID(int id) const;

    // True (satisfied) when no rule has the id, there is no record, or the rule passes.
    bool RunById(int id, TRecord* record) const;
    // Runs the rules in list order and answers the first open task one of them gives;
    // a task the user left done (archived) does not stop the later rules.
    TTask* RunForIndividual(TIndividual* person) const;
    // There are no rules for partnerships.
    TTask* RunForFamily(TFamily*) const { return nullptr; }
    // RunForIndividual without changing anything: the first open task the rules give, the
    // tree's own or a proposed one; the tree, its tasks and the person stay as they are.
    TTaskAdvice AdviseForIndividual(TIndividual* person) const;
    // The proposed task joins the tree: its rule runs for real on its record, which makes
    // the task with the links (and UIDs) of its persons. The tree's task, or nullptr when
    // the rule passes by now or is gone.
    TTask* TakeUp(const TTask& proposed) const;
    // Every person, then every open automatic task once more. True, and the tree's
    // `hasnewtasks` set, only when a task was created.
    bool RunForTree() const;
    // Re-checks an automatic task: false while its rule still fails; otherwise the task is
    // done and, with `autodelete`, taken out of the tree and freed (the windows told first).
    bool RunAgain(TTask* task, bool updateTaskForm) const;
    // Every automatic task once (RunAgain without rebuilding), from the end of the list, as
    // the task list does before it lists the tasks. True when one of them was satisfied.
    bool RunAgainAllTasks() const;

    std::vector<std::unique_ptr<TTaskCheck>> items;
    bool modified = false;
};

// What a run of the rules goes over.
enum class TTaskRunScope {
    // Every person, then every open automatic task there before (RunForTree).
    Tree,
    // Every automatic task once, from the end of the list (RunAgainAllTasks).
    AutomaticTasks
};

// One run of the rules over the whole tree (RunForTree) or over its automatic tasks
// (RunAgainAllTasks), which can also be done in pieces with the program answering in
// between: opening a large file shows the window first, a long task list shows its window
// while its tasks are checked. Persons and tasks freed between pieces are left out; the run
// ends early when the tree closes.
class TTaskCheckTreeRun : private TChangeObserver {
public:
    // keepModifiedMark: the tasks follow from the data (the run after opening), so each
    // piece leaves the tree's modified mark as it found it.
    TTaskCheckTreeRun(const TTaskCheckList& checks, bool keepModifiedMark,
                      TTaskRunScope scope = TTaskRunScope::Tree);
    ~TTaskCheckTreeRun() override;

    // Works until the deadline has passed (at least one person) or the run is complete;
    // true once it is.
    bool runUntil(std::chrono::steady_clock::time_point deadline);
    bool finished() const { return m_phase == Phase::Done; }
    // The share of the run done so far, from 0 to 1: what the rest will take is guessed from it.
    double doneShare() const;
    // Whether the run created a task (the tree's `hasnewtasks`), once finished.
    bool created() const { return m_created; }
    // Whether a task re-checked so far was satisfied (done, or taken out of the tree).
    bool satisfied() const { return m_satisfied; }

private:
    enum class Phase { Persons, Tasks, Done };
    void recordChanged(const TRecordChange& change) override;
    void manyRecordsChanged() override;
    void recordRemoved(const void* record) override;
    bool gone(const void* record) const;
    void treeClosing() override;
    void finish();
    // The index of the tasks, kept from piece to piece while nothing else changes the tree.
    TAutoTaskIndex& indexForPiece();
    void changedBetweenPieces();

    const TTaskCheckList& m_checks;
    TFamTree* m_tree;
    std::vector<TIndividual*> m_persons;
    std::vector<TTask*> m_tasksBefore;      // the tasks there before the run
    std::unordered_set<const void*> m_gone; // persons and tasks freed since the run began
    std::size_t m_next = 0;
    int m_createdBefore = 0;
    bool m_keepModifiedMark;
    TTaskRunScope m_scope;
    Phase m_phase = Phase::Persons;
    bool m_created = false;
    bool m_satisfied = false;
    std::unique_ptr<TAutoTaskIndex> m_index; // suspended between pieces
    int m_tasksAfterPiece = -1;
    bool m_inPiece = false;
};

// The rules in force. Empty until InitTaskChecks() fills it with the built-in rules
// (start-up); loading the settings may replace them.
extern TTaskCheckList TaskChecks;
void InitTaskChecks();
// Empties the list (shutdown, tests).
void FreeTaskChecks();

// The lowest id the rule editor gives a rule of the user's.
inline constexpr int kFirstUserTaskCheckId = 2000;

} // namespace tuvo
