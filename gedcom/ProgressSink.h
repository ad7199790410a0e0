#pragma once

#include <QElapsedTimer>

// Where reading and writing a GEDCOM file report how far they are. The windows install
// their progress bar, splash screen or taskbar button behind it; without one nothing is
// shown.
namespace tuvo {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // percent: 0 at the start, then rising to 100 at the end. secondsSinceStart lets a
    // display stay hidden for short files (the program shows it after 0.3 seconds).
    virtual void setPosition(float percent, double secondsSinceStart) = 0;
    // The operation is over (a taskbar progress switches off).
    virtual void finish() {}
};

// The progress of one reading or writing: the sink it reports to (nullptr: none) and the
// time since the operation began. Each operation has its own, so that a reading inside
// another one (a question asked while a file is read) reports to its own display.
class TOperationProgress {
public:
    explicit TOperationProgress(ProgressSink* sink) : m_sink(sink) { m_start.start(); }

    void setPosition(float percent) const
    {
        if (m_sink)
            m_sink->setPosition(percent, double(m_start.elapsed()) / 1000.0);
    }
    // Says once that the operation is over.
    void finish()
    {
        if (m_sink)
            m_sink->finish();
        m_sink = nullptr;
    }

private:
    ProgressSink* m_sink;
    QElapsedTimer m_start;
};

} // namespace tuvo
