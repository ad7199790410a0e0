#include "gedcom/WriteLines.h"

#include "gedcom/RecordNumbers.h"
#include "gedcom/WriteCharset.h"
#include "platform/NumberText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstring>

namespace tuvo {

namespace {

constexpr size_t kBufferSize = 1 << 20;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

// Whether a cut at pos could split a character. Cheap tests first: most texts are plain.
bool mayNotCutAt(QStringView text, qsizetype pos)
{
    if (pos <= 0 || pos >= text.size())
        return false;
    const QChar c = text[pos];
    if (c.isLowSurrogate())
        return true;
    if (c.unicode() < 0x300)
        return false;
    return true; // leave the rest (marks, joiners, Hangul, emoji) to the boundary finder
}

// A line break inside a line's text would end the line there and leave the rest of the
// text as a line without level, which breaks the file: values that may hold line breaks are
// written on CONT lines, and any other text has its line breaks written as blanks.
bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// Text already in the file's bytes with its line breaks made blanks; nearly every text has
// none, which two quick searches tell.
char* blankLineBreaks(char* from, char* to)
{
    const auto size = size_t(to - from);
    if (std::memchr(from, '\n', size) || std::memchr(from, '\r', size))
        std::replace_if(from, to, isLineBreak, ' ');
    return to;
}

} // namespace

qsizetype safeCutPosition(QStringView text, qsizetype pos)
{
    if (pos <= 0 || pos >= text.size() || !mayNotCutAt(text, pos))
        return pos;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    finder.setPosition(pos);
    if (finder.isAtBoundary())
        return pos;
    const qsizetype before = finder.toPreviousBoundary();
    if (before > 0)
        return before;
    finder.setPosition(pos);
    const qsizetype after = finder.toNextBoundary();
    return after < 0 ? text.size() : after;
}

// What readers trim off their lines: blanks and tabs.
bool trimmedOffLines(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Many readers trim their lines, so a blank or tab at either side of a cut would be lost: the
// cut moves back to a place between two characters that are neither. Only a text without
// such a place within the piece is cut where it must be.
qsizetype awayFromBlanks(QStringView rest, qsizetype k)
{
    if (k <= 0 || k >= rest.size())
        return k;
    for (qsizetype c = k; c > 1; --c) {
        if (!trimmedOffLines(rest[c - 1]) && !trimmedOffLines(rest[c]) && !rest[c].isLowSurrogate())
            return c;
    }
    return k;
}

std::vector<qsizetype> listItemPieces(QStringView item, int limit)
{
    std::vector<qsizetype> pieces;
    QStringView rest = item;
    while (!rest.isEmpty()) {
        if (rest.size() < limit) {
            pieces.push_back(rest.size());
            break;
        }
        // Positions count from 1 here, as in the rule: the piece is characters 1..k.
        qsizetype k = limit;
        while (k > 1 && isBlank(rest[k - 1]))
            --k;
        if (k > 1)
            --k;
        k = awayFromBlanks(rest, safeCutPosition(rest, k));
        pieces.push_back(k);
        rest = rest.mid(k);
    }
    return pieces;
}

std::vector<qsizetype> valuePieces(QStringView value, qsizetype first, qsizetype next)
{
    std::vector<qsizetype> pieces;
    QStringView rest = value;
    qsizetype length = std::max<qsizetype>(first, 1);
    while (!rest.isEmpty()) {
        qsizetype k = std::min(length, rest.size());
        k = awayFromBlanks(rest, safeCutPosition(rest, k));
        pieces.push_back(k);
        rest = rest.mid(k);
        length = std::max<qsizetype>(next, 1);
    }
    return pieces;
}

TGedcomOutput::TGedcomOutput(TCharacterSet characterCode, Sink sink, FailureText failureText)
    : code_(characterCode), sink_(std::move(sink)), failureText_(std::move(failureText)),
      buf_(new char[kBufferSize]), capacity_(kBufferSize)
{
    if (code_ != ANSEL && code_ != ANSI)
        code_ = UTF8;
}

TGedcomOutput::~TGedcomOutput() = default;

void TGedcomOutput::flush()
{
    if (used_ == 0)
        return;
    const QByteArrayView piece(buf_.get(), qsizetype(used_));
    if (!sink_(piece))
        throw EGedcomWriteError(failureText_ ? failureText_() : QStringLiteral("Cannot write the file."));
    written_ += std::int64_t(used_);
    used_ = 0;
}

void TGedcomOutput::makeRoom(size_t bytes)
{
    flush();
    // A value longer than the buffer (a line of megabytes) gets a buffer of its size.
    if (bytes > capacity_) {
        buf_.reset(new char[bytes]);
        capacity_ = bytes;
    }
}

void TGedcomOutput::WriteByte(std::uint8_t b)
{
    reserve(1);
    buf_[used_++] = char(b);
}

void TGedcomOutput::beginLine(int indent)
{
    reserve(16);
    if (indent >= 0 && indent < 10) {
        buf_[used_++] = char('0' + indent);
    } else {
        const QByteArray digits = QByteArray::number(indent);
        std::memcpy(buf_.get() + used_, digits.constData(), size_t(digits.size()));
        used_ += size_t(digits.size());
    }
    buf_[used_++] = ' ';
    lineUnencodable_ = false;
    if (code_ != UTF8)
        lineText_.clear();
}

void TGedcomOutput::endLine()
{
    reserve(2);
    buf_[used_++] = '\r';
    buf_[used_++] = '\n';
    if (lineUnencodable_)
        noteUnencodable(lineText_);
}

void TGedcomOutput::noteUnencodable(QStringView text)
{
    ++unencodable_.count;
    keepUnencodable(text);
}

void TGedcomOutput::keepUnencodable(QStringView text)
{
    if (unencodable_.texts.size() >= TUnencodableTexts::kKeep)
        return;
    const QString kept = text.toString();
    if (!seenUnencodable_.contains(kept)) {
        seenUnencodable_.insert(kept);
        unencodable_.texts.append(kept);
    }
}

void TGedcomOutput::WriteRaw(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (bytes.size() < 65536 && used_ + size_t(bytes.size()) <= capacity_) {
        std::memcpy(buf_.get() + used_, bytes.data(), size_t(bytes.size()));
        used_ += size_t(bytes.size());
        return;
    }
    // A large piece goes to the sink as it is, after what waits in the buffer.
    flush();
    if (!sink_(bytes))
        throw EGedcomWriteError(failureText_ ? failureText_() : QStringLiteral("Cannot write the file."));
    written_ += std::int64_t(bytes.size());
}

TUnencodableTexts TGedcomOutput::takeUnencodable()
{
    TUnencodableTexts texts = std::move(unencodable_);
    unencodable_ = TUnencodableTexts();
    seenUnencodable_.clear();
    return texts;
}

void TGedcomOutput::addUnencodable(const TUnencodableTexts& texts)
{
    unencodable_.count += texts.count;
    for (const QString& text : texts.texts)
        keepUnencodable(text);
}

void TGedcomOutput::putLatin1(QLatin1StringView s)
{
    if (s.isEmpty())
        return;
    if (code_ != UTF8)
        lineText_.append(s);
    reserve(s.size());
    std::memcpy(buf_.get() + used_, s.data(), size_t(s.size()));
    used_ += size_t(s.size());
}

// The text in UTF-8 at `out`, which has room for three bytes per unit. Plain ASCII is the
// common case; letters of other scripts are encoded here as well, and only a text with
// surrogates (a character beyond the basic plane, or half of one) goes through Qt.
char* TGedcomOutput::putUtf8Text(char* out, QStringView s)
{
    const char16_t* p = s.utf16();
    const char16_t* const end = p + s.size();
    while (p < end) {
        // Four ASCII units at a time: most texts are nothing else. Units below a blank (a
        // line break among them) go one at a time below; the test may send others along.
        while (end - p >= 4) {
            std::uint64_t units;
            std::memcpy(&units, p, sizeof units);
            if ((units & 0xFF80FF80FF80FF80ULL) || ((units - 0x0020002000200020ULL) & 0x8000800080008000ULL))
                break;
            out[0] = char(p[0]);
            out[1] = char(p[1]);
            out[2] = char(p[2]);
            out[3] = char(p[3]);
            out += 4;
            p += 4;
        }
        if (p == end)
            break;
        const char16_t c = *p;
        if (c < 0x80) {
            *out++ = isLineBreak(char(c)) ? ' ' : char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            const QByteArray rest = QStringView(p, end - p).toUtf8();
            std::memcpy(out, rest.constData(), size_t(rest.size()));
            blankLineBreaks(out, out + rest.size());
            return out + rest.size();
        }
        ++p;
    }
    return out;
}

void TGedcomOutput::putText(QStringView s)
{
    if (code_ == UTF8) {
        reserve(s.size() * 3);
        used_ = size_t(putUtf8Text(buf_.get() + used_, s) - buf_.get());
        return;
    }
    lineText_.append(s);
    QByteArray encoded;
    if (!encodeWriteText(code_, s, encoded))
        lineUnencodable_ = true;
    reserve(encoded.size());
    char* const at = buf_.get() + used_;
    std::memcpy(at, encoded.constData(), size_t(encoded.size()));
    blankLineBreaks(at, at + encoded.size());
    used_ += size_t(encoded.size());
}

void TGedcomOutput::putUtf8(QByteArrayView s)
{
    if (s.isEmpty())
        return;
    if (code_ != UTF8) {
        putText(QString::fromUtf8(s));
        return;
    }
    reserve(s.size());
    char* const at = buf_.get() + used_;
    std::memcpy(at, s.data(), size_t(s.size()));
    blankLineBreaks(at, at + s.size());
    used_ += size_t(s.size());
}

void TGedcomOutput::WriteLine(int indent, QStringView s)
{
    beginLine(indent);
    putText(s);
    endLine();
}

void TGedcomOutput::WriteLine(int indent, QLatin1StringView s)
{
    if (char* out = beginPlainLine(indent, s.size())) {
        endPlainLine(put(out, s.data(), s.size()));
        return;
    }
    beginLine(indent);
    putLatin1(s);
    endLine();
}

void TGedcomOutput::WriteLine(int indent, QLatin1StringView tag, QStringView value)
{
    if (char* out = beginPlainLine(indent, tag, 3 * value.size())) {
        endPlainLine(putUtf8Text(out, value));
        return;
    }
    beginLine(indent, tag);
    putText(value);
    endLine();
}

void TGedcomOutput::WriteLineUtf8(int indent, QLatin1StringView tag, QByteArrayView value)
{
    bytesLine(indent, tag, value, false);
}

void TGedcomOutput::WriteLineAscii(int indent, QLatin1StringView tag, QByteArrayView value)
{
    bytesLine(indent, tag, value, true);
}

void TGedcomOutput::bytesLine(int indent, QLatin1StringView tag, QByteArrayView value, bool ascii)
{
    if (char* out = beginPlainLine(indent, tag, value.size())) {
        // An ASCII value (an id, a UID) comes from within one line of a file.
        char* const end = put(out, value.data(), value.size());
        endPlainLine(ascii ? end : blankLineBreaks(out, end));
        return;
    }
    beginLine(indent, tag);
    // ASCII is the same bytes in every character set; UTF-8 is encoded for the file's.
    if (ascii)
        putLatin1(QLatin1StringView(value.data(), value.size()));
    else
        putUtf8(value);
    endLine();
}

void TGedcomOutput::WriteRecordLine(QByteArrayView id, QLatin1StringView tag)
{
    beginLine(0);
    putLatin1(QLatin1StringView(id.data(), id.size()));
    putLatin1(QLatin1StringView(" "));
    putLatin1(tag);
    endLine();
}

void TGedcomOutput::WriteRecordLine(char prefix, std::uint32_t number, QLatin1StringView tag)
{
    char id[16];
    if (char* out = beginPlainLine(0, 16 + 1 + tag.size())) {
        out = put(out, id, FormatRecordId(id, prefix, number));
        *out++ = ' ';
        endPlainLine(put(out, tag.data(), tag.size()));
        return;
    }
    beginLine(0);
    putLatin1(QLatin1StringView(id, FormatRecordId(id, prefix, number)));
    putLatin1(QLatin1StringView(" "));
    putLatin1(tag);
    endLine();
}

void TGedcomOutput::WriteLinePointer(int indent, QLatin1StringView tag, char prefix, std::uint32_t number)
{
    char id[16];
    if (char* out = beginPlainLine(indent, tag, 16)) {
        endPlainLine(put(out, id, FormatRecordId(id, prefix, number)));
        return;
    }
    beginLine(indent, tag);
    putLatin1(QLatin1StringView(id, FormatRecordId(id, prefix, number)));
    endLine();
}

void TGedcomOutput::WriteLineUtf8Pieces(int indent, QLatin1StringView tag,
                                        std::initializer_list<QByteArrayView> pieces)
{
    qsizetype bytes = 0;
    for (const QByteArrayView piece : pieces)
        bytes += piece.size();
    if (char* out = beginPlainLine(indent, tag, bytes)) {
        char* const value = out;
        for (const QByteArrayView piece : pieces)
            out = put(out, piece.data(), piece.size());
        endPlainLine(blankLineBreaks(value, out));
        return;
    }
    beginLine(indent, tag);
    {
        QByteArray joined;
        for (const QByteArrayView piece : pieces)
            joined.append(piece);
        putUtf8(joined);
    }
    endLine();
}

void TGedcomOutput::OutputLine(int indent, int concindent, QStringView starttag, QStringView line)
{
    beginLine(indent);
    putText(starttag);
    if (line.isEmpty()) {
        endLine();
        return;
    }
    const std::vector<qsizetype> pieces = listItemPieces(line, kListLineLimit);
    QStringView rest = line;
    bool first = true;
    for (const qsizetype length : pieces) {
        if (!first) {
            beginLine(concindent);
            putLatin1(QLatin1StringView("CONC"));
        }
        putLatin1(QLatin1StringView(" "));
        putText(rest.left(length));
        endLine();
        rest = rest.mid(length);
        first = false;
    }
}

void TGedcomOutput::WriteLines(int startindent, QStringView starttag, const QStringList* strlist)
{
    if (!strlist || strlist->isEmpty())
        return;
    bool blank = true;
    for (const QString& line : *strlist) {
        if (!line.trimmed().isEmpty()) {
            blank = false;
            break;
        }
    }
    if (blank)
        return;
    OutputLine(startindent, startindent + 1, starttag, strlist->first());
    for (qsizetype i = 1; i < strlist->size(); ++i)
        OutputLine(startindent + 1, startindent + 1, u"CONT", strlist->at(i));
}

void TGedcomOutput::WriteLines(int startindent, QStringView starttag, QStringView s)
{
    valueLine(startindent, startindent + 1, starttag, s);
}

void TGedcomOutput::valueLine(int startindent, int concindent, QStringView starttag, QStringView s)
{
    beginLine(startindent);
    putText(starttag);
    if (s.isEmpty()) {
        endLine();
        return;
    }
    const qsizetype first = kValueLineLimit - 1 - starttag.size();
    const qsizetype next = kValueLineLimit - 5; // after "CONC "
    QStringView rest = s;
    bool firstLine = true;
    for (const qsizetype length : valuePieces(s, first, next)) {
        if (!firstLine) {
            beginLine(concindent);
            putLatin1(QLatin1StringView("CONC"));
        }
        putLatin1(QLatin1StringView(" "));
        putText(rest.left(length));
        endLine();
        rest = rest.mid(length);
        firstLine = false;
    }
}

void TGedcomOutput::WriteLines(int startindent, QLatin1StringView starttag, QStringView s)
{
    if (s.size() + starttag.size() < kValueLineLimit) {
        // The common case, without a tag conversion.
        if (s.isEmpty())
            WriteLine(startindent, starttag);
        else
            WriteLine(startindent, starttag, s);
        return;
    }
    WriteLines(startindent, QString(starttag), s);
}

void TGedcomOutput::WriteValueLines(int startindent, QLatin1StringView starttag, QStringView s)
{
    const qsizetype brk = s.indexOf(u'\n');
    if (brk < 0) {
        WriteLines(startindent, starttag, s);
        return;
    }
    WriteLines(startindent, starttag, s.left(brk));
    for (QStringView rest = s.mid(brk + 1);;) {
        const qsizetype next = rest.indexOf(u'\n');
        valueLine(startindent + 1, startindent + 1, u"CONT", next < 0 ? rest : rest.left(next));
        if (next < 0)
            break;
        rest = rest.mid(next + 1);
    }
}

void TGedcomOutput::WriteWhole(int startindent, QLatin1StringView starttag, QStringView s)
{
    if (s.isEmpty())
        WriteLine(startindent, starttag);
    else
        WriteLine(startindent, starttag, s);
}

void TGedcomOutput::WriteFloat(int indent, QLatin1StringView starttag, float val)
{
    WriteLine(indent, starttag, NumberText::formatFixed(val, 2));
}

} // namespace tuvo
