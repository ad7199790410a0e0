#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QString>

// The kinds of files a file dialog lists ("GEDCOM family history", "Folder") in the program's
// language. The shared MIME database holds their names in many languages, but Qt picks the
// one of the process's locale, which need not be the language the user chose in the program.
namespace tuvo {

// The name of a MIME type in a language ("de", "pt_BR": its own entry, else the one of the
// language without its region), read from the shared MIME database's description of the
// type; empty when the database has none in that language.
QString MimeTypeName(const QString& mimeType, const QString& language);

// The language code the file dialogs name file kinds in: the program's language, empty for
// English (the database's untranslated names are English).
QString FileTypeLanguage();

// A file kind's name in the program's language, else the shared MIME database's own.
QString FileKindName(const QMimeType& type);

// Names the files of a file dialog's list by their kind in the given language; folders and
// files of a kind without a name in that language as Qt does (its own words follow the
// program's language). Asked from the thread that fills the dialog's list.
class TFileTypeNames final : public QFileIconProvider {
public:
    explicit TFileTypeNames(QString language) : m_language(std::move(language)) {}
    QString type(const QFileInfo& info) const override;

private:
    QString m_language;
    QMimeDatabase m_mimes;
};

} // namespace tuvo
