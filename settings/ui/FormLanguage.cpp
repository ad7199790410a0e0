#include "settings/ui/FormLanguage.h"

#include "controls/GlowLabel.h"
#include "controls/WexoSpeedButton.h"
#include "controls/WexoWizardLink.h"
#include "settings/ui/TranslationTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace tuvo {

namespace {

inline constexpr int kFirstTag = 1;
inline constexpr int kLastTag = 65534;
inline constexpr int kHintOffset = 1000;

bool busyCursorShown = false;

// Hints are broken with CR LF; a tooltip wants plain line feeds.
QString asTooltip(const QString& hint)
{
    QString text = hint;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString brokenHint(int tag)
{
    return asTooltip(wordbreak(getLNGifAvailable(tag + kHintOffset)));
}

// A window of its own that gets translated as one: not a popup menu or tooltip.
bool isForm(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

// Guarded, since a window may close another while it handles an event.
QList<QPointer<QWidget>> openForms()
{
    QList<QPointer<QWidget>> forms;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (isForm(widget))
            forms << widget;
    }
    return forms;
}

void sendTranslationEvent(QWidget* window, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(window, &event);
}

QTabWidget* tabWidgetOfPage(const QWidget* widget)
{
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    if (!stack)
        return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    return tabs && tabs->indexOf(const_cast<QWidget*>(widget)) >= 0 ? tabs : nullptr;
}

void translateItems(TTranslatedItems& items)
{
    for (int i = 0; i < items.translatedItemCount(); ++i) {
        if (const int tag = items.translatedItemTag(i); tag != 0)
            items.setTranslatedItemCaption(i, getLNG(tag));
    }
}

QString menuText(int tag)
{
    return ReplacePlaceholders(getLNG(tag), QStringLiteral("(...)"));
}

void translateAction(QAction* action, int tag)
{
    // An entry a menu made for itself is a menu item; any other action a command.
    if (qobject_cast<QMenu*>(action->parent())) {
        action->setText(menuText(tag));
        action->setToolTip(getLNGifAvailable(tag + kHintOffset));
        return;
    }
    if (!action->text().isEmpty())
        action->setText(getLNG(tag));
    action->setToolTip(brokenHint(tag));
}

void translateLabel(QLabel* label, int tag)
{
    QString text = getLNG(tag);
    // A label that names an input field ends in a colon; a check box carries its own text.
    if (label->buddy() && !qobject_cast<QCheckBox*>(label->buddy()))
        text += u':';
    if (label->property(kHeadingProperty).toBool())
        text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
    label->setText(text);
    label->setToolTip(brokenHint(tag));
}

void translateCheckBox(QCheckBox* box, int tag)
{
    box->setText(getLNG(tag));
    const QString hint = getLNG(tag + kHintOffset);
    if (!hint.isEmpty() && !hint.startsWith(u'<'))
        box->setToolTip(brokenHint(tag));
}

// The rules of the widget's own class.
void translateWidget(QWidget* widget, int tag)
{
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        translateCheckBox(box, tag);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setText(getLNG(tag));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Picture buttons keep their empty caption.
        if (!button->text().isEmpty())
            button->setText(getLNG(tag));
        button->setToolTip(brokenHint(tag));
    } else if (auto* speedButton = qobject_cast<TWexoSpeedButton*>(widget)) {
        if (!speedButton->Caption().isEmpty())
            speedButton->SetCaption(getLNG(tag));
        speedButton->setToolTip(brokenHint(tag));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        translateLabel(label, tag);
    } else if (auto* glowLabel = qobject_cast<TCustomGlowLabel*>(widget)) {
        glowLabel->SetCaption(getLNG(tag));
        glowLabel->setToolTip(brokenHint(tag));
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(getLNG(tag));
    } else if (auto* link = qobject_cast<TWexoWizardLink*>(widget)) {
        link->SetCaption(getLNG(tag));
        link->SetDescription(getLNGifAvailable(tag + kHintOffset));
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setTitle(menuText(tag));
        menu->menuAction()->setToolTip(getLNGifAvailable(tag + kHintOffset));
    } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget)
               || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
        // Fields without a caption: the number is their hint's.
        widget->setToolTip(asTooltip(getLNGifAvailable(tag)));
    }
}

} // namespace

void SetTag(QObject* object, int tag)
{
    object->setProperty(kTagProperty, tag);
}

int GetTag(const QObject* object)
{
    bool ok = false;
    const int tag = object->property(kTagProperty).toInt(&ok);
    return ok ? tag : 0;
}

QPushButton* TaggedButton(QWidget* parent, const char* name, int tag)
{
    auto* button = new QPushButton(getLNG(tag), parent);
    button->setObjectName(QLatin1String(name));
    SetTag(button, tag);
    button->setAutoDefault(false);
    return button;
}

QLabel* TaggedLabel(QWidget* parent, int tag, QWidget* buddy)
{
    auto* label = new QLabel(getLNG(tag), parent);
    SetTag(label, tag);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

void SetComponentLanguage(QObject* component)
{
    if (!component)
        return;
    if (auto* items = dynamic_cast<TTranslatedItems*>(component))
        translateItems(*items);
    const int tag = GetTag(component);
    if (tag < kFirstTag || tag > kLastTag)
        return;
    if (auto* action = qobject_cast<QAction*>(component)) {
        translateAction(action, tag);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(component);
    if (!widget)
        return;
    translateWidget(widget, tag);
    if (QTabWidget* tabs = tabWidgetOfPage(widget))
        tabs->setTabText(tabs->indexOf(widget), getLNG(tag));
    if (isForm(widget))
        widget->setWindowTitle(getLNG(tag));
}

void SetWinControlLanguage(QWidget* window)
{
    if (!window)
        return;
    // A window's handlers may add or remove children while it is translated.
    const QObjectList children = window->children();
    for (QObject* child : children) {
        QPointer<QObject> alive(child);
        if (!alive)
            continue;
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget) {
            SetComponentLanguage(child);
        } else if (!isForm(widget)) {
            // Windows of their own (dialogs a window keeps) translate themselves when
            // shown and are switched with every other window when the language changes.
            SetFormLanguage(widget);
        }
    }
    SetComponentLanguage(window);
}

void SetFormLanguage(QWidget* window)
{
    if (!window)
        return;
    const bool form = isForm(window);
    QPointer<QWidget> alive(window);
    if (form)
        sendTranslationEvent(window, kBeforeTranslationEvent);
    if (!alive)
        return;
    SetWinControlLanguage(window);
    if (form && alive)
        sendTranslationEvent(window, kAfterTranslationEvent);
}

void PreLanguage()
{
    if (!busyCursorShown) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        busyCursorShown = true;
    }
    for (const QPointer<QWidget>& form : openForms()) {
        if (form)
            sendTranslationEvent(form, kBeforeTranslationEvent);
    }
}

void PostLanguage(TLanguages lng, const QString& lngfile)
{
    setLanguage(lng, lngfile);
    const QList<QPointer<QWidget>> alive = openForms();
    for (const QPointer<QWidget>& form : alive) {
        if (form)
            SetWinControlLanguage(form);
    }
    for (const QPointer<QWidget>& form : alive) {
        if (form)
            sendTranslationEvent(form, kAfterTranslationEvent);
    }
    if (busyCursorShown) {
        QApplication::restoreOverrideCursor();
        busyCursorShown = false;
    }
}

} // namespace tuvo
