#pragma once

#include "model/NameTexts.h"

#include <QColor>
#include <QTextEdit>
#include <functional>

namespace tuvo {

// The character attributes a one-line rich edit can force back to its font.
enum TConsistentAttribute : unsigned {
    caBold = 0x01,
    caColor = 0x02,
    caFace = 0x04,
    caItalic = 0x08,
    caSize = 0x10,
    caStrikeOut = 0x20,
    caUnderline = 0x40,
    caProtected = 0x80,
};
using TConsistentAttributes = unsigned;

// A one-line rich edit for given names, where the user may underline parts of the text
// (the call name). After every change it removes line breaks and forces the attributes in
// ForcedAttributes back to the control's font, so pasted text keeps only the formatting
// the field allows.
class TRichEditLine : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEditLine(QWidget* parent = nullptr);

    TConsistentAttributes ForcedAttributes() const { return m_forced; }
    void SetForcedAttributes(TConsistentAttributes attributes);
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length); // 0: no limit
    // The colour text is forced to with caColor; the palette's text colour by default.
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

    // The text as plain characters plus the stretches that are underlined: what the
    // name fields store as marks.
    QString plainText() const;
    QList<TUnderlineRange> underlinedRanges() const;
    void setUnderlinedText(const QString& plain, const QList<TUnderlineRange>& underlined);
    // A given-names text with its call name between underscores, shown underlined.
    void SetMarkedName(const QString& name);
    QString MarkedName() const;
    // Toggles the underline of the words the selection touches (Underlinefunc) and leaves
    // them selected; false when there was no word.
    bool UnderlineCallName();

    std::function<void()> OnChange;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Change();
    void removeLineBreaks(int& selectionStart, int& selectionEnd);
    void forceAttributes();
    QTextCharFormat forcedFormat() const;

    TConsistentAttributes m_forced = 0;
    int m_maxLength = 0;
    QColor m_fontColor;
    bool m_inChange = false;
};

} // namespace tuvo
