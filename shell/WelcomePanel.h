#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

// The panel in the middle of the empty main window: a small animated family tree drawn by
// code, whose boxes light up one generation after the other, beside the first steps
// (text 5996). It runs while no tree is open; opening or creating a tree switches it off.
namespace tuvo {

class TWelcomeAnimation : public QWidget {
    Q_OBJECT
public:
    explicit TWelcomeAnimation(QWidget* parent = nullptr);
    static constexpr int kFrameCount = 10;
    int frame() const { return m_frame; }
    // The next picture, after the last one the first again.
    void advance();
    QSize sizeHint() const override { return {220, 170}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_frame = 0;
};

class TWelcomePanel : public QFrame {
    Q_OBJECT
public:
    explicit TWelcomePanel(QWidget* parent = nullptr);

    // Fills the texts in the current language, shows the panel and starts the timer.
    void start();
    // Hides the panel and stops the timer (AnimationOff).
    void stop();
    bool running() const { return AnimationTimer.isActive(); }
    TWelcomeAnimation* animation() const { return Animation; }

    QTimer AnimationTimer; // 250 ms, off until started

private:
    TWelcomeAnimation* Animation;
    QLabel* AnimationLabel;
};

} // namespace tuvo
