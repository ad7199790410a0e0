#include "platform/SafeReplaceDevice.h"

namespace tuvo {

SafeReplaceDevice::SafeReplaceDevice(const QString& targetPath, SafeReplace::Options options)
    : file_(targetPath, options)
{
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool SafeReplaceDevice::seek(qint64 pos)
{
    // Only where the next byte goes anyway: what is written cannot be gone back over.
    return pos == written_ && QIODevice::seek(pos);
}

qint64 SafeReplaceDevice::writeData(const char* data, qint64 count)
{
    // The first failure stays with the file and commit() reports it.
    if (!file_.write(QByteArrayView(data, count)))
        return -1;
    written_ += count;
    return count;
}

bool SafeReplaceDevice::commit()
{
    close();
    return file_.commit();
}

void SafeReplaceDevice::abandon()
{
    close();
    file_.abandon();
}

} // namespace tuvo
