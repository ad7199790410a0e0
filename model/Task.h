#pragma once

#include "model/FamTree.h"
#include "model/Record.h"
#include "model/StringHashTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace tuvo {

class TRepository;
class TIndividual;
class TFamily;
class TParserObjects;

// What a task names by id while a file is read.
struct TTaskXREF {
    std::vector<pStringHashTableEntry> HASHnotes;
    pStringHashTableEntry HASHrepository = nullptr;
    std::vector<pStringHashTableEntry> HASHreferencedIndividuals;
    QByteArray IDAutocheckRec; // the file's id of the record the creating check looked at
};

extern long debugTASKcounter;

// A research task: a to-do item of the tree, entered by hand or made by a research-task
// check (then `automatic`, remembering the check and the record). The tree owns the tasks;
// whoever deletes one takes it out of the tree's task list first, the destructor does not.
class TTask final : public TRecordWithNotes {
public:
    // Joins no list: the creator appends it to the tree's tasks.
    TTask();
    ~TTask() override;

    // Progress 100.
    bool Done() const { return progress == 100; }

    // Reading a file: the import record (no record refers to a task, so the id is not
    // registered anywhere).
    void XREFprepare(const QByteArray& id);
    void XREFdone();
    // After reading: repository, the checked record, notes and the linked persons from
    // the import record, which stays until XREFdone. A checked record the file does not
    // hold makes the task a manual one.
    void XRef();

    static std::unique_ptr<TParserObjects> getProperties();
    // TITLE, TEXT (the description without its HTML), PRIORITY, PROGRESS, DATE,
    // EXPENSES, REPOSITORY.<rest>, NOTES[i].<rest>; formula steps read as literals.
    QString GetInfo(const QString& path) const;
    // The note count for NOTES, 1 for TEXT and "<NEWLINE>", else 0.
    int GetInfoCount(const QString& path) const;

    QString title;
    // Description lines; persons appear as links (TaskPersonLink).
    QStringList Description;
    bool automatic = false;  // made by a check
    bool autotext = false;   // the check may rewrite title and description
    bool autodelete = false; // deleted (not only done) when its check passes again
    int priority = 1;        // 0 low, 1 normal, 2 high
    int progress = 0;        // percent done
    TDateTime date = 0;      // due date; 0 = none
    double expenses = 0;
    std::uint32_t autochecknum = 0;    // id of the creating check
    TRecord* autocheckrec = nullptr;   // the record it looked at; not owned
    TRepository* Repository = nullptr; // not owned
    // Read from another program's _TODO record: saved under that tag again, not renamed.
    bool todoRecord = false;
    std::unique_ptr<TTaskXREF> xrec;
};

// The link to a person inside a task text: <A HREF="UID…">Given Last</A>. The person gets
// a UID when it has none. The name is escaped, so that a "<" or "&" in it is shown as it
// is and cannot end the link.
QString TaskPersonLink(TIndividual* person);
// A link of that anchor with the person's escaped name as its text.
QString TaskPersonAnchorLink(const QString& anchor, const TIndividual* person);

// A task about a person: with an event code, titled "<event> of <name>"; appended to the
// tree's tasks. Nothing (nullptr) without a person or family.
TTask* CreateIndiTask(TIndividual* person, std::uint8_t eventcode);
// The same for a partnership: both partners linked, "+" between them.
TTask* CreateFamilyTask(TFamily* family, std::uint8_t eventcode);

// The first automatic task of the list with that check id and record, or nullptr.
TTask* FindAutoTask(const TTasks& tasks, std::uint32_t checkid, const TRecord* record);

// Appends a task to the tree's list / takes it out and frees it. While a TAutoTaskIndex is
// in force, tasks must join and leave the tree's list through these two.
void AddTreeTask(TTask* task);
void DeleteTreeTask(TTask* task);
// Out of the tree's list without freeing it.
void RemoveTreeTask(TTask* task);

// Takes every task whose checked record is the given one out of the tree's list and frees
// it. Called by the destructors of the records a check can name.
void DeleteTasksOfRecord(const TRecord* record);

// While it lives, FindAutoTask answers for the tree's task list from a hash by
// (check id, record) instead of walking the list: a run of the checks over a whole tree
// looks up a task for every failing person and re-runs every automatic task.
class TAutoTaskIndex {
public:
    // Built from the tree's task list and answering at once.
    TAutoTaskIndex();
    ~TAutoTaskIndex();
    TAutoTaskIndex(const TAutoTaskIndex&) = delete;
    TAutoTaskIndex& operator=(const TAutoTaskIndex&) = delete;

    // Whether the task is (still) in the tree's list.
    bool contains(const TTask* task) const;
    // A suspended index neither answers nor hears of tasks added or removed; resumed, it
    // answers again as it was, so it is resumed only while the task list is as it left it.
    void suspend();
    void resume();

private:
    void unlink();
    friend TTask* FindAutoTask(const TTasks&, std::uint32_t, const TRecord*);
    friend void AddTreeTask(TTask*);
    friend void RemoveTreeTask(TTask*);
    friend void DeleteTasksOfRecord(const TRecord*);
    struct Data;
    std::unique_ptr<Data> d;
    TAutoTaskIndex* previous = nullptr;
};

} // namespace tuvo
