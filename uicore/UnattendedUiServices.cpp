#include "uicore/UnattendedUiServices.h"

#include "settings/Language.h"
#include "settings/ui/Confirm.h"

#include <QTextDocumentFragment>
#include <QUrl>

#include <cstdio>

namespace tuvo {

namespace {

// Questions are HTML; the line shows their words.
QString plain(const QString& text)
{
    return QTextDocumentFragment::fromHtml(text).toPlainText().simplified();
}

QString answerName(int answer)
{
    switch (answer) {
    case IDOK:
        return QStringLiteral("OK");
    case IDCANCEL:
        return QStringLiteral("Cancel");
    case IDABORT:
        return QStringLiteral("Abort");
    case IDRETRY:
        return QStringLiteral("Retry");
    case IDIGNORE:
        return QStringLiteral("Ignore");
    case IDYES:
        return QStringLiteral("Yes");
    default:
        return QStringLiteral("No");
    }
}

} // namespace

TUnattendedUiServices::TUnattendedUiServices(std::function<void(const QString&)> say) : m_say(std::move(say))
{
    if (!m_say)
        m_say = [](const QString& line) {
            std::fprintf(stderr, "tuvo: %s\n", qPrintable(line));
            std::fflush(stderr);
        };
}

void TUnattendedUiServices::cancelled(const QString& caption)
{
    m_say(QStringLiteral("\"%1\" cancelled (nobody to choose)").arg(plain(caption)));
}

bool TUnattendedUiServices::openUrl(const QUrl& url)
{
    m_say(QStringLiteral("\"%1\" not opened (nobody to look at it)").arg(url.toDisplayString()));
    return false;
}

QString TUnattendedUiServices::getOpenFileName(QWidget*, const QString& caption, const QString&,
                                               const QString&, int*)
{
    cancelled(caption);
    return {};
}

QStringList TUnattendedUiServices::getOpenFileNames(QWidget*, const QString& caption, const QString&,
                                                   const QString&)
{
    cancelled(caption);
    return {};
}

QString TUnattendedUiServices::getSaveFileName(QWidget*, const QString& caption, const QString&,
                                               const QString&, int*)
{
    cancelled(caption);
    return {};
}

QString TUnattendedUiServices::getExistingDirectory(QWidget*, const QString& caption, const QString&)
{
    cancelled(caption);
    return {};
}

std::optional<TColor> TUnattendedUiServices::chooseColor(QWidget*, TColor)
{
    cancelled(QStringLiteral("Colour"));
    return std::nullopt;
}

bool TUnattendedUiServices::confirm(int id, bool* setting)
{
    // A question the user stopped for good is not asked at all.
    if (setting && *setting)
        return true;
    // Yes is the question dialog's default button; the flag stays as it is.
    m_say(QStringLiteral("answered Yes: %1").arg(plain(getLNG(id))));
    return true;
}

int TUnattendedUiServices::messageBox(const QString& text, const QString& caption, int flags)
{
    const int answer = MessageBoxDefaultAnswer(flags);
    m_say(QStringLiteral("answered %1: %2%3")
              .arg(answerName(answer), caption.isEmpty() ? QString() : caption + QStringLiteral(": "),
                   text.simplified()));
    return answer;
}

void TUnattendedUiServices::inputTextOK(int id, QString& value)
{
    m_say(QStringLiteral("answered OK with \"%1\": %2").arg(value, plain(getLNG(id))));
}

bool TUnattendedUiServices::inputText(int id, QString&)
{
    cancelled(getLNG(id));
    return false;
}

} // namespace tuvo
