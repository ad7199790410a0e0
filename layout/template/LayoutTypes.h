#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The small value types of layout templates: the kinds of outputs and the one-byte
// enumerations of boxes, fonts, sorting and connectors. Each enumeration's order is the
// order of its members in stored files and in GraphTypeInfo.
namespace tuvo {

enum TGraphType : std::uint8_t {
    gtNone,
    gtPreview,
    gtAncestors,
    gtDescendants,
    gtAncestorsAndDescendants,
    gtSingleFamily,
    gtFullFamily,
    gtCousins,
    gtAncestorsPage,
    gtAncestorsList,
    gtAhnentafel,
    gtDescendantsOutline,
    gtDescendantsList,
    gtRegister,
    gtIndiList,
    gtFamilyList,
    gtTopOfLineList,
    gtFathersLineList,
    gtMothersLineList,
    gtEvents,
    gtIndiPages,
    gtFamilyGroupSheets,
    gtIndividualGroupList,
    gtFamilyGrouplist,
    gtAddressList,
    gtBirthdaylist,
    gtOccupationsList,
    gtCauseOfDeathList,
    gtSources,
    gtLocations,
    gtTasks,
    gtTableOfContents,
    gtUserDefinedPage,
    gtBookOfAncestors,
    gtBookOfDescendants,
    gtBookOfPersons,
};
inline constexpr int kGraphTypeCount = 36;

// One row per kind: the name used in layout files and bookmarks, and the user text that
// names the kind (0 = none).
struct TGraphTypeInfoRow {
    QStringView name;
    int textno;
};
extern const TGraphTypeInfoRow GraphTypeInfo[kGraphTypeCount];

QString GraphTypeName(TGraphType type);
// The kind of a name, compared exactly; nothing for an unknown name.
std::optional<TGraphType> GraphTypeFromName(QStringView name);

enum TDataMode : std::uint8_t {
    cmIndi,
    cmFam,
    cmEvent,
    cmSource,
    cmLocation,
    cmTask,
    cmSubheader,
    cmBackground,
    cmTOC,
    cmUserDef,
};

enum TRenderAlignment : std::uint8_t {
    raLeft,
    raRight,
    raCenter,
    raFloatLeft,
    raFloatRight,
    raTabLeft,
    raTabRight,
};

enum TCaptionOrientation : std::uint8_t { coLeft, coTop, coRight };
enum TCaseConversion : std::uint8_t { ccNormal, ccUpperCase, ccSmallCaps };
enum TFontScript : std::uint8_t { normalscript, subscript, superscript };
enum TSizeMode : std::uint8_t { smNoConstraint, smConstrained, smConstant };
enum TSortNullMode : std::uint8_t { sortnullsfirst, sortnullslast, suppressnulls };
enum TPageBreakBefore : std::uint8_t { pbbUnknown, pbbAuto, pbbAlways, pbbLeft, pbbRight, pbbAvoid };

enum TConnectorHotspot : std::uint8_t {
    chBottomLeft,
    chBottomCenter,
    chBottomRight,
    chMidLeft,
    chCenter,
    chMidRight,
    chTopLeft,
    chTopCenter,
    chTopRight,
};

enum TConnectorLinkType : std::uint8_t {
    ltUnknown,
    ltHusbandFamily,
    ltWifeFamily,
    ltFamilyChild,
    ltFatherChild,
    ltMotherChild,
};

enum TConnectorLinkStyle : std::uint8_t {
    clDirect,
    clPerpendicularVFirst,
    clPerpendicularHFirst,
    clHorizontalCenter,
    clHintedY,
};

enum TImplexHandling : std::uint8_t { ihLink, ihCutOff, ihCopy };
enum TCreateAssociatedElements : std::uint8_t { caeNone, caeIndividuals, caeEvents };

// Font styles as one byte: the bits of TFontStyle (fsBold 1, fsItalic 2, fsUnderline 4,
// fsStrikeOut 8; declared with the PDF writer, layout/pdf/PrintPDF.h).
using TFontStyles = std::uint8_t;

} // namespace tuvo
