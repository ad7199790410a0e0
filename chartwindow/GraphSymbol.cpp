/*
 * Lets the user type a text and, if wanted, pick a font family of its own for it. The caller puts
 * the starting values into setting; showing the dialog loads them into the controls, and accepting
 * it writes the controls back, while rejecting leaves setting as it was. The family list is filled
 * at the first showing and marks symbol families, which the list's delegate then draws in a
 * readable font. The text field previews the family in use as the check box and the list change.
 */
#include "chartwindow/GraphSymbol.h"

#include "settings/Language.h"
#include "settings/ui/WidgetHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tuvo {

namespace {

// Whether a row's family is listed for its symbols only.
constexpr int kSymbolRole = Qt::UserRole + 1;

// The writing systems whose fonts are offered.
constexpr QFontDatabase::WritingSystem kWritingSystems[] = {
    QFontDatabase::Latin,  QFontDatabase::Symbol, QFontDatabase::Korean,   QFontDatabase::Greek,
    QFontDatabase::Hebrew, QFontDatabase::Arabic, QFontDatabase::Cyrillic, QFontDatabase::Thai,
};

// A static inside the function keeps the returned reference valid for the whole run.
const QString& textFont()
{
    static const QString arial = QStringLiteral("Arial");
    return arial;
}

// Draws each family in itself, a symbol family readably in the list's font.
class FamilyDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(kSymbolRole).toBool()) {
            // The suffix goes into the drawn text alone. The item keeps the bare family name,
            // which findText and currentText rely on.
            option->text += QStringLiteral(" (Symbol)");
            return;
        }
        QFont face(index.data().toString());
        // The size comes from the list's own font height, read before the metrics are replaced
        // below, and is at least 8 pixels: a height of 17 gives 16, a height of 6 gives 8.
        face.setPixelSize(std::max(8, option->fontMetrics.height() - 1));
        option->font = face;
        option->fontMetrics = QFontMetrics(face);
    }
};

} // namespace

TGraphSymbolForm::TGraphSymbolForm(QWidget* parent, FamilySource families)
    : QDialog(parent), m_families(std::move(families))
{
    // A source passed by the caller takes the place of the font database; an empty one falls back
    // to it.
    if (!m_families)
        m_families = [](QFontDatabase::WritingSystem system) { return QFontDatabase::families(system); };
    Label1 = new QLabel(this);
    TextEdit = new QLineEdit(this);
    Label1->setBuddy(TextEdit);
    DifferentFont = new QCheckBox(this);
    FontName = new QComboBox(this);
    FontName->setItemDelegate(new FamilyDelegate(FontName));
    FontName->setMinimumWidth(260);
    auto* buttons = new QDialogButtonBox(this);
    Button1 = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    Button2 = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    Button1->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(TextEdit, 1, 0, 1, 2);
    grid->addWidget(DifferentFont, 2, 0);
    grid->addWidget(FontName, 2, 1);
    grid->addWidget(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // clicked comes from the user and not from setChecked, so loading the values in showEvent does
    // not run this handler.
    connect(DifferentFont, &QCheckBox::clicked, this, [this] { differentFontClicked(); });
    // This signal also comes when code changes the index. The test keeps the preview in the
    // default font while no font of its own is chosen.
    connect(FontName, &QComboBox::currentIndexChanged, this, [this] {
        if (DifferentFont->isChecked())
            TextEdit->setFont(QFont(FontName->currentText()));
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads texts and values at each showing, so the dialog can be shown again with a changed setting
// or language.
void TGraphSymbolForm::showEvent(QShowEvent* event)
{
    setFont(DialogFont(font()));
    setWindowTitle(getLNG(5621));
    Label1->setText(getLNG(5621));
    DifferentFont->setText(getLNG(3620));
    Button1->setText(getLNG(3000));
    Button2->setText(getLNG(3001));
    if (FontName->count() == 0)
        enumerateFonts();
    TextEdit->setText(setting.str);
    DifferentFont->setChecked(!setting.fontname.isEmpty());
    // An index of -1 leaves the list without a choice. findText also gives -1 for a stored family
    // that is not listed; showFontState then still previews the stored name.
    FontName->setCurrentIndex(setting.fontname.isEmpty() ? -1 : FontName->findText(setting.fontname));
    showFontState();
    TextEdit->setFocus();
    QDialog::showEvent(event);
}

void TGraphSymbolForm::enumerateFonts()
{
    ++m_enumerations;
    QStringList families;
    QSet<QString> listed;
    // A family with symbols in place of letters is one whatever else it claims to cover:
    // its name drawn in itself would be unreadable.
    QSet<QString> symbols;
    for (QFontDatabase::WritingSystem system : kWritingSystems)
        for (const QString& family : m_families(system)) {
            // A family is marked as soon as the symbol system names it, even if it was already
            // listed under Latin, so the marks are applied after all systems have been read.
            if (system == QFontDatabase::Symbol)
                symbols.insert(family);
            // A family offered for several writing systems, such as Latin, Greek and Cyrillic, is
            // listed once.
            if (!listed.contains(family)) {
                listed.insert(family);
                families.append(family);
            }
        }
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Adding the first item makes it current and would signal a change. The blocker holds until
    // the end of the method, so the reset to -1 stays silent as well.
    const QSignalBlocker quiet(FontName);
    for (const QString& family : families) {
        FontName->addItem(family);
        FontName->setItemData(FontName->count() - 1, symbols.contains(family), kSymbolRole);
    }
    FontName->setCurrentIndex(-1);
}

// Used on loading, so the preview takes the stored family; differentFontClicked takes the list's
// current one instead, because the user may have chosen another since.
void TGraphSymbolForm::showFontState()
{
    const bool own = DifferentFont->isChecked();
    FontName->setEnabled(own);
    TextEdit->setFont(QFont(own ? setting.fontname : textFont()));
}

void TGraphSymbolForm::differentFontClicked()
{
    const bool own = DifferentFont->isChecked();
    FontName->setEnabled(own);
    TextEdit->setFont(QFont(own ? FontName->currentText() : textFont()));
}

void TGraphSymbolForm::Button1Click()
{
    // An empty family stands for no font of its own, which is how showEvent reads it back. Both
    // fields are written before accept, so the caller finds them when exec returns.
    setting.fontname = DifferentFont->isChecked() ? FontName->currentText() : QString();
    setting.str = TextEdit->text();
    accept();
}

} // namespace tuvo
