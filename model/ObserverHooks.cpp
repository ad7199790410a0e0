/*
 * Holds the program-wide import log and RepFactory; import messages are dropped while no log is
 * set.
 */
#include "model/ImportLog.h"
#include "model/RepFactory.h"

namespace tuvo {

namespace {
// Not owned: whoever sets an object must reset the pointer before destroying it.
ImportLog* currentImportLog = nullptr;
RepFactory* currentRepFactory = nullptr;
} // namespace

ImportLog* importLog()
{
    return currentImportLog;
}

void setImportLog(ImportLog* log)
{
    currentImportLog = log;
}

void LogImportProblem(const QString& text)
{
    if (currentImportLog)
        currentImportLog->logLine(text);
}

RepFactory* repFactory()
{
    return currentRepFactory;
}

void setRepFactory(RepFactory* factory)
{
    currentRepFactory = factory;
}

} // namespace tuvo
