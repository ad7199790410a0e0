#include "model/FamTreeDisposal.h"

#include "model/FamTree.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tuvo {

namespace {

// The counts a worker's destructors took off, by counter.
using Tally = std::vector<std::pair<long*, long>>;

thread_local Tally* t_tally = nullptr;

// How often the main thread looks whether the worker is done, when an event loop runs.
constexpr int kCollectIntervalMs = 50;

class Disposal {
public:
    ~Disposal() { finish(); }

    void start(TFamTree* tree)
    {
        finish();
        m_done.store(false, std::memory_order_relaxed);
        try {
            m_worker = std::thread([this, tree] {
                t_tally = &m_tally;
                // The tasks first: the new tree's task checks, which go on meanwhile, make
                // theirs in the room these leave.
                tree->FreeTasksOfReplacedTree();
                delete tree;
                t_tally = nullptr;
                m_done.store(true, std::memory_order_release);
            });
        } catch (const std::system_error&) {
            // No thread to be had: the tree is freed here and now.
            delete tree;
            return;
        }
        scheduleCollect();
    }

    // Joins the worker (waiting for it) and adds its counts in.
    void finish()
    {
        if (!m_worker.joinable())
            return;
        m_worker.join();
        for (const auto& [counter, delta] : m_tally)
            *counter += delta;
        m_tally.clear();
    }

private:
    // Collects the worker once it is done, so the counters are right again soon; without an
    // event loop the next disposal or FinishFamTreeDisposal collects it.
    void scheduleCollect()
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QTimer::singleShot(kCollectIntervalMs, app, [this] {
            if (!m_worker.joinable())
                return;
            if (m_done.load(std::memory_order_acquire))
                finish();
            else
                scheduleCollect();
        });
    }

    std::thread m_worker;
    std::atomic<bool> m_done{true};
    Tally m_tally; // written by the worker only while it runs
};

Disposal& disposal()
{
    static Disposal instance;
    return instance;
}

} // namespace

void DisposeFamTree(TFamTree* tree)
{
    if (tree)
        disposal().start(tree);
}

void FinishFamTreeDisposal()
{
    disposal().finish();
}

namespace detail {

void countDown(long& counter)
{
    Tally* tally = t_tally;
    if (!tally) {
        --counter;
        return;
    }
    for (auto& [kind, delta] : *tally)
        if (kind == &counter) {
            --delta;
            return;
        }
    tally->emplace_back(&counter, -1);
}

} // namespace detail

} // namespace tuvo
