// The ribbon's Format page: the drop-downs of font colour, case, box design, border, shadow
// and conditional formats with their colour palettes and galleries, the box gallery's
// items, and the states of its widgets.

#include "controls/IconSet.h"
#include "controls/ImageList.h"
#include "controls/WexoCarousel.h"
#include "controls/WexoColorSwatch.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/TranslationTexts.h"
#include "shell/MainRibbon.h"
#include "uicore/FormatPictures.h"
#include "uicore/FormatPresets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidgetAction>

#include <array>
#include <tuple>

namespace tuvo {

namespace {

// Edge length in pixels of the gradient, shadow and conditional format pictures. The gallery cells
// are derived from it with 8 pixels added, so a change here resizes the menus too.
constexpr int kMenuPicture = 40;
// The font sizes the size box offers; any other whole number may be typed.
constexpr int kFontSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The font box is wide enough for the usual font names; this is the widest of them.
constexpr const char* kWideFontName = "Times New Roman";

// The width an editable combo box needs to show the text whole beside its arrow.
int comboWidthFor(const QComboBox& box, const QString& text)
{
    // initFrom fills in the general widget state but knows nothing of combo boxes, so editable is
    // set by hand. The style then adds its own frame and arrow to the text size, which differ from
    // style to style.
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    const QSize content(box.fontMetrics().horizontalAdvance(text) + 8, box.fontMetrics().height());
    return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, &box).width();
}

// A heading is a separator that carries text. The text number stays on the action as HeadingTag.
// The heading is not entered in m_headings here; the callers do that.
QAction* addHeading(QMenu* menu, int text)
{
    QAction* heading = menu->addSeparator();
    heading->setText(StripEllipsis(StripHotkey(getLNG(text))));
    heading->setProperty("HeadingTag", text);
    return heading;
}

} // namespace

// Puts two swatch blocks, each under a heading, at the end of the menu. The object names, prefix
// plus Design or Standard, are the keys by which TFormatCommands::bind connects them and
// applyFormatStates sets their colour.
void TMainRibbon::addColorPalettes(QMenu* menu, const QString& prefix)
{
    // Each row holds the name suffix, the palette, the height of the swatches in pixels and the
    // text number of the heading.
    const std::tuple<const char*, TColorPalette, int, int> blocks[] = {
        {"Design", TColorPalette::cpDesign, 87, 5671},
        {"Standard", TColorPalette::cpStandard, 19, 5672},
    };
    for (const auto& [suffix, palette, height, heading] : blocks) {
        m_headings.append(addHeading(menu, heading));
        auto* swatches = new TWexoColorSwatches;
        swatches->setObjectName(prefix + QLatin1String(suffix));
        swatches->SetColorPalette(palette);
        swatches->SetFirstRowSeperate(palette == TColorPalette::cpDesign);
        swatches->setFixedSize(170, height);
        auto* holder = new QWidgetAction(menu);
        // The widget action takes ownership of the swatches and itself belongs to the menu, so
        // they are destroyed with it. The pointer in m_controls owns nothing.
        holder->setDefaultWidget(swatches);
        menu->addAction(holder);
        // A click inside an embedded widget does not close a menu by itself, so the pick has to do
        // it.
        connect(swatches, &TWexoColorSwatches::OnSelectColor, menu, &QMenu::close);
        // The same widget is shown at each opening, so a highlight left from the last time is
        // cleared first.
        connect(menu, &QMenu::aboutToShow, swatches, &TWexoColorSwatches::ClearHot);
        m_controls.insert(swatches->objectName(), swatches);
    }
}

// Adds a heading and an empty gallery below it; the caller fills in the items. The size is fixed
// for perRow columns and three rows, and a caller that needs another layout must set the cells and
// the size again.
TWexoRibbonGallery* TMainRibbon::addMenuGallery(QMenu* menu, int heading, const QString& name,
                                                TImageList* images, int perRow)
{
    QAction* title = addHeading(menu, heading);
    m_headings.append(title);
    auto* gallery = new TWexoRibbonGallery;
    gallery->setObjectName(name);
    gallery->setStyle(TWexoRibbonGalleryStyle::wrgMenu);
    gallery->setShowScrollbuttons(false);
    gallery->setImages(images);
    gallery->ImagesCentered = true;
    gallery->setItemWidth(kMenuPicture + 8);
    gallery->setItemHeight(kMenuPicture + 8);
    // Cells are 40 + 8 = 48 pixels, so three per row make the gallery 5 + 3 * 48 = 149 wide and 4
    // + 3 * 48 = 148 high.
    gallery->setFixedSize(5 + perRow * gallery->ItemWidth(), 4 + 3 * gallery->ItemHeight());
    auto* holder = new QWidgetAction(menu);
    // applyFormatStates finds the menu entry of a gallery by this name, the gallery's own plus
    // Holder.
    holder->setObjectName(name + QStringLiteral("Holder"));
    holder->setDefaultWidget(gallery);
    // Links the entry to its heading, so that both can be hidden together and no heading is left
    // above an empty place.
    holder->setProperty("HeadingOf", QVariant::fromValue<QObject*>(title));
    menu->addAction(holder);
    m_controls.insert(name, gallery);
    return gallery;
}

// The commands named here, apart from the box gallery's items, must already be in m_actions,
// because the lookups are used without a test. It has to run before TFormatCommands::bind, which
// looks for the controls and items created here.
void TMainRibbon::buildFormatMenus()
{
    const auto act = [this](const char* name) { return m_actions.value(QLatin1String(name)); };
    const auto menuFor = [this](const char* owner) {
        // The subscript makes a null entry at the first request, and the reference fills it.
        // Asking again for the same owner returns the same menu.
        QMenu*& menu = m_menus[QLatin1String(owner)];
        if (!menu) {
            menu = newMenu();
            m_actions.value(QLatin1String(owner))->setMenu(menu);
        }
        return menu;
    };

    // Font: names of every installed family, the usual sizes, case and colour menus.
    if (auto* face = qobject_cast<QComboBox*>(control(QStringLiteral("FormatFontFace")))) {
        // Editable comes first because comboWidthFor measures the box as it is at that time.
        face->setEditable(true);
        face->setMaxVisibleItems(20);
        face->addItems(QFontDatabase::families());
        // Adding items to an empty combo box selects the first one. Without this the box would
        // name a font before a chart window has reported one.
        face->setCurrentIndex(-1);
        // The box is widened if needed but never made narrower than it is.
        face->setFixedWidth(qMax(face->width(), comboWidthFor(*face, QLatin1String(kWideFontName))));
        // The open list shows every name whole.
        face->view()->setMinimumWidth(face->view()->sizeHintForColumn(0) + 24);
        // A name wider than the box is read in full from its tooltip, typed ones too.
        connect(face, &QComboBox::editTextChanged, face, &QWidget::setToolTip);
    }
    if (auto* size = qobject_cast<QComboBox*>(control(QStringLiteral("FormatFontSize")))) {
        size->setEditable(true);
        for (int points : kFontSizes)
            size->addItem(QString::number(points));
        size->setCurrentIndex(-1);
    }
    QMenu* fontCase = menuFor("FormatFontCase");
    for (const char* name : {"FormatFontCaseNormal", "FormatFontUppercase", "FormatFontSmallCaps"})
        fontCase->addAction(act(name));
    QMenu* fontColor = menuFor("FormatFontColor");
    addColorPalettes(fontColor, QStringLiteral("FormatFontColor"));
    fontColor->addSeparator();
    fontColor->addAction(act("FormatFontColorX"));
    m_fontColorIcon = std::make_unique<TImageList>(QSize(16, 16));
    // Picture 0 has to exist from the start, as applyFormatStates replaces it and does not add
    // one. The colour 0 gives a black bar.
    m_fontColorIcon->add(fontColorPicture(0));

    // The gradient and shadow galleries: 3 x 3 directions laid out as a numeric keypad.
    m_gradientPictures = std::make_unique<TImageList>(QSize(kMenuPicture, kMenuPicture));
    m_shadowPictures = std::make_unique<TImageList>(QSize(kMenuPicture, kMenuPicture));
    // The pictures are painted when the list is first used, possibly long after this function has
    // returned, so the callback captures nothing. Pictures 0 to 8 run towards white and 9 to 17
    // towards black, which is why the two galleries start at 0 and 9.
    m_gradientPictures->fillOnFirstUse([](TImageList& list) {
        for (const TColor end : {htmlColor(0xFFFFFF), htmlColor(0x000000)})
            for (int item = 0; item < 9; ++item) {
                // The centre item sets no direction: a plain box.
                const std::optional<int> angle = gradientAngleOfDirection(keypadDirection(item));
                list.add(gradientPicture(htmlColor(0x4F81BD), angle ? end : clNone, angle.value_or(0),
                                         kMenuPicture));
            }
    });
    // The same order as for the gradients: 0 to 8 without blur for the hard gallery, 9 to 17
    // blurred for the soft one.
    m_shadowPictures->fillOnFirstUse([](TImageList& list) {
        for (const float blur : {0.0f, kSoftShadowBlur})
            for (int item = 0; item < 9; ++item) {
                const TShadowOffset o = shadowOffsetOfDirection(keypadDirection(item));
                list.add(shadowPicture(o.x, o.y, blur, kMenuPicture));
            }
    });
    // Gives the nine commands of a gallery their captions and pictures, where first is the
    // gallery's offset in the shared list: item 4 of a gallery starting at 9 shows picture 13. The
    // captions matter beyond display, since the bound handlers read the direction back from them.
    const auto fillDirections = [&](TWexoRibbonGallery* gallery, const TDirectionGalleryDef& def, int first) {
        for (int item = 0; item < 9; ++item) {
            QAction* command = m_actions.value(directionCommand(def, item));
            command->setText(directionCaption(def, item));
            command->setProperty(kImageIndexProperty, first + item);
            gallery->addItem(command, QString());
        }
    };
    const auto& galleries = directionGalleries();

    QMenu* design = menuFor("BoxDesign");
    addColorPalettes(design, QStringLiteral("BoxDesignColor"));
    design->addSeparator();
    design->addAction(act("BoxTransparent"));
    design->addAction(act("BoxFillColor"));
    // The submenu hangs on the BoxGradient action, so adding that action to the design menu below
    // brings the submenu along.
    QMenu* gradient = menuFor("BoxGradient");
    design->addAction(act("BoxGradient"));
    design->addAction(act("BoxBackgroundImage"));
    fillDirections(
        addMenuGallery(gradient, 3660, QLatin1String(galleries[0].gallery), m_gradientPictures.get(), 3),
        galleries[0], 0);
    fillDirections(
        addMenuGallery(gradient, 3661, QLatin1String(galleries[1].gallery), m_gradientPictures.get(), 3),
        galleries[1], 9);
    gradient->addSeparator();
    gradient->addAction(act("FormatBoxGradientOff"));
    gradient->addAction(act("FormatBoxGradientDetails"));

    QMenu* border = menuFor("BoxBorder");
    // BoxBorderColor is both the prefix of the palettes and the name of the dialog command. They
    // do not clash, because the palettes' names end in Design and Standard.
    addColorPalettes(border, QStringLiteral("BoxBorderColor"));
    border->addSeparator();
    border->addAction(act("BoxBorderNone"));
    border->addAction(act("BoxBorderColor"));
    border->addAction(act("BoxBorderWidthMenu"));
    QMenu* widths = menuFor("BoxBorderWidthMenu");
    // bind and boxStates walk the same table, so the menu, the handlers and the check marks stay
    // in step.
    for (const TBorderWidthDef& width : borderWidths()) {
        QAction* command = act(width.action);
        command->setText(QLatin1String(width.caption));
        widths->addAction(command);
    }

    QMenu* shadow = menuFor("BoxShadow");
    fillDirections(
        addMenuGallery(shadow, 3692, QLatin1String(galleries[2].gallery), m_shadowPictures.get(), 3),
        galleries[2], 0);
    fillDirections(
        addMenuGallery(shadow, 3693, QLatin1String(galleries[3].gallery), m_shadowPictures.get(), 3),
        galleries[3], 9);
    shadow->addSeparator();
    shadow->addAction(act("BoxShadowOff"));
    shadow->addAction(act("BoxShadowColorMenu"));
    shadow->addAction(act("BoxShadowDetail"));
    QMenu* shadowColor = menuFor("BoxShadowColorMenu");
    addColorPalettes(shadowColor, QStringLiteral("BoxShadowColor"));
    shadowColor->addSeparator();
    shadowColor->addAction(act("BoxShadowColor"));

    // The box gallery: one command per box style, showing its picture.
    if (TWexoRibbonGallery* box = gallery(QStringLiteral("RibbonBoxGallery"))) {
        box->setItemWidth(56);
        box->setItemHeight(56);
        box->PopupWidth = 424;
        // Unlike the other commands, these actions are created here and belong to the ribbon
        // object. They are entered in m_actions under the names bind uses from item 1 on. The
        // number is also the picture's index, so the picture list must follow the order of the box
        // styles.
        for (int i = 0; i < kBoxGalleryCount; ++i) {
            auto* item = new QAction(this);
            const QString name = QStringLiteral("BoxGalleryItem%1").arg(i);
            item->setObjectName(name);
            item->setProperty(kImageIndexProperty, i);
            m_actions.insert(name, item);
            box->addItem(item, QString());
        }
    }

    // The conditional formats: three galleries of three, then the two dialogs.
    m_conditionalPictures = std::make_unique<TImageList>(QSize(kMenuPicture, kMenuPicture));
    m_conditionalPictures->fillOnFirstUse([](TImageList& list) {
        for (int i = 0; i < kConditionalPictureCount; ++i)
            list.add(conditionalPicture(i, kMenuPicture));
    });
    QMenu* conditional = menuFor("FormatConditional");
    // Each row holds the heading's text number, the gallery's name and its three commands.
    // conditionalStates shows and hides the galleries by these names.
    const std::tuple<int, const char*, std::array<const char*, 3>> sets[] = {
        {5573,
         "ConditionalBySex",
         {"FormatConditionalBySexTextColor", "FormatConditionalBySexFillColor",
          "FormatConditionalBySexBorderStyle"}},
        {5580,
         "ConditionalByDeceased",
         {"FormatConditionalByLivingTextStyle", "FormatConditionalByLivingFillColor",
          "FormatConditionalByLivingBorderStyle"}},
        {5584,
         "ConditionalByLineage",
         {"FormatConditionalByLineage2", "FormatConditionalByLineage4", "FormatConditionalByLineage8"}},
    };
    // Counts on across the three galleries: the first takes pictures 0 to 2, the second 3 to 5,
    // the third 6 to 8. Reordering the commands would give them the wrong pictures.
    int picture = 0;
    for (const auto& [heading, name, commands] : sets) {
        TWexoRibbonGallery* gallery =
            addMenuGallery(conditional, heading, QLatin1String(name), m_conditionalPictures.get(), 3);
        gallery->setShowCaptions(true);
        gallery->ItemIndexPersistent = false;
        // addMenuGallery sized the gallery for three rows of bare pictures. These have one row
        // with captions, so the cells become wider and one text line higher, and the whole is
        // fixed again at 5 + 3 * 96 = 293 pixels wide and one cell high.
        gallery->setItemWidth(96);
        gallery->setItemHeight(kMenuPicture + 8 + QFontMetrics(gallery->font()).height());
        gallery->setFixedSize(5 + 3 * gallery->ItemWidth(), 4 + gallery->ItemHeight());
        for (const char* command : commands) {
            QAction* action = act(command);
            action->setProperty(kImageIndexProperty, picture++);
            gallery->addItem(action, StripHotkey(action->text()), GetTag(action));
            // As with the swatches, the embedded gallery leaves the menu open unless it is closed
            // here.
            connect(action, &QAction::triggered, conditional, &QMenu::close);
        }
    }
    m_headings.append(addHeading(conditional, 5588));
    conditional->addAction(act("FormatFontConditional"));
    conditional->addAction(act("FormatFrameConditional"));
}

// The picture list comes from the caller and must not be null. If the ribbon has no box gallery,
// the list is left untouched.
void TMainRibbon::setBoxGalleryImages(TImageList* images)
{
    TWexoRibbonGallery* box = gallery(QStringLiteral("RibbonBoxGallery"));
    if (!box)
        return;
    images->fillOnFirstUse([](TImageList& list) { fillBoxGalleryImages(list); });
    box->setImages(images);
    box->ImagesCentered = true;
}

QImage TMainRibbon::fontColorPicture(TColor color) const
{
    // The format has no alpha channel. The white background serves as the mask colour when
    // applyFormatStates puts the picture into the icon list.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, IconSet::builtIn().render(16, QStringLiteral("FormatFontColor")));
    // Black stands for no colour; white would vanish in the transparent white.
    const TColor shown = color == clNone ? 0 : color == 0xFFFFFF ? 0xFFFFFE : color;
    // A TColor keeps red in the lowest byte and blue in the third: 0x0000FF is pure red. The
    // replacement for white, 0xFFFFFE, becomes (254, 255, 255), which looks white but does not
    // match the mask.
    const QColor bar(int(shown & 0xFF), int((shown >> 8) & 0xFF), int((shown >> 16) & 0xFF));
    painter.setPen(bar);
    painter.setBrush(bar);
    // The one-pixel outline adds a column and a row to the given size, so the bar fills the
    // picture's full width in rows 12 to 15.
    painter.drawRect(0, 12, 15, 3);
    return picture;
}

// Brings the page's widgets in line with the computed states. A part the states leave out keeps
// what it shows: without a box row the gallery does not scroll, and without format values the
// boxes, swatches and icon stay as they are.
void TMainRibbon::applyFormatStates(const TActionStates& states)
{
    // Galleries in menus are shown with their headings.
    for (const auto& [name, shown] : states.groups) {
        // The groups may name things that are not galleries; those are passed over here.
        TWexoRibbonGallery* g = gallery(name);
        if (!g)
            continue;
        // A menu hides the widget of a hidden entry only when it lays out an entry it shows:
        // hidden here, the gallery cannot stay painted over the entries below it.
        g->setVisible(shown);
        for (QMenu* menu : std::as_const(m_menus))
            for (QAction* entry : menu->actions())
                if (entry->objectName() == name + QStringLiteral("Holder")) {
                    entry->setVisible(shown);
                    if (auto* heading =
                            qobject_cast<QAction*>(entry->property("HeadingOf").value<QObject*>()))
                        heading->setVisible(shown);
                }
    }
    for (const auto& [name, item] : states.gallerySelections)
        if (TWexoRibbonGallery* g = gallery(name))
            g->setItemIndex(item);
    // Set only when the selection matches a box style, so the gallery otherwise stays at the row
    // it shows.
    if (states.boxGalleryRow)
        if (TWexoRibbonGallery* box = gallery(QStringLiteral("RibbonBoxGallery")))
            box->setCurrentRow(*states.boxGalleryRow);
    if (!states.formatWidgets)
        return;
    const TActionStates::TFormatWidgets& w = *states.formatWidgets;
    // The boxes are filled without running their commands.
    const auto showText = [this](const char* name, const QString& text) {
        auto* box = qobject_cast<QComboBox*>(control(QLatin1String(name)));
        // An unchanged text returns early, which also leaves the cursor where it is.
        if (!box || box->currentText() == text)
            return;
        // The blocker silences editTextChanged as well, so the connection that keeps the font
        // box's tooltip up to date does not run. That is why the tooltip is set by hand below.
        const QSignalBlocker quiet(box);
        // A text that is not in the list gives index -1, and the next line then shows it as typed
        // text. A size of 13, which is not offered, appears in this way.
        box->setCurrentIndex(box->findText(text));
        box->setCurrentText(text);
        if (box->objectName() == u"FormatFontFace")
            box->setToolTip(text);
        // A long name shows its beginning in the narrow box.
        if (QLineEdit* edit = box->lineEdit())
            edit->setCursorPosition(0);
    };
    showText("FormatFontFace", w.fontFace);
    showText("FormatFontSize", w.fontSize);
    // Both blocks of a menu get the same colour, since either may contain it.
    const std::pair<const char*, TColor> swatches[] = {
        {"FormatFontColorDesign", w.fontColor},  {"FormatFontColorStandard", w.fontColor},
        {"BoxDesignColorDesign", w.fillColor},   {"BoxDesignColorStandard", w.fillColor},
        {"BoxBorderColorDesign", w.borderColor}, {"BoxBorderColorStandard", w.borderColor},
        {"BoxShadowColorDesign", w.shadowColor}, {"BoxShadowColorStandard", w.shadowColor},
    };
    for (const auto& [name, color] : swatches)
        if (auto* s = qobject_cast<TWexoColorSwatches*>(control(QLatin1String(name)));
            s && s->Color() != color)
            s->SetColor(color);
    // The icon is painted again only when the colour differs from the one last shown, because this
    // function runs at each pass of the states.
    if (m_fontColorIcon && m_fontColorShown != w.fontColor) {
        m_fontColorIcon->replaceMaskedEx(0, fontColorPicture(w.fontColor), Qt::white);
        m_fontColorShown = w.fontColor;
        if (QAction* button = action(QStringLiteral("FormatFontColor")))
            button->setIcon(QIcon(m_fontColorIcon->pixmap(0)));
    }
}

} // namespace tuvo
