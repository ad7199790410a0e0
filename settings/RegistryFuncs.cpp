/*
 * Maps a subkey and value name onto sections of up to three settings backends, held in one shared
 * Store object. Ordinary reads pass through readValue, which decides between the store in use and
 * the older product's file; writes go to the store in use alone. Machine values have getters of
 * their own and never mix into ordinary reads. InitSettingsStore picks the files and hands them to
 * InstallSettingsStore; until one is installed, values live in memory only.
 */
#include "settings/RegistryFuncs.h"

#include "platform/TextRoutines.h"
#include "settings/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

namespace tuvo {

namespace {

const QString kFileName = QStringLiteral("tuvo.ini");

// main is never null between calls: it starts as an in-memory store, and InstallSettingsStore and
// ResetSettingsStore put another backend in its place. The functions below call it unchecked,
// while older and machine may be null and are tested first.
struct Store {
    std::unique_ptr<SettingsBackend> main = std::make_unique<IniSettingsBackend>();
    std::unique_ptr<SettingsBackend> older;
    std::unique_ptr<SettingsBackend> machine;
    bool portable = false;
    int batchDepth = 0;
};

Store& store()
{
    static Store instance;
    return instance;
}

QString sectionOf(const QString& subkey)
{
    return subkey.isEmpty() ? kMainSection : subkey;
}

// Once the store in use has the section, a key missing there gives nothing, even if the older file
// has it. The first value written to a section therefore cuts off the older values of that
// section, so load a section before storing into it.
std::optional<QString> readValue(const QString& subkey, const QString& key)
{
    const Store& s = store();
    const QString section = sectionOf(subkey);
    if (s.main->hasSection(section) || s.portable || !s.older)
        return s.main->value(section, key);
    // Only a section the store lacks altogether is taken from the older product's file.
    const QString olderSection = subkey.isEmpty() ? kOlderMainSection : subkey;
    return s.older->value(olderSection, key);
}

void writeValue(const QString& subkey, const QString& key, const QString& value)
{
    store().main->setValue(sectionOf(subkey), key, value);
}

QString numbered(const QString& prefix, int i, const char* suffix)
{
    return prefix + QString::number(i) + QLatin1String(suffix);
}

std::unique_ptr<SettingsBackend> openIfExists(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return IniSettingsBackend::open(path, IniSettingsBackend::Access::ReadOnly);
}

} // namespace

QString RegGetStringDef(const QString& subkey, const QString& key, const QString& def)
{
    return readValue(subkey, key).value_or(def);
}

int RegGetDWORDDef(const QString& subkey, const QString& key, int def)
{
    const std::optional<QString> text = readValue(subkey, key);
    return text ? ParseIntOr(*text, def) : def;
}

void RegSetString(const QString& subkey, const QString& key, const QString& value)
{
    writeValue(subkey, key, value);
}

void RegSetStringWithPath(const QString& subkey, const QString& key, const QString& value)
{
    // RegGetStringDef returns the marked text as stored, so readers of such a value pass it
    // through ResolveProgramRelativePath.
    writeValue(subkey, key, store().portable ? MarkProgramRelativePath(value) : value);
}

void RegSetDWord(const QString& subkey, const QString& key, int value)
{
    writeValue(subkey, key, QString::number(value));
}

void RegDelete(const QString& subkey, const QString& key)
{
    store().main->remove(sectionOf(subkey), key);
}

void RegStoreConditions(const QString& subkey, const QString& prefix, const TStringObjectList& list)
{
    SettingsWriteBatch batch;
    // Two entries give Count 2 and then 0.Name, 0.Query, 1.Name and 1.Query, each after the
    // prefix. Entries left from a longer list stay in the store, but the smaller Count keeps them
    // from being read.
    RegSetDWord(subkey, prefix + QStringLiteral("Count"), list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        RegSetString(subkey, numbered(prefix, i, ".Name"), list.Strings(i));
        // An entry without an object gets an empty formula, and RegGetConditions leaves it out on
        // loading.
        const TStringObject* object = list.Objects(i);
        RegSetString(subkey, numbered(prefix, i, ".Query"), object ? object->Astring : QString());
    }
}

void RegGetConditions(const QString& subkey, const QString& prefix, TStringObjectList& list)
{
    const int count = RegGetDWORDDef(subkey, prefix + QStringLiteral("Count"), 0);
    for (int i = 0; i < count; ++i) {
        const QString name = RegGetStringDef(subkey, numbered(prefix, i, ".Name"), {});
        const QString query = RegGetStringDef(subkey, numbered(prefix, i, ".Query"), {});
        if (!name.isEmpty() && !query.isEmpty())
            list.Add(name, query);
    }
}

QList<QPair<QString, QString>> RegGetValues(const QString& subkey)
{
    return store().main->values(sectionOf(subkey));
}

bool MachineHasSection(const QString& section)
{
    return store().machine && store().machine->hasSection(section);
}

QString MachineGetStringDef(const QString& section, const QString& key, const QString& def)
{
    // No section means no machine settings were found (lines above the first header of a
    // file are no values).
    if (!store().machine || section.isEmpty())
        return def;
    return store().machine->value(section, key).value_or(def);
}

QString MarkProgramRelativePath(const QString& path)
{
    const QString folder = QDir::cleanPath(programLocations().programFolder);
    if (folder.isEmpty() || !QDir::isAbsolutePath(path))
        return path;
    // Cleaned first, so that "folder/../elsewhere" is not taken for a path inside.
    const QString clean = QDir::cleanPath(path);
    if (clean == folder)
        return QStringLiteral("*");
    // The closing slash ends the comparison at a folder boundary: with the program in /a/tuvo,
    // /a/tuvo2/x.ged is not inside.
    const QString inside = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!clean.startsWith(inside))
        return path;
    return QLatin1Char('*') + clean.mid(inside.size() - 1);
}

QString ResolveProgramRelativePath(const QString& value)
{
    if (!value.startsWith(QLatin1Char('*')))
        return value;
    return QDir::cleanPath(programLocations().programFolder) + value.mid(1);
}

QString PortableSettingsPath()
{
    const QFileInfo program(programLocations().programFile);
    if (programLocations().programFile.isEmpty())
        return {};
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName()
           + QStringLiteral(".MobileSettings");
}

bool IsPortableStore()
{
    return store().portable;
}

void InitSettingsStore()
{
    const ProgramLocations& places = programLocations();
    std::unique_ptr<SettingsBackend> machine;
    // The first folder that holds the file wins; files in later folders are not merged in.
    for (const QString& folder : places.machineFolders) {
        machine = openIfExists(QDir(folder).filePath(kFileName));
        if (machine)
            break;
    }
    const QString portable = PortableSettingsPath();
    if (!portable.isEmpty() && QFileInfo(portable).isFile()) {
        InstallSettingsStore(IniSettingsBackend::open(portable, IniSettingsBackend::Access::ReadWrite), true,
                             {}, std::move(machine));
        return;
    }
    const QString userFile = QDir(places.configFolder).filePath(kFileName);
    // cleanPath below folds the ".." away as text, so the older file can be found even when
    // configFolder does not exist yet.
    const QString olderFile = QDir(places.configFolder).filePath(QStringLiteral("../velmora/velmora.ini"));
    InstallSettingsStore(IniSettingsBackend::open(userFile, IniSettingsBackend::Access::ReadWrite), false,
                         openIfExists(QDir::cleanPath(olderFile)), std::move(machine));
}

void InstallSettingsStore(std::unique_ptr<SettingsBackend> main, bool portable,
                          std::unique_ptr<SettingsBackend> older, std::unique_ptr<SettingsBackend> machine)
{
    Store& s = store();
    if (s.main)
        s.main->flush();
    s.main = main ? std::move(main) : std::make_unique<IniSettingsBackend>();
    // An open batch outlives the exchange: the old backend was flushed above, the new one takes
    // over the hold, and the end of the batch releases it there.
    s.main->setHoldSaving(s.batchDepth > 0);
    s.portable = portable;
    s.older = std::move(older);
    s.machine = std::move(machine);
}

// Drops the old backend without flushing it, so unsaved changes are gone. With the depth back at
// 0, a batch still open does nothing when it ends.
void ResetSettingsStore()
{
    Store& s = store();
    s.main = std::make_unique<IniSettingsBackend>();
    s.older.reset();
    s.machine.reset();
    s.portable = false;
    s.batchDepth = 0;
}

bool RegFlush(QString* error)
{
    return store().main->flush(error);
}

SettingsWriteBatch::SettingsWriteBatch()
{
    // Only the outermost batch switches the hold: a nested one moves the depth from 1 to 2 and
    // back, and the step from 1 to 0 releases it, saving the collected changes once.
    if (store().batchDepth++ == 0)
        store().main->setHoldSaving(true);
}

SettingsWriteBatch::~SettingsWriteBatch()
{
    if (store().batchDepth > 0 && --store().batchDepth == 0)
        store().main->setHoldSaving(false);
}

} // namespace tuvo
