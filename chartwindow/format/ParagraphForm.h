#pragma once

#include "chartwindow/format/OkDialog.h"
#include "chartwindow/format/ParagraphPicture.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace tuvo {

class TGraphForm;

// The picture of a paragraph with its two rulers.
class TParagraphPreview : public QWidget {
    Q_OBJECT
public:
    explicit TParagraphPreview(QWidget* parent = nullptr);
    void setShape(const TParagraphShape& shape);
    const TParagraphShape& shape() const { return m_shape; }
    // The paragraph picture's own area inside the widget.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TParagraphShape m_shape;
};

// The paddings, the paragraph indent and the float of the selected boxes, with a picture
// of a paragraph. Nothing changes until OK, and OK writes only what the user changed.
class TFormatParagraphForm : public TOkDialog {
    Q_OBJECT
public:
    explicit TFormatParagraphForm(TGraphForm& window, QWidget* parent = nullptr);

    QLineEdit* TopBorder;
    QLineEdit* BottomBorder;
    QLineEdit* LeftBorder;
    QLineEdit* RightBorder;
    QToolButton* IndentButton;
    QLabel* IndentBy;
    QSpinBox* Indent;
    QLabel* IndentUnit;
    QToolButton* AlignFloatLeft;
    QToolButton* AlignFloatRight;
    TParagraphPreview* Preview;

    int indentValue() const { return m_indent; }
    void chooseIndent(TIndentKind kind);

    void accept() override;

private:
    void change();

    TGraphForm& m_window;
    int m_indent = 0;
    // What the dialog showed first: OK leaves alone what still stands so.
    QString m_shownPaddings[4];
    int m_shownIndent = 0;
    bool m_shownFloatLeft = false, m_shownFloatRight = false;
    TParagraphShape::Align m_align = TParagraphShape::Left;
};

} // namespace tuvo
