/*
 * Ties a note's lifetime to the tree's note list and prepares note text for display and storage.
 * The constructor joins the list and the destructor leaves it, so a note is in the list for as
 * long as it lives. shorttext passes the first line to FitShortText, which other labels can use as
 * well.
 */
#include "model/Note.h"

#include "formula/ParserObjects.h"
#include "model/FamTreeDisposal.h"
#include "model/RecordJoin.h"
#include "model/RecordChanges.h"
#include "model/RecordSort.h"
#include "model/SourceCit.h"
#include "platform/TextMeasurer.h"

namespace tuvo {

long debugNOTEcounter = 0;

TNote::TNote(const QByteArray& id)
{
    ++debugNOTEcounter;
    detail::joinTree(&TFamTree::Notes, this, id);
}

TNote::~TNote()
{
    // Announced first, while the note's text and citations are still there.
    AnnounceRecordFreed(this);
    detail::countDown(debugNOTEcounter);
    // The list holds plain pointers, so its citations are deleted here before the list itself
    // goes.
    if (Citations)
        for (TSourceCit* cit : *Citations)
            delete cit;
    detail::leaveTree(&TFamTree::Notes, this);
}

QString FitShortText(QString text, QString mark, const TextMeasurer* canvas, const FontSpec* font, int width)
{
    // Text and mark are measured together, anew after each cut because the mark may have grown. If
    // nothing fits, the bare " ..." remains.
    if (canvas && font)
        while (!text.isEmpty() && canvas->textWidth(*font, QString(text + mark)) > width) {
            text.chop(1);
            mark = QStringLiteral(" ...");
        }
    return text + mark;
}

QStringList TextToLines(const QString& text)
{
    // CR LF must be replaced before the lone CR, or "a\r\nb" would give an empty line between a
    // and b.
    QStringList lines = QString(text)
                            .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                            .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                            .split(QLatin1Char('\n'));
    // A final line break ends the last line; it starts no empty one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString TNote::shorttext(const TextMeasurer* canvas, const FontSpec* font, int width) const
{
    return FitShortText(Text.isEmpty() ? QString() : Text.first(),
                        Text.size() > 1 ? QStringLiteral(" ...") : QString(), canvas, font, width);
}

std::unique_ptr<TParserObjects> TNote::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("TEXT"), vtString, 5201);
    return catalogue;
}

// ---- TNotes -------------------------------------------------------------------------------

void TNotes::HashPrepare()
{
    // An id table that already exists is left as it is.
    if (!IDhashTable)
        TRecordList<TNote>::HashPrepare();
}

void TNotes::SortAlpha()
{
    SortList(list, [](const TNote* a, const TNote* b) { return NotesSortAlpha(a, b); });
}

} // namespace tuvo
