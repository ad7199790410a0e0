// The table of subcommands. Each lives in a file of its own (Cmd*.cpp).
#include "tools/cli/Cli.h"

namespace tuvo::cli {

// Ties each subcommand's name and help texts to the function that runs it. The functions are
// declared here, not in a header, so a definition must keep this namespace and parameter list or
// the program does not link. A new command needs a declaration here and a row in the table. The
// table is the one place the names are kept: runPictureToSvg, for one, fetches its own row with
// command("picture-to-svg"), so renaming a row means changing such a lookup as well.
int runGenerate(const QStringList& arguments);
// By the usual convention the "--" in its usage ends the options, so that a formula such as -1+2
// is not taken for one.
int runEval(const QStringList& arguments);
int runGedcomStats(const QStringList& arguments);
// Its help refers to that of gedcom stats for --line-pieces, so the explanation there has to stay.
int runGedcomDump(const QStringList& arguments);
// Stops before a tree is built, so its seconds set against those of gedcom stats on the same file
// show roughly what building the tree costs.
int runGedcomLex(const QStringList& arguments);
// The file written by --id-map is the one gedcom compare takes under the same option: the old id
// first, then the new one.
int runGedcomWrite(const QStringList& arguments);
// Compares two trees that both came through the reader. A line dropped at the first reading is
// missing from both and makes no difference here; gedcom compare, which works on the lines of the
// two files, can list it.
int runGedcomRoundtrip(const QStringList& arguments);
// CompareGedcomFacts looks an old id up only in the map when it is given one. An id the map lacks
// is not tried unchanged: its record stays without a partner. Without a map, equal ids are
// partners.
int runGedcomCompare(const QStringList& arguments);
int runGedcomDuplicates(const QStringList& arguments);
int runFrames(const QStringList& arguments);
int runPictureToSvg(const QStringList& arguments);
int runOutput(const QStringList& arguments);
// The titles it lists are what the output command takes after --bookmark.
int runBookmarks(const QStringList& arguments);
int runLayoutPreview(const QStringList& arguments);
int runLayoutImport(const QStringList& arguments);
int runExport(const QStringList& arguments);
// The "..." in its usage stands for the values spelled out in the row of export, so a change to
// those options there concerns both commands.
int runPortable(const QStringList& arguments);
int runMediaMetadata(const QStringList& arguments);
// Handed to the row of output as a function, not called there, so building the table does not make
// the text.
QString outputKindsHelp();

// The rows stay in the order written here. A name may hold a blank, as "gedcom stats" does, and is
// still one name: a lookup has to compare both words, since "gedcom" alone matches no row.
std::span<const Command> commands()
{
    // Static, because the returned span only points at the rows and would dangle with a local
    // array. It is filled on the first call and constant afterwards, so later calls give the same
    // rows. Rows that leave out the last value get that member's default.
    static const Command table[] = {
        {"generate", "PERSONS OUT [--seed N] [--lf]",
         "Writes a synthetic UTF-8 GEDCOM file of PERSONS persons (deterministic by seed; '-' for "
         "standard output).",
         runGenerate},
        {"eval", "[--code] [--] FORMULA",
         "Evaluates a formula without record values and prints its value as text; with --code prints "
         "its canonical text instead. A formula error goes to standard error (exit 2).",
         runEval},
        {"gedcom stats", "FILE [--line-pieces BYTES]",
         "Reads a GEDCOM file and prints one 'key: value' line per count: charset, producer, every "
         "record kind, log-problems, seconds, peak-rss-mb. --line-pieces: the size of the pieces in "
         "which a large file's lines are split ahead on a thread (0: none).",
         runGedcomStats},
        {"gedcom dump", "FILE [--line-pieces BYTES]",
         "Reads a GEDCOM file and prints its canonical dump: one fact per line, records in list "
         "order, links named by kind and position (INDI#3); lines about the file start with 'file'. --line-pieces as for gedcom stats.",
         runGedcomDump},
        {"gedcom write", "FILE OUT [--charset utf8|ansi|ansel] [--id-map MAP] [--unknown-tags notes|drop] "
         "[--repeatable] [--threads N]",
         "Reads a GEDCOM file and writes the tree again as OUT (UTF-8 unless --charset names "
         "another character set). --id-map writes each record's old and new id, one line per record; "
         "--unknown-tags says whether the reader keeps unknown lines as notes (the default) or drops them; "
         "--repeatable takes the header's time from a fixed clock and new UIDs from a counter, so that "
         "two writes of one file are the same bytes; --threads sets how many threads format large trees "
         "(1: none), for measurements.",
         runGedcomWrite},
        {"gedcom roundtrip", "FILE [--charset utf8|ansi|ansel]",
         "Reads a GEDCOM file, writes it, reads the result and compares the canonical dumps of "
         "both trees (exit 3 on a difference).",
         runGedcomRoundtrip},
        {"gedcom compare", "ORIGINAL WRITTEN [--id-map MAP]",
         "Reads both GEDCOM files line by line and lists the facts the written file lost, changed or "
         "added, per record (matched through the id map of gedcom write, else by id), with a count per "
         "kind; exit 3 when a difference is not one of the kinds writing may make.",
         runGedcomCompare},
        {"gedcom lex", "FILE",
         "Reads a GEDCOM file without building a tree: splits its lines and looks up their tags, then "
         "prints the number of lines, of lines with an unknown tag and of distinct tags, seconds and "
         "peak-rss-mb (the floor that reading the file into a tree is measured against).",
         runGedcomLex},
        {"gedcom duplicates", "FILE",
         "Reads a GEDCOM file and runs the duplicate search of the program's window over it: the "
         "persons sharing a UID, else the similar ones, then sorted as the window lists them. Prints "
         "the number of persons and of couples of each kind, the seconds of the search and of the "
         "sorting, and peak-rss-mb.",
         runGedcomDuplicates},
        {"export",
         "FILE OUT [--select all|ancestors:ID|descendants:ID|relatives:ID] [--living all|name|surname|remove]"
         " [--confidential] [--no-notes] [--no-sources] [--media all|urls|none]",
         "Writes the chosen persons of a family file as a UTF-8 GEDCOM file, as the export wizard does: "
         "living persons kept, reduced to name or surname, or left out; --confidential leaves confidential "
         "data out; media links all, web links only or none. Prints the number of persons written.",
         runExport},
        {"portable",
         "FILE DIR [--select ...] [--living ...] [--confidential] [--no-notes] [--no-sources] [--media ...]"
         " [--with-media] [--program PATH]",
         "Makes a portable copy into DIR: the chosen persons as '<name> To Go.ged', the program (PATH, "
         "else 'tuvo' beside tuvo-cli), plug-ins, language files, manuals, with --with-media the media "
         "files, and the portable settings file. Exit 2 when a file could not be copied.",
         runPortable},
        {"frames", "OUT.png [--fill #RRGGBB] [--line #RRGGBB]",
         "Draws the built-in decorative frames, colourised with the fill and line colours, each in a "
         "wide, a square and a tall box, into a PNG picture.",
         runFrames},
        {"picture-to-svg", "IN OUT",
         "Converts a Windows metafile (EMF or WMF) into SVG ('-' for standard input or output); exit 2 when "
         "it "
         "cannot. The program runs it in a child process, so a damaged metafile cannot harm it.",
         runPictureToSvg},
        {"output",
         "KIND FAMILY.ged [--person ID]... [--events TAG,...] [--layout NAME] [--layout-folder DIR]"
         " --out FILE [--dpi N] | --bookmark TITLE FAMILY.ged [--layout NAME] [--layout-folder DIR] --out "
         "FILE"
         " [--dpi N] | ... --print-to FILE.pdf [--pages FROM-TO] [--copies N] [--collate] [--paper A4]"
         " [--landscape] [--margins MM|L,T,R,B] [--overlap MM] [--language en|de]",
         "Writes a chart, report or book of the family file as PDF, SVG, HTML, RTF, text or a BMP, JPEG, "
         "TGA or GIF picture at N dpi (by the extension of FILE; a picture's resolution is lowered to keep "
         "it "
         "within 32767 pixels a side and 64 MB): of kind KIND (\"AncestorsTree\") for the persons of the "
         "GEDCOM ids, or as the saved bookmark of that title describes it. --print-to prints the pages "
         "(a tree: its poster sheets) to the PDF printer, as the chart window's Print does. --language "
         "chooses the language of the output's "
         "texts (English by default). Exit 1 for a "
         "kind "
         "that cannot be made yet or a format it does not offer, 2 for an unknown person, layout or "
         "bookmark.",
         runOutput, outputKindsHelp},
        {"bookmarks", "FAMILY.ged",
         "Lists the saved outputs (bookmarks) of the family file: kind and title, one per line.",
         runBookmarks},
        {"layout preview", "FILE OUT.png [--size 48|96]",
         "Draws the preview of a layout file (.TuvoChartLayout or .TuvoReportLayout) as the save-layout "
         "dialog makes it, 48 pixels square unless --size says 96, into a PNG picture.",
         runLayoutPreview},
        {"layout import", "FOLDER",
         "Converts every old layout (*.layout) in FOLDER into chart and report layouts beside it, as the "
         "import wizard does, and prints its line for each; exit 2 when one failed.",
         runLayoutImport},
        {"media metadata", "PICTURE",
         "Prints the metadata the program reads from a JPEG picture (EXIF, IPTC, XMP), one 'key=value' line "
         "each (a zero character as \\0), then one 'region X Y WIDTH HEIGHT NAME' line per face region, in "
         "fractions of the picture. Exit 2 when the file cannot be read.",
         runMediaMetadata},
    };
    // The span takes its length from the array, so an added row needs no count changed.
    return table;
}

} // namespace tuvo::cli
