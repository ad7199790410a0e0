/*
 * Makes damaged variants of formulas, GEDCOM files, style sheets, layout files and binary files.
 * The functions share one scheme: start from a generated text or a seed, apply a small random
 * number of edits and append the result to the list. The random source is passed in and advanced
 * by each call, so results depend on its state and on the order of the calls. Loops that can
 * shrink their input check that enough is left before drawing a position.
 */
#include "tools/fuzz/DamagedInputs.h"

namespace tuvo::fuzz {

QStringList damagedFormulas(int count, std::mt19937& rng)
{
    static const char* const pieces[] = {
        "(",
        ")",
        "\"",
        ",",
        "-",
        "+",
        "*",
        "/",
        "^",
        "&",
        "=",
        "<>",
        "%",
        ".",
        " ",
        "1",
        "9",
        "0.5",
        "E",
        "x",
        "[",
        "]",
        "\r\n",
        "REPT(",
        "FACT(",
        "TEXT(",
        "ROMAN(",
        "IF(",
        "SUBSTITUTE(",
        "32767",
        "1000000",
        "\"0.0E+00;#,##0\"",
        "\"dd.mm.yyyy hh:mm\"",
        "DATE(",
        "MID(",
        "NAMEMATCH(",
        "POWER(",
        "LCM(",
        "\xc3\xa9",
        "\xf0\x9f\x98\x80",
    };
    // The generator has its own random stream, but the nesting depth comes from rng, so a
    // different rng also changes the formulas before any damage.
    FormulaGenerator generator(99);
    // The bounds of the distribution are inclusive, hence n - 1; n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString text = generator.expression(1 + pick(3));
        for (int m = 1 + pick(6); m > 0; --m) {
            // The + 1 lets the position be the end of the text, so a piece can also be appended
            // and an emptied text still has a valid position.
            const int at = pick(int(text.size()) + 1);
            switch (pick(3)) {
            case 0:
                text.insert(at, QString::fromUtf8(pieces[pick(std::size(pieces))]));
                break;
            case 1:
                text.remove(at, 1 + pick(3));
                break;
            default:
                text.replace(at, 1, QString::fromUtf8(pieces[pick(std::size(pieces))]));
                break;
            }
        }
        texts.append(text);
    }
    return texts;
}

QList<QByteArray> damagedGedcomFiles(const QList<QByteArray>& seeds, int count, QRandomGenerator& rng)
{
    QList<QByteArray> files;
    // Without seeds the result is empty, and the check also keeps the modulo below from dividing
    // by zero. With three seeds, round 4 takes seed 1.
    for (int round = 0; round < count && !seeds.isEmpty(); ++round) {
        QList<QByteArray> lines = seeds[round % seeds.size()].split('\n');
        const int mutations = 1 + int(rng.bounded(8u));
        for (int m = 0; m < mutations && !lines.isEmpty(); ++m) {
            const qsizetype at = qsizetype(rng.bounded(std::uint32_t(lines.size())));
            // Fetched anew for each damage, because removing or inserting a line moves the list's
            // elements and makes an old reference invalid.
            QByteArray& line = lines[at];
            switch (rng.bounded(5u)) {
            case 0: // a changed byte
                if (!line.isEmpty())
                    line[qsizetype(rng.bounded(std::uint32_t(line.size())))] = char(rng.bounded(256u));
                break;
            case 1: // a line lost
                lines.removeAt(at);
                break;
            case 2: // a line doubled
                lines.insert(at, line);
                break;
            case 3: // a deeper or shallower level
                // Looks at the first character only, so of a two-digit level just the first digit
                // changes. The draw can give the old digit again, which leaves the line as it was.
                if (!line.isEmpty() && line[0] >= '0' && line[0] <= '8')
                    line[0] = char('0' + rng.bounded(10u));
                break;
            default: // a line cut short
                // The new length runs from 0 to the full size; the + 1 also keeps the bound above
                // zero for an empty line.
                line.truncate(qsizetype(rng.bounded(std::uint32_t(line.size() + 1))));
            }
        }
        files.append(lines.join('\n'));
    }
    return files;
}

QString styleSheetSeed()
{
    // Quotes, brackets, an entity and a comment are all here so that a single lost or added
    // character can leave one of them unbalanced.
    return QStringLiteral(
        "/* x */ body { font-family:\"Arial\"; font-size:9pt; color:#000000 }\n"
        ".indi {\n  padding-top:1mm;\n  -tuvo-define:flag0 \"SEX=&quot;M&quot;\";\n"
        "  box-shadow: 1mm 1mm 0.5mm rgba(0,0,0,0.75);\n  background-image:url(\"a (b).png\");\n}\n"
        ".indi[flag0] .LASTNAME:before { content:\"x\"; }\n.lines { border-width :0.2mm; }\n");
}

QStringList damagedStyleSheets(const QString& seed, int count, QRandomGenerator& rng)
{
    const QString alphabet = QStringLiteral("{}();:\"\\/*[]#.,- \n\r0123456789abcdefrgb(");
    QStringList sheets;
    for (int round = 0; round < count; ++round) {
        QString text = seed;
        const int edits = 1 + int(rng.bounded(8));
        // Removals can use up a short text, and a position cannot be drawn from an empty one.
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const qsizetype at = rng.bounded(int(text.size()));
            switch (rng.bounded(3)) {
            case 0:
                text.remove(at, 1 + rng.bounded(5));
                break;
            case 1:
                text.insert(at, alphabet[rng.bounded(int(alphabet.size()))]);
                break;
            default:
                text[at] = alphabet[rng.bounded(int(alphabet.size()))];
            }
        }
        sheets.append(text);
    }
    return sheets;
}

QList<QByteArray> damagedLayoutFiles(const QByteArray& seed, int count, QRandomGenerator& rng)
{
    const QByteArray alphabet = "<>/\"'=&;{}()[]:.# \r\n-tuvo0123456789abcdefmpx";
    QList<QByteArray> files;
    for (int round = 0; round < count; ++round) {
        QByteArray bytes = seed;
        // The upper bound of bounded(1, 10) is exclusive, so there are 1 to 9 edits.
        for (int e = int(rng.bounded(1, 10)); e > 0 && !bytes.isEmpty(); --e) {
            const qsizetype at = rng.bounded(int(bytes.size()));
            switch (rng.bounded(4)) {
            case 0:
                bytes.remove(at, rng.bounded(1, 40));
                break;
            case 1:
                bytes.insert(at, alphabet[rng.bounded(int(alphabet.size()))]);
                break;
            case 2:
                bytes[at] = char(rng.bounded(256));
                break;
            default:
                // Copies 1 to 59 bytes from a random place, fewer if the data ends sooner. Nine
                // such edits add at most 531 bytes, which keeps the size bounded.
                bytes.insert(at, bytes.mid(rng.bounded(int(bytes.size())), rng.bounded(1, 60)));
            }
        }
        files.append(bytes);
    }
    return files;
}

QList<QByteArray> damagedBinaryFiles(const QByteArray& seed, int count, QRandomGenerator& rng)
{
    // Values at the limits of signed, unsigned and 16-bit numbers, where size and offset
    // calculations tend to overflow.
    static const quint32 extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 0x10000};
    QList<QByteArray> files;
    for (int round = 0; round < count; ++round) {
        QByteArray bytes = seed;
        // With more than 4 bytes left, the position is at most size - 5, so the four-byte write
        // below stays inside. A seed of 4 bytes or fewer is returned unchanged.
        for (int e = int(rng.bounded(1, 6)); e > 0 && bytes.size() > 4; --e) {
            const int at = int(rng.bounded(int(bytes.size()) - 4));
            switch (rng.bounded(4)) {
            case 0:
                bytes[at] = char(rng.bounded(256));
                break;
            case 1: {
                const quint32 value = extremes[rng.bounded(int(std::size(extremes)))];
                // Writes the lowest byte first: 0x10000 becomes 00 00 01 00. The position need not
                // be a multiple of four, so the value may straddle two fields.
                for (int b = 0; b < 4; ++b)
                    bytes[at + b] = char((value >> (8 * b)) & 0xFF);
                break;
            }
            case 2:
                // Keeps at least four bytes; if exactly four remain, the loop ends.
                bytes.truncate(at + 4);
                break;
            default:
                bytes.insert(at, bytes.mid(rng.bounded(int(bytes.size())), rng.bounded(1, 40)));
            }
        }
        files.append(bytes);
    }
    return files;
}

} // namespace tuvo::fuzz
