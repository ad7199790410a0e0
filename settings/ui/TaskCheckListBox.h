#pragma once

#include "controls/HTMLdisplay.h"

#include <QListWidget>

#include <map>

// The rule list of the settings dialog's Tasks page: each rule one sentence whose
// changeable parts are links, laid out over as many lines as the list's width needs. The
// list keeps the links each row drew and tells which one the mouse is over.
namespace tuvo {

class TTaskCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TTaskCheckListBox(QWidget* parent = nullptr);

    // Rows of HTML text (links as <A HREF="...">), replacing the old ones; links drawn
    // before are forgotten.
    void SetRows(const QStringList& rows);

    // Continuation lines start this far in (the width of the rule's first word and a
    // little space).
    void SetIndent(int indent) { m_indent = indent; }
    int Indent() const { return m_indent; }

    // The area a row's text is laid out in, in viewport coordinates.
    QRect TextRect(int row) const;
    // The width the text of a row may take.
    int TextWidth() const;

    // The link at a viewport point (and its row), or nullptr.
    const HTMLdisplay::TLink* LinkAt(const QPoint& point, int* row = nullptr) const;
    // Where a row's link lies in viewport coordinates (its first line).
    QRect LinkRect(int row, const HTMLdisplay::TLink& link) const;
    // The links a row drew last time.
    const HTMLdisplay::TLinkList* DrawnLinks(int row) const;

signals:
    // A click on a link: the row (already selected), the link's target and its place on
    // the screen.
    void LinkClicked(int row, const QString& href, const QPoint& globalPos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TaskCheckRowDelegate;
    int m_indent = 0;
    mutable std::map<int, HTMLdisplay::TLinkList> m_links;
};

} // namespace tuvo
