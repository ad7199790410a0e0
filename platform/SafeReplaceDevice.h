#pragma once

#include "platform/SafeReplace.h"

#include <QIODevice>

namespace tuvo {

// A write-only device over a SafeReplace, for writers that take a QIODevice: what they
// write streams into the temporary file, and the target changes only with commit(). It
// counts its position as a file does (pos() is the bytes written); it cannot seek or read.
//
//     SafeReplaceDevice out(path);
//     render(out);
//     if (!out.commit()) report(out.errorText());
class SafeReplaceDevice : public QIODevice {
public:
    explicit SafeReplaceDevice(const QString& targetPath, SafeReplace::Options options = {});

    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override { return written_; }

    bool commit();
    void abandon();
    const QString& errorText() const { return file_.errorText(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 count) override;

private:
    SafeReplace file_;
    qint64 written_ = 0;
};

} // namespace tuvo
