#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The program's one player of sounds and videos, shared by every medium viewer so that only
// one plays at a time. It plays through QtMultimedia when the program was built with it;
// without it nothing plays and the viewers say so.
namespace tuvo {

class TMediaPlayback : public QObject {
    Q_OBJECT
public:
    // Whether this build plays sounds and videos.
    static bool available();
    // The shared player (made on first use, freed with the application).
    static TMediaPlayback& shared();

    ~TMediaPlayback() override;

    // The file the player holds, empty when closed.
    QString file() const { return m_file; }
    // Plays, or is about to: playing counts, paused does not.
    bool running() const;
    bool atEnd() const;
    qint64 position() const;
    // The playing length in milliseconds, 0 while unknown.
    qint64 duration() const;

    // Takes the file for the viewer that reports through handler. A file held for another
    // viewer is stopped first, and that viewer hears it once, so that it updates its buttons.
    void open(const QString& file, QObject* owner, std::function<void()> handler);
    // Shows a video in the widget (one made by makeVideoWidget).
    void setVideoOutput(QWidget* videoWidget);
    void play();
    void pause();
    // Stops and rewinds.
    void stop();
    // Stops, closes the file and forgets the viewer.
    void close();
    // The viewer that holds the player.
    QObject* owner() const { return m_owner; }

    // A widget that shows video, or nullptr without sound and video support.
    static QWidget* makeVideoWidget(QWidget* parent);

signals:
    // The length became known or changed.
    void durationChanged(qint64 milliseconds);

private:
    TMediaPlayback();
    void stateChanged();

    struct Backend;
    std::unique_ptr<Backend> m_backend;
    QString m_file;
    QPointer<QObject> m_owner;
    std::function<void()> m_handler;
};

} // namespace tuvo
