#pragma once

#include "controls/ButtonGlyph.h"

#include <QWidget>

namespace tuvo {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// A windowless-looking tool button: picture strip, caption, grouping with one latched
// button per group, flat hot-tracking look, left alignment of picture and caption and an
// optional drop-down arrow after the caption.
class TWexoSpeedButton : public QWidget {
    Q_OBJECT
public:
    explicit TWexoSpeedButton(QWidget* parent = nullptr);

    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index);
    bool Down() const { return m_down; }
    void SetDown(bool down);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool allow);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout layout);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing);
    int Margin() const { return m_margin; }
    void SetMargin(int margin); // values below −1 are refused
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    bool HasDropdownArrow() const { return m_hasDropdownArrow; }
    void SetHasDropdownArrow(bool has);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    const QImage& Glyph() const { return m_glyph.Glyph(); }
    void SetGlyph(const QImage& strip);
    int NumGlyphs() const { return m_glyph.NumGlyphs(); }
    void SetNumGlyphs(int count); // values above 4 become 4

    TButtonState State() const { return m_state; }
    bool IsHot() const { return m_mouseInControl; }
    void Click();

    // Picture position and caption bounds for the current state, in widget coordinates.
    ButtonLayoutResult layoutFor(const QRect& content, QPoint pressedOffset) const;
    QSize sizeHint() const override;

signals:
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateExclusive();
    void buttonPressed(int groupIndex, TWexoSpeedButton* sender);
    void updateTracking(QPoint localPos);
    void updateShortcut();
    bool releasedInside(QPoint pos) const;

    TButtonGlyph m_glyph;
    QString m_caption;
    int m_groupIndex = 0;
    TButtonState m_state = TButtonState::bsUp;
    bool m_down = false;
    bool m_dragging = false;
    bool m_allowAllUp = false;
    TButtonLayout m_layout = TButtonLayout::blGlyphLeft;
    int m_spacing = 4;
    int m_margin = -1;
    bool m_flat = false;
    bool m_mouseInControl = false;
    bool m_transparent = true;
    TAlignment m_alignment = TAlignment::taLeftJustify;
    bool m_hasDropdownArrow = false;
    int m_shortcutId = 0;
};

} // namespace tuvo
