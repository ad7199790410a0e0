#include "shell/CommandLine.h"

#include "settings/Language.h"
#include "settings/RegistryFuncs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tuvo {

namespace {

enum class TSwitch { None, HandsOff, Mobile, Uninstall, Install, InstanceWait };

TSwitch switchNamed(const QString& name)
{
    if (name == u"HANDSOFF")
        return TSwitch::HandsOff;
    if (name == u"MOBILE")
        return TSwitch::Mobile;
    if (name == u"UNINSTALL")
        return TSwitch::Uninstall;
    if (name == u"INSTALL")
        return TSwitch::Install;
    if (name == u"INSTANCEWAIT")
        return TSwitch::InstanceWait;
    return TSwitch::None;
}

// Switch names are at most 255 characters after the switch character.
QString switchName(const QString& argument)
{
    return argument.mid(1, 255).toUpper();
}

} // namespace

bool CreatePortableSettingsFile(const QString& file, QString* why)
{
    if (file.isEmpty())
        return false;
    if (QFileInfo::exists(file))
        return true;
    QFile created(file);
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    if (why)
        *why = QDir::toNativeSeparators(file) + QStringLiteral(": ") + created.errorString();
    return false;
}

bool SwitchToPortableSettings(QString* why)
{
    const QString file = PortableSettingsPath();
    if (!CreatePortableSettingsFile(file, why))
        return false;
    InitSettingsStore();
    if (!IsPortableStore() && why)
        *why = QDir::toNativeSeparators(file); // there, but no file
    return IsPortableStore();
}

int& instanceWaitMilliseconds()
{
    static int milliseconds = 5000;
    return milliseconds;
}

TCommandLine ParseParam(const QStringList& arguments, const TCommandLineEnvironment& environment)
{
    TCommandLine result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.isEmpty())
            continue;
        if (argument == u"--screenshot" && i + 1 < arguments.size()) {
            result.ScreenshotFile = QFileInfo(arguments[++i]).absoluteFilePath();
            continue;
        }
        const bool dash = argument.startsWith(u'-');
        const TSwitch named = (dash || argument.startsWith(u'/')) ? switchNamed(switchName(argument)) : TSwitch::None;
        if (!dash && named == TSwitch::None) {
            // A later file replaces an earlier one.
            result.ParamGedCom = QFileInfo(argument).absoluteFilePath();
            continue;
        }
        switch (named) {
        case TSwitch::None:
            break; // an unknown switch
        case TSwitch::HandsOff:
            result.HandsOffMySystem = true;
            break;
        case TSwitch::Mobile: {
            result.MobileRequested = true;
            QString why;
            if (!CreatePortableSettingsFile(environment.portableSettingsFile, &why))
                result.MobileError =
                    getLNG(30990) + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')');
            break;
        }
        case TSwitch::Uninstall:
            result.AskUninstall = true;
            break;
        case TSwitch::Install:
            result.AskInstall = true;
            if (i + 1 < arguments.size())
                result.installlng = arguments[++i];
            if (i + 1 < arguments.size())
                result.installdir = arguments[++i];
            if (!result.installdir.isEmpty()) {
                result.AskInstall = false;
                result.DoInstall = true;
            }
            break;
        case TSwitch::InstanceWait:
            result.InstanceWait = true;
            return result;
        }
    }
    return result;
}

int CarryOutInstallation(const TCommandLine& cmd, const TInstaller& doInstallation)
{
    const bool installed = doInstallation && doInstallation(cmd.installdir, cmd.installlng);
    return installed ? 0 : 1;
}

} // namespace tuvo
