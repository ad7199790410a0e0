#include "uicore/ListQuestion.h"

#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "uicore/UiServices.h"

namespace tuvo {

namespace {
constexpr int kTextMore = 31083;
}

QString ListForQuestion(const QStringList& lines, int shown)
{
    QStringList text = lines.mid(0, shown);
    if (lines.size() > shown)
        text.append(getLNG(kTextMore).arg(lines.size() - shown));
    return text.join(QLatin1Char('\n'));
}

bool ConfirmList(int id, const QStringList& lines)
{
    return uiServices().messageBox(getLNG(id).arg(ListForQuestion(lines)), QStringLiteral("Tuvo!"),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
           == IDYES;
}

} // namespace tuvo
