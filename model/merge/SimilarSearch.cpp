#include "model/merge/SimilarSearch.h"

#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Name.h"
#include "model/StringSimplify.h"
#include "model/WorkProgress.h"

#include <QHash>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tuvo {

namespace {

// Two middles this many years apart or more are two persons.
constexpr int kBirthYearsApart = 10;
// How many parent-child links up or down a person is never the same as the other.
constexpr int kDescentLinks = 10;
// The search lets the user act this often (milliseconds).
constexpr int kSliceMs = 40;

bool bothSexesStated(const TIndividual* a, const TIndividual* b)
{
    return a->Fsex != sexunknown && b->Fsex != sexunknown;
}

bool distinct(const TIndividual* a, const TIndividual* b)
{
    return (a->DistinctFromIfAny() && a->DistinctFromIfAny()->contains(b))
           || (b->DistinctFromIfAny() && b->DistinctFromIfAny()->contains(a));
}

// How many entries of a occur in b.
int occurrences(const std::vector<int>& a, const std::vector<int>& b)
{
    int n = 0;
    for (int word : a)
        if (std::find(b.begin(), b.end(), word) != b.end())
            ++n;
    return n;
}

bool anyShared(const std::vector<int>& a, const std::vector<int>& b)
{
    return std::any_of(a.begin(), a.end(), [&b](int word) { return std::find(b.begin(), b.end(), word) != b.end(); });
}

} // namespace

TBirthEstimate TBirthEstimate::of(const TIndividual* person)
{
    TBirthEstimate estimate;
    ResetEstimateNesting();
    EstimateBirthRange(person, person, estimate.min, estimate.max);
    return estimate;
}

int TBirthEstimate::midpoint() const
{
    if (min == OPEN_MIN_YEAR)
        return max;
    if (max == OPEN_MAX_YEAR)
        return min;
    return (min + max) / 2;
}

bool TBirthEstimate::compatible(const TBirthEstimate& other) const
{
    return open() || other.open() || std::abs(midpoint() - other.midpoint()) < kBirthYearsApart;
}

void TNameWordCache::append(const QByteArray& utf8, std::vector<int>& words)
{
    if (utf8.isEmpty())
        return;
    QStringList split;
    SplitStringToList(QString::fromUtf8(utf8), split, m_precision);
    for (const QString& word : split) {
        const QString folded = word.toCaseFolded();
        auto id = m_ids.constFind(folded);
        if (id == m_ids.constEnd())
            id = m_ids.insert(folded, int(m_ids.size()));
        words.push_back(*id);
    }
}

TNameWordCache::Words TNameWordCache::make(const TIndividual* person)
{
    Words words;
    if (const TName* primary = person->NameGet(0)) {
        words.hasPrimarySurname = !primary->Lastname().isEmpty();
        words.hasPrimaryGiven = !primary->Firstname().isEmpty();
        append(primary->Lastname(), words.surnames);
        append(primary->Firstname(), words.given);
    }
    for (int i = 0; i < person->NameCount(); ++i) {
        const TName* name = person->NameGet(i);
        append(name->Lastname(), words.surnames);
        append(name->Firstname(), words.given);
    }
    return words;
}

void TNameWordCache::fillIndexed(const std::vector<TIndividual*>& persons)
{
    m_indexedPersons = persons;
    m_indexed.clear();
    m_indexed.reserve(persons.size());
    for (const TIndividual* person : persons)
        m_indexed.push_back(make(person));
}

const TNameWordCache::Words& TNameWordCache::of(const TIndividual* person)
{
    if (person->tempmode == tmProcessing && person->tempptr) {
        const int index = person->TempProcessing()->processid;
        if (index >= 0 && size_t(index) < m_indexed.size() && m_indexedPersons[size_t(index)] == person)
            return m_indexed[size_t(index)];
    }
    // A person no other pass holds was indexed; the others are rare.
    const std::lock_guard lock(m_othersLock);
    auto found = m_others.find(person);
    if (found == m_others.end())
        found = m_others.emplace(person, make(person)).first;
    return found->second; // an element of the map stays where it is while others are added
}

namespace {

void checkNameWords(const TNameWordCache::Words& wa, const TNameWordCache::Words& wb, bool includelastname,
                    int& numchecks, int& numhits)
{
    numchecks = 0;
    numhits = 0;
    if (includelastname && wa.hasPrimarySurname && wb.hasPrimarySurname) {
        ++numchecks;
        if (anyShared(wa.surnames, wb.surnames))
            ++numhits;
    }
    if (wa.hasPrimaryGiven && wb.hasPrimaryGiven) {
        ++numchecks;
        // At least half of the shorter list, exactly: 2n >= min.
        if (size_t(2 * occurrences(wa.given, wb.given)) >= std::min(wa.given.size(), wb.given.size()))
            ++numhits;
    }
}

} // namespace

void CheckNameSimilarity(TNameWordCache& words, const TIndividual* a, const TIndividual* b, bool includelastname,
                         int& numchecks, int& numhits)
{
    checkNameWords(words.of(a), words.of(b), includelastname, numchecks, numhits);
}

void CheckNameSimilarity(const TIndividual* a, const TIndividual* b, int precision, bool includelastname,
                         int& numchecks, int& numhits)
{
    TNameWordCache words(precision);
    CheckNameSimilarity(words, a, b, includelastname, numchecks, numhits);
}

namespace {

// wordsa, wordsb: the two persons' own words when the caller has them at hand.
int similarity(TNameWordCache& words, const QString& lastnamea, const QString& lastnameb, const TIndividual* a,
               bool allowSiblings, const TIndividual* b, const TBirthEstimate* birtha, const TBirthEstimate* birthb,
               const TNameWordCache::Words* wordsa, const TNameWordCache::Words* wordsb)
{
    if (!a || !b)
        return 0;
    if (bothSexesStated(a, b) && a->Fsex != b->Fsex)
        return 0;
    if ((!allowSiblings && IsSiblingOf(a, b)) || distinct(a, b))
        return 0;
    int checkct = 0;
    int simct = 0;
    if (!lastnamea.isEmpty() && !lastnameb.isEmpty()) {
        ++checkct;
        if (lastnamea != lastnameb)
            return 0;
        ++simct;
    }
    if (birtha && birthb) {
        ++checkct;
        if (!birtha->compatible(*birthb))
            return 0;
        ++simct;
    }
    if (simct < 1)
        return 0;
    const auto add = [&](const TIndividual* x, const TIndividual* y, bool withSurnames) {
        int checks = 0, hits = 0;
        CheckNameSimilarity(words, x, y, withSurnames, checks, hits);
        checkct += checks;
        simct += hits;
    };
    {
        int checks = 0, hits = 0;
        checkNameWords(wordsa ? *wordsa : words.of(a), wordsb ? *wordsb : words.of(b), false, checks, hits);
        checkct += checks;
        simct += hits;
    }
    if (simct < 2)
        return 0;
    const TIndividual* fatherA = a->father();
    const TIndividual* fatherB = b->father();
    if (fatherA && fatherB) {
        if (fatherA == fatherB) {
            ++checkct;
            ++simct;
        } else {
            add(fatherA, fatherB, true);
        }
    }
    const TIndividual* motherA = a->mother();
    const TIndividual* motherB = b->mother();
    if (motherA && motherB)
        add(motherA, motherB, true);
    for (int i = 0; i < a->MarriageCount(); ++i) {
        const TIndividual* partnerA = a->married_to(i);
        if (!partnerA)
            continue;
        for (int j = 0; j < b->MarriageCount(); ++j)
            if (const TIndividual* partnerB = b->married_to(j))
                add(partnerA, partnerB, true);
    }
    if (checkct < 3)
        simct = 0;
    // simct / checkct >= 0.75, in whole numbers.
    if (checkct <= 0 || simct <= 0 || 4 * simct < 3 * checkct)
        return 0;
    if (IsDescendentOf(a, b, kDescentLinks) || IsDescendentOf(b, a, kDescentLinks))
        return 0;
    return int(std::nearbyint(double(simct) * 100.0 / double(checkct)));
}

} // namespace

int Similarity(TNameWordCache& words, const QString& lastnamea, const QString& lastnameb, const TIndividual* a,
               bool allowSiblings, const TIndividual* b, const TBirthEstimate* birtha, const TBirthEstimate* birthb)
{
    return similarity(words, lastnamea, lastnameb, a, allowSiblings, b, birtha, birthb, nullptr, nullptr);
}

int Similarity(const QString& lastnamea, const QString& lastnameb, const TIndividual* a, bool allowSiblings,
               int precision, const TIndividual* b, const TBirthEstimate* birtha, const TBirthEstimate* birthb)
{
    TNameWordCache words(precision);
    return Similarity(words, lastnamea, lastnameb, a, allowSiblings, b, birtha, birthb);
}

QStringList SurnameSearchWords(const TIndividual* person, bool* unfiled)
{
    QStringList words;
    for (int i = 0; i < person->NameCount(); ++i)
        if (const TName* name = person->NameGet(i); !name->Lastname().isEmpty())
            SplitStringToList(QString::fromUtf8(name->Lastname()), words, 0);
    if (words.size() > 1)
        words.removeIf([](const QString& word) { return word.size() < 4; });
    const bool remained = !words.isEmpty();
    words.removeIf([](const QString& word) { return word.size() < 2; });
    if (unfiled)
        *unfiled = remained && words.isEmpty();
    return words;
}

struct TSimilarSearch::Impl {
    // One filing of a person under a word; seq is its place in the order of filing (tree
    // order, then the person's words in order), which decides who is kept in a pair.
    struct Entry {
        int person;
        int seq;
    };
    struct Group {
        QString word;
        std::vector<Entry> entries;
    };
    struct Best {
        int score = 0;
        int keep = 0;
        int merge = 0;
    };
    // What one thread found.
    struct Found {
        std::vector<Best> metOnce;                        // pairs that can be met only once
        std::unordered_map<std::uint64_t, Best> metAgain; // pairs that may be met again
    };
    // A piece of the work, done by one thread: the pairs within a group, or within the
    // persons without a surname word, or filed persons from..to against those.
    struct Unit {
        enum Kind { WithinGroup, WithinUnnamed, FiledAgainstUnnamed } kind;
        std::size_t from = 0;
        std::size_t to = 0;
    };

    std::vector<TIndividual*> persons;
    std::vector<TBirthEstimate> births;
    std::vector<TGender> sexes;        // read often: kept beside each other
    std::vector<Group> groups;         // in order of first filing
    std::vector<Entry> withoutWord;    // persons without a surname word
    std::vector<int> filedPersons;     // persons filed under some word, in tree order
    std::vector<std::uint8_t> filings; // how often each person is filed (2: more)
    std::vector<Entry> unnamedOpen;    // the persons without a surname word and without a birth
    std::vector<Entry> unnamedDated;   // the others of them, by the middle of their birth
    TNameWordCache words{0};
    std::atomic<std::int64_t> workDone{0};
    std::int64_t workTotal = 1;
    std::atomic<bool> cancelled{false};

    explicit Impl(const TFamTree& tree);
    // Does the units on threads side by side, the host hearing the progress and asked
    // whether to go on every few milliseconds on the calling thread.
    std::vector<Found> work(WorkProgress& host);
    void doUnit(const Unit& unit, Found& found);
    void compare(const Entry& x, const Entry& y, const QString& word, Found& found);
    // The entries of persons with no birth estimate, and the others by the middle year.
    void splitByBirth(const std::vector<Entry>& entries, std::vector<Entry>& open,
                      std::vector<Entry>& dated) const;
    void pairsWithin(const std::vector<Entry>& entries, const QString& word, Found& found);
    void filedAgainstUnnamed(std::size_t from, std::size_t to, Found& found);
    void collect(std::vector<Found>& founds, TMergeList& mergelist) const;
};

TSimilarSearch::Impl::Impl(const TFamTree& tree)
{
    persons.assign(tree.INDIviduals->begin(), tree.INDIviduals->end());
    births.reserve(persons.size());
    QHash<QString, int> groupOf;
    int seq = 0;
    for (int p = 0; p < int(persons.size()); ++p) {
        bool unfiled = false;
        const QStringList personWords = SurnameSearchWords(persons[size_t(p)], &unfiled);
        for (const QString& word : personWords) {
            auto at = groupOf.constFind(word);
            if (at == groupOf.constEnd()) {
                at = groupOf.insert(word, int(groups.size()));
                groups.push_back(Group{word, {}});
            }
            groups[size_t(*at)].entries.push_back(Entry{p, seq++});
        }
        filings.push_back(std::uint8_t(std::min<qsizetype>(personWords.size(), 2)));
        if (!personWords.isEmpty())
            filedPersons.push_back(p);
        else if (!unfiled)
            withoutWord.push_back(Entry{p, seq++});
        births.push_back(TBirthEstimate::of(persons[size_t(p)]));
        sexes.push_back(persons[size_t(p)]->Fsex);
    }
    splitByBirth(withoutWord, unnamedOpen, unnamedDated);
    workTotal = std::max<std::int64_t>(1, seq + std::int64_t(filedPersons.size()));
}

std::vector<TSimilarSearch::Impl::Found> TSimilarSearch::Impl::work(WorkProgress& host)
{
    std::vector<Unit> units;
    for (std::size_t g = 0; g < groups.size(); ++g)
        units.push_back({Unit::WithinGroup, g, g + 1});
    units.push_back({Unit::WithinUnnamed});
    constexpr std::size_t kFiledPerUnit = 2048;
    for (std::size_t k = 0; k < filedPersons.size(); k += kFiledPerUnit)
        units.push_back({Unit::FiledAgainstUnnamed, k, std::min(k + kFiledPerUnit, filedPersons.size())});

    // A small tree is done before a thread would have started.
    constexpr std::size_t kPersonsPerThread = 1000;
    const std::size_t threads = std::clamp<std::size_t>(
        persons.size() / kPersonsPerThread, 1, std::size_t(std::clamp(QThread::idealThreadCount(), 1, 8)));
    std::vector<Found> founds(threads);
    std::vector<std::exception_ptr> failures(threads);
    std::atomic<std::size_t> nextUnit{0};
    std::mutex lock;
    std::condition_variable ended;
    std::size_t running = 0;
    const auto run = [&](std::size_t t) {
        try {
            for (std::size_t u = nextUnit++; u < units.size() && !cancelled; u = nextUnit++)
                doUnit(units[u], founds[t]);
        } catch (...) {
            failures[t] = std::current_exception();
            cancelled = true;
        }
        const std::lock_guard guard(lock);
        --running;
        ended.notify_all();
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        {
            const std::lock_guard guard(lock);
            ++running;
        }
        try {
            workers.emplace_back(run, t);
        } catch (const std::system_error&) {
            const std::lock_guard guard(lock);
            --running; // fewer threads: the others take its units
        }
    }
    if (workers.empty()) {
        running = 1;
        run(0);
    }
    const auto joinWorkers = [&] {
        for (std::thread& worker : workers)
            worker.join();
    };
    try {
        std::unique_lock waiting(lock);
        while (!ended.wait_for(waiting, std::chrono::milliseconds(kSliceMs), [&] { return running == 0; })) {
            waiting.unlock();
            host.progress(10 + int(90 * workDone / workTotal));
            if (!host.yield())
                cancelled = true;
            waiting.lock();
        }
    } catch (...) {
        cancelled = true; // the host failed: the threads stop before the failure goes on
        joinWorkers();
        throw;
    }
    joinWorkers();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    return founds;
}

void TSimilarSearch::Impl::doUnit(const Unit& unit, Found& found)
{
    switch (unit.kind) {
    case Unit::WithinGroup:
        pairsWithin(groups[unit.from].entries, groups[unit.from].word, found);
        return;
    case Unit::WithinUnnamed:
        pairsWithin(withoutWord, QString(), found);
        return;
    case Unit::FiledAgainstUnnamed:
        filedAgainstUnnamed(unit.from, unit.to, found);
        return;
    }
}

void TSimilarSearch::Impl::compare(const Entry& x, const Entry& y, const QString& word, Found& found)
{
    if (x.person == y.person)
        return;
    const TGender sexX = sexes[size_t(x.person)];
    const TGender sexY = sexes[size_t(y.person)];
    if (sexX != sexY && sexX != sexunknown && sexY != sexunknown)
        return;
    // The entry filed first is kept.
    const Entry& first = x.seq < y.seq ? x : y;
    const Entry& second = x.seq < y.seq ? y : x;
    const int s =
        similarity(words, word, word, persons[size_t(first.person)], true, persons[size_t(second.person)],
                   &births[size_t(first.person)], &births[size_t(second.person)], &words.at(first.person),
                   &words.at(second.person));
    if (s <= 74)
        return;
    // Two persons filed once each meet only once (in one piece of the work).
    if (filings[size_t(first.person)] < 2 && filings[size_t(second.person)] < 2) {
        found.metOnce.push_back(Best{s, first.person, second.person});
        return;
    }
    const auto [low, high] = std::minmax(first.person, second.person);
    Best& best = found.metAgain[(std::uint64_t(std::uint32_t(low)) << 32) | std::uint32_t(high)];
    // A pair met several times keeps its best score; of equal ones, the one that keeps the
    // person earlier in the tree.
    if (s > best.score || (s == best.score && first.person < best.keep))
        best = Best{s, first.person, second.person};
}

void TSimilarSearch::Impl::splitByBirth(const std::vector<Entry>& entries, std::vector<Entry>& open,
                                        std::vector<Entry>& dated) const
{
    for (const Entry& e : entries)
        (births[size_t(e.person)].open() ? open : dated).push_back(e);
    std::stable_sort(dated.begin(), dated.end(), [this](const Entry& x, const Entry& y) {
        return births[size_t(x.person)].midpoint() < births[size_t(y.person)].midpoint();
    });
}

// Every two entries whose births can pass, without looking at the others: the undated
// ones meet everyone, the dated ones those within the years that can pass.
void TSimilarSearch::Impl::pairsWithin(const std::vector<Entry>& entries, const QString& word, Found& found)
{
    std::vector<Entry> open;
    std::vector<Entry> dated;
    splitByBirth(entries, open, dated);
    for (size_t i = 0; i < open.size() && !cancelled; ++i) {
        for (size_t j = i + 1; j < open.size(); ++j)
            compare(open[i], open[j], word, found);
        for (const Entry& d : dated)
            compare(open[i], d, word, found);
        ++workDone;
    }
    for (size_t i = 0; i < dated.size() && !cancelled; ++i) {
        const int mid = births[size_t(dated[i].person)].midpoint();
        for (size_t j = i + 1; j < dated.size(); ++j) {
            if (births[size_t(dated[j].person)].midpoint() - mid >= kBirthYearsApart)
                break;
            compare(dated[i], dated[j], word, found);
        }
        ++workDone;
    }
}

// Filed persons from..to (in the order of filedPersons), each against the persons without
// a surname word, with no surname words.
void TSimilarSearch::Impl::filedAgainstUnnamed(std::size_t from, std::size_t to, Found& found)
{
    const auto byMidpoint = [this](const Entry& e, int year) {
        return births[size_t(e.person)].midpoint() < year;
    };
    // The filed person is kept: it sits in the earlier bucket of the comparison.
    const auto against = [&](int filed, const Entry& unnamed) {
        compare(Entry{filed, -1}, unnamed, QString(), found);
    };
    for (size_t k = from; k < to && !cancelled; ++k) {
        const int p = filedPersons[k];
        ++workDone;
        for (const Entry& e : unnamedOpen)
            against(p, e);
        const TBirthEstimate& birth = births[size_t(p)];
        if (birth.open()) {
            for (const Entry& e : unnamedDated)
                against(p, e);
            continue;
        }
        const int mid = birth.midpoint();
        auto it = std::lower_bound(unnamedDated.begin(), unnamedDated.end(), mid - kBirthYearsApart + 1,
                                   byMidpoint);
        for (; it != unnamedDated.end() && births[size_t(it->person)].midpoint() - mid < kBirthYearsApart;
             ++it)
            against(p, *it);
    }
}

void TSimilarSearch::Impl::collect(std::vector<Found>& founds, TMergeList& mergelist) const
{
    std::vector<Best> pairs;
    std::unordered_map<std::uint64_t, Best> metAgain;
    for (Found& found : founds) {
        pairs.insert(pairs.end(), found.metOnce.begin(), found.metOnce.end());
        found.metOnce = {};
        if (metAgain.empty()) {
            metAgain = std::move(found.metAgain);
            continue;
        }
        // The best of a pair met by several threads, by the rule of compare().
        for (const auto& [key, best] : found.metAgain) {
            auto [at, fresh] = metAgain.try_emplace(key, best);
            if (!fresh
                && (best.score > at->second.score
                    || (best.score == at->second.score && best.keep < at->second.keep)))
                at->second = best;
        }
        found.metAgain = {};
    }
    pairs.reserve(pairs.size() + metAgain.size());
    for (const auto& [key, best] : metAgain)
        pairs.push_back(best);
    std::sort(pairs.begin(), pairs.end(), [](const Best& x, const Best& y) {
        return std::pair(x.keep, x.merge) < std::pair(y.keep, y.merge);
    });
    for (const Best& best : pairs) {
        TMergeListEntry entry;
        entry.couple.keepindi = persons[size_t(best.keep)];
        entry.couple.mergeindi = persons[size_t(best.merge)];
        entry.couple.method = methodSIM;
        entry.couple.similarity = (best.score - 75) * 4;
        entry.couple.siblings = IsSiblingOf(entry.couple.keepindi, entry.couple.mergeindi);
        mergelist.push_back(std::move(entry));
    }
}

TSimilarSearch::TSimilarSearch(const TFamTree& tree) : d(std::make_unique<Impl>(tree)) {}

TSimilarSearch::~TSimilarSearch() = default;

namespace {

// Each person's processing record holds its position in the tree for the time of the
// search, so that its name words are found at once; records another pass holds stay.
class ProcessingPositions {
public:
    explicit ProcessingPositions(const std::vector<TIndividual*>& persons)
    {
        for (size_t i = 0; i < persons.size(); ++i) {
            TIndividual* person = persons[i];
            if (person->tempmode != tmNone)
                continue;
            person->PrepareForProcessing();
            person->TempProcessing()->processid = std::int32_t(i);
            m_prepared.push_back(person);
        }
    }
    ~ProcessingPositions()
    {
        for (TIndividual* person : m_prepared)
            person->FinishProcessing();
    }
    ProcessingPositions(const ProcessingPositions&) = delete;
    ProcessingPositions& operator=(const ProcessingPositions&) = delete;

private:
    std::vector<TIndividual*> m_prepared;
};

} // namespace

bool TSimilarSearch::run(TMergeList& mergelist, WorkProgress& host)
{
    const ProcessingPositions positions(d->persons);
    d->words.fillIndexed(d->persons);
    host.progress(10);
    // Asked before the first comparison: a search cancelled at once finds nothing.
    d->cancelled = !host.yield();
    std::vector<Impl::Found> founds;
    if (!d->cancelled)
        founds = d->work(host);
    d->collect(founds, mergelist);
    if (!d->cancelled)
        host.progress(100);
    return !d->cancelled;
}

void CreateSimilarMergeList(const TFamTree& tree, TMergeList& mergelist, WorkProgress* host)
{
    TSimilarSearch search(tree);
    search.run(mergelist, host ? *host : silentWorkProgress());
}

void SortMergeList(TMergeList& mergelist)
{
    // Each person's name with dates is made once, however many couples name the person, and
    // stands for the place of that text among all of them (equal texts, equal places); the
    // couples are then sorted by numbers kept beside each other. A search of a large tree may
    // give millions of couples.
    QHash<const TIndividual*, int> rankOf; // open addressing: a lookup is one or two reads
    rankOf.reserve(qsizetype(std::min<std::size_t>(mergelist.size(), std::size_t(1) << 22)));
    std::vector<std::pair<QString, const TIndividual*>> names;
    const TIndividual* lastKept = nullptr; // couples mostly come in runs of one kept person
    for (const TMergeListEntry& entry : mergelist) {
        for (const TIndividual* person : {entry.couple.keepindi, entry.couple.mergeindi})
            if (person != lastKept && !rankOf.contains(person)) {
                rankOf.insert(person, 0);
                names.emplace_back(getnameanddates(person), person);
            }
        lastKept = entry.couple.keepindi;
    }
    // Code-unit order, as QString's operators compare.
    std::sort(names.begin(), names.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    int rank = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && names[i].first != names[i - 1].first)
            ++rank;
        rankOf[names[i].second] = rank;
    }
    names = {};

    struct Keyed {
        // Same-UID couples first, then those of non-siblings, then higher similarity first.
        std::int64_t group;
        int kept;
        int merged;
        std::size_t at; // in the list as it came
    };
    std::vector<Keyed> keyed;
    keyed.reserve(mergelist.size());
    lastKept = nullptr;
    int lastKeptRank = 0;
    for (std::size_t i = 0; i < mergelist.size(); ++i) {
        const TMergeCouple& couple = mergelist[i].couple;
        if (couple.keepindi != lastKept || i == 0) {
            lastKept = couple.keepindi;
            lastKeptRank = rankOf.value(lastKept);
        }
        const std::int64_t group = (std::int64_t(couple.method != methodGUID) << 33)
                                   | (std::int64_t(couple.siblings) << 32)
                                   | (std::int64_t(INT32_MAX) - couple.similarity);
        keyed.push_back({group, lastKeptRank, rankOf.value(couple.mergeindi), i});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
        return std::tie(x.group, x.kept, x.merged) < std::tie(y.group, y.kept, y.merged);
    });
    TMergeList sorted;
    sorted.reserve(mergelist.size());
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(mergelist[k.at]));
    mergelist = std::move(sorted);
}

} // namespace tuvo
