#pragma once

#include <QString>

#include <functional>

// Problems met while templates are read or their pictures loaded that do not stop the
// work (a picture that cannot be shown, a damaged data address). They go to the log
// category "tuvo.layout" and to a sink the program (or a test) may install.
namespace tuvo {

using TLayoutDiagnosticSink = std::function<void(const QString& text)>;

// Replaces the sink; an empty one removes it.
void setLayoutDiagnosticSink(TLayoutDiagnosticSink sink);
void layoutDiagnostic(const QString& text);

} // namespace tuvo
