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
    if (trimmed.isEmpty())
        return AddressKind::Never;
    if (classifyLinkTarget(trimmed) == LinkTargetKind::OpenDirect)
        return AddressKind::OpenDirect;
    const QString file = localFileOf(trimmed);
    if (!file.isEmpty() && runsWhenOpened(file))
        return AddressKind::Never;
    return AddressKind::AskFirst;
}

bool OpenAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    switch (classifyAddress(trimmed)) {
    case AddressKind::Never:
        return false;
    case AddressKind::AskFirst:
        if (uiServices().messageBox(getLNG(kTextOpenLinkQuestion).arg(trimmed), getLNG(kTextOpenLinkCaption),
                                    MB_YESNO | MB_ICONQUESTION)
            != IDYES)
            return false;
        break;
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

QString WebAddressWithScheme(const QString& field)
{
    const QString trimmed = field.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1String("://"))
        || trimmed.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return trimmed;
    return QStringLiteral("http://") + trimmed;
}

} // namespace tuvo
