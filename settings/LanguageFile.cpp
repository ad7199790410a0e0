/*
 * Turns the bytes of a language file into a list of numbered texts with an index for fast lookup.
 * The bytes are parsed twice: first as Windows-1252 to find the declared encoding, then with that
 * encoding to get the texts. The index holds positions in the list, so buildIndex() has to run
 * after the list is filled or changed and before find() is used.
 */
#include "settings/LanguageFile.h"

#include "platform/IniFile.h"
#include "platform/TextRoutines.h"

#include <QFile>

namespace tuvo {

namespace {

const QString kSection = QStringLiteral("Customizer");

// The order is the ranking: declaredEncoding() compares the numeric values, so a file naming both
// CP1250 and CP1253 is read as CP1253.
enum class Encoding { Ansi, Utf8, Cp1250, Cp1251, Cp1253 };

// The strongest encoding line of the section; whole lines compared without regard to case.
Encoding declaredEncoding(const IniFile& raw)
{
    Encoding found = Encoding::Ansi;
    const struct {
        const char* line;
        Encoding encoding;
    } kLines[] = {{"Encoding=UTF-8", Encoding::Utf8},
                  {"Encoding=CP1250", Encoding::Cp1250},
                  {"Encoding=CP1251", Encoding::Cp1251},
                  {"Encoding=CP1253", Encoding::Cp1253}};
    for (const auto& [key, value] : raw.entries(kSection)) {
        const QString line = key + QLatin1Char('=') + value;
        for (const auto& candidate : kLines) {
            if (line.compare(QLatin1String(candidate.line), Qt::CaseInsensitive) == 0
                && int(candidate.encoding) > int(found))
                found = candidate.encoding;
        }
    }
    return found;
}

} // namespace

const TLangString* LanguageFileTexts::find(quint32 id) const
{
    // The pointer refers into entries and becomes invalid when that vector changes.
    const auto it = index.constFind(id);
    return it == index.cend() ? nullptr : &entries[*it];
}

void LanguageFileTexts::buildIndex()
{
    index.clear();
    index.reserve(qsizetype(entries.size()));
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i) {
        // For a number that occurs twice the earlier position stays.
        if (!index.contains(entries[i].id))
            index.insert(entries[i].id, i);
    }
}

LanguageFileTexts readLanguageFile(QByteArrayView bytes)
{
    // Read once byte by byte to see which encoding the file names, then decode it so.
    const IniFile raw = IniFile::fromBytes(bytes, {.codePage = CodePage::Windows1252});
    IniOptions options;
    switch (declaredEncoding(raw)) {
    case Encoding::Ansi:
        // With a byte-order mark the options keep their defaults, as for a declared UTF-8 file.
        if (!bytes.startsWith("\xEF\xBB\xBF"))
            options.codePage = CodePage::Windows1252;
        break;
    case Encoding::Utf8:
        break; // UTF-8 when valid; a broken file is read byte by byte
    case Encoding::Cp1250:
        options.codePage = CodePage::Cp1250;
        break;
    case Encoding::Cp1251:
        options.codePage = CodePage::Cp1251;
        break;
    case Encoding::Cp1253:
        options.codePage = CodePage::Cp1253;
        break;
    }
    const IniFile file = IniFile::fromBytes(bytes, options);

    LanguageFileTexts texts;
    // A key that is no number is kept with number 0, which lookup() never asks for.
    for (const auto& [key, value] : file.entries(kSection))
        texts.entries.push_back({quint32(ParseIntOr(key, 0)), value});
    texts.flagPixels = file.readString(QStringLiteral("Flag"), QStringLiteral("Pixels"));
    texts.buildIndex();
    return texts;
}

LanguageFileTexts readLanguageFileAt(const QString& path)
{
    QFile file(path);
    // The empty path is what findProgramFile() returns for a file it can't find.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return readLanguageFile(file.readAll());
}

} // namespace tuvo
