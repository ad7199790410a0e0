#pragma once

#include "charts/print/ChartPrinter.h"

// A print job of the chart window: on the system printer the request names, or on the
// virtual PDF printer when it names none. A cancelled job is aborted on the printer and
// leaves no file.
namespace tuvo {

TPrintResult PrintDocument(const TWexoPrintDocument& document, const TRenderSettings& layout, bool tree,
                           const TPrintRequest& request, const TSheetRenderer& render, EngineHost& host);

} // namespace tuvo
