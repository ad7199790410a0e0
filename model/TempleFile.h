#pragma once

#include <QString>

#include <vector>

// The LDS temples that ordinance events name by code. A built-in table, which the user may
// replace and edit through "TempleCodesLDS.ini": the program reads the user's copy in the
// per-user data folder, else the copy shipped beside the program, and writes only the
// user's copy.
namespace tuvo {

struct TLDSTemple {
    QString abbr;
    QString name;
};

class TLDSTempleList {
public:
    int count() const { return int(items.size()); }
    // nullptr out of range.
    const TLDSTemple* Items(int index) const
    {
        return index >= 0 && index < count() ? &items[size_t(index)] : nullptr;
    }
    void Add(const QString& abbr, const QString& name) { items.push_back({abbr, name}); }

    std::vector<TLDSTemple> items;
};

inline constexpr int kBuildInLDSTempleCount = 128;
extern const TLDSTemple BuildInLDSTemples[kBuildInLDSTempleCount];

inline const QString kLDSTempleFileName = QStringLiteral("TempleCodesLDS.ini");
inline const QString kLDSTempleSection = QStringLiteral("LDS Temple Codes");

// The list in use; nullptr before CreateLDSTempleTable and after FreeLDStempleTable.
extern TLDSTempleList* LDSTemples;

// Builds the list from the file's section, or from the built-in table when the section
// holds no key (a missing or unreadable file included).
void CreateLDSTempleTable();
void FreeLDStempleTable();

// The file the program reads, or empty when there is none; the file it writes.
QString LDSTempleFileToRead();
QString LDSTempleFileToWrite();

// Makes the user's file hold the current list: rewrites only the section of a file that has
// one, else writes a new file with its header. False with *error when the file could not
// be written.
bool CreateLDSTempleFile(QString* error = nullptr);
// One new or changed temple: a changed code removes the old key first.
bool WriteLDSChange(const QString& oldabbr, const QString& newabbr, const QString& newname,
                    QString* error = nullptr);
bool DeleteLDSentry(const QString& oldabbr, QString* error = nullptr);

} // namespace tuvo
