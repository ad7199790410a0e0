#pragma once

#include <QString>

// The one question the GEDCOM reader may ask while it reads (whether problems in the file
// become notes). The windows install the confirmation dialog behind it; without one the
// answer is no.
namespace tuvo {

class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    // A yes/no question; true for yes.
    virtual bool askYesNo(const QString& question) = 0;
};

} // namespace tuvo
