#pragma once

#include "model/EventCodes.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>

// Every GEDCOM line the reader delivers carries a one-byte tag code instead of its tag
// text, so that the record readers dispatch with plain switches and keep their memory of
// parent tags in bytes. The writer takes its tag texts from the same table.
namespace tuvo {

class TStringHashTable;

enum TAGs : std::uint8_t {
    tagunknown,
    tagABBR,
    tanABBR,
    tagADDR,
    tagADR1,
    tagADR2,
    tagADR3,
    tanADR4,
    tanADR,
    tagADOP,
    tagAFN,
    tagAGE,
    tagAGNC,
    tanAKA,
    tanAKAN,
    tagALIA,
    tanALIA2,
    tagANCE,
    tagANUL,
    tagASSO,
    tanASSO,
    tanAUDIO,
    tagAUTH,
    tanAUTO,
    tanAUTODELETE,
    tanAUTOTEXT,
    tagBAPL,
    tagBAPM,
    tagBARM,
    tagBASM,
    tagBATM,
    tagBIRT,
    tagBLES,
    tagBURI,
    tanBUCH,
    tagCAST,
    tagCAUS,
    tagCENS,
    tagCHAN,
    tagCHAR,
    tagCHIL,
    tagCHR,
    tagCHRA,
    tanCHUR,
    tanCLAW,
    tanCNTC,
    tanCSTA,
    tanCWITN,
    tagCITY,
    tagCOMM,
    tanCOM,
    tanCOMM,
    tagCONC,
    tagCONF,
    tanCONFIDENTIAL,
    tagCONL,
    tagCONT,
    tagCOPR,
    tagCORP,
    tanCOR,
    tanCOU,
    tanCREA,
    tanCREAT,
    tagCREM,
    tagCTRY,
    tagDATA,
    tagDATE,
    tanDCAUSE,
    tagDEAT,
    tagDEST,
    tanDEP,
    tagDIV,
    tagDIVF,
    tanDOC,
    tagDSCR,
    tagEDUC,
    tagENGA,
    tanEMA,
    tanEMAI,
    tagEMAIL,
    tanEMAIL,
    tanEMAL,
    tanEML,
    tagEMIG,
    tagENDL,
    tagEVEN,
    tanEXP,
    tagFACT,
    tagFAMC,
    tagFAMS,
    tagFAM,
    tagFAX,
    tagFCOM,
    tagFILE,
    tagFONE,
    tagFORM,
    tanFOOT,
    tanFREL,
    tagGEDC,
    tagGIVN,
    tagGRAD,
    tanGODF,
    tanGODP,
    tagHEAD,
    tanHEIM,
    tanHOME,
    tagHUSB,
    tagIDNO,
    tagINDI,
    tagIMMI,
    tanLABL,
    tanLAD,
    tanLAM,
    tagLANG,
    tanLAS,
    tagLATI,
    tanLineage_Linked,
    tanLIV,
    tanLOC,
    tanLOD,
    tanLOM,
    tagLONG,
    tanLOS,
    tagMAP,
    tagMARB,
    tagMARC,
    tagMARL,
    tagMARR,
    tanMARR,
    tagMARS,
    tagMEDI,
    tanMODIF,
    tanMREL,
    tanMSTAT,
    tanMARNM,
    tanMWITN,
    tagNAME,
    tanNAME,
    tanNAMS,
    tagNATI,
    tagNATU,
    tanNAVI,
    tanNAVM,
    tagNCHI,
    tagNICK,
    tagNMR,
    tagNOTE,
    tanNOTP,
    tagNPFX,
    tagNSFX,
    tagOBJE,
    tagOCCU,
    tanORDI,
    tagORDN,
    tanORI,
    tagPAGE,
    tagPEDI,
    tanPERC,
    tagPHON,
    tanPHOTO,
    tanxPHOTO,
    tagPLAC,
    tanPLAC,
    tanPLACDEFN,
    tanPLZ,
    tagPOST,
    tanPREF,
    tanPRI,
    tanPRIO,
    tagPROB,
    tagPROP,
    tagPUBL,
    tanPUBR,
    tagQUAY,
    tanREC,
    tanREGNR,
    tagREFN,
    tagRELA,
    tagRELI,
    tagREPO,
    tagRESI,
    tagRESN,
    tanRESN,
    tagRETI,
    tagRIN,
    tagRFN,
    tanRUFNAME,
    tanRMARR,
    tagROLE,
    tagROMN,
    tanROOT,
    tanRWITN,
    tanSCHEMA,
    tanSECG,
    tagSEX,
    tanSHAR,
    tanSIC,
    tagSLGC,
    tagSLGS,
    tagSOUR,
    tagSPFX,
    tagSSN,
    tagSTAE,
    tanSTAM,
    tagSTAT,
    tanSTAT,
    tanSTP,
    tanSTR,
    tagSUBM,
    tagSUBN,
    tagSURB,
    tagSURN,
    tanSURN,
    tanTASK,
    tanxTASK,
    tagTEMP,
    tagTEXT,
    tagTIME,
    tagTITL,
    tanTITL2,
    tanTITL3,
    tanTITRE,
    tanTODO,
    tagTRLR,
    tagTYPE,
    tanTYPE,
    tanUID,
    tanUMAR,
    tanURL,
    tanUTYP,
    tanVER,
    tagVERS,
    tanVWMAST,
    tagWIFE,
    tagWILL,
    tanWTN,
    tanWITN,
    tanWITNC,
    tanWITNM,
    tanWITNR,
    tagWWW,
    tanWWW,
    tanZUS,
};
inline constexpr int kTagCount = tanZUS + 1;

// The tag text the writer uses, and a long form or alias the reader accepts as well
// (nullptr when there is none). Entry 0 is a sentinel no line carries.
struct TGedcomTagText {
    const char* tag;
    const char* alternative;
};
extern const TGedcomTagText GEDCOMstrings[kTagCount];

// Tag text (and alternative text) to code. Lookups are exact: "birt" and "BIRTHDAY" are
// unknown. Built on first use; InitGEDCOMtags builds it in the start-up order.
const TStringHashTable& TAGhash();
void InitGEDCOMtags();

// The code of a key; tagunknown when the table does not know it.
TAGs TagCode(std::string_view key);
// The tag text of a code.
inline const char* TagText(TAGs tag)
{
    return GEDCOMstrings[tag].tag;
}

// The tags whose long forms name events; the person and family readers hand them to the
// event reader.
bool isEventTag(TAGs tag);

// The event code of a tag text (the event table's own tags first, then the long forms of
// the event tags: "MARRIAGE" gives the code of MARR); 0 when the text names no event.
TEventCode eventcodefromFileTag(std::string_view text);
TEventCode eventcodefromFileTag(QStringView text);
// The same for a line's key and its tag code (TagCode(text)): a key written as the tag's
// own text is answered from a table.
TEventCode eventcodefromFileTag(std::string_view text, TAGs tag);

// Blanks trimmed at both ends, then one leading and one trailing "@" removed.
QString stripATs(QStringView text);
std::string_view stripATs(std::string_view text);
// Only one leading and one trailing "@" removed; blanks stay.
std::string_view stripATsKeepBlanks(std::string_view text);

} // namespace tuvo
