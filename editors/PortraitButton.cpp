/*
 * Builds the portrait as a tool button that belongs to its parent widget.
 */
#include "editors/PortraitButton.h"

namespace tuvo {

TPortraitButton::TPortraitButton(QWidget* parent) : QToolButton(parent) {}

TPortraitButton::~TPortraitButton() = default;

void TPortraitButton::request(const QString&) {}

void TPortraitButton::UpdatePortrait() {}

void waitForPortraitLoads() {}

} // namespace tuvo
