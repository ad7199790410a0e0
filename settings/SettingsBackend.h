#pragma once

#include "platform/IniFile.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

// Where settings values live: sections of named text values. The store's free functions
// (RegistryFuncs.h) read and write through this interface and never need to know which
// file, if any, is behind it.
namespace tuvo {

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    virtual bool hasSection(const QString& section) const = 0;
    // The value, or nothing when the section or the value is absent.
    virtual std::optional<QString> value(const QString& section, const QString& key) const = 0;
    // Every value of a section, in stored order.
    virtual QList<QPair<QString, QString>> values(const QString& section) const = 0;

    // Changes are kept in memory; a file backend saves them when saving is not held back
    // (see setHoldSaving) or on flush. False when the backend is read-only.
    virtual bool setValue(const QString& section, const QString& key, const QString& value) = 0;
    virtual bool remove(const QString& section, const QString& key) = 0;

    // Writes unsaved changes; true when there was nothing to do. A file that could not be
    // read when it was opened is never written, so that it is not lost.
    virtual bool flush(QString* error = nullptr) = 0;
    // While held, changes wait for flush() or the end of the hold.
    virtual void setHoldSaving(bool hold) = 0;
};

// An INI file with escaped values (any text survives, line breaks too), loaded once and
// kept in memory. Without a path it is an in-memory store (tests). Saving goes through
// the platform's safe replace, so a crash leaves the old or the new file, never a part.
class IniSettingsBackend final : public SettingsBackend {
public:
    enum class Access { ReadOnly, ReadWrite };

    // A store in memory only.
    IniSettingsBackend();
    // The file at path; a missing file is an empty store that is created on the first save.
    static std::unique_ptr<IniSettingsBackend> open(const QString& path, Access access);

    const QString& path() const { return path_; }
    bool readable() const { return readable_; }
    bool dirty() const { return dirty_; }
    const IniFile& document() const { return ini_; }

    bool hasSection(const QString& section) const override;
    std::optional<QString> value(const QString& section, const QString& key) const override;
    QList<QPair<QString, QString>> values(const QString& section) const override;
    bool setValue(const QString& section, const QString& key, const QString& value) override;
    bool remove(const QString& section, const QString& key) override;
    bool flush(QString* error = nullptr) override;
    void setHoldSaving(bool hold) override;

private:
    void changed();

    QString path_;
    Access access_ = Access::ReadWrite;
    IniFile ini_;
    bool readable_ = true; // false when the file exists but could not be read
    bool dirty_ = false;
    bool hold_ = false;
};

} // namespace tuvo
