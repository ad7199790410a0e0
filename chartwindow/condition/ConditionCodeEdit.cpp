/*
 * Edits formula text with colouring, completion, call hints and one marked error. Key presses go
 * to the base editor first; then the token before the cursor is looked up in the catalogue to fill
 * the completion popup or show a hint. The free functions do the lookup without a widget, and the
 * editor handles cursor and popup. The error position is shared state: markError and clearError
 * set it, and the underline, the gutter picture and both tooltips read it. A flag held during
 * setCodeText separates program changes from the user's.
 */
#include "chartwindow/condition/ConditionCodeEdit.h"

#include "controls/ImageList.h"
#include "controls/ProgramImages.h"
#include "formula/ParserObjects.h"
#include "platform/TextRoutines.h"
#include "uicore/ProgramImages.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace tuvo {

namespace {

// Pictures of the 16-pixel list: the error mark, a value field, a group of fields.
constexpr int kErrorPicture = 128;
constexpr int kValuePicture = 72;
constexpr int kGroupPicture = 73;

// Dots and brackets count as part of the word, so a whole path such as A.B[1].C is one token.
bool isTokenChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('[')
           || c == QLatin1Char(']');
}

// Strings and numbers in blue, the operator and bracket symbols in teal.
class TFormulaHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // Scans the line once, skipping over finished literals. The state set at the end tells the
    // next block whether it starts inside a string, and a changed state makes Qt highlight that
    // block again.
    void highlightBlock(const QString& text) override
    {
        static const QString symbols = QStringLiteral(",;:(){}[]=+-*/^%<>#");
        QTextCharFormat literal;
        literal.setForeground(QColor(0x00, 0x00, 0xff));
        QTextCharFormat symbol;
        symbol.setForeground(QColor(0x00, 0x80, 0x80));
        // A string may run on over lines: the state says the block starts inside one.
        bool inString = previousBlockState() == 1;
        // Zero suits a string carried over from the line above: its colour starts at the first
        // character.
        qsizetype stringStart = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (inString) {
                if (c == QLatin1Char('"')) {
                    // In "a""b" the quote at index 2 is followed by another, so both are skipped
                    // and the string ends at index 5, giving one run of six characters.
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                        ++i; // a doubled quote stays inside
                        continue;
                    }
                    setFormat(int(stringStart), int(i - stringStart + 1), literal);
                    inString = false;
                }
                continue;
            }
            if (c == QLatin1Char('"')) {
                inString = true;
                stringStart = i;
            } else if (c.isDigit()
                       && (i == 0 || !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == u'_'))) {
                // A digit after a letter, digit or underscore isn't a number start, so A12 stays
                // plain, while 3.14 is coloured as one run of four. Afterwards i rests on the last
                // character, because the loop adds one itself.
                qsizetype end = i;
                while (end < text.size() && (text.at(end).isDigit() || text.at(end) == QLatin1Char('.')))
                    ++end;
                setFormat(int(i), int(end - i), literal);
                i = end - 1;
            } else if (symbols.contains(c)) {
                setFormat(int(i), 1, symbol);
            }
        }
        // An open string is coloured to the end of the line; the state below carries it on.
        if (inString)
            setFormat(int(stringStart), int(text.size() - stringStart), literal);
        setCurrentBlockState(inString ? 1 : 0);
    }
};

// The strip beside the text. It holds no state and passes painting and mouse events to the editor,
// which knows the error line.
class TGutter : public QWidget {
public:
    explicit TGutter(TConditionCodeEdit* editor) : QWidget(editor), m_editor(editor)
    {
        // Without tracking, move events would arrive only while a button is held, and hovering
        // would show no message.
        setMouseTracking(true);
    }
    QSize sizeHint() const override { return QSize(m_editor->gutterWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* event) override { m_editor->paintGutter(event, this); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_editor->gutterMouse(event->position().toPoint(), event->globalPosition().toPoint(), false);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_editor->gutterMouse(event->position().toPoint(), event->globalPosition().toPoint(), true);
    }

private:
    TConditionCodeEdit* m_editor;
};

} // namespace

// Walks back from the position while the characters belong to a token. For "IF(A.Nam" and position
// 8 it stops after the bracket at index 3 and gives "A.Nam"; a position right after a space or an
// operator gives an empty text.
QString formulaTokenBefore(const QString& text, int position)
{
    int start = std::clamp(position, 0, int(text.size()));
    while (start > 0 && isTokenChar(text.at(start - 1)))
        --start;
    return text.mid(start, position - start);
}

// Splits the token at its last dot. "a.b.na" looks up the entry "A.B" and filters its names by
// "NA"; a token ending in a dot has an empty prefix and so offers every name collected.
TCompletionList formulaCompletions(const QString& token, const TParserObjects* objects)
{
    TCompletionList list;
    const qsizetype dot = token.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || !objects)
        return list;
    const TParserObjects* entry = objects->Find(UpperPerCharacter(token.left(dot)));
    if (!entry)
        return list;
    list.prefix = UpperPerCharacter(token.mid(dot + 1));
    std::vector<std::pair<QString, bool>> entries;
    // A nameless group lends its entries to the level it stands in.
    const std::function<void(const TParserObjects&)> collect = [&](const TParserObjects& level) {
        for (int i = 0; i < level.Count(); ++i) {
            const TParserObjects* item = level.GetItem(i);
            if (!item)
                continue;
            if (item->name.isEmpty()) {
                // Recursion lifts the entries of nested nameless groups too, however deep they
                // lie.
                collect(*item);
                continue;
            }
            const bool value = item->propertytype == vtNumeric || item->propertytype == vtString
                               || item->propertytype == vtBoolean;
            entries.emplace_back(item->name, value);
        }
    };
    collect(*entry);
    // The order must ignore letter case, because the completer is told its model is sorted that
    // way and searches it on that assumption. Names that differ only in case keep their catalogue
    // order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    // Both lists grow together, so one index serves the name and its kind.
    for (const auto& [name, value] : entries) {
        list.names << name;
        list.valueEntries << value;
    }
    return list;
}

// Built-in functions are asked first, so their hint wins over a catalogue function of the same
// name. Either source may be null.
QString formulaCallHint(const QString& name, const TParserObjects* objects)
{
    const QString upper = UpperPerCharacter(name);
    QString hint = IntegratedFunctions ? IntegratedFunctions->LocalizedFunctionHint(upper) : QString();
    if (hint.isEmpty() && objects)
        hint = objects->LocalizedFunctionHint(upper);
    return hint;
}

TConditionCodeEdit::TConditionCodeEdit(QWidget* parent)
    : QPlainTextEdit(parent), m_completer(new QCompleter(this)),
      m_completionModel(new QStandardItemModel(this)), m_gutter(new TGutter(this))
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next widget instead of putting a tab character into the formula.
    setTabChangesFocus(true);
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::Monospace);
    setFont(fixed);
    // The document is the highlighter's parent and deletes it, so no pointer is kept.
    new TFormulaHighlighter(document());

    m_completer->setModel(m_completionModel);
    m_completer->setWidget(this);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // A promise about the model, not a request to sort it: the rows have to be added in this
    // order, which formulaCompletions sees to.
    m_completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            &TConditionCodeEdit::insertCompletion);

    // contentsChanged fires for program changes as well; the flag keeps those from being reported
    // as the user's.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_settingText)
            emit userEdited();
    });
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateGutterGeometry(); });
    // A scroll moves the strip's pixels along with the text; otherwise just the band beside the
    // changed rectangle is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    updateGutterGeometry();
}

// Works on a copy, so the blanks stay in the editor and the cursor doesn't jump while the user
// types. Empty lines are kept.
QString TConditionCodeEdit::codeText() const
{
    QStringList lines = toPlainText().split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QLatin1Char('\t')))
            --end;
        line.truncate(end);
    }
    return lines.join(QLatin1Char('\n'));
}

void TConditionCodeEdit::setCodeText(const QString& text)
{
    // Works because setPlainText emits contentsChanged before it returns, while the flag is still
    // set.
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

void TConditionCodeEdit::markError(int line, int column, int length, const QString& message)
{
    m_errorLine = line;
    m_errorColumn = column;
    // A span of no length would give no underline and no place to hover over, so it counts as one
    // character.
    m_errorLength = std::max(1, length);
    m_errorText = message;
    applyErrorSelection();
    m_gutter->update();
}

void TConditionCodeEdit::clearError()
{
    // Line -1 alone means no error. Column and length keep their old values, since their readers
    // test the line first.
    m_errorLine = -1;
    m_errorText.clear();
    applyErrorSelection();
    m_gutter->update();
}

// Builds the whole list of extra selections anew. Without an error, or with a line the document no
// longer has, the list is empty and setting it removes the old mark.
void TConditionCodeEdit::applyErrorSelection()
{
    QList<QTextEdit::ExtraSelection> selections;
    const QTextBlock block = document()->findBlockByNumber(m_errorLine);
    if (m_errorLine >= 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(Qt::red);
        // A one-character span (a bracket) is easy to miss by its underline alone.
        mark.format.setBackground(QColor(255, 0, 0, 36));
        mark.cursor = QTextCursor(block);
        // A block's length includes its line separator, hence the minus one: the mark can't run
        // over into the next line.
        const int from = std::min(m_errorColumn, std::max(0, block.length() - 1));
        mark.cursor.setPosition(block.position() + from);
        mark.cursor.setPosition(block.position()
                                    + std::min(from + m_errorLength, std::max(0, block.length() - 1)),
                                QTextCursor::KeepAnchor);
        // An error at the end of a line (an unclosed string) still shows a mark.
        if (!mark.cursor.hasSelection() && from > 0) {
            // With the text "abc", column 3 and length 1, start and end are both cut to 3 and
            // nothing is selected, so the "c" from 2 to 3 is marked instead. An empty line has
            // nothing to step back to and gets no mark.
            mark.cursor.setPosition(block.position() + from - 1);
            mark.cursor.setPosition(block.position() + from, QTextCursor::KeepAnchor);
        }
        selections << mark;
    }
    setExtraSelections(selections);
}

QString TConditionCodeEdit::errorTextAt(QPoint viewportPoint) const
{
    if (m_errorLine < 0)
        return {};
    const QTextCursor at = cursorForPosition(viewportPoint);
    const int column = at.positionInBlock();
    // The end is included because the cursor sits between characters: a span at column 4 with
    // length 2 answers for columns 4, 5 and 6.
    if (at.blockNumber() == m_errorLine && column >= m_errorColumn && column <= m_errorColumn + m_errorLength)
        return m_errorText;
    return {};
}

int TConditionCodeEdit::gutterWidth() const
{
    // Room for the 16-pixel picture, drawn at x = 2, with two pixels left on its other side.
    return 20;
}

void TConditionCodeEdit::updateGutterGeometry()
{
    // The margin frees a strip left of the viewport, and the gutter is laid over it. Without the
    // margin the gutter would cover the start of each line.
    setViewportMargins(gutterWidth(), 0, 0, 0);
    const QRect contents = contentsRect();
    m_gutter->setGeometry(contents.left(), contents.top(), gutterWidth(), contents.height());
}

void TConditionCodeEdit::resizeEvent(QResizeEvent* event)
{
    // The base class goes first; the gutter then takes its height from the new contents rectangle.
    QPlainTextEdit::resizeEvent(event);
    updateGutterGeometry();
}

void TConditionCodeEdit::paintGutter(QPaintEvent* event, QWidget* gutter)
{
    QPainter painter(gutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    const QTextBlock block = document()->findBlockByNumber(m_errorLine);
    if (m_errorLine < 0 || !block.isValid() || !block.isVisible())
        return;
    // contentOffset turns document coordinates into viewport ones. The gutter and the viewport
    // share their top edge, so the result also holds for the gutter.
    const QRectF bounds = blockBoundingGeometry(block).translated(contentOffset());
    const QPixmap mark = programImageLists().Images16x16N.pixmap(kErrorPicture);
    // Centres the picture on the line: a block at top 30 with height 20 puts it at y = 32.
    const int y = int(bounds.top() + (bounds.height() - 16) / 2);
    painter.drawPixmap(2, y, mark);
}

void TConditionCodeEdit::gutterMouse(QPoint gutterPoint, QPoint globalPoint, bool)
{
    // Just the height matters, so the line is looked up at the viewport's left edge. A press and a
    // hover are treated alike.
    const QTextCursor at = cursorForPosition(QPoint(0, gutterPoint.y()));
    if (m_errorLine >= 0 && at.blockNumber() == m_errorLine)
        QToolTip::showText(globalPoint, m_errorText, m_gutter);
    else
        QToolTip::hideText();
}

bool TConditionCodeEdit::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = errorTextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        // Returning true ends the tooltip event here, so the base class doesn't handle it again.
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void TConditionCodeEdit::keyPressEvent(QKeyEvent* event)
{
    QAbstractItemView* popup = m_completer->popup();
    if (popup->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Tab:
        case Qt::Key_Escape:
        case Qt::Key_Backtab:
            // The popup takes these keys itself.
            event->ignore();
            return;
        default:
            break;
        }
    }
    // The character has to be in the text before the checks below, which read the token back from
    // the document.
    QPlainTextEdit::keyPressEvent(event);
    const QString typed = event->text();
    if (typed == QLatin1String("(")) {
        // An opening bracket ends the name, so its completion closes and the hint takes over.
        popup->hide();
        showCallHint();
    } else if (typed == QLatin1String(".")) {
        updateCompletion(true);
    } else if (popup->isVisible()) {
        // Other keys, Backspace included, narrow or widen the open list. Once the dot is deleted,
        // the token offers nothing and the popup closes.
        updateCompletion(false);
    }
}

void TConditionCodeEdit::updateCompletion(bool opening)
{
    const QTextCursor cursor = textCursor();
    const QString token = formulaTokenBefore(cursor.block().text(), cursor.positionInBlock());
    const TCompletionList list = formulaCompletions(token, m_objects);
    QAbstractItemView* popup = m_completer->popup();
    if (list.names.isEmpty()) {
        popup->hide();
        return;
    }
    // The model is filled when the dot is typed; later keys change just the prefix, as the names
    // below that entry stay the same.
    if (opening) {
        m_completionModel->clear();
        const TImageList& images = programImageLists().Images16x16N;
        for (int i = 0; i < list.names.size(); ++i) {
            auto* item = new QStandardItem(list.names.at(i));
            item->setIcon(images.pixmap(list.valueEntries.at(i) ? kValuePicture : kGroupPicture));
            item->setEditable(false);
            m_completionModel->appendRow(item);
        }
    }
    m_completer->setCompletionPrefix(list.prefix);
    if (m_completer->completionCount() == 0) {
        popup->hide();
        return;
    }
    QRect rect = cursorRect();
    // cursorRect counts from the viewport, while the completer places its popup relative to the
    // editor, which is wider by the gutter.
    rect.translate(viewportMargins().left(), 0);
    rect.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width() + 24);
    m_completer->complete(rect);
}

void TConditionCodeEdit::insertCompletion(const QString& name)
{
    QTextCursor cursor = textCursor();
    const QString token = formulaTokenBefore(cursor.block().text(), cursor.positionInBlock());
    // For "A.na" the size is 4 and the dot is at 1, so 2 characters are selected and replaced.
    // Choosing "Name" gives "A.Name", with the catalogue's letter case instead of the typed one.
    const qsizetype typedAfterDot = token.size() - token.lastIndexOf(QLatin1Char('.')) - 1;
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(typedAfterDot));
    cursor.insertText(name);
    setTextCursor(cursor);
}

void TConditionCodeEdit::showCallHint()
{
    const QTextCursor cursor = textCursor();
    // The name stands before the "(" just typed.
    const QString name = formulaTokenBefore(cursor.block().text(), cursor.positionInBlock() - 1);
    // Stored even when empty, so a bracket after an unknown name also clears the previous hint.
    m_lastHint = formulaCallHint(name, m_objects);
    if (m_lastHint.isEmpty())
        return;
    const QRect rect = cursorRect();
    QToolTip::showText(viewport()->mapToGlobal(rect.bottomLeft()), m_lastHint, this);
}

} // namespace tuvo
