/*
 * Loads plug-in libraries and lets the program import files and run commands through them.
 * TPlugIns owns the plug-ins: LoadPlugin checks the file, loads the library, picks the class by
 * the exported symbols, and keeps the object if its Initialize leaves FLoaded set. The Find
 * methods ask the kept plug-ins in load order, and the first match wins. Texts and pictures are
 * copied out of the library's memory while it is loaded, so they do not depend on it later.
 * Pointers handed out for plug-ins and actions end with TPlugIns::Unload or ReLoad.
 */
#include "shell/plugins/PluginHost.h"

#include "settings/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace tuvo {

namespace {

// Counts units, not bytes: the same number serves the char buffers and the TuvoWideChar ones.
constexpr int kTextSize = TUVO_PLUGIN_TEXT_SIZE;

// What a wide text becomes for a version-2 entry: UTF-16 units ending in a zero.
std::vector<TuvoWideChar> wideText(const QString& text)
{
    // The extra unit is the closing zero, already in place through the fill: "ab" gives three
    // units. The copy relies on TuvoWideChar having the 16 bits of a QString unit.
    std::vector<TuvoWideChar> units(std::size_t(text.size()) + 1, 0);
    std::memcpy(units.data(), text.utf16(), std::size_t(text.size()) * sizeof(TuvoWideChar));
    return units;
}

// A plug-in's RGBA picture copied into an image of its own, or a null image.
QImage pictureFrom(const unsigned char* rgba, int size)
{
    if (!rgba)
        return {};
    // A QImage made over foreign memory only refers to it. copy() gives the picture its own
    // pixels, which outlast the plug-in's free call and unloading. A line takes size * 4 bytes, 64
    // for the small picture.
    return QImage(rgba, size, size, size * 4, QImage::Format_RGBA8888).copy();
}

bool hasSymbol(QLibrary& library, const char* name)
{
    return library.resolve(name) != nullptr;
}

} // namespace

// The search stays within size, so a buffer the plug-in filled without a closing zero is read as a
// whole and not beyond its end.
QString pluginText(const char* buffer, int size)
{
    const auto* end = static_cast<const char*>(std::memchr(buffer, 0, std::size_t(size)));
    return QString::fromUtf8(buffer, end ? end - buffer : size);
}

QString pluginText(const TuvoWideChar* buffer, int size)
{
    // std::find returns the buffer's end when there is no zero, which again limits the text to
    // size units.
    const TuvoWideChar* end = std::find(buffer, buffer + size, TuvoWideChar(0));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), end - buffer);
}

// Decides by the file's type, owner and mode. A file of root with mode 0644 passes, while 0664 is
// refused for the group's write right. The reason is worded to complete LoadPlugin's warning
// "skipped: it ...".
bool IsTrustedPluginFile(const QString& fileName, QString* why)
{
    struct stat st {};
    const auto fail = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // stat follows links, so owner and mode are those of the library itself and not of a link to
    // it.
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return fail(QStringLiteral("cannot be read"));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("is no regular file"));
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return fail(QStringLiteral("belongs to another user"));
    // A group may hold other people too (a shared "users" group).
    if (st.st_mode & (S_IWOTH | S_IWGRP))
        return fail(QStringLiteral("may be changed by other users"));
    return true;
}

// ---- TTuvoPlugin ----------------------------------------------------------------------------

TTuvoPlugin::TTuvoPlugin(const QString& fileName, std::unique_ptr<QLibrary> library)
    : FDLLFileName(fileName), FDLLHandle(library ? std::move(library) : std::make_unique<QLibrary>(fileName))
{
}

// QLibrary's own destructor leaves the library loaded, so it is unloaded here explicitly. This
// also covers a plug-in whose Initialize gave up.
TTuvoPlugin::~TTuvoPlugin()
{
    if (FDLLHandle->isLoaded())
        FDLLHandle->unload();
}

QFunctionPointer TTuvoPlugin::resolve(const char* symbol)
{
    return FDLLHandle->resolve(symbol);
}

// FLoaded becomes true at the very end, so the derived classes and LoadPlugin can take it as the
// sign that the library is loaded and its version read.
void TTuvoPlugin::Initialize()
{
    FLoaded = false;
    if (!FDLLHandle->isLoaded() && !FDLLHandle->load())
        return;
    // The version block is a required export; a library without one is no plug-in.
    const auto* version = reinterpret_cast<const TuvoPluginVersionInfo*>(resolve("TuvoPluginVersion"));
    if (!version)
        return;
    // The block lies in the library's memory, hence the copies: facts() then needs no access to
    // the library.
    FVerMajor = version->major;
    FVerMinor = version->minor;
    FVerSubMinor = version->release;
    FVerSubMinor2 = version->build;
    // Other bits are dropped, so the stored flags hold nothing but these two.
    FVerFlags = version->flags & (TUVO_PLUGIN_PRERELEASE | TUVO_PLUGIN_PRIVATE_BUILD);
    FFileDescription = pluginText(version->description, kTextSize);
    FLoaded = true;
}

void TTuvoPlugin::Unload()
{
    FLoaded = false;
    if (FDLLHandle->isLoaded())
        FDLLHandle->unload();
}

// Both parts can apply: with both flags and build 7 the result is "Beta 7 private build 7".
// trimmed() removes the leading space; without flags the text is empty.
QString TTuvoPlugin::GetReleaseComment() const
{
    QString comment;
    if (FVerFlags & TUVO_PLUGIN_PRERELEASE)
        comment += QStringLiteral(" Beta %1").arg(FVerSubMinor2);
    if (FVerFlags & TUVO_PLUGIN_PRIVATE_BUILD)
        comment += QStringLiteral(" private build %1").arg(FVerSubMinor2);
    return comment.trimmed();
}

PluginFacts TTuvoPlugin::facts() const
{
    PluginFacts facts;
    facts.fileDescription = FFileDescription;
    facts.major = FVerMajor;
    facts.minor = FVerMinor;
    facts.subMinor = FVerSubMinor;
    facts.fileName = QFileInfo(FDLLFileName).fileName();
    facts.releaseComment = GetReleaseComment();
    // Any other kind of plug-in leaves isImport and the filter fields at their defaults.
    if (const auto* import = dynamic_cast<const TTuvoImportPlugin*>(this)) {
        facts.isImport = true;
        // A filter without "|" is both name and mask: the open dialog gets both parts.
        facts.filterMask = import->GetFilterMask();
        // "*.abc" alone becomes "*.abc|*.abc", while "Name|*.abc" is passed on unchanged with
        // "*.abc" as its mask.
        facts.filter = import->GetFilter().contains(QLatin1Char('|'))
                           ? import->GetFilter()
                           : import->GetFilter() + QLatin1Char('|') + facts.filterMask;
    }
    return facts;
}

// ---- TTuvoImportPlugin ----------------------------------------------------------------------

void TTuvoImportPlugin::Initialize()
{
    // The base part has to come first: it loads the library and reads the version. If it fails
    // there is nothing to resolve.
    TTuvoPlugin::Initialize();
    if (!FLoaded)
        return;
    FImportV1 = reinterpret_cast<TuvoImportPluginV1Fn>(resolve("TuvoImportPluginV1"));
    FCanHandleV1 = reinterpret_cast<TuvoImportPluginV1CanHandleFileFn>(resolve("TuvoImportPluginV1CanHandleFile"));
    FGetFilterV1 = reinterpret_cast<TuvoImportPluginV1GetFilterFn>(resolve("TuvoImportPluginV1GetFilter"));
    FImportV2 = reinterpret_cast<TuvoImportPluginV2Fn>(resolve("TuvoImportPluginV2"));
    FCanHandleV2 = reinterpret_cast<TuvoImportPluginV2CanHandleFileFn>(resolve("TuvoImportPluginV2CanHandleFile"));
    FGetFilterV2 = reinterpret_cast<TuvoImportPluginV2GetFilterFn>(resolve("TuvoImportPluginV2GetFilter"));
    // A set counts only when all three of its entries exist. A library with the whole second set
    // but just two entries of the first is used through version 2.
    const bool v1 = FImportV1 && FCanHandleV1 && FGetFilterV1;
    const bool v2 = FImportV2 && FCanHandleV2 && FGetFilterV2;
    if (!v1 && !v2) {
        // Clears FLoaded too, which makes LoadPlugin drop the object.
        Unload();
        return;
    }
    // Each operation uses its version-1 entry where the library has the whole first set.
    if (!v1)
        FImportV1 = nullptr, FCanHandleV1 = nullptr, FGetFilterV1 = nullptr;
    if (!v2)
        FImportV2 = nullptr, FCanHandleV2 = nullptr, FGetFilterV2 = nullptr;
    // The filter is asked for once and kept, so later questions about it do not enter the library.
    // The buffers start zeroed, so an entry that writes nothing gives an empty filter; one that
    // throws costs the plug-in its place.
    try {
        if (FGetFilterV1) {
            char buffer[kTextSize] = {};
            FGetFilterV1(buffer, kTextSize);
            FFilter = pluginText(buffer, kTextSize);
        } else {
            TuvoWideChar buffer[kTextSize] = {};
            FGetFilterV2(buffer, kTextSize);
            FFilter = pluginText(buffer, kTextSize);
        }
    } catch (...) {
        Unload();
    }
}

QString TTuvoImportPlugin::GetFilterMask() const
{
    // Takes all that follows the first bar: "Name|*.a;*.b" gives "*.a;*.b". Without a bar the
    // whole filter is the mask.
    const qsizetype bar = FFilter.indexOf(QLatin1Char('|'));
    return bar < 0 ? FFilter : FFilter.mid(bar + 1);
}

// A plug-in that throws counts as declining, so FindImportPlugin goes on to the next one.
bool TTuvoImportPlugin::Canhandle(const QString& fileName) const
{
    try {
        if (FCanHandleV1)
            return FCanHandleV1(QFile::encodeName(fileName).constData()) != 0;
        if (FCanHandleV2)
            return FCanHandleV2(wideText(fileName).data()) != 0;
    } catch (...) {
        qWarning("tuvo: the plug-in %s failed to answer for %s", qPrintable(FDLLFileName), qPrintable(fileName));
    }
    return false;
}

// Picks the entry in the same order as Canhandle, so the version that accepted the file also
// converts it. Nothing is caught here: an exception from the plug-in reaches the caller. The
// temporary texts live until the call returns.
void TTuvoImportPlugin::Convert(const QString& fromname, const QString& tempname, TuvoWindowHandle handle) const
{
    if (FImportV1)
        FImportV1(QFile::encodeName(fromname).constData(), QFile::encodeName(tempname).constData(), handle);
    else if (FImportV2)
        FImportV2(wideText(fromname).data(), wideText(tempname).data(), handle);
}

// ---- TTuvoActionPlugin ----------------------------------------------------------------------

void TTuvoAction::Run(TuvoWindowHandle application, TuvoWindowHandle parent) const
{
    // The action belongs to its owner's m_actions, so this back pointer does not outlive the
    // plug-in.
    if (ownerplugin)
        ownerplugin->run(name, application, parent);
}

TTuvoActionPlugin::~TTuvoActionPlugin()
{
    // The base destructor unloads the library and cannot reach callFree, so the plug-in's free
    // entry has to be called here.
    callFree();
}

void TTuvoActionPlugin::Initialize()
{
    TTuvoPlugin::Initialize();
    if (!FLoaded)
        return;
    FRun = reinterpret_cast<TuvoActionPluginV1Fn>(resolve("TuvoActionPluginV1"));
    FCount = reinterpret_cast<TuvoActionPluginV1CountFn>(resolve("TuvoActionPluginV1Count"));
    FGet = reinterpret_cast<TuvoActionPluginV1GetFn>(resolve("TuvoActionPluginV1Get"));
    FGetStatus = reinterpret_cast<TuvoActionPluginV1GetStatusFn>(resolve("TuvoActionPluginV1GetStatus"));
    FFree = reinterpret_cast<TuvoActionPluginV1FreeFn>(resolve("TuvoActionPluginV1Free"));
    // Running, counting and describing are required; the status and free entries may be missing.
    if (!FRun || !FCount || !FGet) {
        // Unload would call the free entry, which has nothing to release before GetActions has
        // asked for anything.
        FFree = nullptr;
        Unload();
        return;
    }
    try {
        GetActions();
    } catch (...) {
        // Here FFree is still set, so the plug-in gets its free call even when it threw halfway
        // through the list.
        Unload();
    }
}

// Asks the plug-in for each command by index and keeps copies of the answers. A count of zero or
// less gives no actions.
void TTuvoActionPlugin::GetActions()
{
    m_actions.clear();
    const int count = FCount();
    for (int index = 0; index < count; ++index) {
        // Made anew and zeroed for each command, so a text or picture the plug-in leaves out stays
        // empty and is not taken over from the command before.
        char name[kTextSize] = {};
        char caption[kTextSize] = {};
        char menuItem[kTextSize] = {};
        const unsigned char* rgba16 = nullptr;
        const unsigned char* rgba24 = nullptr;
        FGet(index, name, caption, menuItem, &rgba16, &rgba24);
        auto action = std::make_unique<TTuvoAction>();
        action->ownerplugin = this;
        action->name = pluginText(name, kTextSize);
        action->caption = pluginText(caption, kTextSize);
        action->menuitem = pluginText(menuItem, kTextSize);
        action->bmp16x16 = pictureFrom(rgba16, 16);
        action->bmp24x24 = pictureFrom(rgba24, 24);
        // Without a large picture the small one stands in its middle.
        if (action->bmp24x24.isNull() && !action->bmp16x16.isNull()) {
            action->bmp24x24 = QImage(24, 24, QImage::Format_RGBA8888);
            // A new QImage has undefined pixels, so the border around the small picture has to be
            // cleared.
            action->bmp24x24.fill(Qt::transparent);
            QPainter painter(&action->bmp24x24);
            // (24 - 16) / 2 = 4 pixels on each side.
            painter.drawImage(4, 4, action->bmp16x16);
        }
        m_actions.push_back(std::move(action));
    }
}

// Reached from both Unload and the destructor. Clearing FFree makes the second call do nothing,
// and the isLoaded test prevents a jump into code no longer in memory.
void TTuvoActionPlugin::callFree()
{
    if (FFree && FDLLHandle->isLoaded()) {
        // An exception leaving a destructor would end the program, so it stops here.
        try {
            FFree();
        } catch (...) {
        }
    }
    FFree = nullptr;
}

void TTuvoActionPlugin::Unload()
{
    // Has to come before the base unloads the library, since the free entry is code inside it.
    callFree();
    TTuvoPlugin::Unload();
}

const TTuvoAction* TTuvoActionPlugin::action(const QString& name) const
{
    // Case is ignored, and of two commands with equal names the first listed is found.
    for (const auto& action : m_actions)
        if (action->name.compare(name, Qt::CaseInsensitive) == 0)
            return action.get();
    return nullptr;
}

// A command that throws is logged and goes no further, so the program carries on.
void TTuvoActionPlugin::run(const QString& commandName, TuvoWindowHandle application, TuvoWindowHandle parent) const
{
    if (!FRun)
        return;
    try {
        FRun(commandName.toUtf8().constData(), nullptr, application, parent);
    } catch (...) {
        qWarning("tuvo: the plug-in command %s failed", qPrintable(commandName));
    }
}

// ---- TPlugIns -------------------------------------------------------------------------------

TPlugIns::~TPlugIns()
{
    Unload();
}

// The order of directories matters: of two libraries with the same file name the one from the
// earlier directory is kept. Within a directory the files load by name. The list is remembered for
// ReLoad.
void TPlugIns::Initialize(const QStringList& directories)
{
    FDirectories = directories;
    m_initialized = true;
    for (const QString& directory : directories) {
        const QFileInfoList files =
            QDir(directory).entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& file : files)
            LoadPlugin(file.absoluteFilePath());
    }
}

// The file's owner and mode are checked before anything is loaded, because loading a library
// already runs its initialisation code.
bool TPlugIns::LoadPlugin(const QString& fileName)
{
    QString why;
    if (!IsTrustedPluginFile(fileName, &why)) {
        qWarning("tuvo: plug-in %s skipped: it %s", qPrintable(fileName), qPrintable(why));
        return false;
    }
    // A library already loaded from another folder under the same name stays the one.
    if (FindDLL(QFileInfo(fileName).fileName()))
        return false;
    // The library is loaded once; the plug-in object takes it over, and releases it when
    // the library is no complete plug-in.
    auto library = std::make_unique<QLibrary>(fileName);
    if (!library->load()) {
        qWarning("tuvo: plug-in %s cannot be loaded: %s", qPrintable(fileName), qPrintable(library->errorString()));
        return false;
    }
    std::unique_ptr<TTuvoPlugin> plugin;
    // The import symbols are tested first, so a library exporting both kinds becomes an import
    // plug-in and its commands are not offered.
    if (hasSymbol(*library, "TuvoImportPluginV1") || hasSymbol(*library, "TuvoImportPluginV2"))
        plugin = std::make_unique<TTuvoImportPlugin>(fileName, std::move(library));
    else if (hasSymbol(*library, "TuvoActionPluginV1"))
        plugin = std::make_unique<TTuvoActionPlugin>(fileName, std::move(library));
    else
        library->unload();
    // Called on the finished object and not from the base constructor, where a virtual call would
    // not reach the derived Initialize.
    if (plugin)
        plugin->Initialize();
    // Returning here destroys a plug-in that is not complete, and its destructor unloads the
    // library.
    if (!plugin || !plugin->FLoaded) {
        qWarning("tuvo: %s is no complete plug-in", qPrintable(fileName));
        return false;
    }
    m_items.push_back(std::move(plugin));
    return true;
}

void TPlugIns::Unload()
{
    // Goes backwards, the last loaded first. Unload is called on the whole object before pop_back
    // destroys it; FDirectories stays for ReLoad.
    while (!m_items.empty()) {
        m_items.back()->Unload();
        m_items.pop_back();
    }
    m_initialized = false;
}

// Reads the same directories again, picking up added, changed and removed libraries. Plug-in and
// action pointers obtained earlier must not be used afterwards.
void TPlugIns::ReLoad()
{
    const QStringList directories = FDirectories;
    Unload();
    Initialize(directories);
}

// Asks each import plug-in in load order through its own Canhandle, so the answer may depend on
// the file's content and not just its name.
TTuvoImportPlugin* TPlugIns::FindImportPlugin(const QString& fileName) const
{
    for (const auto& plugin : m_items)
        if (auto* import = dynamic_cast<TTuvoImportPlugin*>(plugin.get()); import && import->Canhandle(fileName))
            return import;
    return nullptr;
}

TTuvoActionPlugin* TPlugIns::FindActionPlugin(const QString& actionName) const
{
    for (const auto& plugin : m_items)
        if (auto* actions = dynamic_cast<TTuvoActionPlugin*>(plugin.get()); actions && actions->action(actionName))
            return actions;
    return nullptr;
}

// The pointer belongs to the plug-in; null when no plug-in has the command.
const TTuvoAction* TPlugIns::GetActionByName(const QString& actionName) const
{
    const TTuvoActionPlugin* plugin = FindActionPlugin(actionName);
    return plugin ? plugin->action(actionName) : nullptr;
}

// Compares the bare file name without regard to folder or case, which is what lets LoadPlugin turn
// down a second library of the same name.
TTuvoPlugin* TPlugIns::FindDLL(const QString& dllName) const
{
    for (const auto& plugin : m_items)
        if (QFileInfo(plugin->FDLLFileName).fileName().compare(dllName, Qt::CaseInsensitive) == 0)
            return plugin.get();
    return nullptr;
}

QList<PluginFacts> TPlugIns::facts() const
{
    QList<PluginFacts> result;
    for (const auto& plugin : m_items)
        result.append(plugin->facts());
    return result;
}

TPlugIns& Plugins()
{
    // Made at the first call and destroyed at the program's end, where the destructor unloads what
    // is still loaded.
    static TPlugIns plugins;
    return plugins;
}

QStringList PluginFolders()
{
    // The program's folder comes first, so its plug-ins win over those of the same name in the
    // user's data folder.
    return {programLocations().programFolder + QStringLiteral("/plugins"),
            programLocations().dataFolder + QStringLiteral("/plugins")};
}

// Only stores the function; no library is loaded until the service is called. A later call finds
// the plug-ins loaded and just returns their facts.
void InstallPluginServices()
{
    shellServices().loadPlugins = [] {
        if (!Plugins().loaded())
            Plugins().Initialize(PluginFolders());
        return Plugins().facts();
    };
}

} // namespace tuvo
