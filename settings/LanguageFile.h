#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <vector>

// An external language file (".lng"): an INI file whose section [Customizer] holds one
// line per text, number=text, and optionally a line naming the file's encoding; section
// [Flag], key "Pixels", holds the flag picture of the language list.
namespace tuvo {

struct TLangString {
    quint32 id = 0; // 0 for a key that is no number ("Encoding" among them); never looked up
    QString s;
};

struct LanguageFileTexts {
    std::vector<TLangString> entries; // in file order
    QString flagPixels;

    // The first entry with the number, as a search from the start would find it.
    const TLangString* find(quint32 id) const;

    void buildIndex();
    QHash<quint32, qsizetype> index;
};

// The texts of a language file's bytes. The encoding comes from the lines of [Customizer]:
// "Encoding=CP1253" wins over "Encoding=CP1251", over "Encoding=CP1250", over
// "Encoding=UTF-8"; without such a line the file is Windows-1252 (unless it starts with a
// UTF-8 byte-order mark, which only UTF-8 files carry). UTF-8 texts keep every character.
LanguageFileTexts readLanguageFile(QByteArrayView bytes);
// A missing or unreadable file gives no entries.
LanguageFileTexts readLanguageFileAt(const QString& path);

} // namespace tuvo
