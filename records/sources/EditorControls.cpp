/*
 * Sorts text and code pairs by the program language's collation and loads them into a combo box,
 * keeping each code as item data.
 */
#include "records/sources/EditorControls.h"

#include "controls/ProgramImages.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"
#include "settings/ui/FormLanguage.h"
#include "uicore/ProgramImages.h"

#include <QCollator>
#include <QComboBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

void FillSortedByText(QComboBox* box, std::vector<std::pair<QString, int>> entries)
{
    const QCollator order = LanguageCollator();
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        return order.compare(a.first, b.first) < 0;
    });
    // The first item added becomes current, so callers set their own selection afterwards.
    box->clear();
    for (const auto& [text, code] : entries)
        box->addItem(text, code);
}

} // namespace tuvo
