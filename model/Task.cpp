/*
 * Links, describes, creates and deletes the tasks of a tree and finds the automatic ones by hash.
 * During import XREFprepare makes the record of ids, XRef turns those ids into pointers and links,
 * and XREFdone drops it. TAutoTaskIndex objects form a chain that starts at activeIndex; adding or
 * removing a tree task tells each index in the chain, so that FindAutoTask can answer from the
 * first one instead of walking the list.
 */
#include "model/Task.h"

#include "formula/ParserObjects.h"
#include "model/FamTreeDisposal.h"
#include "model/Family.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/NameTexts.h"
#include "model/Note.h"
#include "model/PropertyPaths.h"
#include "model/RecordJoin.h"
#include "model/RecordChanges.h"
#include "model/Repository.h"
#include "platform/HtmlLite.h"
#include "settings/Language.h"

#include <QLocale>

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tuvo {

long debugTASKcounter = 0;

TTask::TTask()
{
    ++debugTASKcounter;
}

TTask::~TTask()
{
    AnnounceRecordFreed(this);
    detail::countDown(debugTASKcounter);
}

// A second call replaces the earlier import record with an empty one.
void TTask::XREFprepare(const QByteArray&)
{
    xrec = std::make_unique<TTaskXREF>();
}

void TTask::XREFdone()
{
    xrec.reset();
}

namespace {

std::string_view view(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// A list that was not made, or has no id table, answers null, so XRef can simply try the next
// list.
template <typename List> TRecord* lookUpId(const std::unique_ptr<List>& list, const QByteArray& id)
{
    if (!list || !list->IDhashTable)
        return nullptr;
    return static_cast<TRecord*>(list->IDhashTable->GetPointer(view(id)));
}

} // namespace

void TTask::XRef()
{
    // Runs before the test for an import record, so a task without one is tidied too.
    RemoveDuplicateUserReferenceNumbers();
    if (!xrec)
        return;
    const auto holder = [this] { return QStringLiteral("task ") + title; };
    if (xrec->HASHrepository)
        Repository = ResolveRepositoryEntry(xrec->HASHrepository, holder);
    // Persons are searched before families, so an id present in both tables links to the person.
    // An empty id or a missing tree leaves this null.
    TRecord* checked = nullptr;
    if (!xrec->IDAutocheckRec.isEmpty() && FAMtree) {
        checked = lookUpId(FAMtree->INDIviduals, xrec->IDAutocheckRec);
        if (!checked)
            checked = lookUpId(FAMtree->FAMilies, xrec->IDAutocheckRec);
    }
    // Assigned also when nothing was found. Without a record the rule has nothing to look at
    // again, so the task stops being automatic.
    autocheckrec = checked;
    if (!checked)
        automatic = false;
    AttachNoteEntries(*this, xrec->HASHnotes, holder);
    // Each person found becomes a description line of its own after the lines already read; an
    // entry that yields no person adds none.
    for (pStringHashTableEntry entry : xrec->HASHreferencedIndividuals)
        if (TIndividual* person = ResolvePersonEntry(entry, "person", holder))
            Description.append(TaskPersonLink(person));
}

std::unique_ptr<TParserObjects> TTask::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("TITLE"), vtString, 5351);
    catalogue->AddItem(QStringLiteral("TEXT"), vtString, 5355);
    catalogue->AddItem(QStringLiteral("PRIORITY"), vtNumeric, 5361);
    catalogue->AddItem(QStringLiteral("PROGRESS"), vtNumeric, 5363);
    catalogue->AddItem(QStringLiteral("DATE"), vtString, 5362);
    catalogue->AddItem(QStringLiteral("EXPENSES"), vtNumeric, 5367);
    catalogue->AddItem(QStringLiteral("REPOSITORY"), vtNull, 5131, TRepository::getProperties());
    catalogue->AddItem(QStringLiteral("NOTES"), vtArray, 5200, TNote::getProperties());
    return catalogue;
}

namespace {

// Decimals of a currency amount in the user's locale. Qt names no such figure; the
// locale's currency text of 0 shows it.
int currencyDecimals()
{
    // The blank passed as currency symbol keeps a point inside a real symbol from being taken for
    // the decimal point. A text such as "0.00" has the point at 1 and two digits after it, giving
    // 2; a text of "0" has no point and gives 0.
    const QLocale locale;
    const QString zero = locale.toCurrencyString(0.0, QStringLiteral(" "));
    const qsizetype point = zero.indexOf(locale.decimalPoint());
    if (point < 0)
        return 0;
    int decimals = 0;
    // The decimal point is a string and may be longer than one character, so counting starts after
    // its full length; it stops at the first character that is no digit.
    for (qsizetype i = point + locale.decimalPoint().size(); i < zero.size() && zero[i].isDigit(); ++i)
        ++decimals;
    return decimals;
}

} // namespace

QString TTask::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (auto common = CommonInfoStep(step.field, nullptr))
        return *common;
    const QString& field = step.field;
    if (field == QLatin1String("TITLE"))
        return title;
    if (field == QLatin1String("TEXT")) {
        QString text;
        // Each line gets a line feed, the last one too: "a" and "b" give "a\nb\n", and no lines
        // give an empty text.
        for (const QString& line : Description)
            text += HTMLtoPlain(line) + QLatin1Char('\n');
        return text;
    }
    if (field == QLatin1String("PRIORITY"))
        return QString::number(priority);
    if (field == QLatin1String("PROGRESS"))
        return QString::number(progress);
    if (field == QLatin1String("DATE"))
        return date == 0 ? QString()
                         : QLocale().toString(TDateTimeToDateTime(date).date(), QLocale::ShortFormat);
    if (field == QLatin1String("EXPENSES"))
        return QLocale().toString(expenses, 'f', currencyDecimals());
    if (field == QLatin1String("REPOSITORY"))
        return Repository ? Repository->GetInfo(step.rest) : QString();
    if (field == QLatin1String("NOTES"))
        return NotesGetInfo(*this, step);
    return QString();
}

int TTask::GetInfoCount(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (step.field == QLatin1String("NOTES"))
        return NotesGetInfoCount(*this, step);
    if (step.field == QLatin1String("TEXT") || step.field == kNewLineStep)
        return 1;
    return 0;
}

// ---- Task texts ----------------------------------------------------------------------

QString TaskPersonLink(TIndividual* person)
{
    if (!person)
        return QString();
    return TaskPersonAnchorLink(QStringLiteral("UID") + QString::fromLatin1(person->NeedUIDHex()), person);
}

QString TaskPersonAnchorLink(const QString& anchor, const TIndividual* person)
{
    if (!person)
        return QString();
    // The name is escaped but the anchor is inserted as it stands, so callers must pass one that
    // may stand between the quotes.
    return QStringLiteral("<A HREF=\"") + anchor + QStringLiteral("\">")
           + escapeHtmlLite(getnamefirstlast(person)) + QStringLiteral("</A>");
}

namespace {

QString eventOfText(std::uint8_t eventcode)
{
    return getLNGEventName(eventcode) + QLatin1Char(' ') + getLNG(8200);
}

} // namespace

TTask* CreateIndiTask(TIndividual* person, std::uint8_t eventcode)
{
    if (!person)
        return nullptr;
    auto* task = new TTask();
    // The task is not automatic, so an index notes it as a member but files no key for it; that is
    // why it may join before its texts are set.
    AddTreeTask(task);
    if (eventcode != 0) {
        task->title = eventOfText(eventcode) + QLatin1Char(' ') + getnamefirstlast(person);
        task->Description.append(eventOfText(eventcode) + QLatin1Char(' ') + TaskPersonLink(person));
    } else {
        task->title = getnamefirstlast(person);
        task->Description.append(TaskPersonLink(person));
    }
    return task;
}

TTask* CreateFamilyTask(TFamily* family, std::uint8_t eventcode)
{
    if (!family)
        return nullptr;
    auto* task = new TTask();
    AddTreeTask(task);
    task->title = FamilyNames(family);
    QString line;
    if (eventcode != 0) {
        task->title = eventOfText(eventcode) + QLatin1Char(' ') + FamilyNames(family);
        line = eventOfText(eventcode);
    }
    // Each partner brings a blank on both sides, so a couple reads " H + W " after the optional
    // event text. With one partner the plus sign is left out.
    if (family->Husband)
        line += QLatin1Char(' ') + TaskPersonLink(family->Husband) + QLatin1Char(' ');
    if (family->Husband && family->Wife)
        line += QLatin1Char('+');
    if (family->Wife)
        line += QLatin1Char(' ') + TaskPersonLink(family->Wife) + QLatin1Char(' ');
    task->Description.append(line);
    return task;
}

// ---- The index -----------------------------------------------------------------------

namespace {

// Records are compared by address and not looked into, so a null record makes a valid key as well.
struct AutoKey {
    std::uint32_t checkid;
    const TRecord* record;
    bool operator==(const AutoKey&) const = default;
};

struct AutoKeyHash {
    size_t operator()(const AutoKey& k) const
    {
        // The multiplication spreads a small check id over the whole word, so that different
        // checks of one record do not end up with nearly equal hashes.
        return std::hash<const void*>()(k.record) ^ (size_t(k.checkid) * 0x9E3779B97F4A7C15ull);
    }
};

// The head of the chain of indexes linked by previous; null makes FindAutoTask walk the list.
TAutoTaskIndex* activeIndex = nullptr;

bool isAutoTaskOf(const TTask* task, std::uint32_t checkid, const TRecord* record)
{
    return task->automatic && task->autochecknum == checkid && task->autocheckrec == record;
}

} // namespace

struct TAutoTaskIndex::Data {
    // The tasks of each key in list order; most keys have one.
    std::unordered_map<AutoKey, std::vector<TTask*>, AutoKeyHash> byKey;
    // Holds manual tasks too. It is searched by address alone, so contains can be asked about a
    // task that has been freed meanwhile.
    std::unordered_set<const TTask*> members;

    void add(TTask* task)
    {
        members.insert(task);
        if (task->automatic)
            byKey[AutoKey{task->autochecknum, task->autocheckrec}].push_back(task);
    }
    void remove(const TTask* task)
    {
        if (!members.erase(task))
            return;
        // The key is built from the task's present fields: the task must still be alive, and its
        // check id and record must be those it was added with. The automatic flag is not tested,
        // so a task turned manual since then is still found.
        const auto it = byKey.find(AutoKey{task->autochecknum, task->autocheckrec});
        if (it == byKey.end())
            return;
        std::erase(it->second, task);
        if (it->second.empty())
            byKey.erase(it);
    }
};

TAutoTaskIndex::TAutoTaskIndex() : d(std::make_unique<Data>())
{
    if (FAMtree && FAMtree->TASKs) {
        // There is at most one key per task, so this room spares rehashing while the loop below
        // fills the map.
        d->byKey.reserve(size_t(FAMtree->TASKs->count()));
        for (TTask* task : *FAMtree->TASKs)
            d->add(task);
    }
    resume();
}

TAutoTaskIndex::~TAutoTaskIndex()
{
    unlink();
}

void TAutoTaskIndex::suspend()
{
    unlink();
}

void TAutoTaskIndex::resume()
{
    // Resuming an index already in the chain would otherwise make it its own previous one, and a
    // walk along the chain would not end.
    unlink();
    previous = activeIndex;
    activeIndex = this;
}

void TAutoTaskIndex::unlink()
{
    // Usually the index in use; one made and kept while others came and went may sit lower.
    for (TAutoTaskIndex** link = &activeIndex; *link; link = &(*link)->previous) {
        // The link is either activeIndex itself or the previous field of the index above, so one
        // assignment serves both. With A above B above C, taking out B lets A point to C.
        if (*link == this) {
            *link = previous;
            break;
        }
    }
    previous = nullptr;
}

bool TAutoTaskIndex::contains(const TTask* task) const
{
    return d->members.contains(task);
}

TTask* FindAutoTask(const TTasks& tasks, std::uint32_t checkid, const TRecord* record)
{
    // The index knows the tree's own list alone; another list is walked even while an index is
    // active.
    if (activeIndex && FAMtree && &tasks == FAMtree->TASKs.get()) {
        const auto it = activeIndex->d->byKey.find(AutoKey{checkid, record});
        if (it == activeIndex->d->byKey.end())
            return nullptr;
        // A task's fields may have changed since it was indexed; the list order decides.
        for (TTask* task : it->second)
            if (isAutoTaskOf(task, checkid, record))
                return task;
        return nullptr;
    }
    for (TTask* task : tasks)
        if (isAutoTaskOf(task, checkid, record))
            return task;
    return nullptr;
}

void AddTreeTask(TTask* task)
{
    if (!task || !FAMtree || !FAMtree->TASKs)
        return;
    FAMtree->TASKs->Add(task);
    // Indexes lower in the chain are told too, since they answer again once the ones above them
    // are gone.
    for (TAutoTaskIndex* index = activeIndex; index; index = index->previous)
        index->d->add(task);
}

void RemoveTreeTask(TTask* task)
{
    if (!task)
        return;
    // The indexes come first and do not depend on a tree being there; they read the task's fields,
    // so a caller frees the task only afterwards.
    for (TAutoTaskIndex* index = activeIndex; index; index = index->previous)
        index->d->remove(task);
    if (FAMtree && FAMtree->TASKs)
        FAMtree->TASKs->Remove(task);
}

void DeleteTreeTask(TTask* task)
{
    RemoveTreeTask(task);
    delete task;
}

void DeleteTasksOfRecord(const TRecord* record)
{
    // A tree that goes away frees its tasks itself.
    if (!record || detail::treeGoingAway() || !FAMtree || !FAMtree->TASKs)
        return;
    TTasks& tasks = *FAMtree->TASKs;
    // Going backwards, Delete moves only entries already looked at, so no task is skipped.
    for (int i = tasks.count() - 1; i >= 0; --i) {
        TTask* task = tasks.Items(i);
        if (task->autocheckrec != record)
            continue;
        // Must precede the delete, because the indexes read the task to find its key. The list
        // position is known here, so the list is not searched for it.
        for (TAutoTaskIndex* index = activeIndex; index; index = index->previous)
            index->d->remove(task);
        tasks.Delete(i);
        delete task;
    }
}

} // namespace tuvo
