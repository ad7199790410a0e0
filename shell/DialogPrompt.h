#pragma once

#include "gedcom/UserPrompt.h"
#include "settings/ui/Confirm.h"
#include "uicore/UiServices.h"

#include <QString>

namespace tuvo {

// The GEDCOM reader's one question, asked with the program's question dialog.
class TDialogPrompt final : public UserPrompt {
public:
    explicit TDialogPrompt(QString caption)
        : m_caption(std::move(caption))
    {
    }
    bool askYesNo(const QString& question) override
    {
        return uiServices().messageBox(question, m_caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }

private:
    QString m_caption;
};

} // namespace tuvo
