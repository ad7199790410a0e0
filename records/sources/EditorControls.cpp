#include "records/sources/EditorControls.h"

#include "controls/ProgramImages.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "uicore/ProgramImages.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

const char* const kHintProperty = "tuvoHint";

} // namespace

QToolButton* IconButton(QWidget* parent, const char* name, int icon, int hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(programImageLists().Images16x16N.pixmap(icon)));
    button->setProperty(kHintProperty, hint);
    button->setToolTip(getLNG(hint));
    button->setAutoRaise(true);
    return button;
}

QLabel* TaggedLabel(QWidget* parent, int text, QWidget* buddy)
{
    auto* label = new QLabel(getLNG(text), parent);
    SetTag(label, text);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QVBoxLayout* ButtonColumn(std::initializer_list<QToolButton*> buttons)
{
    auto* column = new QVBoxLayout;
    for (QToolButton* button : buttons)
        column->addWidget(button);
    column->addStretch(1);
    return column;
}

void FillSortedByText(QComboBox* box, std::vector<std::pair<QString, int>> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    box->clear();
    for (const auto& [text, code] : entries)
        box->addItem(text, code);
}

void TranslateHints(QWidget* window)
{
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (const int hint = button->property(kHintProperty).toInt(); hint > 0)
            button->setToolTip(getLNG(hint));
}

} // namespace tuvo
