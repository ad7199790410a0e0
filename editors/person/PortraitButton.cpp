#include "editors/person/PortraitButton.h"

#include "controls/IconSet.h"
#include "model/MediaFiles.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace tuvo {
namespace {

constexpr int kMaxGlyph = 48;
constexpr int kGlyphMargin = 10;
// Pictures are decoded at this multiple of the largest glyph: sharp on a high-density
// screen, small in memory however large the file.
constexpr int kDecodeFactor = 2;
constexpr int kAllocationLimitMB = 256;

PortraitReader& installedReader()
{
    static PortraitReader reader;
    return reader;
}

// A few threads: pictures are read one after the other, but a slow network file does not
// hold up the next person's portrait. The pool belongs to the application, which waits
// for it as it quits.
QThreadPool& loaderPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(2);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, pool,
                         [p = pool.data()] { p->waitForDone(); });
    }
    return *pool;
}

QImage statePicture(const char* name, int size, qreal scale)
{
    return IconSet::builtIn().render(32, QLatin1String(name), IconSet::Look::Normal, scale * size / 32.0);
}

} // namespace

QImage readPortrait(const QString& file, QSize box)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMB);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage picture;
    if (!reader.read(&picture))
        return {};
    return picture;
}

void setPortraitReader(PortraitReader reader)
{
    installedReader() = std::move(reader);
}

void waitForPortraitLoads()
{
    if (QCoreApplication::instance())
        loaderPool().waitForDone();
}

TPortraitButton::TPortraitButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("MainImageButton"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMinimumSize(kMaxGlyph + kGlyphMargin, kMaxGlyph + kGlyphMargin);
    UpdatePortrait();
}

TPortraitButton::~TPortraitButton() = default;

TPortraitButton::State TPortraitButton::state() const
{
    if (m_needed.isEmpty())
        return State::Placeholder;
    if (m_loadedFile == m_needed)
        return m_loadedBroken ? State::Broken : State::Picture;
    return State::Loading;
}

void TPortraitButton::request(const QString& neededFile)
{
    m_needed = neededFile;
    UpdatePortrait();
    // A file that could not be read is tried again: it may be there by now.
    if (!m_needed.isEmpty() && (m_needed != m_loadedFile || m_loadedBroken) && !m_loading.contains(m_needed))
        startLoad(m_needed);
}

void TPortraitButton::startLoad(const QString& file)
{
    m_loading.insert(file);
    // The file is found on this thread (the resolver reads the open tree); the worker
    // only reads it. The result comes back through the application's event queue and
    // finds the button by a guarded pointer, so a closed editor receives nothing.
    const QString path = ResolveMediaFile(file);
    const qreal scale = std::max<qreal>(1.0, devicePixelRatioF());
    const int side = int(kMaxGlyph * kDecodeFactor * scale);
    PortraitReader reader = installedReader() ? installedReader() : PortraitReader(&readPortrait);
    loaderPool().start(
        [reader = std::move(reader), path, file, side, self = QPointer<TPortraitButton>(this)] {
            QImage picture = reader(path, QSize(side, side));
            QObject* app = QCoreApplication::instance();
            if (!app)
                return;
            QMetaObject::invokeMethod(
                app,
                [self, file, picture = std::move(picture)] {
                    if (self)
                        self->handOver(file, picture);
                },
                Qt::QueuedConnection);
        });
}

void TPortraitButton::handOver(const QString& file, const QImage& picture)
{
    m_loading.remove(file);
    if (file != m_needed)
        return; // the editor moved on meanwhile
    m_loadedFile = file;
    m_loadedBroken = picture.isNull();
    m_portrait = picture;
    UpdatePortrait();
}

void TPortraitButton::UpdatePortrait()
{
    const QSize glyph(std::min(kMaxGlyph, width() - kGlyphMargin),
                      std::min(kMaxGlyph, height() - kGlyphMargin));
    if (glyph.width() <= 0 || glyph.height() <= 0)
        return;
    setEnabled(true);
    const qreal scale = std::max<qreal>(1.0, devicePixelRatioF());
    const int square = std::min(glyph.width(), glyph.height());
    QImage picture;
    switch (state()) {
    case State::Picture:
        picture = m_portrait;
        break;
    case State::Broken:
        picture = statePicture("PortraitBroken", square, scale);
        break;
    case State::Loading:
        picture = statePicture("PortraitLoading", square, scale);
        break;
    case State::Placeholder:
        picture = statePicture("PortraitNone", square, scale);
        break;
    }
    if (picture.isNull()) {
        setIcon(QIcon());
        return;
    }
    // Tall pictures are drawn narrower, wide ones lower: the proportions stay.
    const QSize drawn = picture.size().scaled(glyph, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QPixmap pixmap =
        QPixmap::fromImage(picture.scaled(drawn * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(scale);
    setIconSize(drawn);
    setIcon(QIcon(pixmap));
}

void TPortraitButton::resizeEvent(QResizeEvent* event)
{
    QToolButton::resizeEvent(event);
    UpdatePortrait();
}

} // namespace tuvo
