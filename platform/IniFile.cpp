#include "platform/IniFile.h"

#include "platform/SafeReplace.h"
#include "platform/TextRoutines.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace tuvo {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool isBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t';
}

QStringView trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        const bool atEnd = i == 0 || i == value.size() - 1;
        if (ch == u'\\')
            out += QStringLiteral("\\\\");
        else if (ch == u'\n')
            out += QStringLiteral("\\n");
        else if (ch == u'\r')
            out += QStringLiteral("\\r");
        else if (ch == u'\t')
            out += QStringLiteral("\\t");
        else if (ch == u' ' && atEnd)
            out += QStringLiteral("\\s");
        else
            out += ch;
    }
    return out;
}

// Only the five escapes are read; any other backslash stays as it is, so that a value
// written by hand (a Windows path, say) mostly survives.
QString unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        if (ch == u'\\' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            const QChar decoded = next == u'\\'  ? QChar(u'\\')
                                  : next == u'n' ? QChar(u'\n')
                                  : next == u'r' ? QChar(u'\r')
                                  : next == u't' ? QChar(u'\t')
                                  : next == u's' ? QChar(u' ')
                                                 : QChar();
            if (!decoded.isNull()) {
                out += decoded;
                ++i;
                continue;
            }
        }
        out += ch;
    }
    return out;
}

QString flattenLineBreaks(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

IniFile::IniFile(IniOptions options) : options_(options), codePage_(options.codePage) {}

IniFile::Line IniFile::parse(const QString& text, bool escape)
{
    Line line;
    line.text = text;
    QStringView body(text);
    if (body.endsWith(u'\r'))
        body.chop(1);
    const QStringView content = trimmed(body);
    if (content.isEmpty() || content.startsWith(u';'))
        return line;
    if (content.startsWith(u'[')) {
        // As the Windows profile functions do, a header without "]" runs to the end.
        const qsizetype close = content.indexOf(u']');
        line.kind = Kind::Section;
        line.name = trimmed(content.sliced(1, (close < 0 ? content.size() : close) - 1)).toString();
        return line;
    }
    const qsizetype equals = content.indexOf(u'=');
    if (equals <= 0)
        return line;
    line.kind = Kind::Entry;
    line.name = trimmed(content.first(equals)).toString();
    if (line.name.isEmpty()) {
        line.kind = Kind::Other;
        return line;
    }
    const QStringView value = trimmed(content.sliced(equals + 1));
    line.value = escape ? unescapeValue(value) : value.toString();
    return line;
}

IniFile IniFile::fromBytes(QByteArrayView bytes, IniOptions options)
{
    IniFile file(options);
    QString text;
    if (options.codePage) {
        text = codepages::decode(*options.codePage, bytes);
    } else {
        if (bytes.startsWith(kUtf8Bom)) {
            file.bom_ = true;
            bytes = bytes.sliced(kUtf8Bom.size());
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError() && !file.bom_) {
            file.codePage_ = options.fallback;
            text = codepages::decode(options.fallback, bytes);
        }
    }
    if (text.isEmpty())
        return file;
    file.finalBreak_ = text.endsWith(QLatin1Char('\n'));
    if (file.finalBreak_)
        text.chop(1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    file.crlf_ = lines.first().endsWith(QLatin1Char('\r'));
    file.blocks_.emplace_back();
    for (const QString& text : lines) {
        Line line = parse(text, options.escapeValues);
        if (line.kind == Kind::Section) {
            file.blocks_.emplace_back();
            file.blocks_.back().header = std::move(line);
        } else {
            file.blocks_.back().lines.push_back(std::move(line));
        }
    }
    return file;
}

std::optional<IniFile> IniFile::load(const QString& path, IniOptions options, QString* error)
{
    QFile file(path);
    if (!file.exists())
        return IniFile(options);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return fromBytes(bytes, options);
}

std::optional<QByteArray> IniFile::toBytes(QString* error) const
{
    QString text;
    bool first = true;
    const auto add = [&](const Line& line) {
        if (!first)
            text += QLatin1Char('\n');
        first = false;
        text += line.text;
    };
    for (const Block& block : blocks_) {
        if (block.header)
            add(*block.header);
        for (const Line& line : block.lines)
            add(line);
    }
    if (finalBreak_ && !first)
        text += QLatin1Char('\n');
    if (!codePage_) {
        QByteArray bytes = text.toUtf8();
        return bom_ ? kUtf8Bom + bytes : bytes;
    }
    codepages::EncodeResult encoded = codepages::encode(*codePage_, text);
    if (!encoded.ok()) {
        if (error) {
            const qsizetype at = encoded.unencodable.first();
            const char32_t code = text[at].isHighSurrogate() && at + 1 < text.size()
                                      ? QChar::surrogateToUcs4(text[at], text[at + 1])
                                      : text[at].unicode();
            *error = QStringLiteral("The character U+%1 cannot be written in %2")
                         .arg(QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                              QLatin1String(codepages::iconvName(*codePage_)));
        }
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

bool IniFile::save(const QString& path, QString* error) const
{
    const std::optional<QByteArray> bytes = toBytes(error);
    return bytes && SafeReplace::writeFile(path, *bytes, {}, error);
}

namespace {

QString folded(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

const IniFile::Block* IniFile::findBlock(const QString& section) const
{
    if (!sectionIndex_) {
        sectionIndex_.emplace();
        sectionIndex_->reserve(qsizetype(blocks_.size()));
        // Backwards, so that the first of two equal sections is the one kept.
        for (size_t i = blocks_.size(); i-- > 0;)
            if (blocks_[i].header)
                sectionIndex_->insert(folded(blocks_[i].header->name), i);
    }
    const auto it = sectionIndex_->constFind(folded(section));
    return it == sectionIndex_->cend() ? nullptr : &blocks_[*it];
}

IniFile::Block* IniFile::findBlock(const QString& section)
{
    return const_cast<Block*>(std::as_const(*this).findBlock(section));
}

IniFile::EntryRef IniFile::findEntry(const QString& section, const QString& key) const
{
    const Block* block = findBlock(section);
    if (!block)
        return {};
    auto* found = const_cast<Block*>(block);
    // A section of a few lines is scanned; a larger one gets its key index.
    constexpr size_t kIndexedFrom = 16;
    if (block->lines.size() < kIndexedFrom) {
        for (size_t i = 0; i < block->lines.size(); ++i)
            if (block->lines[i].kind == Kind::Entry && sameName(block->lines[i].name, key))
                return {found, qsizetype(i)};
        return {};
    }
    if (!block->keyIndex) {
        block->keyIndex.emplace();
        block->keyIndex->reserve(qsizetype(block->lines.size()));
        for (size_t i = 0; i < block->lines.size(); ++i) {
            const Line& line = block->lines[i];
            if (line.kind != Kind::Entry)
                continue;
            const QString name = folded(line.name);
            line.firstOfKey = !block->keyIndex->contains(name);
            if (line.firstOfKey)
                block->keyIndex->insert(name, qsizetype(i));
        }
        block->lastFound = -1;
    }
    // Reading every key of a large section in file order then walks its lines, instead of
    // jumping about a large index.
    for (auto next = size_t(block->lastFound + 1); next < block->lines.size(); ++next) {
        const Line& line = block->lines[next];
        if (line.kind != Kind::Entry)
            continue;
        if (line.firstOfKey && sameName(line.name, key)) {
            block->lastFound = qsizetype(next);
            return {found, qsizetype(next)};
        }
        break;
    }
    const auto it = block->keyIndex->constFind(folded(key));
    if (it == block->keyIndex->cend())
        return {};
    block->lastFound = *it;
    return {found, *it};
}

QStringList IniFile::sections() const
{
    QStringList names;
    QSet<QString> seen;
    for (const Block& block : blocks_) {
        if (block.header && !seen.contains(folded(block.header->name))) {
            seen.insert(folded(block.header->name));
            names.append(block.header->name);
        }
    }
    return names;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findBlock(section) != nullptr;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList result;
    for (const auto& [key, value] : entries(section))
        result.append(key);
    return result;
}

QList<QPair<QString, QString>> IniFile::entries(const QString& section) const
{
    QList<QPair<QString, QString>> result;
    if (const Block* block = findBlock(section))
        for (const Line& line : block->lines)
            if (line.kind == Kind::Entry)
                result.append({line.name, line.value});
    return result;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findEntry(section, key).block != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const EntryRef at = findEntry(section, key);
    return at.block ? at.block->lines[size_t(at.line)].value : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    return ParseIntOr(readString(section, key), def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

IniFile::Line IniFile::makeEntry(const QString& key, const QString& value) const
{
    Line line;
    line.kind = Kind::Entry;
    line.name = flattenLineBreaks(key);
    line.value = options_.escapeValues ? value : flattenLineBreaks(value).trimmed();
    line.text = line.name + QLatin1Char('=') + (options_.escapeValues ? escapeValue(value) : line.value);
    if (crlf_)
        line.text += QLatin1Char('\r');
    return line;
}

IniFile::Line* IniFile::lastLine()
{
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
        if (!block->lines.empty())
            return &block->lines.back();
        if (block->header)
            return &*block->header;
    }
    return nullptr;
}

void IniFile::appendAtEnd(Line line)
{
    if (Line* last = lastLine(); last && !finalBreak_) {
        // The old last line gets its line break now.
        if (crlf_)
            last->text += QLatin1Char('\r');
        finalBreak_ = true;
    }
    if (blocks_.empty())
        blocks_.emplace_back();
    if (line.kind == Kind::Section) {
        blocks_.emplace_back();
        if (sectionIndex_ && !sectionIndex_->contains(folded(line.name)))
            sectionIndex_->insert(folded(line.name), blocks_.size() - 1);
        blocks_.back().header = std::move(line);
        return;
    }
    Block& block = blocks_.back();
    if (line.kind == Kind::Entry && block.keyIndex) {
        line.firstOfKey = !block.keyIndex->contains(folded(line.name));
        if (line.firstOfKey)
            block.keyIndex->insert(folded(line.name), qsizetype(block.lines.size()));
    }
    block.lines.push_back(std::move(line));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (const EntryRef at = findEntry(section, key); at.block) {
        // Keeps the key's spelling in the file.
        Line& line = at.block->lines[size_t(at.line)];
        const bool first = line.firstOfKey;
        line = makeEntry(line.name, value);
        line.firstOfKey = first;
        return;
    }
    if (Block* block = findBlock(section)) {
        // After the section's last entry; only comments and blank lines follow it, so no
        // indexed entry moves.
        auto insertAt = qsizetype(block->lines.size());
        while (insertAt > 0 && block->lines[size_t(insertAt - 1)].kind != Kind::Entry)
            --insertAt;
        if (block == &blocks_.back() && insertAt == qsizetype(block->lines.size())) {
            appendAtEnd(makeEntry(key, value));
            return;
        }
        Line entry = makeEntry(key, value);
        if (block->keyIndex) {
            block->keyIndex->insert(folded(entry.name), insertAt);
            entry.firstOfKey = true; // the key was not found
            if (block->lastFound >= insertAt)
                block->lastFound = -1;
        }
        block->lines.insert(block->lines.begin() + insertAt, std::move(entry));
        return;
    }
    // A blank line between the entries of one section and the next header, but none
    // after a comment, which may be the header comment of the new section.
    if (const Line* last = lastLine(); last && last->kind == Kind::Entry)
        appendAtEnd(parse(crlf_ ? QStringLiteral("\r") : QString(), false));
    appendAtEnd(parse(QLatin1Char('[') + flattenLineBreaks(section) + QLatin1Char(']')
                          + (crlf_ ? QStringLiteral("\r") : QString()),
                      false));
    appendAtEnd(makeEntry(key, value));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Block* block = findBlock(section);
    if (!block)
        return;
    std::erase_if(block->lines,
                  [&](const Line& line) { return line.kind == Kind::Entry && sameName(line.name, key); });
    block->keyIndex.reset();
}

void IniFile::eraseSection(const QString& section)
{
    std::erase_if(blocks_,
                  [&](const Block& block) { return block.header && sameName(block.header->name, section); });
    sectionsChanged();
}

void IniFile::appendLine(const QString& text)
{
    appendAtEnd(
        parse(flattenLineBreaks(text) + (crlf_ ? QStringLiteral("\r") : QString()), options_.escapeValues));
}

} // namespace tuvo
