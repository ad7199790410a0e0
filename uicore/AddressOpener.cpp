#include "uicore/AddressOpener.h"

#include "controls/HelpPanel.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "uicore/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tuvo {

namespace {

constexpr int kTextOpenLinkCaption = 30000;
constexpr int kTextOpenLinkQuestion = 30001;
constexpr int kTextMailHeadersQuestion = 31084;

// Extensions of files that run something when opened, compared without regard to case.
const QStringList& runnableExtensions()
{
    static const QStringList extensions = {
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("csh"),     QStringLiteral("ksh"), QStringLiteral("fish"), QStringLiteral("py"),
        QStringLiteral("pyc"),     QStringLiteral("pl"),  QStringLiteral("rb"),   QStringLiteral("php"),
        QStringLiteral("jar"),     QStringLiteral("run"), QStringLiteral("bin"),  QStringLiteral("appimage"),
        QStringLiteral("exe"),     QStringLiteral("com"), QStringLiteral("bat"),  QStringLiteral("cmd"),
        QStringLiteral("msi"),     QStringLiteral("scr"), QStringLiteral("vbs"),  QStringLiteral("vbe"),
        QStringLiteral("js"),      QStringLiteral("jse"), QStringLiteral("wsf"),  QStringLiteral("ps1"),
        QStringLiteral("lnk"),     QStringLiteral("deb"), QStringLiteral("rpm"),  QStringLiteral("so"),
    };
    return extensions;
}

// The local file an address names, or empty when it names none.
QString localFileOf(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return url.toLocalFile();
    // No scheme, or a drive letter ("C:\...") that reads as one.
    if (scheme.isEmpty() || scheme.size() == 1)
        return QString(address).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return {};
}

// A mail address with headers ("?subject=", "?attach=..."): some mail programs attach the
// files such a header names, so the user sees the whole address first.
bool isMailWithHeaders(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0 && url.hasQuery();
}

bool runsWhenOpened(const QString& file)
{
    const QFileInfo info(file);
    if (runnableExtensions().contains(info.suffix(), Qt::CaseInsensitive))
        return true;
    return info.isFile() && info.isExecutable();
}

QUrl urlOf(const QString& address)
{
    const QString file = localFileOf(address);
    if (!file.isEmpty())
        return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    return QUrl(address, QUrl::StrictMode);
}

} // namespace

AddressKind classifyAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    // A leading "-" could reach the desktop's opener as one of its options.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('-')))
        return AddressKind::Never;
    if (classifyLinkTarget(trimmed) == LinkTargetKind::OpenDirect)
        return isMailWithHeaders(trimmed) ? AddressKind::AskFirst : AddressKind::OpenDirect;
    const QString file = localFileOf(trimmed);
    // A relative name would be looked up in whatever folder the program was started from.
    if (!file.isEmpty() && (runsWhenOpened(file) || QDir::isRelativePath(file)))
        return AddressKind::Never;
    return AddressKind::AskFirst;
}

bool OpenAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    switch (classifyAddress(trimmed)) {
    case AddressKind::Never:
        return false;
    case AddressKind::AskFirst: {
        // A mail address with headers is no plain address: the question says so, and No is
        // what Enter answers.
        const bool headers = isMailWithHeaders(trimmed);
        const int question = headers ? kTextMailHeadersQuestion : kTextOpenLinkQuestion;
        const int flags = MB_YESNO | MB_ICONQUESTION | (headers ? MB_DEFBUTTON2 : 0);
        if (uiServices().messageBox(getLNG(question).arg(trimmed), getLNG(kTextOpenLinkCaption), flags)
            != IDYES)
            return false;
        break;
    }
    case AddressKind::OpenDirect:
        break;
    }
    return uiServices().openUrl(urlOf(trimmed));
}

bool OpenOwnNewFile(const QString& file)
{
    if (file.isEmpty() || runsWhenOpened(file))
        return false;
    return uiServices().openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

QString MailAddressUrl(const QString& address)
{
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address.trimmed(), "@"));
}

QString WebAddressWithScheme(const QString& field)
{
    const QString trimmed = field.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1String("://"))
        || trimmed.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return trimmed;
    return QStringLiteral("http://") + trimmed;
}

} // namespace tuvo
