/*
 * Keeps a QTextEdit to one line of text with a limited set of formatting, and converts its
 * underlined parts to and from ranges and marked names. Each text change reaches Change() through
 * the textChanged signal; it removes line breaks, cuts overlong text, restores the forced
 * attributes, puts the selection back and then calls OnChange. The flag m_inChange stops the edits
 * made during that pass from starting another. The code that reads or checks formats looks at the
 * first text block only, which relies on the line breaks having been removed before.
 */
#include "controls/RichEditLine.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tuvo {

namespace {

// QTextDocument reports the end of a paragraph as ParagraphSeparator and a soft break as
// LineSeparator, so both count beside the plain control characters.
bool isLineBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\r' || c == u'\n';
}

} // namespace

TRichEditLine::TRichEditLine(QWidget* parent) : QTextEdit(parent)
{
    setLineWrapMode(QTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QTextEdit::textChanged, this, &TRichEditLine::Change);
}

// Applies the new attributes to the present text at once, which also calls OnChange.
// SetMaxLength() and SetFontColor() behave the same way.
void TRichEditLine::SetForcedAttributes(TConsistentAttributes attributes)
{
    m_forced = attributes;
    Change();
}

void TRichEditLine::SetMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    Change();
}

QColor TRichEditLine::FontColor() const
{
    return m_fontColor.isValid() ? m_fontColor : palette().color(QPalette::Text);
}

void TRichEditLine::SetFontColor(const QColor& color)
{
    m_fontColor = color;
    Change();
}

QSize TRichEditLine::sizeHint() const
{
    // One text line plus the margin and the frame, above and below. With a font height of 16, a
    // margin of 2 and a frame of 1 that is 16 + 4 + 2 = 22. The fixed vertical size policy makes
    // this the height a layout uses.
    const int height = fontMetrics().height() + 2 * int(document()->documentMargin()) + 2 * frameWidth();
    return {QTextEdit::sizeHint().width(), height};
}

QSize TRichEditLine::minimumSizeHint() const
{
    return {QTextEdit::minimumSizeHint().width(), sizeHint().height()};
}

// An ignored key event is passed on to the parent widget. Breaks that arrive another way, such as
// by pasting, are taken out in removeLineBreaks().
void TRichEditLine::keyPressEvent(QKeyEvent* event)
{
    // One line: Enter belongs to the dialog (its default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// Both arguments are updated so that the selection stays on the same characters. In "Anna", a
// break and "Maria", the break is at 4, so a caret at 10 moves to 9. The two parts are joined
// without a space.
void TRichEditLine::removeLineBreaks(int& selectionStart, int& selectionEnd)
{
    QTextDocument* doc = document();
    // characterCount() includes the final paragraph separator, which cannot be deleted, so the
    // loop stops before it. After a deletion the position stays put, because the next character
    // has moved into it.
    for (int position = 0; position < doc->characterCount() - 1;) {
        if (!isLineBreak(doc->characterAt(position))) {
            ++position;
            continue;
        }
        QTextCursor cursor(doc);
        cursor.setPosition(position);
        cursor.deleteChar();
        if (position < selectionStart)
            --selectionStart;
        if (position < selectionEnd)
            --selectionEnd;
    }
    // Measured after the breaks are gone, so they do not use up the limit.
    if (m_maxLength > 0 && doc->characterCount() - 1 > m_maxLength) {
        QTextCursor cursor(doc);
        cursor.setPosition(m_maxLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        selectionStart = qMin(selectionStart, m_maxLength);
        selectionEnd = qMin(selectionEnd, m_maxLength);
    }
}

QTextCharFormat TRichEditLine::forcedFormat() const
{
    const QFont base = font();
    QTextCharFormat format;
    // The format holds only properties whose attribute is forced. Whatever is left out keeps its
    // value when the format is merged into the text.
    if (m_forced & caSize) {
        // A font given in pixels has no point size (-1).
        if (base.pointSizeF() > 0)
            format.setFontPointSize(base.pointSizeF());
        else
            format.setProperty(QTextFormat::FontPixelSize, base.pixelSize());
    }
    if (m_forced & caFace)
        format.setFontFamilies(QStringList{base.family()});
    if (m_forced & caColor)
        format.setForeground(FontColor());
    if (m_forced & caBold)
        format.setFontWeight(base.bold() ? QFont::Bold : QFont::Normal);
    if (m_forced & caItalic)
        format.setFontItalic(base.italic());
    if (m_forced & caStrikeOut)
        format.setFontStrikeOut(base.strikeOut());
    if (m_forced & caUnderline)
        format.setFontUnderline(base.underline());
    return format;
}

// Merging a format marks the document changed even when nothing differs, so only text
// that breaks a forced attribute is touched.
void TRichEditLine::forceAttributes()
{
    const QTextCharFormat forced = forcedFormat();
    if (forced.properties().isEmpty() || document()->isEmpty())
        return;
    bool needed = false;
    const QTextBlock block = document()->firstBlock();
    // Stops at the first fragment that differs, since the merge below covers the whole document
    // anyway.
    for (auto it = block.begin(); !it.atEnd() && !needed; ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const auto properties = forced.properties();
        for (auto p = properties.cbegin(); p != properties.cend(); ++p) {
            if (p.key() == QTextFormat::FontWeight) {
                // Compares only whether both are heavier than normal, so semi-bold text passes as
                // bold and is left alone.
                needed =
                    needed || (format.fontWeight() > QFont::Normal) != (p.value().toInt() > QFont::Normal);
            } else if (p.key() == QTextFormat::FontFamilies) {
                needed = needed || format.fontFamilies() != p.value();
            } else if (p.key() == QTextFormat::ForegroundBrush) {
                needed = needed || format.foreground().color() != forced.foreground().color();
            } else if (p.key() == QTextFormat::FontPointSize) {
                needed = needed || !qFuzzyCompare(format.fontPointSize(), p.value().toReal());
            } else if (p.key() == QTextFormat::FontPixelSize) {
                needed = needed || format.intProperty(QTextFormat::FontPixelSize) != p.value().toInt();
            } else {
                needed = needed || format.boolProperty(p.key()) != p.value().toBool();
            }
        }
    }
    if (!needed)
        return;
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(forced);
}

// The order matters: joining the lines first leaves a single block for forceAttributes() to check,
// and the selection is restored once the text has its final length.
void TRichEditLine::Change()
{
    if (m_inChange)
        return; // our own edits; OnChange fires once at the end
    m_inChange = true;
    QTextCursor cursor = textCursor();
    int selectionStart = cursor.anchor();
    int selectionEnd = cursor.position();
    removeLineBreaks(selectionStart, selectionEnd);
    forceAttributes();
    // The caret always goes to a place within the text.
    const int last = document()->characterCount() - 1;
    cursor = QTextCursor(document());
    cursor.setPosition(qBound(0, selectionStart, last));
    cursor.setPosition(qBound(0, selectionEnd, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // Cleared before the callback, so a handler that edits the text starts a full pass of its own,
    // including another call of OnChange.
    m_inChange = false;
    if (OnChange)
        OnChange();
}

QString TRichEditLine::plainText() const
{
    return toPlainText();
}

QList<TUnderlineRange> TRichEditLine::underlinedRanges() const
{
    QList<TUnderlineRange> ranges;
    const QTextBlock block = document()->firstBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().fontUnderline())
            continue;
        const int start = fragment.position();
        const int length = fragment.length();
        // Text is split into fragments wherever any format differs, so one underlined stretch can
        // arrive in pieces. Underlined fragments at 0 to 3 and 3 to 7, one of them bold, become a
        // single range with start 0 and length 7.
        if (!ranges.empty() && ranges.back().start + ranges.back().length == start)
            ranges.back().length += length;
        else
            ranges.push_back({start, length});
    }
    return ranges;
}

void TRichEditLine::setUnderlinedText(const QString& plain, const QList<TUnderlineRange>& underlined)
{
    // Holds back Change() while text and underlines are set, so the clean-up sees the finished
    // state and OnChange fires once. The ranges count characters in the text before that clean-up
    // shortens it. Replacing the text this way also clears the undo history.
    m_inChange = true;
    setPlainText(plain);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextCharFormat plainFormat;
    plainFormat.setFontUnderline(false);
    all.mergeCharFormat(plainFormat);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    const int last = document()->characterCount() - 1;
    for (const TUnderlineRange& range : underlined) {
        QTextCursor cursor(document());
        // Both ends are limited to the text, so a range that reaches too far is cut instead of
        // failing.
        cursor.setPosition(qBound(0, range.start, last));
        cursor.setPosition(qBound(0, range.start + range.length, last), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(underline);
    }
    m_inChange = false;
    Change();
}

} // namespace tuvo

namespace tuvo {

void TRichEditLine::SetMarkedName(const QString& name)
{
    const TRichName rich = NameToRich(name);
    setUnderlinedText(rich.text, rich.underlined);
}

QString TRichEditLine::MarkedName() const
{
    return RichToName(plainText(), underlinedRanges());
}

bool TRichEditLine::UnderlineCallName()
{
    const QTextCursor selection = textCursor();
    const TUnderlineEdit edit =
        Underlinefunc(plainText(), selection.selectionStart(),
                      selection.selectionEnd() - selection.selectionStart(), underlinedRanges());
    // Returns before anything is touched, so OnChange is not called in this case.
    if (!edit.done)
        return false;
    setUnderlinedText(plainText(), edit.underlined);
    // Replacing the text loses the selection, so it is set again from the result. OnChange has
    // already run by then and still sees the earlier selection.
    QTextCursor cursor(document());
    cursor.setPosition(edit.selStart);
    cursor.setPosition(edit.selStart + edit.selLength, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return true;
}

} // namespace tuvo
