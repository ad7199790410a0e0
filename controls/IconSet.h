#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>

namespace tuvo {

class TImageList;

// The program's one icon set: resources/icons/iconmap.tsv, built in at ":/icons/", says
// which drawing shows each numbered icon (per list size) and each command that has no
// number; the drawings are SVG files rendered at the size asked for, so they stay sharp at
// any scale. Disabled and hover looks are made from the normal picture.
class IconSet {
public:
    // The lists of numbered icons hold this many pictures (15 columns by 19 rows in the
    // strips they replace); numbers nothing names stay empty pictures.
    static constexpr int kNumberedIcons = 285;

    enum class Look { Normal, Disabled, Hover };

    // The built-in set (read once).
    static const IconSet& builtIn();
    // A set from map text (the iconmap.tsv format) whose files lie under folder.
    static IconSet fromMap(const QString& mapText, const QString& folder);

    // The resource path of the drawing of icon number at a list size (16 or 32), or empty.
    QString fileFor(int size, int number) const;
    // The same for a command's name.
    QString fileFor(int size, const QString& name) const;
    QList<int> numbers(int size) const;
    QStringList names() const;
    // What the map says the icon shows.
    QString what(int size, const QString& key) const;

    // The picture at size x size pixels (times the device pixel ratio), transparent where
    // empty; null when the key is not mapped or its file cannot be drawn.
    QImage render(int size, int number, Look look = Look::Normal, qreal scale = 1.0) const;
    QImage render(int size, const QString& name, Look look = Look::Normal, qreal scale = 1.0) const;
    // A command's icon with its 16- and 32-pixel pictures and their disabled looks.
    QIcon actionIcon(const QString& name) const;

    // Fills a list (cleared first) with every numbered icon at the list's size in one look:
    // always kNumberedIcons pictures, so an icon's number is its index.
    void fillImageList(TImageList& list, Look look) const;

private:
    QString resolve(int size, const QString& icon) const;
    QImage renderFile(const QString& file, int size, Look look, qreal scale) const;

    QString m_folder;
    // key "16:20", "32:141" or "16:EditNewIndi" -> the icon column and the what column.
    QHash<QString, QString> m_icons;
    QHash<QString, QString> m_what;
};

// The disabled and hover looks of a picture, made from it.
QImage disabledLook(const QImage& image);
QImage hoverLook(const QImage& image);

} // namespace tuvo
