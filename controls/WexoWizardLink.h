#pragma once

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QWidget>

class QLabel;

namespace tuvo {

// A command link: a clickable panel with a picture at the left, a title in a larger font
// and a word-wrapped description under it; highlighted under the mouse and with the
// focus, when Enter clicks it.
class TWexoWizardLink : public QWidget {
    Q_OBJECT
public:
    explicit TWexoWizardLink(QWidget* parent = nullptr);

    bool Enabled() const { return isEnabled(); }
    void SetMyEnabled(bool enabled);
    // A strip of equal frames side by side: normal, disabled, highlighted. A null image
    // removes the picture.
    void SetGlyph(const QImage& picture);
    const QImage& GetGlyph() const { return m_glyph; }
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int count);
    QString GetCaption() const;
    void SetCaption(const QString& text);
    QString GetDescription() const;
    void SetDescription(const QString& text);
    QFont GetTitleFont() const;
    void SetTitleFont(const QFont& font);

    void SetBrushHighlight(const QBrush& brush);
    void SetBrushNormal(const QBrush& brush);
    void SetBrushDisabled(const QBrush& brush);
    void SetPenHighlight(const QPen& pen);
    void SetPenNormal(const QPen& pen);
    void SetPenDisabled(const QPen& pen);

    bool Default() const { return m_default; }
    void SetDefault(bool on);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool on);

    bool Highlighted() const { return m_highlight; }
    int CurrentImage() const { return m_currentImage; }
    QRect imageRect() const { return m_imageRect; }
    QLabel* titleLabel() const { return m_linkText; }
    QLabel* descriptionLabel() const { return m_description; }

    void DoHighlight();
    void DoLowlight();

    QSize sizeHint() const override;

signals:
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetState();
    void SetCurrentImage(int frame);
    void layOut();
    void click();
    void updateShortcut();
    QSize frameSize() const;

    QLabel* m_linkText;
    QLabel* m_description;
    QRect m_imageRect;
    QPixmap m_shownImage;
    int m_currentImage = -1;
    bool m_highlight = false;
    int m_numGlyphs = 0;
    QBrush m_brushHighlight;
    QBrush m_brushNormal;
    QBrush m_brushDisabled;
    QPen m_penHighlight;
    QPen m_penNormal;
    QPen m_penDisabled;
    QBrush m_shapeBrush;
    QPen m_shapePen;
    QImage m_glyph;
    bool m_cancel = false;
    bool m_default = false;
    bool m_pressed = false;
    bool m_layingOut = false;
    QString m_caption;
    int m_shortcutId = 0;
    int m_defaultShortcutId = 0;
    int m_cancelShortcutId = 0;
};

} // namespace tuvo
