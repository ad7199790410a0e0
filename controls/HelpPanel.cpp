#include "controls/HelpPanel.h"

#include "settings/Language.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

namespace tuvo {

LinkTargetKind classifyLinkTarget(const QString& target)
{
    if (!target.isEmpty() && target[0].isDigit())
        return LinkTargetKind::Topic;
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto"))
        return LinkTargetKind::OpenDirect;
    return LinkTargetKind::AskFirst;
}

// ---------------------------------------------------------------- THelpRichEdit

THelpRichEdit::THelpRichEdit(QWidget* parent) : QTextEdit(parent)
{
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

QString THelpRichEdit::hrefAt(const QPoint& viewportPos) const
{
    const QPointF inDocument(viewportPos.x() + horizontalScrollBar()->value(),
                             viewportPos.y() + verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    if (position < 0)
        return {};
    return m_linkList.GetRefFromPos(position);
}

void THelpRichEdit::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    const QString previous = m_mouseOverHREF;
    m_mouseOverHREF.clear();
    const QPoint pos = event->position().toPoint();
    if (pos.x() < 0 || pos.y() < 0) {
        viewport()->setCursor(Qt::IBeamCursor);
        return;
    }
    m_mouseOverHREF = hrefAt(pos);
    if (m_mouseOverHREF != previous && OnMouseOverLink)
        OnMouseOverLink(m_mouseOverHREF);
    viewport()->setCursor(m_mouseOverHREF.isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

void THelpRichEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnHyperlink && !hrefAt(event->position().toPoint()).isEmpty())
        return; // the caret stays where it is
    QTextEdit::mousePressEvent(event);
}

void THelpRichEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnHyperlink) {
        const QString href = hrefAt(event->position().toPoint());
        if (!href.isEmpty()) {
            OnHyperlink(href);
            return;
        }
    }
    QTextEdit::mouseReleaseEvent(event);
}

void THelpRichEdit::leaveEvent(QEvent* event)
{
    QTextEdit::leaveEvent(event);
    viewport()->setCursor(Qt::IBeamCursor);
}

// ---------------------------------------------------------------- THelpPanel

namespace {

// A read-only body still takes the focus (so that search marks go when it is entered),
// and its text can be selected by keyboard as well.
void keepFocusable(QTextEdit* body)
{
    if (body->isReadOnly())
        body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body->setFocusPolicy(Qt::StrongFocus);
}

} // namespace

THelpPanel::THelpPanel(QWidget* parent) : QFrame(parent)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    setPalette(colours);

    m_topicFont = font();
    m_topicEdit = new QLineEdit(this);
    m_topicEdit->setFont(m_topicFont);
    m_topicEdit->setFrame(false);
    m_topicEdit->hide();
    connect(m_topicEdit, &QLineEdit::textChanged, this, &THelpPanel::titleEdited);
    connect(m_topicEdit, &QLineEdit::returnPressed, this, [this] { m_richEdit->setFocus(); });
    m_topicEdit->installEventFilter(this);

    m_topicLabel = new QLabel(QStringLiteral("Topic"), this);
    m_topicLabel->setObjectName(QStringLiteral("Topic"));
    m_topicLabel->setFont(m_topicFont);
    m_topicLabel->setTextFormat(Qt::PlainText);
    m_topicLabel->setWordWrap(true);
    m_topicLabel->installEventFilter(this);

    m_richEdit = new THelpRichEdit(this);
    m_richEdit->setObjectName(QStringLiteral("Text"));
    m_richEdit->setFrameShape(QFrame::NoFrame);
    m_richEdit->setReadOnly(true);
    keepFocusable(m_richEdit);
    m_richEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_richEdit->installEventFilter(this);
    m_richEdit->OnHyperlink = [this](const QString& href) { linkClicked(href); };
    m_richEdit->OnMouseOverLink = [this](const QString& href) {
        if (OnMouseOverLink)
            OnMouseOverLink(href);
    };
    connect(m_richEdit->document(), &QTextDocument::contentsChange, this, &THelpPanel::bodyContentsChange);
    connect(m_richEdit, &QTextEdit::cursorPositionChanged, this, &THelpPanel::bodyCursorMoved);
    connect(m_richEdit, &QTextEdit::selectionChanged, this, [this] {
        if (!m_loading && m_richEdit->document()->characterCount() == m_oldTextLength && OnSelectionChange)
            OnSelectionChange();
    });

    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel"));
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->hide();

    m_opener.open = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    m_opener.confirm = [this](const QString& target) {
        return QMessageBox::question(this, getLNG(30000), getLNG(30001).arg(target),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    m_oldTextLength = m_richEdit->document()->characterCount();
    doLayout();
}

QString THelpPanel::Caption() const
{
    return m_topicLabel->text();
}

QString THelpPanel::Text()
{
    return HelpPanel::RichEditToHelp(*m_richEdit->document(), m_richEdit->LinkList());
}

void THelpPanel::saveTopic()
{
    if (OnTopicSave)
        OnTopicSave(m_topicID, Caption(), Text());
}

void THelpPanel::loadBody(const QString& text)
{
    HelpPanel::TopicRequest request;
    if (OnTopicRequest)
        request = [this](int id, QString& caption, QString& body) { OnTopicRequest(id, caption, body); };
    HelpPanel::HelpToRichEdit(text, m_richEdit->font(), palette().color(QPalette::Text),
                              *m_richEdit->document(), m_richEdit->LinkList(), request);
    m_richEdit->setTextCursor(QTextCursor(m_richEdit->document()));
}

void THelpPanel::SetTopicID(int id)
{
    m_loading = true;
    if (m_touched && OnTopicSave)
        saveTopic();
    m_topicID = id;
    QString caption = QStringLiteral("<Topic %1>").arg(id);
    QString text = QStringLiteral("<Text %1>").arg(id);
    if (OnTopicRequest)
        OnTopicRequest(id, caption, text);
    m_topicLabel->setText(caption);
    m_topicEdit->setText(caption);
    doLayout();
    m_touched = false;
    loadBody(text);
    m_marked = false;
    m_oldTextLength = m_richEdit->document()->characterCount();
    m_loading = false;
}

void THelpPanel::bodyContentsChange(int position, int removed, int added)
{
    if (m_loading || added == removed)
        return;
    m_richEdit->LinkList().Change(position, added - removed);
    m_oldTextLength = m_richEdit->document()->characterCount();
    m_touched = true;
    if (OnSelectionChange)
        OnSelectionChange();
    if (OnTextChange)
        OnTextChange();
}

QTextCharFormat THelpPanel::plainFormat() const
{
    QTextCharFormat format = m_richEdit->currentCharFormat();
    format.setFontUnderline(false);
    format.setForeground(palette().color(QPalette::Text));
    return format;
}

// QTextEdit gives text typed right after a link the link's look; here a link keeps its
// range, so the caret outside a link never writes in the link's look.
void THelpPanel::bodyCursorMoved()
{
    if (m_loading)
        return;
    const int position = m_richEdit->textCursor().position();
    const HelpPanel::TLinkList& links = m_richEdit->LinkList();
    for (int i = 0; i < links.Count(); ++i) {
        if (links[i].start < position && position < links[i].start + links[i].length)
            return;
    }
    const QTextCharFormat current = m_richEdit->currentCharFormat();
    if (current.fontUnderline() && current.foreground().color() == HelpPanel::helpLinkColor())
        m_richEdit->setCurrentCharFormat(plainFormat());
}

void THelpPanel::linkClicked(const QString& href)
{
    if (OnHyperlink) {
        OnHyperlink(href);
        return;
    }
    switch (classifyLinkTarget(href)) {
    case LinkTargetKind::Topic: {
        bool whole = false;
        const int id = href.toInt(&whole);
        if (whole)
            SetTopicID(id);
        break;
    }
    case LinkTargetKind::OpenDirect:
        if (m_opener.open)
            m_opener.open(QUrl(href));
        break;
    case LinkTargetKind::AskFirst:
        if (m_opener.confirm && m_opener.confirm(href) && m_opener.open)
            m_opener.open(QUrl::fromUserInput(href, QDir::currentPath(), QUrl::AssumeLocalFile));
        break;
    }
}

void THelpPanel::titleEdited(const QString& text)
{
    if (m_loading || text == m_topicLabel->text())
        return;
    m_topicLabel->setText(text);
    m_touched = true;
    if (OnTitleChange)
        OnTitleChange();
}

void THelpPanel::SetBrowserMode(TBrowserMode mode)
{
    const bool bodyReadOnly = mode == TBrowserMode::bmBrowseOnly || mode == TBrowserMode::bmReadOnly;
    const bool titleWritable = mode == TBrowserMode::bmEditTitle || mode == TBrowserMode::bmEditBoth;
    const bool titleCursor = mode == TBrowserMode::bmReadOnly || titleWritable;
    m_richEdit->setEnabled(true);
    m_richEdit->setReadOnly(bodyReadOnly);
    keepFocusable(m_richEdit);
    m_topicEdit->setReadOnly(!titleWritable);
    m_topicLabel->setCursor(titleCursor ? Qt::IBeamCursor : Qt::ArrowCursor);
    m_browserMode = mode;
}

void THelpPanel::SetEditMode(TEditMode mode)
{
    if (mode == m_editMode)
        return;
    m_editMode = mode;
    switch (mode) {
    case TEditMode::emNotEditing:
        m_topicLabel->show();
        m_topicEdit->hide();
        break;
    case TEditMode::emEditTitle:
        m_topicEdit->setText(m_topicLabel->text());
        m_topicEdit->show();
        m_topicEdit->setFocus();
        m_topicLabel->hide();
        break;
    case TEditMode::emEditText:
        if (!m_richEdit->hasFocus())
            m_richEdit->setFocus();
        break;
    }
    m_bevel->setVisible(mode != TEditMode::emNotEditing);
    doLayout();
    if (OnEditing)
        OnEditing(mode);
}

void THelpPanel::SetShowCloseButton(bool show)
{
    if (show == ShowCloseButton())
        return;
    if (show) {
        m_closeButton = new QToolButton(this);
        m_closeButton->setObjectName(QStringLiteral("HelpPanelCloseButton"));
        m_closeButton->setFixedSize(16, 16);
        m_closeButton->setText(QStringLiteral("×"));
        m_closeButton->setAutoRaise(true);
        m_closeButton->show();
    } else {
        delete m_closeButton;
        m_closeButton = nullptr;
    }
    doLayout();
}

bool THelpPanel::InsertMode() const
{
    return !m_richEdit->overwriteMode();
}

void THelpPanel::SetInsertMode(bool insert)
{
    m_richEdit->setOverwriteMode(!insert);
}

void THelpPanel::SetTopicFont(const QFont& font)
{
    m_topicFont = font;
    m_topicLabel->setFont(font);
    m_topicEdit->setFont(font);
    doLayout();
}

void THelpPanel::SetBodyFont(const QFont& font)
{
    setFont(font);
    m_richEdit->setFont(font);
    m_richEdit->document()->setDefaultFont(font);
}

void THelpPanel::InsertText(const QString& s)
{
    m_richEdit->textCursor().insertText(s);
}

void THelpPanel::InsertTitle(const QString& s)
{
    m_topicEdit->insert(s);
}

void THelpPanel::InsertLink(const QString& s, const QString& href)
{
    QTextCursor cursor = m_richEdit->textCursor();
    const QTextCharFormat before = cursor.charFormat();
    QTextCharFormat link = before;
    link.setFontUnderline(true);
    link.setForeground(HelpPanel::helpLinkColor());
    const int start = cursor.selectionStart();
    cursor.insertText(s, link);
    m_richEdit->LinkList().Add(start, int(s.size()), href);
    m_richEdit->setTextCursor(cursor);
    m_richEdit->setCurrentCharFormat(plainFormat());
}

void THelpPanel::MarkMatches(const QString& searchfor)
{
    if (searchfor.isEmpty())
        return;
    QTextDocument* document = m_richEdit->document();
    QTextCharFormat mark;
    mark.setFontWeight(QFont::Bold);
    mark.setFontUnderline(true);
    mark.setForeground(QColor(255, 0, 0));
    QTextCursor last;
    for (QTextCursor found = document->find(searchfor, 0); !found.isNull();
         found = document->find(searchfor, found.selectionStart() + 1)) {
        found.mergeCharFormat(mark);
        last = found;
    }
    if (!last.isNull())
        m_richEdit->setTextCursor(last);
    m_marked = true;
}

void THelpPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    doLayout();
}

// A click into the header starts editing the title.
void THelpPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && pos.x() >= m_topicEdit->x() && pos.y() <= m_richEdit->y()
        && m_browserMode != TBrowserMode::bmBrowseOnly)
        SetEditMode(TEditMode::emEditTitle);
    QFrame::mouseReleaseEvent(event);
}

bool THelpPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_richEdit && event->type() == QEvent::FocusIn) {
        if (m_marked) {
            // The marks go without being saved.
            m_touched = false;
            SetTopicID(m_topicID);
        }
        if (m_browserMode == TBrowserMode::bmBrowseOnly) {
            m_richEdit->setEnabled(false);
            m_richEdit->setEnabled(true);
        } else if (!m_richEdit->isReadOnly()) {
            SetEditMode(TEditMode::emEditText);
        }
    } else if (watched == m_richEdit && event->type() == QEvent::FocusOut) {
        if (m_touched && OnTopicSave)
            saveTopic();
        if (m_editMode == TEditMode::emEditText)
            SetEditMode(TEditMode::emNotEditing);
    } else if (watched == m_topicEdit && event->type() == QEvent::FocusOut) {
        if (m_editMode == TEditMode::emEditTitle)
            SetEditMode(TEditMode::emNotEditing);
    } else if (watched == m_topicLabel && event->type() == QEvent::Paint && m_topicLabel->text().isEmpty()
               && !m_topicEdit->isReadOnly() && !m_topicEdit->placeholderText().isEmpty()) {
        // An empty title that can be typed says where it goes, as the edit line will.
        QPainter painter(m_topicLabel);
        painter.setPen(m_topicLabel->palette().color(QPalette::PlaceholderText));
        painter.drawText(m_topicLabel->contentsRect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_topicEdit->placeholderText());
        return true;
    } else if (watched == m_topicLabel && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && m_browserMode != TBrowserMode::bmBrowseOnly)
            SetEditMode(TEditMode::emEditTitle);
    }
    return QFrame::eventFilter(watched, event);
}

void THelpPanel::doLayout()
{
    const int w = width();
    if (m_closeButton)
        m_closeButton->move(w - m_closeButton->width() - 2, 2);
    const int inner = qMax(1, w - 6);
    const int lineHeight = QFontMetrics(m_topicEdit->font()).height() + 6;
    m_topicLabel->setGeometry(2, 2, inner, qMax(m_topicLabel->heightForWidth(inner), lineHeight));
    m_topicEdit->setGeometry(2, 2, inner, lineHeight);
    const int headerBottom = qMax(m_topicLabel->geometry().bottom(), m_topicEdit->geometry().bottom()) + 1;
    const int top = headerBottom + 4;
    m_richEdit->setGeometry(2, top, inner, qMax(0, height() - top - 4));
    m_bevel->setGeometry(0, top - 4, w, 2);
}

} // namespace tuvo
