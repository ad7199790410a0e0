/*
 * Gives the items of a QMenu their own look by taking over two calls of the style. Qt asks
 * sizeFromContents() for an item's size and drawControl() to paint it; both find the QAction
 * behind the option, collect font, image size and gutter with contextFor(), build a
 * TOffice2007MenuItem and hand it to the measuring or drawing function. No state is kept between
 * calls. Those two functions lay out the same parts separately, so a change to spacing, font or
 * wrapping in one has to be matched in the other.
 */
#include "controls/Office2007menu.h"

#include "controls/ControlColors.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

namespace tuvo {

namespace {

const QColor kBackground = colorFromBgr(0x00FAFAFA);
const QColor kSeparatorBackground = colorFromBgr(0x00EEE7DD);
const QColor kGutter = colorFromBgr(0x00EEEEE9);
const QColor kLines = colorFromBgr(0x00C5C5C5);
const QColor kSeparatorHighlight = colorFromBgr(0x00FAFAFA);
const QColor kText = colorFromBgr(0x006E1500);
const QColor kDisabledText = colorFromBgr(0x00DEC5D8);
// The width in pixels beyond which a hint wraps. Measuring and drawing both use it, so the lines
// painted are the lines room was made for.
constexpr int kHintWrap = 300;

QFont boldOf(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// Gives the caption as it appears on screen, for measuring: "Save &As" becomes "Save As". Only the
// first "&" goes, so "A && B" becomes "A & B", and one at the very end stays.
QString withoutAccelerator(const QString& caption)
{
    QString plain = caption;
    const qsizetype amp = plain.indexOf(u'&');
    if (amp >= 0 && amp + 1 < plain.size())
        plain.remove(amp, 1);
    return plain;
}

// An empty hint gives an invalid QSize, whose width and height are -1; the measuring code raises
// them to 0 before it adds them up.
QSize hintSize(const QString& hint, const QFont& font)
{
    if (hint.isEmpty())
        return {};
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(hint);
    if (width <= kHintWrap)
        return {width, metrics.lineSpacing()};
    // The height of 100000 is just ample room: the width alone decides the wrapping, and the
    // answer is the space the text really takes.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, kHintWrap, 100000), Qt::TextWordWrap, hint);
    return wrapped.size();
}

void fillGutter(QPainter& canvas, const QRect& rect, const TOffice2007MenuContext& context)
{
    // The line stands one pixel past the fill: for 16-pixel images the gutter is 26 wide, so the
    // fill covers offsets 0 to 25 and the line is at 26.
    const int right = rect.left() + context.gutterWidth();
    canvas.fillRect(QRect(rect.left(), rect.top(), context.gutterWidth(), rect.height()), kGutter);
    canvas.setPen(kLines);
    canvas.drawLine(right, rect.top(), right, rect.bottom());
}

} // namespace

bool Office2007menuHasGutter(const std::vector<TOffice2007MenuItem>& items, bool anyCheckable)
{
    // A menu whose checkable items are all unchecked gets its gutter here, so the captions do not
    // jump sideways when one is checked.
    if (anyCheckable)
        return true;
    for (const TOffice2007MenuItem& item : items) {
        if (!item.image.isNull() || item.checked)
            return true;
    }
    return false;
}

QSize Office2007menuMeasureItem(const TOffice2007MenuItem& item, const TOffice2007MenuContext& context)
{
    const QFont bold = boldOf(context.font);
    const QFontMetrics boldMetrics(bold);
    if (item.separator) {
        if (item.hint.isEmpty())
            return {10, 4};
        return {boldMetrics.horizontalAdvance(item.hint) + 14, boldMetrics.lineSpacing() + 8};
    }
    // The whole caption row is measured in bold because it is drawn so. A caption of 60 and a
    // shortcut of 40 give 60 + 40 + 8 = 108; the 8 keeps the two apart, as they share one
    // rectangle when drawn.
    int w = boldMetrics.horizontalAdvance(withoutAccelerator(item.caption));
    int captionHeight = boldMetrics.lineSpacing();
    if (!item.shortcut.isEmpty())
        w += boldMetrics.horizontalAdvance(item.shortcut) + 8;
    if (!item.image.isNull() && !context.imageSize.isEmpty())
        captionHeight = std::max(captionHeight, context.imageSize.height());
    const QSize hint = hintSize(item.hint, context.font);
    const QSize bitmap = item.bitmap.isNull() ? QSize() : item.bitmap.size();
    const int hw = std::max(0, hint.width());
    const int bw = std::max(0, bitmap.width());
    const int height = captionHeight + std::max(0, hint.height()) + std::max(0, bitmap.height()) + 8;
    // The widest part decides, not the sum, since hint and picture lie below the caption. A row of
    // 108 with no wider hint or picture gives 116, and 142 with a 26-pixel gutter. An item with
    // nothing to show gives -15, which can stay negative without a gutter; sizeFromContents()
    // raises that to 0.
    int width = w > 0 || hw > 0 || bw > 0 ? std::max(bw - 15, std::max(hw, w)) + 8 : -15;
    if (context.hasGutter)
        width += context.gutterWidth();
    return {width, height};
}

void Office2007menuDrawItem(QPainter& canvas, const TOffice2007MenuItem& item, const QRect& rect,
                            bool selected, const TOffice2007MenuContext& context, const QPalette& palette)
{
    // Pen, font and render hints change below, so both ways out of this function have to call
    // restore().
    canvas.save();
    const QFont bold = boldOf(context.font);
    const int gutter = context.hasGutter ? context.gutterWidth() : 0;
    if (item.separator) {
        canvas.fillRect(rect, kSeparatorBackground);
        canvas.setPen(kLines);
        canvas.drawLine(rect.left(), rect.bottom() - 1, rect.right(), rect.bottom() - 1);
        canvas.setPen(kSeparatorHighlight);
        canvas.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        // A heading takes the full width and gets no gutter strip. Without one the strip is
        // painted after the two lines and covers their left ends, so the gutter runs on unbroken
        // through the menu.
        if (!item.hint.isEmpty()) {
            canvas.setFont(bold);
            canvas.setPen(kText);
            const int left = rect.left() + (context.hasGutter ? 10 : 4);
            canvas.drawText(QRect(QPoint(left, rect.top()), QPoint(rect.right() - 4, rect.bottom())),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.hint);
        } else if (context.hasGutter) {
            fillGutter(canvas, rect, context);
        }
        canvas.restore();
        return;
    }

    const int captionHeight = QFontMetrics(bold).lineSpacing();
    canvas.fillRect(rect, kBackground);
    if (context.hasGutter)
        fillGutter(canvas, rect, context);
    canvas.setRenderHint(QPainter::Antialiasing);
    // An item with an image gets no check box, so its checked state shows as a filled frame behind
    // the image. Selection takes precedence for the fill colour.
    const bool checkedImage = item.checked && !item.image.isNull();
    if (selected || checkedImage) {
        QPainterPath rounded;
        // The half-pixel inset puts the one-pixel outline on pixel centres; on whole coordinates
        // antialiasing would smear it over two pixels.
        rounded.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        canvas.fillPath(rounded,
                        selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::ToolTipBase));
        canvas.setPen(kLines);
        canvas.drawPath(rounded);
    }
    // A radio item shows its box even when unchecked, other items only when checked. The box ends
    // 19 pixels from the left edge, inside the 26 pixels of a gutter without images. Antialiasing
    // is off for its straight edges and comes back on for the slanted check mark.
    if ((item.radio || item.checked) && item.image.isNull()) {
        const int l = rect.left();
        const int t = rect.top();
        canvas.setRenderHint(QPainter::Antialiasing, false);
        canvas.setPen(kLines);
        canvas.drawLine(l + 4, t + 17, l + 4, t + 2);
        canvas.drawLine(l + 4, t + 2, l + 19, t + 2);
        canvas.fillRect(QRect(QPoint(l + 5, t + 3), QPoint(l + 18, t + 17)), Qt::white);
        if (item.checked) {
            canvas.setRenderHint(QPainter::Antialiasing);
            QPainterPath mark;
            mark.moveTo(l + 8, t + 10);
            mark.lineTo(l + 11, t + 13);
            mark.lineTo(l + 16, t + 6);
            canvas.strokePath(mark, QPen(kText, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    const QRect textRect(QPoint(rect.left() + 4 + gutter, rect.top() + 2),
                         QPoint(rect.right() - 4, rect.bottom()));
    // Disabled is tested first, so a disabled item keeps its pale text even while it is selected.
    const QColor textColour = !item.enabled ? kDisabledText
                              : selected    ? palette.color(QPalette::HighlightedText)
                                            : kText;
    canvas.setPen(textColour);
    canvas.setFont(bold);
    // The caption goes in with its "&", which TextShowMnemonic turns into an underline. That is
    // why measuring removes it first.
    canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine,
                    item.caption);
    if (!item.shortcut.isEmpty())
        canvas.drawText(textRect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, item.shortcut);
    // Caption text starts 2 pixels down, so this leaves 2 more under it: at top 100 with a line
    // spacing of 15 the hint starts at 119, and a hint 14 high puts the picture at 133.
    int below = rect.top() + captionHeight + 4;
    if (!item.hint.isEmpty()) {
        canvas.setFont(context.font);
        const QSize hint = hintSize(item.hint, context.font);
        // The rectangle is at least kHintWrap wide even if the wrapped lines came out narrower, so
        // the text breaks where hintSize() broke it. A single word wider than that widens the
        // rectangle.
        canvas.drawText(QRect(textRect.left(), below, std::max(hint.width(), kHintWrap), hint.height()),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.hint);
        below += hint.height();
    }
    if (!item.bitmap.isNull())
        canvas.drawImage(QPoint(textRect.left(), below), item.bitmap);
    if (!item.image.isNull())
        canvas.drawImage(QPoint(rect.left() + 4, rect.top() + 2), item.image);
    canvas.restore();
}

// ---------------------------------------------------------------- the style

namespace {

// The action of the item an option describes. While drawing, the option's rectangle is the
// item's place. While measuring it is the whole menu's, and the items measured so far lie at
// the menu's top left corner, so a point finds the wrong one: a measured item is found by its
// caption.
const QAction* actionFor(const QMenu* menu, const QStyleOptionMenuItem& option, bool measuring)
{
    if (!menu)
        return nullptr;
    if (!measuring && option.rect.isValid() && !option.rect.isEmpty()) {
        if (const QAction* action = menu->actionAt(option.rect.center()))
            return action;
    }
    // The option's text holds caption and shortcut with a tab between them, while the action is
    // compared by caption alone. Of several items with the same caption the first is taken, so
    // while measuring they all get its hint, picture and font.
    const QString caption = option.text.section(u'\t', 0, 0);
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()
                ? option.menuItemType == QStyleOptionMenuItem::Separator && action->text() == caption
                : action->text() == caption)
            return action;
    }
    return nullptr;
}

// Splits "Save\tCtrl+S" into the caption "Save" and the shortcut "Ctrl+S". Without an action the
// item still gets its text and state from the option, but no hint or picture.
TOffice2007MenuItem itemFrom(const QStyleOptionMenuItem& option, const QAction* action, QSize imageSize)
{
    TOffice2007MenuItem item;
    item.separator = option.menuItemType == QStyleOptionMenuItem::Separator;
    item.caption = option.text.section(u'\t', 0, 0);
    item.shortcut = option.text.section(u'\t', 1);
    item.checked = option.checked;
    item.radio = option.checkType == QStyleOptionMenuItem::Exclusive;
    item.enabled = option.state & QStyle::State_Enabled;
    if (!option.icon.isNull() && !imageSize.isEmpty())
        item.image = option.icon.pixmap(imageSize).toImage();
    if (action) {
        // A separator's own text becomes its heading. An action without the "menuBitmap" property
        // yields a null image, which counts as no picture.
        item.hint = item.separator ? action->text() : action->statusTip();
        item.bitmap = action->property("menuBitmap").value<QImage>();
    }
    return item;
}

} // namespace

// Works the context out afresh from the menu's current actions for each item measured or drawn, so
// added icons or check marks count at the next call.
TOffice2007MenuContext TOffice2007MenuStyle::contextFor(const QMenu* menu)
{
    TOffice2007MenuContext context;
    if (!menu)
        return context;
    context.font = menu->font();
    bool checkable = false;
    std::vector<TOffice2007MenuItem> items;
    for (const QAction* action : menu->actions()) {
        TOffice2007MenuItem item;
        item.checked = action->isChecked();
        checkable = checkable || action->isCheckable();
        if (!action->icon().isNull()) {
            item.image = QImage(1, 1, QImage::Format_ARGB32);
            context.imageSize = QSize(16, 16);
        }
        items.push_back(item);
    }
    context.hasGutter = Office2007menuHasGutter(items, checkable);
    return context;
}

TOffice2007MenuContext TOffice2007MenuStyle::contextFor(const QMenu* menu, const QAction* action)
{
    // The resolve mask is nonzero once any font attribute was set on the action. Attributes it
    // leaves unset come from the menu, so an action that sets only a family keeps the menu's size.
    TOffice2007MenuContext context = contextFor(menu);
    // An item with a font of its own (a symbol) is drawn and measured in it.
    if (menu && action && action->font().resolveMask() != 0)
        context.font = action->font().resolve(menu->font());
    return context;
}

QSize TOffice2007MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                             const QWidget* widget) const
{
    const auto* menuOption = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    // Other elements, and menu items drawn for a widget that is not a QMenu, keep the base style's
    // size.
    if (type != CT_MenuItem || !menuOption || !menu)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QAction* action = actionFor(menu, *menuOption, true);
    const TOffice2007MenuContext context = contextFor(menu, action);
    const QSize measured =
        Office2007menuMeasureItem(itemFrom(*menuOption, action, context.imageSize), context);
    return {std::max(measured.width(), 0), measured.height()};
}

void TOffice2007MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* menuOption = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (element != CE_MenuItem || !menuOption || !menu) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The part of the menu that no item covers has no action to look up; it gets the items'
    // background colour so that no seam shows.
    if (menuOption->menuItemType == QStyleOptionMenuItem::EmptyArea) {
        painter->fillRect(option->rect, kBackground);
        return;
    }
    const QAction* action = actionFor(menu, *menuOption, false);
    const TOffice2007MenuContext context = contextFor(menu, action);
    const bool selected = menuOption->state & State_Selected;
    Office2007menuDrawItem(*painter, itemFrom(*menuOption, action, context.imageSize), option->rect, selected,
                           context, option->palette);
}

} // namespace tuvo
