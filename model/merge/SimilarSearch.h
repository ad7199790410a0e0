#pragma once

#include "model/IDMergeList.h"
#include "model/LifeSpan.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// Persons that may be one person: the same surname word, a compatible sex, births at most
// a few years apart, and given names of the persons, their parents and partners that
// agree. Such pairs are proposed, never merged by themselves.
namespace tuvo {

class WorkProgress;
class TFamTree;
class TIndividual;

// The years a person can have been born in (open bounds: OPEN_MIN_YEAR, OPEN_MAX_YEAR).
struct TBirthEstimate {
    int min = OPEN_MIN_YEAR;
    int max = OPEN_MAX_YEAR;

    static TBirthEstimate of(const TIndividual* person);
    // Nothing known: such a person passes the birth comparison with everyone.
    bool open() const { return min == OPEN_MIN_YEAR && max == OPEN_MAX_YEAR; }
    // The year that stands for the range: the middle of a closed one, else its known bound.
    int midpoint() const;
    // Whether the two births can belong to one person (their middles less than ten years
    // apart).
    bool compatible(const TBirthEstimate& other) const;
};

// The name words of persons, split and case-folded once per person and kept as numbers (one
// per distinct word) for the next comparison that needs them. Once filled, it may be asked
// from several threads at once.
class TNameWordCache {
public:
    struct Words {
        bool hasPrimarySurname = false;
        bool hasPrimaryGiven = false;
        std::vector<int> surnames; // the primary surname's words, then those of every name
        std::vector<int> given;    // the same for the given names
    };
    explicit TNameWordCache(int precision = 0) : m_precision(precision) {}
    // Makes the words of all these persons at once. Each person's processing record, which
    // the caller prepared, holds its position in the list, so that they are found without a
    // search.
    void fillIndexed(const std::vector<TIndividual*>& persons);
    const Words& of(const TIndividual* person);
    // The words of the person at that position of the list filled last.
    const Words& at(int index) const { return m_indexed[size_t(index)]; }

private:
    Words make(const TIndividual* person);
    void append(const QByteArray& utf8, std::vector<int>& words);

    int m_precision;
    QHash<QString, int> m_ids;
    std::vector<TIndividual*> m_indexedPersons;
    std::vector<Words> m_indexed;
    std::unordered_map<const TIndividual*, Words> m_others; // and m_ids: under m_othersLock
    std::mutex m_othersLock;
};

// How well the names of two persons agree: numchecks counts the comparisons made (the
// surnames when includelastname, the given names), numhits those that agreed.
void CheckNameSimilarity(const TIndividual* a, const TIndividual* b, int precision, bool includelastname,
                         int& numchecks, int& numhits);
void CheckNameSimilarity(TNameWordCache& words, const TIndividual* a, const TIndividual* b,
                         bool includelastname, int& numchecks, int& numhits);

// 0, or from 75 to 100: how likely a and b are one person. lastnamea and lastnameb are the
// surname words that brought them together (empty: none). The birth comparison is made
// when both estimates are given.
int Similarity(const QString& lastnamea, const QString& lastnameb, const TIndividual* a, bool allowSiblings,
               int precision, const TIndividual* b, const TBirthEstimate* birtha = nullptr,
               const TBirthEstimate* birthb = nullptr);
int Similarity(TNameWordCache& words, const QString& lastnamea, const QString& lastnameb,
               const TIndividual* a, bool allowSiblings, const TIndividual* b, const TBirthEstimate* birtha,
               const TBirthEstimate* birthb);

// The surname words under which the search files a person: the words of the surnames of
// every name (primary first); of several words those shorter than four characters go;
// words of a single character are not filed. Empty with `unfiled` false: the person has
// no surname word and is compared with everyone; `unfiled` true: words remained, but none
// to file under, and the person is compared with nobody.
QStringList SurnameSearchWords(const TIndividual* person, bool* unfiled = nullptr);

// The similar search over a tree. Persons are grouped by surname word and compared only
// where the birth estimates (computed once per person) can pass; it gives the couples the
// comparison of every two persons filed under one surname word (and of everyone with the
// persons without one) gives, each pair once, with its best score.
class TSimilarSearch {
public:
    explicit TSimilarSearch(const TFamTree& tree);
    ~TSimilarSearch();

    // Appends the similar couples (their texts stay empty: the names are drawn where they
    // are shown, and sorted by SortMergeList). The comparisons run on several threads of a
    // large tree, which nothing may change meanwhile; the host hears the progress on the
    // calling thread and may cancel every few milliseconds: false then, and the couples
    // found so far are appended.
    bool run(TMergeList& mergelist, WorkProgress& host);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The similar couples of the tree (no progress, no cancel).
void CreateSimilarMergeList(const TFamTree& tree, TMergeList& mergelist, WorkProgress* host = nullptr);

// The order in which the search window lists couples: same-UID couples first, then those
// of non-siblings, higher similarity first, then by the two persons' names with dates.
void SortMergeList(TMergeList& mergelist);

} // namespace tuvo
