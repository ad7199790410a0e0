#pragma once

#include <QColor>
#include <QListWidget>

namespace tuvo {

enum class TListHotkey { None, Add, Delete, Edit };

// Which hot key a released key is: plus or Insert adds, minus or Delete deletes, each
// with no modifier held; Ctrl+Enter (and nothing else) edits.
TListHotkey listHotkeyFor(int key, Qt::KeyboardModifiers modifiers);

// Paints the grey explanation of an empty list over the whole widget: centred,
// word-wrapped, 4 pixels from the left and 8 from the right edge.
void paintNoItemsText(QWidget* target, const QString& text, const QFont& font);

// A list box that explains itself while empty, answers the add, delete and edit keys of
// the buttons beside it, and can show an over-wide item's text as its tooltip.
class TWexoListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TWexoListBox(QWidget* parent = nullptr);

    QString NoItemsText() const { return m_noItemsText; }
    void SetNoItemsText(const QString& text);
    bool HintAuto() const { return m_hintAuto; }
    void SetHintAuto(bool on) { m_hintAuto = on; }

signals:
    void OnHotkeyAdd();
    void OnHotkeyDelete();
    void OnHotkeyEdit();
    // Keys that are no hot key (or whose hot key nobody listens to).
    void OnKeyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_noItemsText;
    bool m_hintAuto = false;
};

// A check list box with the same empty-list text; header rows show no check box and are
// drawn bold in the header colours.
class TWexoCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TWexoCheckListBox(QWidget* parent = nullptr);

    QString NoItemsText() const { return m_noItemsText; }
    void SetNoItemsText(const QString& text);

    QListWidgetItem* addCheckItem(const QString& text, Qt::CheckState state = Qt::Unchecked);
    QListWidgetItem* addHeader(const QString& text);
    static bool isHeader(const QListWidgetItem* item);

    QColor HeaderColor() const { return m_headerColor; }
    void SetHeaderColor(const QColor& color);
    QColor HeaderBackgroundColor() const { return m_headerBackgroundColor; }
    void SetHeaderBackgroundColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_noItemsText;
    QColor m_headerColor;
    QColor m_headerBackgroundColor;
};

} // namespace tuvo
