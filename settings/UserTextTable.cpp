#include "settings/UserTextTable.h"

#include <QFile>
#include <QStringDecoder>

// The resource is compiled into a static library: registering it explicitly keeps it
// whatever the linker decides to drop.
static void initUserTextsResource()
{
    Q_INIT_RESOURCE(usertexts);
}

namespace tuvo {

namespace {

std::optional<QString> unescape(QStringView column)
{
    QString out;
    out.reserve(column.size());
    for (qsizetype i = 0; i < column.size(); ++i) {
        const QChar ch = column[i];
        if (ch != u'\\') {
            out += ch;
            continue;
        }
        if (++i >= column.size())
            return std::nullopt;
        switch (column[i].unicode()) {
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

UserTextTable UserTextTable::fromTsv(QByteArrayView bytes, QStringList* errors)
{
    UserTextTable table;
    auto complain = [&](int line, const QString& what) {
        if (errors)
            *errors << QStringLiteral("line %1: %2").arg(line).arg(what);
    };
    const QString text = QStringDecoder(QStringDecoder::Utf8).decode(bytes);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QStringView line = lines[at];
        const int lineNo = int(at) + 1;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QList<QStringView> columns = line.split(u'\t');
        if (columns.size() != 3) {
            complain(lineNo, QStringLiteral("not three columns"));
            continue;
        }
        bool ok = false;
        const uint id = columns[0].toUInt(&ok);
        if (!ok) {
            complain(lineNo, QStringLiteral("no text number"));
            continue;
        }
        for (int language = English; language <= German; ++language) {
            const QStringView column = columns[1 + language];
            if (column.isEmpty())
                continue; // not in this language
            if (column == u"-") {
                table.texts_[language].insert(id, QString());
                continue;
            }
            std::optional<QString> value = unescape(column);
            if (!value) {
                complain(lineNo, QStringLiteral("bad escape"));
                continue;
            }
            table.texts_[language].insert(id, *value);
        }
    }
    return table;
}

UserTextTable UserTextTable::builtIn()
{
    ::initUserTextsResource();
    QFile file(QStringLiteral(":/texts/usertexts.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The built-in user texts are missing");
        return {};
    }
    return fromTsv(file.readAll());
}

std::optional<QString> UserTextTable::find(Language language, quint32 id) const
{
    const auto it = texts_[language].constFind(id);
    if (it == texts_[language].cend())
        return std::nullopt;
    return *it;
}

} // namespace tuvo
