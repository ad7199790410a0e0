/*
 * Lists scanners through SANE and scans pages from one of them in a thread of its own.
 * ScannerSession loads the library and counts its users; TScanJob::run opens the device without
 * initialising the library, so a session must stay alive for the whole run. Raw bytes gather in
 * one buffer per page, pageImage turns them into a QImage, and the image leaves by signal. The
 * caption and file name helpers work without SANE as well.
 */
#include "records/media/ImageScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

#if TUVO_HAVE_SANE
#include <sane/sane.h>
#include <sane/saneopts.h>
#endif

namespace tuvo {

namespace {

// A page larger than this is refused: no real scan comes near it, and a broken device
// that announces endless lines must not eat the memory.
constexpr qint64 kMaxPageBytes = qint64(1) << 30;

#if TUVO_HAVE_SANE
// sane_init and sane_exit count their users, so that a wizard closing while another holds
// the library leaves it loaded.
std::mutex saneMutex;
int saneUsers = 0;

QString saneText(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// The value of the device's "source" option, empty when it has none.
QString currentSource(SANE_Handle handle)
{
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return {};
    // Option 0 holds the number of options, itself included, so the search starts at 1 and ends
    // before count.
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, i);
        if (!option || !option->name || qstrcmp(option->name, SANE_NAME_SCAN_SOURCE) != 0
            || option->type != SANE_TYPE_STRING || option->size <= 0)
            continue;
        QByteArray value(option->size, '\0');
        if (sane_control_option(handle, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
            return {};
        // The buffer has the option's full size; reading up to the first zero byte drops the
        // unused rest.
        return QString::fromLocal8Bit(value.constData());
    }
    return {};
}

// "ADF Duplex" and "Automatic Document Feeder" match, "Flatbed" does not. An empty source counts
// as no feeder, so the run stops after one page.
bool isFeeder(const QString& source)
{
    return source.contains(QLatin1String("ADF"), Qt::CaseInsensitive)
        || source.contains(QLatin1String("Feeder"), Qt::CaseInsensitive);
}

// The page the parameters describe, from its bytes (gray or colour, 1, 8 or 16 bits).
QImage pageImage(const SANE_Parameters& p, const QByteArray& bytes)
{
    const int width = p.pixels_per_line;
    const int bpl = p.bytes_per_line;
    if (width <= 0 || bpl <= 0)
        return {};
    // Counted from the bytes that arrived, not from the announced lines: 1050 bytes at 100 per
    // line give 10 lines, and the incomplete rest is dropped. Without one full line the image is
    // null, which run() reports as unsupported.
    const int lines = int(bytes.size() / bpl);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (p.format == SANE_FRAME_GRAY) {
        QImage image(width, lines, QImage::Format_Grayscale8);
        for (int y = 0; y < lines; ++y) {
            const uchar* in = data + qint64(y) * bpl;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                // Eight pixels share a byte, the leftmost in the top bit: x = 10 reads byte 1 with
                // mask 0x20.
                if (p.depth == 1)
                    out[x] = (in[x / 8] & (0x80 >> (x % 8))) ? 0 : 255; // 1 is black
                else if (p.depth == 16)
                    out[x] = in[2 * x + 1]; // the high byte (little-endian samples)
                else
                    out[x] = in[x];
            }
        }
        return image;
    }
    if (p.format == SANE_FRAME_RGB && (p.depth == 8 || p.depth == 16)) {
        QImage image(width, lines, QImage::Format_RGB32);
        const int step = p.depth / 8;
        for (int y = 0; y < lines; ++y) {
            const uchar* in = data + qint64(y) * bpl;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                // Points at the last byte of the red sample. With 16 bits, step is 2 and pixel 2
                // starts at byte 12, so the colours come from bytes 13, 15 and 17; with 8 bits
                // they come from 6, 7 and 8.
                const uchar* px = in + qint64(x) * 3 * step + (step - 1);
                out[x] = qRgb(px[0], px[step], px[2 * step]);
            }
        }
        return image;
    }
    return {};
}
#endif

} // namespace

bool ScannersAvailable()
{
#if TUVO_HAVE_SANE
    return true;
#else
    return false;
#endif
}

QString ScannerCaption(const ScannerDevice& device)
{
    const QString vendor = device.vendor.trimmed();
    const QString second = vendor == QLatin1String("Standard")
                               ? QString()
                               : (vendor + QLatin1Char(' ') + device.type.trimmed()).trimmed();
    // The outer trim also removes the line break when the model or the second line is empty.
    return (device.model + QLatin1Char('\n') + second).trimmed();
}

ScanTarget ScanFileName(const QString& folder, const QString& title, int count, bool single)
{
    // In a batch titled Scan, page 3 becomes Scan (4) when Scan (3).bmp exists; page 4 then finds
    // that taken and becomes Scan (5).
    for (int k = 0;; ++k) {
        ScanTarget target;
        target.title = (single && k + count == 1) ? title : title + QStringLiteral(" (%1)").arg(k + count);
        target.file = QDir(folder).filePath(target.title + QStringLiteral(".bmp"));
        if (!QFileInfo::exists(target.file))
            return target;
    }
}

ScannerSession::ScannerSession()
{
#if TUVO_HAVE_SANE
    const std::lock_guard lock(saneMutex);
    // Only the first user initialises the library. When that fails the count stays as it was and
    // m_loaded stays false, so the destructor leaves the count alone and devices() reports an
    // error.
    if (saneUsers > 0 || sane_init(nullptr, nullptr) == SANE_STATUS_GOOD) {
        ++saneUsers;
        m_loaded = true;
    }
#endif
}

ScannerSession::~ScannerSession()
{
#if TUVO_HAVE_SANE
    const std::lock_guard lock(saneMutex);
    if (m_loaded && --saneUsers == 0)
        sane_exit();
#endif
}

std::vector<ScannerDevice> ScannerSession::devices(QString* error) const
{
    std::vector<ScannerDevice> found;
#if TUVO_HAVE_SANE
    if (!m_loaded) {
        if (error)
            *error = saneText(SANE_STATUS_INVAL);
        return found;
    }
    const SANE_Device** list = nullptr;
    const SANE_Status status = sane_get_devices(&list, SANE_TRUE);
    if (status != SANE_STATUS_GOOD) {
        if (error)
            *error = saneText(status);
        return found;
    }
    // The list and its strings belong to the library, so the texts are copied into QStrings here;
    // any of them may be null.
    for (int i = 0; list && list[i]; ++i) {
        const auto text = [](const char* s) { return QString::fromLocal8Bit(s ? s : ""); };
        found.push_back({text(list[i]->name), text(list[i]->vendor), text(list[i]->type), text(list[i]->model)});
    }
#else
    Q_UNUSED(error);
#endif
    return found;
}

TScanJob::TScanJob(QString device, QObject* parent)
    : QThread(parent)
    , m_device(std::move(device))
{
}

TScanJob::~TScanJob()
{
    // A QThread must not be destroyed while it runs, so this blocks until the run has ended.
    cancel();
    wait();
}

void TScanJob::cancel()
{
    // Set before the handle is looked up: a run that has not published its handle yet still meets
    // the flag at the top of its loop.
    m_cancelled = true;
#if TUVO_HAVE_SANE
    // The library allows cancelling from another thread while a read waits.
    if (void* handle = m_handle.load())
        sane_cancel(handle);
#endif
}

void TScanJob::run()
{
#if TUVO_HAVE_SANE
    SANE_Handle handle = nullptr;
    SANE_Status status = sane_open(QFile::encodeName(m_device).constData(), &handle);
    if (status != SANE_STATUS_GOOD) {
        emit ended(false, saneText(status));
        return;
    }
    m_batch = isFeeder(currentSource(handle));
    m_handle = handle;
    QString error;
    int pages = 0;
    while (!m_cancelled) {
        status = sane_start(handle);
        // An empty feeder is the normal end after at least one page: with three sheets the fourth
        // start gets here. Before the first page it is an error.
        if (status == SANE_STATUS_NO_DOCS && pages > 0)
            break;
        if (status != SANE_STATUS_GOOD) {
            if (status != SANE_STATUS_CANCELLED)
                error = saneText(status);
            break;
        }
        SANE_Parameters p;
        // A device that sends the colours as separate frames does not mark the first one as the
        // last, and is refused here.
        if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD || !p.last_frame) {
            error = saneText(SANE_STATUS_UNSUPPORTED);
            break;
        }
        const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : -1;
        if (expected > kMaxPageBytes) {
            error = saneText(SANE_STATUS_NO_MEM);
            break;
        }
        QByteArray bytes;
        bytes.reserve(expected > 0 ? expected : 1 << 20);
        QByteArray chunk(64 * 1024, '\0');
        for (;;) {
            SANE_Int length = 0;
            status = sane_read(handle, reinterpret_cast<SANE_Byte*>(chunk.data()), SANE_Int(chunk.size()), &length);
            if (status != SANE_STATUS_GOOD)
                break;
            bytes.append(chunk.constData(), length);
            // Checked while reading too, because a device that announces no line count has
            // expected at -1, which passes the check above.
            if (bytes.size() > kMaxPageBytes) {
                status = SANE_STATUS_NO_MEM;
                break;
            }
            if (expected > 0)
                emit progress(int(bytes.size() * 100 / expected));
        }
        // EOF is the regular end of a page. After any other status the partial page is dropped,
        // not emitted.
        if (status != SANE_STATUS_EOF) {
            if (status != SANE_STATUS_CANCELLED)
                error = saneText(status);
            break;
        }
        const QImage image = pageImage(p, bytes);
        if (image.isNull()) {
            error = saneText(SANE_STATUS_UNSUPPORTED);
            break;
        }
        ++pages;
        emit imageAcquired(image, m_batch);
        if (!m_batch)
            break;
    }
    m_handle = nullptr;
    sane_cancel(handle);
    sane_close(handle);
    // Sent after the device is closed, so the receiver may unload the library or start another
    // run. An error outweighs a cancellation.
    emit ended(m_cancelled && error.isEmpty(), error);
#else
    emit ended(false, QString());
#endif
}

} // namespace tuvo
