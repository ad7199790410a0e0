#pragma once

#include "controls/HelpText.h"

#include <QFrame>
#include <QTextEdit>
#include <QUrl>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tuvo {

// What the user may edit.
enum class TBrowserMode { bmBrowseOnly, bmReadOnly, bmEditTitle, bmEditText, bmEditBoth };
// What is being edited now (the help panel's own).
enum class TEditMode { emNotEditing, emEditTitle, emEditText };

// How a clicked link target is opened when the owner does not take the click itself.
enum class LinkTargetKind {
    Topic,      // begins with a digit: a topic number of the panel
    OpenDirect, // http, https and mailto open at once
    AskFirst,   // anything else (files, programs, other schemes) only after the user agrees
};
LinkTargetKind classifyLinkTarget(const QString& target);

// Opens link targets. Task texts come from other people's family files, so targets that
// are not web or mail addresses are shown to the user first. Tests replace both parts.
struct THelpLinkOpener {
    std::function<void(const QUrl& url)> open;          // default: QDesktopServices::openUrl
    std::function<bool(const QString& target)> confirm; // default: a question box
};

// The body editor of the help panel: underlined blue ranges of its link list are links.
class THelpRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit THelpRichEdit(QWidget* parent = nullptr);

    HelpPanel::TLinkList& LinkList() { return m_linkList; }
    QString MouseOverHREF() const { return m_mouseOverHREF; }
    // The link target at a point of the viewport, or "".
    QString hrefAt(const QPoint& viewportPos) const;

    std::function<void(const QString& href)> OnMouseOverLink;
    std::function<void(const QString& href)> OnHyperlink;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    HelpPanel::TLinkList m_linkList;
    QString m_mouseOverHREF;
};

// Shows one numbered topic: a title above a body in the help text format. The owner
// supplies topics (OnTopicRequest) and takes edited ones back (OnTopicSave).
class THelpPanel : public QFrame {
    Q_OBJECT
public:
    explicit THelpPanel(QWidget* parent = nullptr);

    int TopicID() const { return m_topicID; }
    void SetTopicID(int id);
    QString Caption() const;
    QString Text(); // the body as help text

    TBrowserMode BrowserMode() const { return m_browserMode; }
    void SetBrowserMode(TBrowserMode mode);
    TEditMode EditMode() const { return m_editMode; }
    void SetEditMode(TEditMode mode);
    bool ShowCloseButton() const { return m_closeButton != nullptr; }
    void SetShowCloseButton(bool show);
    QToolButton* CloseButton() const { return m_closeButton; }
    bool InsertMode() const;
    void SetInsertMode(bool insert);

    void SetTopicFont(const QFont& font);
    void SetBodyFont(const QFont& font);

    void InsertText(const QString& s);
    void InsertTitle(const QString& s);
    void InsertLink(const QString& s, const QString& href);
    void MarkMatches(const QString& searchfor);
    bool Marked() const { return m_marked; }
    bool Touched() const { return m_touched; }

    THelpRichEdit* Body() const { return m_richEdit; }
    QLineEdit* TitleEditor() const { return m_topicEdit; }
    QLabel* TitleLabel() const { return m_topicLabel; }
    void SetLinkOpener(THelpLinkOpener opener) { m_opener = std::move(opener); }

    std::function<void(const QString& href)> OnHyperlink;
    std::function<void(int id, QString& caption, QString& text)> OnTopicRequest;
    std::function<void(int id, const QString& caption, const QString& text)> OnTopicSave;
    std::function<void()> OnTitleChange;
    std::function<void()> OnTextChange;
    std::function<void()> OnSelectionChange;
    std::function<void(TEditMode mode)> OnEditing;
    std::function<void(const QString& href)> OnMouseOverLink;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void doLayout();
    void loadBody(const QString& text);
    void saveTopic();
    void bodyContentsChange(int position, int removed, int added);
    void bodyCursorMoved();
    void linkClicked(const QString& href);
    void titleEdited(const QString& text);
    QTextCharFormat plainFormat() const;

    QFont m_topicFont;
    QLabel* m_topicLabel = nullptr;
    QLineEdit* m_topicEdit = nullptr;
    QFrame* m_bevel = nullptr;
    QToolButton* m_closeButton = nullptr;
    int m_topicID = 0;
    THelpRichEdit* m_richEdit = nullptr;
    TBrowserMode m_browserMode = TBrowserMode::bmReadOnly;
    bool m_touched = false;
    bool m_marked = false;
    bool m_loading = false;
    int m_oldTextLength = 0;
    TEditMode m_editMode = TEditMode::emNotEditing;
    THelpLinkOpener m_opener;
};

} // namespace tuvo
