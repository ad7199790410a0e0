/*
 * Wraps a single QMediaPlayer and its audio output and lends them to one viewer at a time. A
 * viewer takes the player through open, which loads the file but leaves it silent until play, and
 * its handler is called whenever playback is found no longer running; a start is not reported.
 * File, owner and handler are set by open and cleared by close. Without TUVO_MULTIMEDIA the same
 * calls keep that bookkeeping but play nothing.
 */
#include "records/media/MediaPlayback.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWidget>

#if TUVO_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoWidget>
#endif

#include <utility>

namespace tuvo {

#if TUVO_MULTIMEDIA
struct TMediaPlayback::Backend {
    QMediaPlayer player;
    QAudioOutput audio;
};
#else
struct TMediaPlayback::Backend {};
#endif

bool TMediaPlayback::available()
{
    return TUVO_MULTIMEDIA != 0;
}

TMediaPlayback& TMediaPlayback::shared()
{
    // The application object deletes the player as its child, and the QPointer then reads as null
    // instead of dangling.
    static QPointer<TMediaPlayback> player;
    if (!player) {
        player = new TMediaPlayback();
        player->setParent(QCoreApplication::instance());
    }
    return *player;
}

TMediaPlayback::TMediaPlayback() : m_backend(std::make_unique<Backend>())
{
#if TUVO_MULTIMEDIA
    m_backend->player.setAudioOutput(&m_backend->audio);
    connect(&m_backend->player, &QMediaPlayer::playbackStateChanged, this, [this] { stateChanged(); });
    connect(&m_backend->player, &QMediaPlayer::durationChanged, this, &TMediaPlayback::durationChanged);
#endif
}

// Defaulted here because the unique_ptr needs the complete Backend, which the header only
// declares.
TMediaPlayback::~TMediaPlayback() = default;

bool TMediaPlayback::running() const
{
#if TUVO_MULTIMEDIA
    return !m_file.isEmpty() && m_backend->player.playbackState() == QMediaPlayer::PlayingState;
#else
    return false;
#endif
}

bool TMediaPlayback::atEnd() const
{
#if TUVO_MULTIMEDIA
    return m_backend->player.mediaStatus() == QMediaPlayer::EndOfMedia;
#else
    return false;
#endif
}

qint64 TMediaPlayback::position() const
{
#if TUVO_MULTIMEDIA
    return m_backend->player.position();
#else
    return 0;
#endif
}

qint64 TMediaPlayback::duration() const
{
#if TUVO_MULTIMEDIA
    return m_backend->player.duration();
#else
    return 0;
#endif
}

void TMediaPlayback::open(const QString& file, QObject* owner, std::function<void()> handler)
{
    // The same viewer asking again for its file only swaps the handler, so playback goes on
    // undisturbed.
    if (file == m_file && owner == m_owner) {
        m_handler = std::move(handler);
        return;
    }
    // The viewer that held the player hears once that it stopped.
    std::function<void()> previous = std::exchange(m_handler, nullptr);
    // Read before close, which empties m_file and so makes running false. A viewer whose file was
    // paused gets no call below, since the pause already told it.
    const bool wasRunning = running();
    close();
    if (wasRunning && previous)
        previous();
    m_file = file;
    m_owner = owner;
    m_handler = std::move(handler);
#if TUVO_MULTIMEDIA
    m_backend->player.setSource(QUrl::fromLocalFile(file));
#endif
}

void TMediaPlayback::setVideoOutput(QWidget* videoWidget)
{
#if TUVO_MULTIMEDIA
    m_backend->player.setVideoOutput(qobject_cast<QVideoWidget*>(videoWidget));
#else
    (void)videoWidget;
#endif
}

void TMediaPlayback::play()
{
#if TUVO_MULTIMEDIA
    if (!m_file.isEmpty())
        m_backend->player.play();
#endif
}

void TMediaPlayback::pause()
{
#if TUVO_MULTIMEDIA
    m_backend->player.pause();
#endif
}

void TMediaPlayback::stop()
{
#if TUVO_MULTIMEDIA
    m_backend->player.stop();
#endif
}

void TMediaPlayback::close()
{
    // The handler goes first, because stopping the player can emit playbackStateChanged and the
    // viewer would then be called in the middle of closing.
    m_handler = nullptr;
    m_owner = nullptr;
    m_file.clear();
#if TUVO_MULTIMEDIA
    m_backend->player.stop();
    m_backend->player.setVideoOutput(static_cast<QObject*>(nullptr));
    m_backend->player.setSource(QUrl());
#endif
}

void TMediaPlayback::stateChanged()
{
    if (running() || !m_handler)
        return;
    // The handler may close the player or open another file.
    std::function<void()> handler = m_handler;
    handler();
}

QWidget* TMediaPlayback::makeVideoWidget(QWidget* parent)
{
#if TUVO_MULTIMEDIA
    return new QVideoWidget(parent);
#else
    (void)parent;
    return nullptr;
#endif
}

} // namespace tuvo
