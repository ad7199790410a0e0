#pragma once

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

} // namespace tuvo
