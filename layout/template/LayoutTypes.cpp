/*
 * Converts between output kinds and their names through one constant table that is indexed by the
 * enumeration value. GraphTypeName reads a row directly, while GraphTypeFromName walks the rows
 * from the start until a name matches.
 */
#include "layout/template/LayoutTypes.h"

namespace tuvo {

// A row's position is its kind: gtAncestorsPage has the value 8, so it owns the ninth row. A row
// added or moved without the same change in TGraphType shifts the names after it.
const TGraphTypeInfoRow GraphTypeInfo[kGraphTypeCount] = {
    {u"", 0},
    {u"*preview*", 0},
    {u"AncestorsTree", 1410},
    {u"DescendantsTree", 1411},
    {u"AncestorsAndDescendantsTree", 1412},
    {u"SingleFamilyTree", 1413},
    {u"FullFamilyTree", 1415},
    {u"CousinsTree", 0},
    {u"AncestorsPage", 1414},
    {u"AncestorList", 1310},
    {u"AhnentafelReport", 1322},
    {u"DescendantOutline", 1311},
    {u"DescendantList", 1319},
    {u"RegisterReport", 1323},
    {u"IndividualList", 1312},
    {u"FamilyList", 1320},
    {u"TopOfLineList", 1313},
    {u"FathersLineList", 1317},
    {u"MothersLineList", 1318},
    {u"Events", 1337},
    {u"IndiPages", 1314},
    {u"FamilyGroupSheets", 1321},
    {u"IndividualGroupList", 1315},
    {u"FamilyGroupList", 1316},
    {u"AddressList", 0},
    {u"BirthdayList", 1333},
    {u"OccupationsList", 1334},
    {u"CauseOfDeathList", 0},
    {u"SourceList", 1330},
    {u"LocationList", 1331},
    {u"TaskList", 1332},
    {u"TableOfContents", 1335},
    {u"WhitePage", 1336},
    {u"BookOfAncestors", 1510},
    {u"BookOfDescendants", 1520},
    {u"BookOfPersons", 1530},
};

QString GraphTypeName(TGraphType type)
{
    // A value of 36 or more gives a null QString instead of a read past the last row.
    return int(type) < kGraphTypeCount ? GraphTypeInfo[type].name.toString() : QString();
}

std::optional<TGraphType> GraphTypeFromName(QStringView name)
{
    for (int i = 0; i < kGraphTypeCount; ++i)
        if (GraphTypeInfo[i].name == name)
            return TGraphType(i);
    return std::nullopt;
}

} // namespace tuvo
