#pragma once

#include <QDate>
#include <QDateTime>

#include <memory>

// The one source of the current time. Code asks tuvo::clock() instead of QDateTime, so
// that tests can fix the time.
namespace tuvo {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // local time
    QDate today() const { return now().date(); }
};

// The system's time.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

// A time that changes only when told to.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime time) : time_(std::move(time)) {}
    QDateTime now() const override { return time_; }
    void set(const QDateTime& time) { time_ = time; }
    void advanceSeconds(qint64 seconds) { time_ = time_.addSecs(seconds); }

private:
    QDateTime time_;
};

// The clock in use: the system clock unless one was installed.
const Clock& clock();
// Installs a clock and returns it (owned by the platform layer until the next install or
// reset). Meant for tests.
template <typename C> C& installClock(std::unique_ptr<C> clock);
void setClock(std::unique_ptr<Clock> clock);
// Back to the system clock.
void resetClock();

template <typename C> C& installClock(std::unique_ptr<C> clock)
{
    C& installed = *clock;
    setClock(std::move(clock));
    return installed;
}

} // namespace tuvo
