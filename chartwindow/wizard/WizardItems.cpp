/*
 * Supplies the wizard's tables of kinds and groups, and turns a chosen layout name into a loaded
 * layout. The lookup functions hand out views of constant tables by category. A listed name goes
 * through wizardLayout, which yields a caption and a file name; that file name later comes back to
 * LoadWizardLayout, where a leading asterisk tells a built-in layout from a user's file.
 */
#include "chartwindow/wizard/WizardItems.h"

#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "controls/WexoCarousel.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"

namespace tuvo {

namespace {

using A = TWizardArgument;

// The columns are caption text, group, picture, kind, description text and placeholder argument.
// The group counts from 0 within the group texts of the same category, and each description number
// is the caption number plus 1000.
const TWizardItem kCharts[] = {
    {1410, 0, 0, gtAncestors, 2410, A::Person},
    {1414, 0, 1, gtAncestorsPage, 2414, A::Person},
    {1411, 1, 2, gtDescendants, 2411, A::Person},
    {1412, 2, 3, gtAncestorsAndDescendants, 2412, A::Person},
    {1413, 2, 4, gtSingleFamily, 2413, A::Person},
    {1415, 2, 5, gtFullFamily, 2415, A::Person},
};

const TWizardItem kReports[] = {
    {1310, 0, 0, gtAncestorsList, 2310, A::Person},
    {1322, 0, 1, gtAhnentafel, 2322, A::Person},
    {1313, 0, 2, gtTopOfLineList, 2313, A::Person},
    {1319, 1, 3, gtDescendantsList, 2319, A::Person},
    {1311, 1, 4, gtDescendantsOutline, 2311, A::Person},
    {1323, 1, 5, gtRegister, 2323, A::Person},
    {1312, 2, 6, gtIndiList, 2312, A::Selection},
    {1314, 2, 7, gtIndiPages, 2314, A::Selection},
    {1320, 2, 8, gtFamilyList, 2320, A::Selection},
    {1321, 2, 9, gtFamilyGroupSheets, 2321, A::Selection},
    {1316, 2, 10, gtFamilyGrouplist, 2316, A::Selection},
    {1337, 3, 11, gtEvents, 2337, A::EventKind},
    {1333, 3, 12, gtBirthdaylist, 2333, A::None},
    {1331, 3, 13, gtLocations, 2331, A::None},
    {1330, 3, 14, gtSources, 2330, A::None},
    {1332, 3, 15, gtTasks, 2332, A::None},
};

const TWizardItem kBooks[] = {
    {1510, 0, 0, gtBookOfAncestors, 2510, A::Person},
    {1520, 1, 1, gtBookOfDescendants, 2520, A::Person},
    {1530, 2, 2, gtBookOfPersons, 2530, A::Person},
};

// Ancestors, Descendants, Hourglass / Persons, Other Lists.
const int kChartGroups[] = {1301, 1302, 1306};
// Four entries, as kReports uses the groups 0 to 3.
const int kReportGroups[] = {1301, 1302, 1303, 1305};
const int kBookGroups[] = {1301, 1302, 1303};

// Standard is loaded first in every case, and an empty name stops there. "*Name" loads the
// built-in resource Name; anything else is a file in the layout folder.
bool loadInto(TGraphOutput& output, const QString& file)
{
    const TGraphType kind = output.graphtype;
    output.LoadLayoutFromXMLResource(LayoutResourceName(QStringLiteral("Standard"), kind));
    if (file.isEmpty())
        return true;
    if (file.startsWith(u'*'))
        return output.LoadLayoutFromXMLResource(LayoutResourceName(file.mid(1), kind));
    return output.LoadLayoutFromXMLFile(LayoutFileName(LayoutFolder(), file, kind));
}

} // namespace

// An unknown category gives an empty span, so loops over it do nothing.
std::span<const TWizardItem> wizardItems(int category)
{
    switch (category) {
    case 0:
        return kCharts;
    case 1:
        return kReports;
    case 2:
        return kBooks;
    default:
        return {};
    }
}

std::span<const int> wizardGroupTexts(int category)
{
    switch (category) {
    case 0:
        return kChartGroups;
    case 1:
        return kReportGroups;
    case 2:
        return kBookGroups;
    default:
        return {};
    }
}

// The ranges depend on the order of the values in TGraphType; a kind inserted between their ends
// is included without a change here.
bool IsStartPersonKind(int kind)
{
    return (kind >= gtPreview && kind <= gtRegister) || (kind >= gtTopOfLineList && kind <= gtMothersLineList)
           || kind == gtBookOfAncestors || kind == gtBookOfDescendants;
}

bool IsSelectionKind(int kind)
{
    return kind == gtIndiList || (kind >= gtEvents && kind <= gtFamilyGrouplist) || kind == gtBookOfPersons;
}

// Drops the first ampersand, so "&Tree" becomes "Tree"; a text without one is left alone.
QString wizardCaption(int text)
{
    QString caption = getLNG(text);
    if (const qsizetype amp = caption.indexOf(u'&'); amp >= 0)
        caption.remove(amp, 1);
    return StripEllipsis(caption);
}

// "Mine" stays the same in both fields. "*Hamburg by Night" gives the caption "Hamburg by Night"
// and the file "*Hamburg_by_Night". A second asterisk is dropped from both: "**A.B" becomes "A.B"
// and "*A_B".
TWizardLayout wizardLayout(const QString& listedName)
{
    TWizardLayout layout;
    layout.caption = listedName;
    layout.file = listedName;
    if (!listedName.startsWith(u'*'))
        return layout;
    layout.caption.remove(0, 1);
    if (layout.caption.startsWith(u'*')) {
        layout.caption.remove(0, 1);
        layout.file.remove(1, 1);
    }
    // A built-in layout is a resource: its name has no blanks or dots.
    layout.file = u'*' + layout.file.mid(1).replace(u' ', u'_').replace(u'.', u'_');
    return layout;
}

bool LoadWizardLayout(TGraphOutput& output, const QString& file)
{
    TGraphOutputList* sections = output.BookSections();
    if (!sections)
        return loadInto(output, file);
    bool all = true;
    // The load stands before all in the expression, so a failed section does not keep the later
    // ones from being loaded. A book without sections returns true.
    for (const auto& section : *sections)
        all = loadInto(*section, file) && all;
    return all;
}

} // namespace tuvo
