/*
 * Gives its dialogs an OK button and lets Escape, Return and Enter close them through accept, so a
 * derived accept runs for the button and for these keys.
 */
#include "chartwindow/format/OkDialog.h"

#include "settings/Language.h"
#include "settings/ui/TranslationTexts.h"
#include "settings/ui/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tuvo {

TOkDialog::TOkDialog(QWidget* parent)
    : QDialog(parent)
{
}

QPushButton* TOkDialog::addOKButton(QVBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(StripHotkey(getLNG(3000)), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    // accept is virtual, so the click reaches a derived class's override as well.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    return ok;
}

void TOkDialog::keyPressEvent(QKeyEvent* event)
{
    // Caught before QDialog sees the key, because its own handling of Escape would reject the
    // dialog and skip the work done in accept.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TOkDialog::showEvent(QShowEvent* event)
{
    // Before the dialog places itself over its parent, which it does at this first showing.
    if (const int wanted = widthForTitle(this); width() < wanted)
        resize(wanted, height());
    QDialog::showEvent(event);
}

} // namespace tuvo
