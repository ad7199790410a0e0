/*
 * Decides where a downloaded manual, language file or plug-in goes, checks its contents and writes
 * it there. The name is built from the item's address and category, and the same name later serves
 * to find the installed copy again. VerifySignature, CheckDownloadedFile and PlaceDownloadedFile
 * do not call one another: the last writes whatever bytes it gets, so both checks belong before
 * it.
 */
#include "shell/updates/UpdateInstall.h"

#include "settings/LanguageFile.h"
#include "settings/ProgramFiles.h"
#include "shell/updates/DownloadableItem.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sodium.h>

namespace tuvo {

namespace {

// An empty result marks a category that is not installed as a file; InstalledFileName and
// InstalledFilePath pass that emptiness on.
QString extensionOf(const QString& category)
{
    if (category == QLatin1String("language"))
        return QStringLiteral(".lng");
    if (category == QLatin1String("manual"))
        return QStringLiteral(".pdf");
    if (category == QLatin1String("plugin"))
        return QStringLiteral(".so");
    return {};
}

} // namespace

QString InstalledFileName(const TDownloadableItem& item)
{
    const QString extension = extensionOf(item.category);
    if (extension.isEmpty())
        return {};
    // The extension comes from the category, not the address: a plug-in offered as "my
    // pack.v2.zip" becomes "my_pack.v2.so". Replacing every other character also removes path
    // separators, so the name stays inside its folder.
    QString base = QFileInfo(DownloadFileName(item.enclosure_url)).completeBaseName();
    for (QChar& c : base)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_' && c != u'.')
            c = u'_';
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    base.truncate(100);
    if (base.isEmpty())
        base = QStringLiteral("download");
    return base + extension;
}

QString InstalledFilePath(const TDownloadableItem& item)
{
    const QString name = InstalledFileName(item);
    if (name.isEmpty())
        return {};
    QString folder = programLocations().dataFolder;
    if (item.category == QLatin1String("plugin"))
        folder += QStringLiteral("/plugins");
    return folder + u'/' + name;
}

bool VerifySignature(const QByteArray& bytes, const QString& signatureBase64, const QString& publicKeyBase64)
{
    if (sodium_init() < 0)
        return false;
    // Strict decoding refuses stray characters, which Qt would otherwise skip silently.
    const auto strict = QByteArray::AbortOnBase64DecodingErrors;
    const auto signature = QByteArray::fromBase64Encoding(signatureBase64.trimmed().toLatin1(), strict);
    const auto key = QByteArray::fromBase64Encoding(publicKeyBase64.trimmed().toLatin1(), strict);
    // libsodium takes no lengths for the signature and key and reads 64 and 32 bytes, so shorter
    // buffers would be read past their end.
    if (!signature || !key || signature.decoded.size() != crypto_sign_BYTES
        || key.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
                                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       std::size_t(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(key.decoded.constData()))
           == 0;
}

bool CheckDownloadedFile(const TDownloadableItem& item, const QByteArray& bytes, QString* why)
{
    const auto fail = [why](const char* reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    if (item.category == QLatin1String("manual"))
        return bytes.startsWith("%PDF-") ? true : fail("the manual is no PDF file");
    if (item.category == QLatin1String("language"))
        return !readLanguageFile(bytes).entries.empty() ? true : fail("the language file holds no texts");
    // The literal is split because "\x7fE" would be read as one longer hex escape.
    if (item.category == QLatin1String("plugin"))
        return bytes.startsWith("\x7f" "ELF") ? true : fail("the plug-in is no shared library");
    return fail("nothing of this kind is installed");
}

bool PlaceDownloadedFile(const TDownloadableItem& item, const QByteArray& bytes, QString* error)
{
    const QString path = InstalledFilePath(item);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("no folder for ") + path;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing copy intact. The permissions are set after commit, when path names
    // the new file.
    QSaveFile file(path);
    // Nobody else may change what the program later loads or reads.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace tuvo
