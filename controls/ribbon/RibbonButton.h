#pragma once

#include <QToolButton>

namespace tuvo {

// A ribbon button that follows its action: large (32-pixel picture above a caption of up
// to two lines) or small (16-pixel picture, caption beside it or none). Drawn flat from the
// palette; a drop-down shows an arrow, a split button a separate arrow part. Enter runs
// it (or opens its menu), Down opens its menu, Escape goes back to the tab row.
class TRibbonButton : public QToolButton {
    Q_OBJECT
public:
    explicit TRibbonButton(QAction* action, QWidget* parent = nullptr);

    bool isLarge() const { return m_large; }
    void setLarge(bool large);
    bool showsCaption() const { return m_showCaption; }
    void setShowCaption(bool show);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The caption split for a large button: at the blank nearest the middle when one line
    // would be wider than the picture needs, else one line.
    static QStringList captionLines(const QString& caption, const QFontMetrics& metrics, int oneLineLimit);
    // Caption (its "&" removed), hint and shortcut, as the tooltip shows them.
    static QString tooltipText(const QAction* action);

    static constexpr int kSmallHeight = 22;

    // Where a drop-down menu of a size opens for a button (both in screen coordinates):
    // below it, else above it, else beside it, always within the screen and never over the
    // button, so that the release of the click that opened it cannot choose an entry.
    static QPoint menuPosition(const QRect& button, QSize menu, const QRect& screen);
    // Opens the drop-down menu there and waits until it closes.
    void openMenu();

    // Drawn as hot: the pointer is over it and no other window of the program is in front.
    // A menu that closed away from the button, or a window the button opened, took the
    // pointer's leaving with it, so the pointer's place and the active window decide, not
    // only the last enter and leave.
    bool isHot() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // A button whose command has a drop-down opens it on any click: its arrow is painted
    // into the caption, not a part of its own. The menu may be given after the button.
    void followMenu();
    bool hasDropDown() const;
    QString plainCaption() const;
    int arrowWidth() const;

    bool m_large = false;
    bool m_showCaption = true;
};

} // namespace tuvo
