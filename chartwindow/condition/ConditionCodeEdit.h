#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

class QCompleter;
class QStandardItemModel;

// The code page of the condition editor: the formula text with strings and numbers in blue
// and the operator symbols in teal, completion of field names after "." from the catalogue,
// the call hint of a function after "(", and the first parse error marked by a picture in
// the gutter and a wavy underline whose text shows on hover.
namespace tuvo {

class TParserObjects;

// The word before a position that completion and call hints look at: letters, digits, "_",
// "." and index brackets.
QString formulaTokenBefore(const QString& text, int position);

// What completion offers for a token: nothing without a "." or a catalogue; otherwise the
// names below the entry before the last "." (sorted), and the part after it, upper-cased,
// as the prefix to filter by. valueEntries tells which names are values (numbers, texts,
// truth values) rather than groups.
struct TCompletionList {
    QStringList names;
    QList<bool> valueEntries;
    QString prefix;
};
TCompletionList formulaCompletions(const QString& token, const TParserObjects* objects);

// The call hint of a function name: the built-in function's, else the catalogue's; empty
// when neither knows it.
QString formulaCallHint(const QString& name, const TParserObjects* objects);

class TConditionCodeEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TConditionCodeEdit(QWidget* parent = nullptr);

    void setCatalogue(const TParserObjects* objects) { m_objects = objects; }

    // Replaces the text without counting as the user's edit: userEdited does not fire.
    void setCodeText(const QString& text);
    // The text, each line without its trailing blanks.
    QString codeText() const;

    // The error span (0-based line and column) and its message; clearError takes it away.
    void markError(int line, int column, int length, const QString& message);
    void clearError();
    int errorLine() const { return m_errorLine; }
    // The error message when the point (viewport coordinates) lies on the span, else empty.
    QString errorTextAt(QPoint viewportPoint) const;

    QCompleter* completer() const { return m_completer; }
    // The last call hint shown (empty when none was).
    const QString& lastCallHint() const { return m_lastHint; }

    // The gutter's width and drawing (the gutter widget calls these).
    int gutterWidth() const;
    void paintGutter(QPaintEvent* event, QWidget* gutter);
    void gutterMouse(QPoint gutterPoint, QPoint globalPoint, bool clicked);

signals:
    // The user changed the text (typing, pasting, completing).
    void userEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void insertCompletion(const QString& name);
    void updateCompletion(bool opening);
    void showCallHint();
    void updateGutterGeometry();
    void applyErrorSelection();

    const TParserObjects* m_objects = nullptr;
    QCompleter* m_completer;
    QStandardItemModel* m_completionModel;
    QWidget* m_gutter;
    bool m_settingText = false;
    int m_errorLine = -1;
    int m_errorColumn = 0;
    int m_errorLength = 0;
    QString m_errorText;
    QString m_lastHint;
};

} // namespace tuvo
