/*
 * Writes each text to the log as a warning, then hands it to one process-wide sink when one is
 * installed, on the caller's thread.
 */
#include "layout/template/LayoutLog.h"

#include <QLoggingCategory>

namespace tuvo {

namespace {
Q_LOGGING_CATEGORY(lcLayout, "tuvo.layout")

TLayoutDiagnosticSink& sink()
{
    static TLayoutDiagnosticSink instance;
    return instance;
}
} // namespace

void setLayoutDiagnosticSink(TLayoutDiagnosticSink newSink)
{
    sink() = std::move(newSink);
}

void layoutDiagnostic(const QString& text)
{
    qCWarning(lcLayout, "%s", qUtf8Printable(text));
    if (sink())
        sink()(text);
}

} // namespace tuvo
