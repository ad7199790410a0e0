/*
 * Gives the live-object counters their single definition and starts them at zero; plain long
 * values without locking, raised and lowered by the TLiveCount members bound to them.
 */
#include "layout/template/LiveCount.h"

namespace tuvo {

long debugRENDERSETTINGScount = 0;
long debugRENDERCONTENTScount = 0;
long debugRENDERCONTENTcount = 0;
long debugRENDERFONTcount = 0;
long debugRENDERFRAMEcount = 0;
long debugCONDITIONALRENDERFONTcount = 0;
long debugCONDITIONALRENDERFONTScount = 0;
long debugCONDITIONALRENDERFRAMEcount = 0;
long debugCONDITIONALRENDERFRAMEScount = 0;
long debugCSSDECLARATIONcount = 0;
long debugCSSDECLARATIONscount = 0;
long debugCSSrulesetcount = 0;
long debugCSSstylesheetcount = 0;

} // namespace tuvo
