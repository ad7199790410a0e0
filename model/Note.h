#pragma once

#include "model/Record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tuvo {

// A shared note. It belongs to the tree; records point to it and count their attachments
// in usage, so that an editor can tell when nothing uses the note any more.
class TNote final : public TRecord {
public:
    // Joins the tree's note list (and its id table while a file is read).
    explicit TNote(const QByteArray& id = QByteArray());
    ~TNote() override;

    // Property paths: "TEXT" is every line, each followed by a line break.
    QString GetInfo(const QString& path) const;
    int GetInfoCount(const QString& path) const;
    // "TEXT": the value becomes the one line of the note (no stamp, no tree mark).
    void SetInfo(const QString& path, const QString& value);

    QStringList Text;
    TRestrictionNotice restriction = resNone;
    bool export_tag = false;
    int usage = 0;
    QByteArray export_id;
};

} // namespace tuvo
