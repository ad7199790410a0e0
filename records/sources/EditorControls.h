#pragma once

#include "editors/ListButtons.h"

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class QComboBox;
class QToolButton;
class QVBoxLayout;
class QWidget;

// What the source editor and its dialogs share beyond the list buttons.
namespace tuvo {

// Refills the box with the entries (text and the code each carries), shown in the order of
// their texts.
void FillSortedByText(QComboBox* box, std::vector<std::pair<QString, int>> entries);

} // namespace tuvo
