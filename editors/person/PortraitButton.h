#pragma once

#include <QImage>
#include <QSet>
#include <QString>
#include <QToolButton>

#include <functional>

// The portrait on the person editor: the picture of the person's first own medium, read in
// the background. The button shows a placeholder (no medium), a loading picture, the
// picture, or a broken picture (the file could not be read). Results that arrive after the
// editor moved on to another file are dropped.
namespace tuvo {

class TPortraitButton : public QToolButton {
    Q_OBJECT
public:
    enum class State { Placeholder, Loading, Picture, Broken };

    explicit TPortraitButton(QWidget* parent = nullptr);
    ~TPortraitButton() override;

    // The medium file as stored ("": the placeholder); starts a load unless that file is
    // loaded or loading already.
    void request(const QString& neededFile);
    // Redraws the button from its state.
    void UpdatePortrait();

    State state() const;
    // The picture last loaded (decoded at about twice the largest glyph).
    const QImage& portrait() const { return m_portrait; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startLoad(const QString& file);
    void handOver(const QString& file, const QImage& picture);

    QString m_needed;     // the stored name of the file wanted now; empty: none
    QString m_loadedFile; // the stored name m_portrait was read from (or failed to be)
    bool m_loadedBroken = false;
    QImage m_portrait;
    QSet<QString> m_loading; // requests under way
};

// Reads a portrait file on a worker thread: a picture no larger than box (its proportions
// kept), or a null image when the file is no readable picture.
using PortraitReader = std::function<QImage(const QString& file, QSize box)>;
QImage readPortrait(const QString& file, QSize box);
// Replaces the reader for the loads requested from now on (tests: a slow one); an empty
// function puts readPortrait back.
void setPortraitReader(PortraitReader reader);

// Waits for every portrait load still running. The program does it by itself as it quits.
void waitForPortraitLoads();

} // namespace tuvo
