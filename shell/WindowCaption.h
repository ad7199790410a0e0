#pragma once

#include "model/TreeObserver.h"

#include <functional>

class QLabel;
class QWidget;

// The main window's caption and the status bar's file name: the open tree's name, a "*"
// while it has unsaved changes, and "Checking..." while its task checks go on.
namespace tuvo {

class TWindowCaption : public TreeObserver {
public:
    // checking answers whether the open tree's task checks still go on. The status bar's
    // label is made here, as a child of the window.
    TWindowCaption(QWidget& window, std::function<bool()> checking);

    QLabel* fileLabel() const { return m_fileLabel; }
    // The caption and the label as the open tree stands; nothing without a tree.
    void update();
    // "Checking..." where the file name stands, drawn at once (the checks hold the event loop).
    void showChecking();
    // The change is being made right now: the caption follows once it is done.
    void treeFirstModified() override;

private:
    QWidget& m_window;
    QLabel* m_fileLabel;
    std::function<bool()> m_checking;
};

} // namespace tuvo
