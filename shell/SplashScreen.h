#pragma once

#include <QSplashScreen>
#include <QStringList>

#include <memory>

// The picture shown while the program starts: its name and version, and one line per
// start-up step; while the start file is read, how far the reading is.
namespace tuvo {

class ProgressSink;

class TSplashScreen : public QSplashScreen {
    Q_OBJECT
public:
    explicit TSplashScreen(const QString& version);
    ~TSplashScreen() override;

    // Adds a line and draws the screen again at once.
    void addLine(const QString& line);
    const QStringList& lines() const { return m_lines; }
    // Where the reading of the start file shows its progress.
    ProgressSink* progress();
    void setProgress(int percent);

private:
    void redraw();

    QString m_version;
    QStringList m_lines;
    int m_percent = -1;
    std::unique_ptr<ProgressSink> m_progress;
};

} // namespace tuvo
