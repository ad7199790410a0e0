#pragma once

// Counts of the live objects of the template and style-sheet classes, for the diagnostic
// list of the status window. A class holds a TLiveCount member for its counter; copies and
// moves count as new objects.
namespace tuvo {

extern long debugRENDERSETTINGScount;
extern long debugRENDERCONTENTScount;
extern long debugRENDERCONTENTcount;
extern long debugRENDERFONTcount;
extern long debugRENDERFRAMEcount;
extern long debugCONDITIONALRENDERFONTcount;
extern long debugCONDITIONALRENDERFONTScount;
extern long debugCONDITIONALRENDERFRAMEcount;
extern long debugCONDITIONALRENDERFRAMEScount;
extern long debugCSSDECLARATIONcount;
extern long debugCSSDECLARATIONscount;
extern long debugCSSrulesetcount;
extern long debugCSSstylesheetcount;

template <long& Counter> struct TLiveCount {
    TLiveCount() { ++Counter; }
    TLiveCount(const TLiveCount&) { ++Counter; }
    TLiveCount& operator=(const TLiveCount&) { return *this; }
    ~TLiveCount() { --Counter; }
};

} // namespace tuvo
