/*
 * Keeps one replaceable clock for the whole process and falls back to the system's while none is
 * installed.
 */
#include "platform/Clock.h"

namespace tuvo {

namespace {

std::unique_ptr<Clock>& installed()
{
    static std::unique_ptr<Clock> current;
    return current;
}

} // namespace

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

const Clock& clock()
{
    static const SystemClock system;
    const auto& current = installed();
    return current ? *current : static_cast<const Clock&>(system);
}

// Destroys the previous clock, ending references clock() gave out; null restores the system clock.
void setClock(std::unique_ptr<Clock> clock)
{
    installed() = std::move(clock);
}

void resetClock()
{
    installed().reset();
}

} // namespace tuvo
