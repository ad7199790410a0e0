#pragma once

#include <QString>
#include <QStringList>

// The families under which Qt draws a font file. Widths come from the font service's faces; Qt
// would resolve a family name through its own matching and could draw another face (Tahoma and
// Monotype Corsiva have no twin Qt knows, a symbol font none at all), so the fitted advances
// would hide a wrong face. Registering the measured file makes Qt draw that face. Used on the
// user-interface thread only, as the font service is.
namespace tuvo {

// The families Qt knows the file's faces by (a collection has several), registered on first
// use; empty when the file cannot be registered (no application object, or not a font Qt
// reads).
QStringList ScreenFamiliesOfFile(const QString& file);

} // namespace tuvo
