#pragma once

#include "platform/CodePages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// An INI file with the semantics of the Windows profile functions: "[section]" headers,
// "key=value" lines, ";" comments; section and key names compared without regard to
// case; blanks around names and values ignored; the first of two equal keys (or
// sections) is the one read and written. Everything that is not changed is written back
// as it was read, byte for byte: order, comments, blank lines, unknown sections, line
// breaks, a BOM.
//
// Values are raw by default (foreign files such as language files). The settings store
// turns on escapeValues for its own files, so that any text survives: a backslash, CR,
// LF and tab are written as \\, \r, \n and \t, a blank at either end as \s; reading
// decodes these five and leaves any other backslash as it is.
// Without escaping a line break in a written value becomes a blank, so that a value can
// never add lines of its own.
//
// A file that names its own encoding inside (language files): read it with a code page
// (every byte is kept), look at the names, read it again with the right decoding.
namespace tuvo {

// Set the members one by one: g++ warns about designated initializers that leave some out.
struct IniOptions {
    bool escapeValues = false;
    // Decoding of the bytes: UTF-8 when the file has a UTF-8 BOM or is valid UTF-8,
    // otherwise fallback; or, when codePage is set, always that code page.
    std::optional<CodePage> codePage;
    CodePage fallback = CodePage::Windows1252;
};

class IniFile {
public:
    explicit IniFile(IniOptions options = {});

    static IniFile fromBytes(QByteArrayView bytes, IniOptions options = {});
    // A missing file gives an empty document; a file that cannot be read gives nothing
    // and *error.
    static std::optional<IniFile> load(const QString& path, IniOptions options = {},
                                       QString* error = nullptr);

    // The document in its encoding; nothing (and *error) when a character cannot be
    // written in the code page.
    std::optional<QByteArray> toBytes(QString* error = nullptr) const;
    // Through SafeReplace, without a backup.
    bool save(const QString& path, QString* error = nullptr) const;

    // The code page the document is written in, or none for UTF-8 (as read, or set).
    std::optional<CodePage> codePage() const { return codePage_; }
    void setCodePage(std::optional<CodePage> page) { codePage_ = page; }
    bool hasBom() const { return bom_; }

    QStringList sections() const; // distinct names, file order
    bool sectionExists(const QString& section) const;
    QStringList keys(const QString& section) const;                       // every key line, file order
    QList<QPair<QString, QString>> entries(const QString& section) const; // key, value per line
    bool valueExists(const QString& section, const QString& key) const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // The value as a 32-bit integer (decimal, "$" or "0x" hexadecimal), def otherwise.
    int readInteger(const QString& section, const QString& key, int def) const;
    // Stored as an integer: anything but 0 is true.
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // Removes every line of the key in the section.
    void deleteKey(const QString& section, const QString& key);
    // Removes the section (every section of that name), its header and all its lines,
    // comments included.
    void eraseSection(const QString& section);

    // A comment or any other line, appended at the end of the document as given.
    void appendLine(const QString& text);

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        QString text; // as in the file, without its LF (the CR of a CR LF stays)
        Kind kind = Kind::Other;
        QString name;  // section or key
        QString value; // decoded value of an entry
        // While its block has a key index: the entry is the first of its key in the block.
        mutable bool firstOfKey = false;
    };

    // A section header and the lines below it up to the next header; the first block holds
    // the lines before any header and has no header.
    struct Block {
        std::optional<Line> header;
        std::vector<Line> lines;
        // Folded key -> line of its first entry, built on first need.
        mutable std::optional<QHash<QString, qsizetype>> keyIndex;
        // The line of the entry found last: a loader reads the keys in file order, so the
        // next entry is tried before the index.
        mutable qsizetype lastFound = -1;
    };
    struct EntryRef {
        Block* block = nullptr;
        qsizetype line = -1;
    };

    static Line parse(const QString& text, bool escape);
    Line makeEntry(const QString& key, const QString& value) const;
    void appendAtEnd(Line line);
    Line* lastLine();
    // The first block of the section, or nullptr. Lookups go through indexes, so that reading
    // every value of a large file stays linear in its size.
    const Block* findBlock(const QString& section) const;
    Block* findBlock(const QString& section);
    EntryRef findEntry(const QString& section, const QString& key) const;
    void sectionsChanged() { sectionIndex_.reset(); }

    IniOptions options_;
    std::vector<Block> blocks_;
    // Folded section name -> its first block, built on first need.
    mutable std::optional<QHash<QString, size_t>> sectionIndex_;
    std::optional<CodePage> codePage_;
    bool bom_ = false;
    bool crlf_ = false;      // line break of new lines
    bool finalBreak_ = true; // the last line ends with a line break
};

} // namespace tuvo
