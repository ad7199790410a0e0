#pragma once

#include <QString>

// Records that find something wrong while a file is read (an unresolved reference, a value
// they cannot take) write it here. The GEDCOM reader installs its log for the time of a
// reading; outside a reading nobody listens and the lines go nowhere.
namespace tuvo {

class ImportLog {
public:
    virtual ~ImportLog() = default;
    // One line of the log; the text is fixed English, not a user text.
    virtual void logLine(const QString& text) = 0;
};

// The log in use, or nullptr.
ImportLog* importLog();
void setImportLog(ImportLog* log);
// Writes to the log in use, if any.
void LogImportProblem(const QString& text);

} // namespace tuvo
