#pragma once

#include <QImage>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

// Scanners and cameras through SANE, an optional part of the program: built without it,
// ScannersAvailable() is false and no device is listed. Every scan uses the device's
// default options.
namespace tuvo {

struct ScannerDevice {
    QString name;   // what opens it
    QString vendor; // the manufacturer
    QString type;   // the product family ("flatbed scanner")
    QString model;  // the product name
};

// True when the program was built with scanner support.
bool ScannersAvailable();

// The caption of a device in the list: the product name, a line break, then manufacturer and
// product family; a manufacturer named exactly "Standard" leaves the second line empty.
QString ScannerCaption(const ScannerDevice& device);

// The title and file of the count-th image of a scan run (counted from 1) in folder: the
// title alone for the only image of a single scan, else the title and the number in
// brackets; the number grows past files that exist. So a single scan titled Scan is saved
// as Scan.bmp, or Scan (2).bmp when that exists; a batch as Scan (1).bmp, Scan (2).bmp...
struct ScanTarget {
    QString title;
    QString file;
};
ScanTarget ScanFileName(const QString& folder, const QString& title, int count, bool single);

// The scanner library, loaded while the object lives (the wizard holds one while its
// scanner pages are in use).
class ScannerSession {
public:
    ScannerSession();
    ~ScannerSession();
    ScannerSession(const ScannerSession&) = delete;
    ScannerSession& operator=(const ScannerSession&) = delete;

    // The devices attached now; error gets the library's complaint when listing failed.
    std::vector<ScannerDevice> devices(QString* error = nullptr) const;

private:
    bool m_loaded = false;
};

// One scan run on a device: a single image from a flatbed, every page from a document
// feeder. Images reach the caller by queued signals; cancel() stops the device.
class TScanJob final : public QThread {
    Q_OBJECT
public:
    explicit TScanJob(QString device, QObject* parent = nullptr);
    ~TScanJob() override;

    void cancel();
    // The device feeds several pages (known once the device is open).
    bool batch() const { return m_batch; }

signals:
    // How much of the current page has arrived, 0 to 100.
    void progress(int percent);
    void imageAcquired(const QImage& image, bool batch);
    // The run ended: failed with the device's complaint (empty when it ended well or was
    // cancelled).
    void ended(bool cancelled, const QString& error);

protected:
    void run() override;

private:
    QString m_device;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_batch{false};
    std::atomic<void*> m_handle{nullptr};
};

} // namespace tuvo
