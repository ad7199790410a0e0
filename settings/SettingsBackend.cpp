/*
 * Keeps one INI file in memory and writes it back as a whole. Reads are answered from memory;
 * setValue and remove alter it and then call changed(), which marks it dirty and saves at once
 * unless saving is held. Writing to disk happens in flush alone, which also applies the rules on
 * read-only, unreadable and path-less stores.
 */
#include "settings/SettingsBackend.h"

#include <QDir>
#include <QFileInfo>

namespace tuvo {

namespace {

IniOptions storeOptions()
{
    IniOptions options;
    options.escapeValues = true;
    return options;
}

} // namespace

IniSettingsBackend::IniSettingsBackend() : ini_(storeOptions()) {}

std::unique_ptr<IniSettingsBackend> IniSettingsBackend::open(const QString& path, Access access)
{
    auto backend = std::make_unique<IniSettingsBackend>();
    backend->path_ = path;
    backend->access_ = access;
    QString error;
    std::optional<IniFile> loaded = IniFile::load(path, storeOptions(), &error);
    if (loaded) {
        backend->ini_ = std::move(*loaded);
    } else {
        // The backend is returned all the same, as an empty store: reads find nothing, and changes
        // last only in memory because flush refuses to write.
        backend->readable_ = false;
        qWarning("Settings file %s cannot be read and will not be written: %s", qUtf8Printable(path),
                 qUtf8Printable(error));
    }
    return backend;
}

bool IniSettingsBackend::hasSection(const QString& section) const
{
    return ini_.sectionExists(section);
}

std::optional<QString> IniSettingsBackend::value(const QString& section, const QString& key) const
{
    // Tells a stored empty text from an absent value, so an empty setting comes back as empty and
    // not as the caller's default.
    if (!ini_.valueExists(section, key))
        return std::nullopt;
    return ini_.readString(section, key);
}

QList<QPair<QString, QString>> IniSettingsBackend::values(const QString& section) const
{
    return ini_.entries(section);
}

bool IniSettingsBackend::setValue(const QString& section, const QString& key, const QString& value)
{
    if (access_ == Access::ReadOnly)
        return false;
    ini_.writeString(section, key, value);
    changed();
    return true;
}

bool IniSettingsBackend::remove(const QString& section, const QString& key)
{
    if (access_ == Access::ReadOnly)
        return false;
    // Removing an absent value counts as success but leaves the store unmarked, so no save
    // follows.
    if (!ini_.valueExists(section, key))
        return true;
    ini_.deleteKey(section, key);
    changed();
    return true;
}

void IniSettingsBackend::changed()
{
    // Set before flush, which returns early when nothing is dirty.
    dirty_ = true;
    if (!hold_) {
        QString error;
        if (!flush(&error))
            qWarning("Settings not saved: %s", qUtf8Printable(error));
    }
}

bool IniSettingsBackend::flush(QString* error)
{
    if (!dirty_ || path_.isEmpty() || access_ == Access::ReadOnly)
        return true;
    if (!readable_) {
        if (error)
            *error = QStringLiteral("%1 could not be read, so it is not overwritten").arg(path_);
        return false;
    }
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (ini_.codePage() && !ini_.toBytes()) {
        // A file that came in an 8-bit code page cannot hold every character; rather than
        // lose the settings, it goes on in UTF-8.
        ini_.setCodePage(std::nullopt);
    }
    QString failure;
    if (!ini_.save(path_, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    // Cleared only after a successful save, so after a failure the next change or flush tries
    // again.
    dirty_ = false;
    return true;
}

void IniSettingsBackend::setHoldSaving(bool hold)
{
    hold_ = hold;
    // The hold delays only automatic saving; a direct flush() writes even while it lasts.
    if (!hold_ && dirty_) {
        QString error;
        if (!flush(&error))
            qWarning("Settings not saved: %s", qUtf8Printable(error));
    }
}

} // namespace tuvo
