#pragma once

#include <QByteArray>
#include <QString>

// Placing a downloaded item: the checks every download passes before it is kept (the
// publisher's signature, and the file's own format) and the per-user file it becomes.
namespace tuvo {

class TDownloadableItem;

// The name the item's file has once installed: the download's base name reduced to
// letters, digits, "-", "_" and "." (no leading "."), with the extension of its category
// (".lng", ".pdf", ".so"); empty for a category that installs no file.
QString InstalledFileName(const TDownloadableItem& item);
// Where that file goes: the per-user data folder (plug-ins in its "plugins" folder).
QString InstalledFilePath(const TDownloadableItem& item);

// Whether the Ed25519 signature (base64) was made over the bytes with the secret key that
// belongs to the public key (base64, 32 bytes). False for any malformed part.
bool VerifySignature(const QByteArray& bytes, const QString& signatureBase64, const QString& publicKeyBase64);

// Whether the downloaded bytes are what the item's category promises; *why says what is
// wrong otherwise.
bool CheckDownloadedFile(const TDownloadableItem& item, const QByteArray& bytes, QString* why);

// Writes the bytes to the item's per-user file (replacing an earlier copy at once, never
// leaving half a file); false with *error.
bool PlaceDownloadedFile(const TDownloadableItem& item, const QByteArray& bytes, QString* error);

} // namespace tuvo
