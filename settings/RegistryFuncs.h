#pragma once

#include "settings/SettingsBackend.h"
#include "settings/StringObjects.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// The settings store. Every caller names a value by an optional subkey (empty: the main
// settings) and a value name; a subkey is a section of the store's INI file, the main
// settings are section "Tuvo".
//
// Backends, chosen once by InitSettingsStore():
// - portable mode, when the program's path without extension + ".MobileSettings" exists:
//   that file, read and written;
// - otherwise the per-user file tuvo.ini in the configuration folder, and for reading only
//   the older product's file (velmora/velmora.ini beside it), consulted when the
//   per-user file lacks the whole section (a section that exists but lacks a value is
//   not looked up there);
// - machine values, read-only, from tuvo.ini beside the program or in the machine's
//   configuration folders (/etc/xdg/tuvo), section "Tuvo" (or "Velmora", the older
//   product's).
// Reads never fail: anything missing or unreadable gives the default. Writes are saved at
// once, unless a SettingsWriteBatch holds them back until it ends.
namespace tuvo {

// Value names and section of the main settings.
inline const QString kMainSection = QStringLiteral("Tuvo");
inline const QString kOlderMainSection = QStringLiteral("Velmora");

QString RegGetStringDef(const QString& subkey, const QString& key, const QString& def);
int RegGetDWORDDef(const QString& subkey, const QString& key, int def);
void RegSetString(const QString& subkey, const QString& key, const QString& value);
// As RegSetString; in portable mode a path inside the program's folder is stored relative
// to it (see MarkProgramRelativePath).
void RegSetStringWithPath(const QString& subkey, const QString& key, const QString& value);
void RegSetDWord(const QString& subkey, const QString& key, int value);
void RegDelete(const QString& subkey, const QString& key);

// A saved-formula list: prefix + "Count", then prefix + i + ".Name" / ".Query".
void RegStoreConditions(const QString& subkey, const QString& prefix, const TStringObjectList& list);
// Appends the stored entries that have both a name and a formula.
void RegGetConditions(const QString& subkey, const QString& prefix, TStringObjectList& list);

// Every value of a subkey of the store in use, in stored order (window geometry).
QList<QPair<QString, QString>> RegGetValues(const QString& subkey);

// The machine-wide values (read-only). The section is "Tuvo" or the older "Velmora".
bool MachineHasSection(const QString& section);
QString MachineGetStringDef(const QString& section, const QString& key, const QString& def);

// A path inside the program's folder as a portable store keeps it: "*" followed by the
// rest of the path ("/media/stick/tuvo/Family/x.ged" with the program in
// "/media/stick/tuvo" becomes "*/Family/x.ged"); any other text stays as it is.
QString MarkProgramRelativePath(const QString& path);
// The reverse, for every reader of such a setting: a leading "*" stands for the program's
// folder.
QString ResolveProgramRelativePath(const QString& value);

// The portable settings file of the running program.
QString PortableSettingsPath();
bool IsPortableStore();

// Chooses the backends from programLocations(); may be called again (after the portable
// file was created, say).
void InitSettingsStore();
// Installs the given backends (tests, tools). older and machine may be null.
void InstallSettingsStore(std::unique_ptr<SettingsBackend> main, bool portable,
                          std::unique_ptr<SettingsBackend> older = {},
                          std::unique_ptr<SettingsBackend> machine = {});
// Back to an empty in-memory store.
void ResetSettingsStore();
// Writes what is not saved yet (the shell calls it at shutdown); false with *error when
// the file could not be written.
bool RegFlush(QString* error = nullptr);

// Holds back saving while it lives (storing all settings at shutdown writes the file once).
class SettingsWriteBatch {
public:
    SettingsWriteBatch();
    ~SettingsWriteBatch();
    SettingsWriteBatch(const SettingsWriteBatch&) = delete;
    SettingsWriteBatch& operator=(const SettingsWriteBatch&) = delete;
};

} // namespace tuvo
