#pragma once

#include "model/CharacterSet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

// Every line of a GEDCOM file the program writes goes through TGedcomOutput: the level,
// a blank, the text, CR LF, encoded in the file's character set. Texts are never cut:
// values too long for one line are continued on CONC lines where the readers join them
// again, and written whole (a longer line, which readers accept) where they do not. A cut
// never falls inside a character: not between the halves of a surrogate pair, not between
// a letter and its combining marks.
namespace tuvo {

// A failure while writing; the message is the complete text for the user.
class EGedcomWriteError : public std::runtime_error {
public:
    explicit EGedcomWriteError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// The texts of a file that its character set cannot hold.
struct TUnencodableTexts {
    static constexpr int kKeep = 1000; // distinct texts kept for the caller; all are counted
    std::int64_t count = 0;            // lines with such a text
    QStringList texts;                 // the first kKeep distinct ones, in order of writing
    bool empty() const { return count == 0; }
};

// Line length limits of the two continuation forms.
inline constexpr int kListLineLimit = 70;   // multi-line texts (notes, TEXT, ADDR ...)
inline constexpr int kValueLineLimit = 250; // single values: the line text after the level

// Pure cutting rules, exposed for tests. Each answers the lengths (in UTF-16 units) of the
// pieces the text is written in; the pieces joined give the text back.
//
// A multi-line text's item: pieces of at most limit - 1 units, ending before the last
// non-blank at or before position `limit`, so that a continuation begins with a blank only
// when nothing else is possible; items shorter than `limit` stay whole.
std::vector<qsizetype> listItemPieces(QStringView item, int limit = kListLineLimit);
// A single value: the first piece `first` units, every further piece `next` units, cut
// at fixed places, blanks included.
std::vector<qsizetype> valuePieces(QStringView value, qsizetype first, qsizetype next);
// The largest position <= pos at which a text may be cut (a grapheme boundary), or the
// next one after pos when there is none above 0 (one character longer than a line).
qsizetype safeCutPosition(QStringView text, qsizetype pos);

// The output stream of one GEDCOM write. Bytes are gathered in a buffer and handed to the
// sink in large pieces; a sink that answers false ends the write with
// EGedcomWriteError(failureText()). Lines of ANSEL and ANSI files whose text the character
// set cannot hold are collected (unencodable()); the caller decides not to keep the file.
class TGedcomOutput {
public:
    using Sink = std::function<bool(QByteArrayView)>;
    using FailureText = std::function<QString()>;

    TGedcomOutput(TCharacterSet characterCode, Sink sink, FailureText failureText = {});
    ~TGedcomOutput();
    TGedcomOutput(const TGedcomOutput&) = delete;
    TGedcomOutput& operator=(const TGedcomOutput&) = delete;

    TCharacterSet WriteCharacterCode() const { return code_; }

    // One byte as it is (the byte-order mark).
    void WriteByte(std::uint8_t b);
    // One line: level `indent`, text `s`, written whole.
    void WriteLine(int indent, QStringView s);
    void WriteLine(int indent, QLatin1StringView s);
    // tag + " " + value as one line, written whole.
    void WriteLine(int indent, QLatin1StringView tag, QStringView value);
    // The same for a value held as UTF-8 (name parts).
    void WriteLineUtf8(int indent, QLatin1StringView tag, QByteArrayView value);
    // tag + " " + value for ASCII values (ids, UIDs), copied as they are.
    void WriteLineAscii(int indent, QLatin1StringView tag, QByteArrayView value);
    // A record's first line: level 0, id + " " + tag.
    void WriteRecordLine(QByteArrayView id, QLatin1StringView tag);
    void WriteRecordLine(char prefix, std::uint32_t number, QLatin1StringView tag);
    // tag + " @" + prefix + number + "@", a pointer to a record.
    void WriteLinePointer(int indent, QLatin1StringView tag, char prefix, std::uint32_t number);
    // A line built from UTF-8 pieces ("Anna /Berg/"), written whole; for short plain names.
    void WriteLineUtf8Pieces(int indent, QLatin1StringView tag, std::initializer_list<QByteArrayView> pieces);

    // A multi-line text under a tag: the first item on the tag's line, every further item
    // on a CONT line, each continued on CONC lines of at most 69 characters. Nothing when
    // the list is nil, empty or blank.
    void WriteLines(int startindent, QStringView starttag, const QStringList* strlist);
    // A single value under a tag, continued on CONC lines so that no line text is longer
    // than 250 characters; the bare tag when the value is empty. Only for values whose
    // readers join CONC lines.
    void WriteLines(int startindent, QStringView starttag, QStringView s);
    void WriteLines(int startindent, QLatin1StringView starttag, QStringView s);
    // The same for a value that may hold line breaks: each further line of it on a CONT
    // line one level deeper, continued on CONC lines at that level as well.
    void WriteValueLines(int startindent, QLatin1StringView starttag, QStringView s);
    // A single value under a tag on one line however long (readers that take no CONC);
    // the bare tag when the value is empty.
    void WriteWhole(int startindent, QLatin1StringView starttag, QStringView s);
    // tag + " " + the number with two decimals and "." ("12.50").
    void WriteFloat(int indent, QLatin1StringView starttag, float val);

    // Bytes another output made (a piece formatted on a thread of its own), as they are.
    void WriteRaw(QByteArrayView bytes);
    // The texts the character set could not hold, handed over and forgotten here, and
    // those of another output taken on as if written here after everything so far.
    TUnencodableTexts takeUnencodable();
    void addUnencodable(const TUnencodableTexts& texts);

    // Hands the buffered bytes to the sink.
    void flush();
    // Bytes written so far, buffered ones included.
    std::int64_t size() const { return written_ + std::int64_t(used_); }
    const TUnencodableTexts& unencodable() const { return unencodable_; }

private:
    void OutputLine(int indent, int concindent, QStringView starttag, QStringView line);
    void valueLine(int indent, int concindent, QStringView starttag, QStringView s);
    // tag + " " + value held as bytes: ASCII copied as it is, else UTF-8.
    void bytesLine(int indent, QLatin1StringView tag, QByteArrayView value, bool ascii);
    void beginLine(int indent);
    void endLine();
    void putLatin1(QLatin1StringView s);
    void putText(QStringView s); // encoded by the character set
    void putUtf8(QByteArrayView s);
    // Room for `bytes` more bytes in the buffer.
    void reserve(qsizetype bytes)
    {
        if (used_ + size_t(bytes) > capacity_)
            makeRoom(size_t(bytes));
    }
    void makeRoom(size_t bytes);
    // The common line of a UTF-8 file in one piece: room for `bytes` more bytes beside the
    // level and the line end, and the level written; nullptr where the general way is needed.
    char* beginPlainLine(int indent, qsizetype bytes)
    {
        if (code_ != UTF8 || indent < 0 || indent > 9)
            return nullptr;
        reserve(bytes + 4);
        char* out = buf_.get() + used_;
        *out++ = char('0' + indent);
        *out++ = ' ';
        return out;
    }
    // The same for a line of a tag and a value of at most `valueBytes` bytes: the level, the
    // tag and the blank written.
    char* beginPlainLine(int indent, QLatin1StringView tag, qsizetype valueBytes)
    {
        char* out = beginPlainLine(indent, tag.size() + 1 + valueBytes);
        if (out) {
            out = put(out, tag.data(), tag.size());
            *out++ = ' ';
        }
        return out;
    }
    // The general way's start of a line of a tag and a value: the level, the tag, the blank.
    void beginLine(int indent, QLatin1StringView tag)
    {
        beginLine(indent);
        putLatin1(tag);
        putLatin1(QLatin1StringView(" "));
    }
    void endPlainLine(char* out)
    {
        *out++ = '\r';
        *out++ = '\n';
        used_ = size_t(out - buf_.get());
    }
    static char* put(char* out, const char* data, qsizetype size)
    {
        if (size > 0) // an empty view may have no data at all
            std::memcpy(out, data, size_t(size));
        return out + size;
    }
    static char* putUtf8Text(char* out, QStringView s);
    void noteUnencodable(QStringView text);
    // Keeps the text among the first TUnencodableTexts::kKeep different ones.
    void keepUnencodable(QStringView text);

    TCharacterSet code_;
    Sink sink_;
    FailureText failureText_;
    std::unique_ptr<char[]> buf_;
    size_t capacity_ = 0;
    size_t used_ = 0;
    std::int64_t written_ = 0;
    bool lineUnencodable_ = false;
    QString lineText_; // the text of the current line, kept only while checking a charset
    TUnencodableTexts unencodable_;
    QSet<QString> seenUnencodable_;
};

} // namespace tuvo
