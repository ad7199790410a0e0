#include "layout/pdf/PoolThreadDrawing.h"

#include <QThread>
#include <QThreadPool>

#include <future>

namespace tuvo {

void DrawOnPoolThread(const std::function<void()>& draw)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (!pool || pool->contains(QThread::currentThread())) {
        draw();
        return;
    }
    // The task runs draw only: it waits for nothing, so the pool's threads are never all held
    // by callers waiting for one another.
    std::packaged_task<void()> task(draw);
    std::future<void> done = task.get_future();
    pool->start([&task] { task(); });
    done.get();
}

} // namespace tuvo
