#include "settings/ui/Confirm.h"

#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowOwnership.h"
#include "settings/ui/WindowPlacement.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <memory>

namespace tuvo {

namespace {

// The designed layout, in pixels.
inline constexpr int kClientWidth = 379;
inline constexpr int kMarginLeft = 18;
inline constexpr int kQuestionTop = 21;
inline constexpr int kQuestionWidth = 353;
inline constexpr int kEditTop = 44;
inline constexpr int kCheckBoxTop = 84;
// A question reaching this far down pushes the check box below it.
inline constexpr int kQuestionBottomLimit = 68;
inline constexpr int kCheckBoxGap = 16;
inline constexpr int kGap = 5;
inline constexpr int kPanelHeight = 41;
inline constexpr int kButtonWidth = 75;
inline constexpr int kButtonHeight = 25;
inline constexpr int kButtonMargin = 8;

inline constexpr int kTextYes = 3003;
inline constexpr int kTextNo = 3004;
inline constexpr int kTextOK = 3000;
inline constexpr int kTextCancel = 3001;
inline constexpr int kTextDontAskAgain = 5775;
inline constexpr int kTitleConfirm = 8500;
inline constexpr int kTitleInput = 8570;

// At most this many of the records a question is about are named; a line tells the rest.
inline constexpr int kNamedSubjects = 10;

// The question, then the records it is about (plain text, one a line).
QString questionText(int id, const QStringList& subjects)
{
    QString text = getLNG(id);
    if (subjects.isEmpty())
        return text;
    QStringList lines;
    for (const QString& subject : subjects.mid(0, kNamedSubjects))
        lines.append(subject.toHtmlEscaped());
    if (subjects.size() > kNamedSubjects)
        lines.append(QStringLiteral("\u2026 (+%1)").arg(subjects.size() - kNamedSubjects));
    return text + QStringLiteral("<p><b>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</b></p>");
}

std::unique_ptr<TConfirmForm> createDialog(int id, int titleId, const QStringList& subjects = {})
{
    // Shown above the window that asks, which owns it.
    auto dialog = std::make_unique<TConfirmForm>(AskingWindow());
    dialog->Label1->setText(questionText(id, subjects));
    dialog->setWindowTitle(getLNG(titleId));
    return dialog;
}

// Runs the dialog; mrNone when the window that owns it closed meanwhile and took it along
// (the dialog is gone then).
int execOwned(std::unique_ptr<TConfirmForm>& dialog)
{
    const QPointer<TConfirmForm> guard(dialog.get());
    const int result = dialog->exec();
    if (guard)
        return result;
    (void)dialog.release();
    return mrNone;
}

struct MessageBoxChoice {
    QMessageBox::StandardButton button;
    int answer;
    int textId; // 0: the platform's own caption
};

// The buttons of a message box with these flags, in their order.
QList<MessageBoxChoice> messageBoxChoices(int flags)
{
    const MessageBoxChoice ok{QMessageBox::Ok, IDOK, kTextOK};
    const MessageBoxChoice cancel{QMessageBox::Cancel, IDCANCEL, kTextCancel};
    const MessageBoxChoice yes{QMessageBox::Yes, IDYES, kTextYes};
    const MessageBoxChoice no{QMessageBox::No, IDNO, kTextNo};
    const MessageBoxChoice abort{QMessageBox::Abort, IDABORT, 0};
    const MessageBoxChoice retry{QMessageBox::Retry, IDRETRY, 0};
    const MessageBoxChoice ignore{QMessageBox::Ignore, IDIGNORE, 0};
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {abort, retry, ignore};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    default:
        return {ok};
    }
}

// The default button: the first, or the one MB_DEFBUTTON2/3 names when there is one.
qsizetype defaultChoiceIndex(int flags, const QList<MessageBoxChoice>& choices)
{
    const qsizetype wanted = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    return wanted < choices.size() ? wanted : 0;
}

} // namespace

TConfirmForm::TConfirmForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ConfirmForm"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::RichText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();

    CheckBox1 = new QCheckBox(QStringLiteral("Don't ask again"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    SetTag(CheckBox1, kTextDontAskAgain);
    CheckBox1->hide();

    PanelBottom = new QFrame(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setAutoFillBackground(true);
    QPalette grey = PanelBottom->palette();
    grey.setColor(QPalette::Window, QColor(241, 241, 241));
    PanelBottom->setPalette(grey);

    Button1 = new QPushButton(QStringLiteral("Yes"), PanelBottom);
    Button1->setObjectName(QStringLiteral("Button1"));
    SetTag(Button1, kTextYes);
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(mrYes); });

    Button2 = new QPushButton(QStringLiteral("No"), PanelBottom);
    Button2->setObjectName(QStringLiteral("Button2"));
    SetTag(Button2, kTextNo);
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrNo); });
}

void TConfirmForm::reject()
{
    // Escape presses the No (or Cancel) button.
    done(mrNo);
}

void TConfirmForm::showEvent(QShowEvent* event)
{
    SetFormLanguage(this);
    setFont(DialogFont(font()));
    if (!Edit1->isHidden()) {
        Edit1->setFocus();
        if (!Button1->isHidden()) {
            Button1->setText(getLNG(kTextOK));
            Button2->setText(getLNG(kTextCancel));
        } else {
            Button2->setText(getLNG(kTextOK));
        }
    } else {
        setFocus();
    }
    ArrangeControls();
    QDialog::showEvent(event);
}

void TConfirmForm::ArrangeControls()
{
    // The window grows when the check box's text needs more room (as it does in German),
    // since a check box does not wrap its text.
    const int margins = kClientWidth - kQuestionWidth;
    const int clientWidth = CheckBox1->isHidden()
                                ? kClientWidth
                                : std::max(kClientWidth, CheckBox1->sizeHint().width() + margins);
    const int questionWidth = clientWidth - margins;
    const int labelHeight = std::max(Label1->heightForWidth(questionWidth), Label1->sizeHint().height());
    Label1->setGeometry(kMarginLeft, kQuestionTop, questionWidth, labelHeight);
    const int questionBottom = kQuestionTop + labelHeight;

    const int checkTop =
        questionBottom >= kQuestionBottomLimit ? questionBottom + kCheckBoxGap : kCheckBoxTop;
    CheckBox1->setGeometry(kMarginLeft, checkTop, questionWidth, CheckBox1->sizeHint().height());

    // The edit field keeps clear of a long question.
    const int editTop =
        m_editBelowQuestion ? questionBottom + kGap : std::max(kEditTop, questionBottom + kGap);
    Edit1->setGeometry(kMarginLeft, editTop, questionWidth, Edit1->sizeHint().height());

    int clientHeight = checkTop + kPanelHeight;
    if (!CheckBox1->isHidden())
        clientHeight = CheckBox1->geometry().bottom() + 1 + kGap + kPanelHeight;
    else if (!Edit1->isHidden())
        clientHeight = Edit1->geometry().bottom() + 1 + kGap + kPanelHeight;
    setFixedSize(clientWidth, clientHeight);

    PanelBottom->setGeometry(0, clientHeight - kPanelHeight, clientWidth, kPanelHeight);
    const int buttonTop = (kPanelHeight - kButtonHeight) / 2;
    int right = clientWidth - kButtonMargin;
    for (QPushButton* button : {Button2, Button1}) {
        const int width = std::max(kButtonWidth, button->sizeHint().width());
        button->setGeometry(right - width, buttonTop, width, kButtonHeight);
        if (!button->isHidden())
            right -= width + kButtonMargin;
    }
}

bool ConfirmDlg(int id)
{
    return ConfirmDlg(id, nullptr);
}

bool ConfirmDlg(int id, bool* setting, const QStringList& subjects)
{
    if (setting && *setting)
        return true;
    std::unique_ptr<TConfirmForm> dialog = createDialog(id, kTitleConfirm, subjects);
    dialog->CheckBox1->setVisible(setting != nullptr);
    const bool yes = execOwned(dialog) == mrYes;
    if (setting && yes && dialog->CheckBox1->isChecked())
        *setting = true;
    return yes;
}

bool InputDlg(int id, QString& value)
{
    std::unique_ptr<TConfirmForm> dialog = createDialog(id, kTitleInput);
    dialog->Edit1->setText(value);
    dialog->Edit1->setVisible(true);
    if (execOwned(dialog) != mrYes)
        return false;
    value = dialog->Edit1->text();
    return true;
}

void InputDlgOK(int id, QString& value)
{
    std::unique_ptr<TConfirmForm> dialog = createDialog(id, kTitleInput);
    dialog->Edit1->setText(value);
    dialog->Edit1->setVisible(true);
    dialog->SetEditBelowQuestion(true);
    dialog->Button1->setVisible(false);
    if (execOwned(dialog) != mrNone)
        value = dialog->Edit1->text();
}

namespace {

// A short message ("Done.") makes a box narrower than its title line: the window manager
// would cut the title. The box is made as wide as the title, its icon and buttons need.
void keepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int needed = widthForTitle(&box);
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// A line that names a file or an address (an absolute path, or a line without spaces) is
// read whole: the box would break it after any "/" or "-". The text is given the room of the
// widest such line, as far as the screen allows.
//
// The box decides whether to wrap from the text's least width, which a set width replaces:
// a sentence wider than the path would then stand unwrapped in the path's width and be cut.
// Such a sentence gets its own width while that keeps the box within the width where the box
// starts wrapping; a longer one gets that width, which makes the box wrap it.
void keepPathsWhole(QMessageBox& box, const QString& text)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (!label || !screen)
        return;
    const QFontMetrics metrics(label->font());
    const int slack = 2 * metrics.averageCharWidth();
    int widest = 0;
    int widestSentence = 0;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const int width = metrics.horizontalAdvance(trimmed) + slack;
        if (trimmed.startsWith(u'/') || !trimmed.contains(u' '))
            widest = std::max(widest, width);
        else
            widestSentence = std::max(widestSentence, width);
    }
    if (widest == 0)
        return;
    // No wider than a box gets (all of a small screen, else at most 1000 pixels and 480 less
    // than the screen), less its icon and margins beside the text.
    const int screenWidth = screen->availableGeometry().width();
    const int most = (screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000)) - 120;
    // Where the box starts wrapping: half the screen, at most 500 pixels.
    const int wrapsFrom = std::min(screenWidth / 2, 500);
    int wanted = widest;
    if (widestSentence > widest)
        wanted = std::max(widest, std::min(widestSentence, wrapsFrom));
    label->setMinimumWidth(std::min(wanted, most));
}

} // namespace

int MessageBox2(const QString& text, const QString& caption, int flags)
{
    // Shown above the window that asks, which owns it; gone when that window closes meanwhile.
    const QPointer<QMessageBox> owned = new QMessageBox(AskingWindow());
    std::unique_ptr<QMessageBox> held(owned.data());
    QMessageBox& box = *held;
    box.setText(text);
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    switch (flags & 0xF0) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }

    const QList<MessageBoxChoice> choices = messageBoxChoices(flags);
    for (const MessageBoxChoice& choice : choices) {
        QAbstractButton* button = box.addButton(choice.button);
        if (choice.textId != 0)
            button->setText(getLNG(choice.textId));
    }
    box.setDefaultButton(choices[defaultChoiceIndex(flags, choices)].button);
    keepTitleWhole(box);
    keepPathsWhole(box, text);

    box.exec();
    if (!owned) {
        (void)held.release();
        return IDCANCEL;
    }
    const QAbstractButton* clicked = box.clickedButton();
    for (const MessageBoxChoice& choice : choices) {
        if (clicked && box.button(choice.button) == clicked)
            return choice.answer;
    }
    return IDCANCEL;
}

int MessageBoxDefaultAnswer(int flags)
{
    const QList<MessageBoxChoice> choices = messageBoxChoices(flags);
    return choices[defaultChoiceIndex(flags, choices)].answer;
}

int MessageBox2(int textid, int captionid, int flags)
{
    return MessageBox2(getLNG(textid), getLNG(captionid), flags);
}

} // namespace tuvo
