/*
 * Builds the widgets the record list windows share and fills in their pictures and texts in a
 * separate step. The Make functions create buttons and panels without any text; the translate and
 * show functions set icons and hints and can run again after a change of language. The two search
 * helpers at the end collect typed keys and compare them with a row's text.
 */
#include "records/RecordListParts.h"

#include "controls/ProgramImages.h"
#include "settings/Language.h"
#include "uicore/ProgramImages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>

namespace tuvo {

namespace {

// Text numbers are resolved by getLNG at each translation; the picture numbers are indexes into
// the Images16x16N list.
constexpr int kTextUsersHeading = 5900;
constexpr int kHintGotoUser = 4200;
constexpr int kListPictureAdd = 16;
constexpr int kListPictureEdit = 20;
constexpr int kListPictureDelete = 17;
constexpr int kListPictureGoto = 11;

void showListButton(QToolButton* button, int image, const QString& hint)
{
    button->setIcon(programImageLists().Images16x16N.pixmap(image));
    button->setToolTip(hint);
}

} // namespace

QToolButton* MakeListButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(26, 26);
    return button;
}

// The two equal stretches keep the middle button halfway between the others at any height. The
// returned row has no parent, so the caller must add it to a layout, as MakeUsersPanel does.
QBoxLayout* ListWithButtons(QWidget* list, QToolButton* top, QToolButton* middle, QToolButton* bottom)
{
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(top);
    buttons->addStretch();
    buttons->addWidget(middle);
    buttons->addStretch();
    buttons->addWidget(bottom);
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(buttons);
    return row;
}

QSplitter* MakeListSplitter(QWidget* window)
{
    auto* splitter = new QSplitter(Qt::Vertical, window);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);
    return splitter;
}

// The struct holds plain pointers; the widgets belong to panel and go with it. The panel must not
// have a layout yet, since one is installed here.
TUsersPanel MakeUsersPanel(QWidget* panel)
{
    TUsersPanel users;
    users.heading = new QLabel(panel);
    users.list = new TWexoListBox(panel);
    users.list->setObjectName(QStringLiteral("People"));
    // Hidden while nothing is chosen, the list keeps its place: the buttons stay at the side.
    QSizePolicy keepsPlace = users.list->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    users.list->setSizePolicy(keepsPlace);
    users.add = MakeListButton(panel, "ButtonAddPeople");
    users.remove = MakeListButton(panel, "ButtonDeletePeople");
    users.gotoPerson = MakeListButton(panel, "ButtonGotoPerson");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(users.heading);
    layout->addLayout(ListWithButtons(users.list, users.add, users.gotoPerson, users.remove), 1);
    return users;
}

void TranslateUsersPanel(const TUsersPanel& users, int addHint, int removeHint)
{
    users.heading->setText(getLNG(kTextUsersHeading));
    showListButton(users.add, kListPictureAdd, getLNG(addHint));
    showListButton(users.remove, kListPictureDelete, getLNG(removeHint));
    showListButton(users.gotoPerson, kListPictureGoto, getLNG(kHintGotoUser));
}

void ShowListButtons(QToolButton* add, QToolButton* edit, QToolButton* remove, const QString& addHint,
                     const QString& editHint, const QString& removeHint)
{
    showListButton(add, kListPictureAdd, addHint);
    showListButton(edit, kListPictureEdit, editHint);
    showListButton(remove, kListPictureDelete, removeHint);
}

// The pause is measured from the previous key, not from the first. With an interval of 400 ms, "m"
// at 0 and "u" at 300 give "mu"; "l" at 800 comes 500 ms later and starts again as "l". The
// returned reference is to the member, so the next call changes it.
const QString& TTypedSearch::add(const QString& typed)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastKey > QApplication::keyboardInputInterval())
        m_text.clear();
    m_lastKey = now;
    m_text += typed;
    return m_text;
}

bool SameIgnoringAsciiCase(const QString& a, const QString& b, qsizetype length)
{
    // Keeps the indexing below in range: a text shorter than length can't match. A length of 0
    // matches anything.
    if (a.size() < length || b.size() < length)
        return false;
    const auto fold = [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; };
    for (qsizetype i = 0; i < length; ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

} // namespace tuvo
