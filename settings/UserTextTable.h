#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The program's built-in texts in English and German, read from the tab-separated table
// resources/texts/usertexts.tsv (format in resources/texts/README.md). A number a language
// does not hold is simply absent; the text "-" is held as the empty text.
namespace tuvo {

class UserTextTable {
public:
    enum Language { English = 0, German = 1 };

    // Parses the table; lines that break the format are left out and described in
    // *errors (the table's own test keeps the shipped file clean).
    static UserTextTable fromTsv(QByteArrayView bytes, QStringList* errors = nullptr);
    // The table built into the program.
    static UserTextTable builtIn();

    // The text, or nothing when the language does not hold the number.
    std::optional<QString> find(Language language, quint32 id) const;
    qsizetype size(Language language) const { return texts_[language].size(); }

private:
    QHash<quint32, QString> texts_[2];
};

} // namespace tuvo
