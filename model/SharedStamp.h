#pragma once

// While a TSharedStamp lives, NowDateTime answers the time it was made: the records made by
// one run over a whole tree (the task checks make tens of thousands) carry one stamp, and
// the clock, whose local time costs a time-zone lookup, is read once. Scopes nest; the
// outermost one counts.
namespace tuvo {

class TSharedStamp {
public:
    TSharedStamp();
    ~TSharedStamp();
    TSharedStamp(const TSharedStamp&) = delete;
    TSharedStamp& operator=(const TSharedStamp&) = delete;

private:
    bool m_outermost;
};

} // namespace tuvo
