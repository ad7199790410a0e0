/*
 * Edits the fonts behind each row of the text dialog and shows their values back in the row's
 * controls. A control made by createStylePanel passes its change to apply, which writes it into
 * each font that m_rows names as a target of the row and then calls changed. fillStylePanel goes
 * the other way, finding the controls by object name and leaving blank what the targets do not
 * share. Setting a toggle emits its signal, so m_setup has to be set while a panel is filled, or
 * filling would count as an edit.
 */
#include "chartwindow/format/FontConditionalForm.h"

#include "chartwindow/GraphForm.h"
#include "chartwindow/format/FormatMenus.h"
#include "chartwindow/format/StyleCommands.h"
#include "controls/ControlColors.h"
#include "controls/IconSet.h"
#include "settings/Language.h"
#include "uicore/UiServices.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace tuvo {

namespace {

// These are only the sizes offered in the list; the box is editable, so others can be typed.
constexpr int kFontSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kNormalCaseText = 30340;
constexpr int kUpperCaseText = 30341;

// The style toggles: object name, icon of the ribbon command, style flag or script.
struct TToggleDef {
    const char* name;
    const char* icon;
    // Zero marks a script toggle; both the click handler and fillStylePanel choose between style
    // bit and script by it.
    TFontStyles flag;
    TFontScript script;
};
// The order matters: createStylePanel finds Subscript and Superscript as entries 3 and 4. The
// names double as the object names fillStylePanel searches for.
constexpr TToggleDef kToggles[] = {
    {"Bold", "FormatFontBold", 1, normalscript},
    {"Italic", "FormatFontItalic", 2, normalscript},
    {"Underline", "FormatFontUnderline", 4, normalscript},
    {"Subscript", "FormatFontSubscript", 0, subscript},
    {"Superscript", "FormatFontSuperscript", 0, superscript},
};

// The colour button's picture: the letter over a strip of the row's colour.
QIcon colorIcon(TColor color)
{
    QImage image = IconSet::builtIn().render(16, QStringLiteral("FormatFontColor"));
    if (image.isNull())
        image = QImage(16, 16, QImage::Format_ARGB32);
    // QPainter cannot draw on an indexed image, and this format keeps the transparency.
    image = image.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    const QRect strip(0, 12, 16, 4);
    if (color == clNone) {
        painter.setPen(Qt::gray);
        // A one pixel pen draws one pixel beyond the rectangle's width and height, so the outline
        // is shrunk by one to stay inside the 16 x 16 picture.
        painter.drawRect(strip.adjusted(0, 0, -1, -1));
    } else {
        painter.fillRect(strip, colorFromBgr(color));
    }
    return QIcon(QPixmap::fromImage(image));
}

// The value all fonts share, or nothing when they differ or there are none. Sizes 10, 10, 12 give
// nothing at the third font. T is named by the caller because it cannot be deduced from the
// getter.
template <typename T, typename Get> std::optional<T> common(const std::vector<TRenderFont*>& fonts, Get get)
{
    std::optional<T> value;
    for (const TRenderFont* f : fonts) {
        if (!value)
            value = get(*f);
        else if (*value != get(*f))
            return std::nullopt;
    }
    return value;
}

} // namespace

TFormatConditionalForm::TFormatConditionalForm(TGraphForm& window, QWidget* parent)
    : TConditionRowsForm(window, 5571, parent)
{
    setObjectName(QStringLiteral("FormatConditionalForm"));
}

void TFormatConditionalForm::gatherRows()
{
    m_rows.Gather(m_window.selection());
}

void TFormatConditionalForm::addModelRow()
{
    m_rows.Add(m_window.selection());
}

void TFormatConditionalForm::removeModelRow(int row)
{
    m_rows.Remove(row, m_window.selection());
}

// The fields that lack the row get it as a copy of their own basic style; the chart looks
// the same, so it is not laid out again.
void TFormatConditionalForm::copyRow(int row)
{
    m_rows.CopyToAll(row, m_window.selection());
}

// Fetches the targets anew for each edit, so no font pointer is kept between events. It does not
// refresh the controls; a caller whose control shows a derived picture has to do that itself.
void TFormatConditionalForm::apply(int row, const std::function<void(TRenderFont&)>& change)
{
    if (m_setup)
        return;
    for (TRenderFont* f : m_rows.Targets(row))
        change(*f);
    changed();
}

// The handlers hold row by value, so a panel stays bound to the index it was made for. The panel
// has no parent yet; the caller has to place it.
QWidget* TFormatConditionalForm::createStylePanel(int row)
{
    auto* panel = new QWidget;
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* face = new QFontComboBox(panel);
    face->setObjectName(QStringLiteral("FontFace"));
    face->setMaxVisibleItems(20);
    layout->addWidget(face);
    // This signal comes from the user's choice only, so setting the text in fillStylePanel does
    // not come back as an edit.
    connect(face, &QComboBox::textActivated, this,
            [this, row](const QString& name) { apply(row, [&](TRenderFont& f) { f.name = name; }); });
    auto* size = new QComboBox(panel);
    size->setObjectName(QStringLiteral("FontSize"));
    size->setEditable(true);
    for (const int points : kFontSizes)
        size->addItem(QString::number(points));
    layout->addWidget(size);
    const auto setSize = [this, row](const QString& text) {
        const int points = FontSizeFromText(text);
        apply(row, [points](TRenderFont& f) { f.size = points; });
    };
    connect(size, &QComboBox::textActivated, this, setSize);
    // Covers sizes that are typed instead of picked; they arrive on Enter or when the box loses
    // focus.
    connect(size->lineEdit(), &QLineEdit::editingFinished, this, [size, setSize] { setSize(size->currentText()); });

    QToolButton* toggles[std::size(kToggles)] = {};
    for (std::size_t i = 0; i < std::size(kToggles); ++i) {
        const TToggleDef& def = kToggles[i];
        auto* button = new QToolButton(panel);
        button->setObjectName(QLatin1String(def.name));
        button->setCheckable(true);
        button->setIcon(IconSet::builtIn().actionIcon(QLatin1String(def.icon)));
        button->setToolTip(QLatin1String(def.name));
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
        toggles[i] = button;
    }
    // A second loop, because the handler of Subscript needs the Superscript button, which is
    // created after it.
    for (std::size_t i = 0; i < std::size(kToggles); ++i) {
        const TToggleDef def = kToggles[i];
        // Subscript and superscript exclude each other; both may be up.
        QToolButton* other = def.script == subscript     ? toggles[4]
                             : def.script == superscript ? toggles[3]
                                                         : nullptr;
        connect(toggles[i], &QToolButton::toggled, this, [this, row, def, other](bool down) {
            if (m_setup)
                return;
            if (down && other && other->isChecked()) {
                // Without the blocker the other button's handler would run too and apply its own
                // change first. Pressing Subscript while Superscript is down thus releases
                // Superscript silently and makes one edit.
                const QSignalBlocker blocker(other);
                other->setChecked(false);
            }
            apply(row, [&](TRenderFont& f) {
                if (def.flag)
                    SetStyleFlag(f, def.flag, down);
                else
                    SetScript(f, def.script, down);
            });
        });
    }

    auto* caseButton = new QToolButton(panel);
    caseButton->setObjectName(QStringLiteral("Case"));
    caseButton->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("FormatFontCase")));
    caseButton->setPopupMode(QToolButton::InstantPopup);
    // The menu must survive closing, since the button opens the same one each time; as the
    // button's child it is freed with it.
    QMenu* caseMenu = NewFormatMenu(caseButton, false);
    caseMenu->addAction(getLNG(kNormalCaseText), this,
                        [this, row] { apply(row, [](TRenderFont& f) { f.caseconversion = ccNormal; }); });
    caseMenu->addAction(getLNG(kUpperCaseText), this,
                        [this, row] { apply(row, [](TRenderFont& f) { f.caseconversion = ccUpperCase; }); });
    caseButton->setMenu(caseMenu);
    layout->addWidget(caseButton);

    auto* color = new QToolButton(panel);
    color->setObjectName(QStringLiteral("Color"));
    color->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(color);
    connect(color, &QToolButton::clicked, this, [this, row] {
        if (const auto chosen = uiServices().chooseColor(this, 0)) {
            apply(row, [c = *chosen](TRenderFont& f) { f.color = c; });
            // Redraws the strip on the colour button, which apply leaves as it was.
            fillRows();
        }
    });
    layout->addStretch(1);
    return panel;
}

void TFormatConditionalForm::fillStylePanel(int row, QWidget* panel)
{
    const std::vector<TRenderFont*> fonts = m_rows.Targets(row);
    auto* face = panel->findChild<QFontComboBox*>(QStringLiteral("FontFace"));
    const auto name = common<QString>(fonts, [](const TRenderFont& f) { return f.name; });
    // Clearing the index also clears the edit text, so it has to come before the face name is set.
    face->setCurrentIndex(-1);
    face->setEditText(name.value_or(QString()));
    auto* size = panel->findChild<QComboBox*>(QStringLiteral("FontSize"));
    const auto points = common<int>(fonts, [](const TRenderFont& f) { return int(f.size); });
    // A size of 0 is shown blank, just like differing sizes.
    size->setEditText(points && *points != 0 ? QString::number(*points) : QString());
    // A toggle is down when every target has its style.
    for (const TToggleDef& def : kToggles) {
        // all_of is true for an empty list, so a row without targets is ruled out first. With
        // styles 1 and 3, Bold (1) is down and Italic (2) is up.
        const bool all = !fonts.empty() && std::all_of(fonts.begin(), fonts.end(), [&](const TRenderFont* f) {
            return def.flag ? (f->style & def.flag) != 0 : f->script == def.script;
        });
        panel->findChild<QToolButton*>(QLatin1String(def.name))->setChecked(all);
    }
    const auto color = common<TColor>(fonts, [](const TRenderFont& f) { return f.color; });
    // Differing colours become clNone here and show as an empty outlined strip.
    panel->findChild<QToolButton*>(QStringLiteral("Color"))->setIcon(colorIcon(color.value_or(clNone)));
}

} // namespace tuvo
