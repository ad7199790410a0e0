#pragma once

#include "model/ImportLog.h"

#include <QStringList>

namespace tuvo::test {

// An import log that keeps its lines, for tests that check what was logged.
struct CollectingLog final : ImportLog {
    QStringList lines;
    void logLine(const QString& text) override { lines << text; }
};

} // namespace tuvo::test
