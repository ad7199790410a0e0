#pragma once

#include <QLineEdit>
#include <QStringList>
#include <functional>

namespace tuvo {

// A one-line edit with type-ahead: while the user types, the owner supplies candidates
// for the text so far (OnBuildItems, best first) and the edit completes the text with the
// first one, selecting the completed tail so that the next key typed replaces it.
// A text wider than the field shows its beginning while the user is elsewhere, ends in an
// ellipsis, and its tooltip shows it whole (above the field's own tooltip).
class TWexoSmartEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TWexoSmartEdit(QWidget* parent = nullptr);

    bool AutoComplete() const { return m_autoComplete; }
    void SetAutoComplete(bool on) { m_autoComplete = on; }
    QStringList& Items() { return m_items; }
    const QStringList& Items() const { return m_items; }

    // Fills sender->Items() with the candidates that begin with searchString.
    std::function<void(TWexoSmartEdit* sender, const QString& searchString)> OnBuildItems;
    std::function<void()> OnChange;
    std::function<void(QKeyEvent* event)> OnKeyDown;

    // Asks for candidates unless the text is the one they were last built for.
    void RebuildItems(const QString& s);

    // Whether a key typed should complete the text: letters and digits do; Backspace,
    // Delete, blanks, punctuation and keys without text do not, so a suggestion can be
    // removed.
    static bool keyCompletes(int key, const QString& text);

    // Whether the text is wider than the field can show.
    bool textCut() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MyChange();

    bool m_autoComplete = true;
    QStringList m_items;
    QString m_lastSearchString;
    bool m_lastKeyCompletes = false;
    bool m_inChange = false;
};

} // namespace tuvo
