#pragma once

#include <QToolButton>

// The portrait on the person editor: the picture of the person's first own medium, read in
// the background. The button shows a placeholder (no medium), a loading picture, the
// picture, or a broken picture (the file could not be read).
namespace tuvo {

class TPortraitButton : public QToolButton {
    Q_OBJECT
public:
    explicit TPortraitButton(QWidget* parent = nullptr);
    ~TPortraitButton() override;

    // The medium file as stored ("": the placeholder); starts a load unless it is loaded.
    void request(const QString& neededFile);
    // Redraws the button from its state.
    void UpdatePortrait();
};

// Waits for every portrait load still running (before the program ends).
void waitForPortraitLoads();

} // namespace tuvo
