/*
 * Draws a sheet of frames in a fill and a line colour and saves it as a PNG file, drawing only
 * after all arguments have been accepted.
 */
#include "layout/draw/FrameSheet.h"
#include "layout/template/CSS.h"
#include "tools/cli/Cli.h"

#include <QRegularExpression>
#include <QSaveFile>

namespace tuvo::cli {

int runFrames(const QStringList& arguments)
{
    const Command& self = command("frames");
    // The lowest byte is red: 0xE0F8FF has red FF, green F8 and blue E0, which --fill would take
    // as #FFF8E0.
    TColor fill = 0xE0F8FF; // cream
    TColor line = 0x804020; // dark blue
    QStringList positional;
    static const QRegularExpression colourText(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--fill") || a == QLatin1String("--line")) {
            // A missing value becomes an empty string, which the pattern rejects.
            const QString value = i + 1 < arguments.size() ? arguments[++i] : QString();
            if (!colourText.match(value).hasMatch())
                return usageError(self, a + QStringLiteral(" needs a colour #RRGGBB"));
            (a == QLatin1String("--fill") ? fill : line) = HTMLtoColor(QStringView(value).mid(1));
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(self, QStringLiteral("unknown option ") + a);
        } else {
            positional << a;
        }
    }
    if (positional.size() != 1)
        return positionalError(self, positional, 1, QStringLiteral("needs OUT"));
    const QImage sheet = DrawFrameSheet(fill, line);
    QSaveFile file(positional[0]);
    // QSaveFile replaces the target only in commit(), so a failed open or save stops the chain and
    // leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || !sheet.save(&file, "PNG") || !file.commit()) {
        err() << "tuvo-cli frames: cannot write " << positional[0] << ": " << file.errorString() << Qt::endl;
        return ExitBadInput;
    }
    return ExitOk;
}

} // namespace tuvo::cli
