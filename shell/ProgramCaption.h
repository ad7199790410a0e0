#pragma once

#include <QString>

namespace tuvo {

// The caption of the program's own message boxes.
inline const QString kProgramCaption = QStringLiteral("Tuvo!");

} // namespace tuvo
