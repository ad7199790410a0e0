#pragma once

#include "model/Record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace tuvo {

class TParserObjects;
class TParserTree;
class TextMeasurer;
struct FontSpec;

// A shared note. It belongs to the tree; records point to it and count their attachments
// in usage, so that an editor can tell when nothing uses the note any more.
class TNote final : public TRecord {
public:
    // Joins the tree's note list (and its id table while a file is read).
    explicit TNote(const QByteArray& id = QByteArray());
    ~TNote() override;

    // One line for lists: the first line, " ..." after it when more follow. With a measurer
    // and a font the line is cut to width pixels, ending in " ...".
    QString shorttext(const TextMeasurer* canvas = nullptr, const FontSpec* font = nullptr,
                      int width = 0) const;

    // Notes have no script functions.
    void PerformMethod(TParserTree&) const {}
    static std::unique_ptr<TParserObjects> getProperties();
    // Property paths: "TEXT" is every line, each followed by a line break.
    QString GetInfo(const QString& path) const;
    int GetInfoCount(const QString& path) const;
    // "TEXT": the value becomes the one line of the note (no stamp, no tree mark).
    void SetInfo(const QString& path, const QString& value);

    QStringList Text;
    TRestrictionNotice restriction = resNone;
    // The sources the note's text cites (a GEDCOM note may carry citations); owned,
    // nullptr without.
    std::unique_ptr<TSourceCits> Citations;
    bool export_tag = false;
    int usage = 0;
    QByteArray export_id;
};

extern long debugNOTEcounter;

// A text as lines of a note or title: CR LF, CR and LF each end a line, so that no line
// holds a line break (a saved file would otherwise get lines the reader takes for new
// records). A text without line break is one line, also the empty text.
QStringList TextToLines(const QString& text);

// A label fitted into a width: with a measurer and a font, characters go from the end of
// the text until text and mark fit, and the mark then becomes " ..." to show the cut.
QString FitShortText(QString text, QString mark, const TextMeasurer* canvas, const FontSpec* font, int width);

} // namespace tuvo
