/*
 * Holds the LDS temple codes in memory and edits the ini file they come from. Loading fills the
 * global LDSTemples from the file, or from the table below when the file has no entries. The
 * functions that change the file leave that list alone: each reads the whole document, alters it
 * and writes it back. Reading takes the file findProgramFile finds, while writing goes to the data
 * folder, so the first change to a shipped file makes a copy there. CreateLDSTempleFile is the one
 * that carries the list from memory into the file.
 */
#include "model/TempleFile.h"

#include "platform/CodePages.h"
#include "platform/IniFile.h"
#include "settings/ProgramFiles.h"

#include <QDir>
#include <QSet>

#include <memory>
#include <optional>

namespace tuvo {

// The size comes from kBuildInLDSTempleCount, so a new line needs that count raised too: too many
// lines do not compile, and too few leave entries with empty strings at the end, which loading
// would add like the others.
const TLDSTemple BuildInLDSTemples[kBuildInLDSTempleCount] = {
    {QStringLiteral("ABA"), QStringLiteral("Aba, Nigeria")},
    {QStringLiteral("ACCRA"), QStringLiteral("Accra, Ghana")},
    {QStringLiteral("ADELA"), QStringLiteral("Adelaide, Australia")},
    {QStringLiteral("ALBER"), QStringLiteral("Cardston, Alberta")},
    {QStringLiteral("ALBUQ"), QStringLiteral("Albuquerque, New Mexico")},
    {QStringLiteral("ANCHO"), QStringLiteral("Anchorage, Alaska")},
    {QStringLiteral("ASUNC"), QStringLiteral("Asuncion, Paraguay")},
    {QStringLiteral("APIA"), QStringLiteral("Apia, Samoa")},
    {QStringLiteral("ARIZO"), QStringLiteral("Mesa, Arizona")},
    {QStringLiteral("ATLAN"), QStringLiteral("Atlanta, Georgia")},
    {QStringLiteral("BAIRE"), QStringLiteral("Buenos Aires, Argentinia")},
    {QStringLiteral("BILLI"), QStringLiteral("Billings, Montana")},
    {QStringLiteral("BIRMI"), QStringLiteral("Birmingham, Alabama")},
    {QStringLiteral("BISMA"), QStringLiteral("Bismarck North Dakota")},
    {QStringLiteral("BOGOT"), QStringLiteral("Bogota, Colombia")},
    {QStringLiteral("BOISE"), QStringLiteral("Boise Idaho")},
    {QStringLiteral("BOSTO"), QStringLiteral("Boston, Massachusets")},
    {QStringLiteral("BOUNT"), QStringLiteral("Bountiful, Utah")},
    {QStringLiteral("BRISB"), QStringLiteral("Brisbane, Australia")},
    {QStringLiteral("BROUG"), QStringLiteral("Baton Rouge, Louisiana")},
    {QStringLiteral("CAMPI"), QStringLiteral("Campinas, Brazil")},
    {QStringLiteral("CARAC"), QStringLiteral("Caracas, Venezuela")},
    {QStringLiteral("CHICA"), QStringLiteral("Chicago Illinois")},
    {QStringLiteral("CIUJU"), QStringLiteral("Ciudad Juárez, Mexico")},
    {QStringLiteral("COCHA"), QStringLiteral("Cochabamba, Bolivia")},
    {QStringLiteral("COLJU"), QStringLiteral("Colonia Juárez Chihuahua, Mexico")},
    {QStringLiteral("COLSC"), QStringLiteral("Columbia, South Carolina")},
    {QStringLiteral("COLUM"), QStringLiteral("Columbus, Ohio")},
    {QStringLiteral("COPEN"), QStringLiteral("Copenhagen, Denmark")},
    {QStringLiteral("CRIVE"), QStringLiteral("Columbia River, Washington")},
    {QStringLiteral("DALLA"), QStringLiteral("Dallas, Texas")},
    {QStringLiteral("DENVE"), QStringLiteral("Denver, Colorado")},
    {QStringLiteral("DETRO"), QStringLiteral("Detroit Michigan")},
    {QStringLiteral("EDMON"), QStringLiteral("Edmonton, Alberta")},
    {QStringLiteral("EHOUS"), QStringLiteral("Endowment House")},
    {QStringLiteral("FRANK"), QStringLiteral("Frankfurt, Germany")},
    {QStringLiteral("FREIB"), QStringLiteral("Freiberg, Germany")},
    {QStringLiteral("FRESN"), QStringLiteral("Fresno, California")},
    {QStringLiteral("FUKUO"), QStringLiteral("Fukuoka, Japan")},
    {QStringLiteral("GUADA"), QStringLiteral("Guadalajara, Mexico")},
    {QStringLiteral("GUATE"), QStringLiteral("Guatemala City, Guatemala")},
    {QStringLiteral("GUAYA"), QStringLiteral("Guayaquil, Ecuador")},
    {QStringLiteral("HAGUE"), QStringLiteral("The Hague, Netherlands")},
    {QStringLiteral("HALIF"), QStringLiteral("Halifax, Nova Scotia")},
    {QStringLiteral("HAWAI"), QStringLiteral("Laie, Hawaii")},
    {QStringLiteral("HELSI"), QStringLiteral("Helsinki, Finland")},
    {QStringLiteral("HERMO"), QStringLiteral("Hermosillo Sonora, Mexico")},
    {QStringLiteral("HKONG"), QStringLiteral("Hong Kong, China")},
    {QStringLiteral("HOUST"), QStringLiteral("Houston, Texas")},
    {QStringLiteral("IFALL"), QStringLiteral("Idaho Falls, Idaho")},
    {QStringLiteral("JOHAN"), QStringLiteral("Johannesburg, South Africa")},
    {QStringLiteral("JRIVE"), QStringLiteral("Jordan River, Utah")},
    {QStringLiteral("KIEV"), QStringLiteral("Kiev, Ukraine")},
    {QStringLiteral("KONA"), QStringLiteral("Kona, Hawaii")},
    {QStringLiteral("LANGE"), QStringLiteral("Los Angeles, California")},
    {QStringLiteral("LIMA"), QStringLiteral("Lima, Peru")},
    {QStringLiteral("LOGAN"), QStringLiteral("Logan, Utah")},
    {QStringLiteral("LONDO"), QStringLiteral("London, England")},
    {QStringLiteral("LOUIS"), QStringLiteral("Loisville, Kentucky")},
    {QStringLiteral("LUBBO"), QStringLiteral("Lubbock, Texas")},
    {QStringLiteral("LVEGA"), QStringLiteral("Las Vegas, Nevada")},
    {QStringLiteral("MADRI"), QStringLiteral("Madrid, Spain")},
    {QStringLiteral("MANIL"), QStringLiteral("Manila, Phillipines")},
    {QStringLiteral("MANTI"), QStringLiteral("Manti, Utah")},
    {QStringLiteral("MEDFO"), QStringLiteral("Medford, Oregon")},
    {QStringLiteral("MELBO"), QStringLiteral("Melbourne, Australia")},
    {QStringLiteral("MEMPH"), QStringLiteral("Memphis, Tennessee")},
    {QStringLiteral("MERID"), QStringLiteral("Mérida, Mexico")},
    {QStringLiteral("MEXIC"), QStringLiteral("Mexico City, Mexico")},
    {QStringLiteral("MNTVD"), QStringLiteral("Montevideo, Uruguay")},
    {QStringLiteral("MONTE"), QStringLiteral("Monterrey Mexico")},
    {QStringLiteral("MONTI"), QStringLiteral("Monticello, Utah")},
    {QStringLiteral("MONTR"), QStringLiteral("Montreal, Quebec")},
    {QStringLiteral("MTIMP"), QStringLiteral("Mount Timpanogas, Utah")},
    {QStringLiteral("NASHV"), QStringLiteral("Nashville, Tennessee")},
    {QStringLiteral("NAUVO"), QStringLiteral("Nauvoo, Illinois (original)")},
    {QStringLiteral("NAUV2"), QStringLiteral("Nauvoo, Illinois (new)")},
    {QStringLiteral("NBEAC"), QStringLiteral("Newport Beach, California")},
    {QStringLiteral("NUKUA"), QStringLiteral("Nuku'alofa, Tonga")},
    {QStringLiteral("NYORK"), QStringLiteral("New York, New York")},
    {QStringLiteral("NZEAL"), QStringLiteral("Hamilton, New Zealand")},
    {QStringLiteral("OAKLA"), QStringLiteral("Oakland, California")},
    {QStringLiteral("OAXAC"), QStringLiteral("Oaxaca, Mexico")},
    {QStringLiteral("OGDEN"), QStringLiteral("Ogden, Utah")},
    {QStringLiteral("OKLAH"), QStringLiteral("Oklahoma City, Oklahoma")},
    {QStringLiteral("ORLAN"), QStringLiteral("Orlando, Florida")},
    {QStringLiteral("PALEG"), QStringLiteral("Porto Alegra, Brazil")},
    {QStringLiteral("PALMY"), QStringLiteral("Palmyra, New York")},
    {QStringLiteral("PAPEE"), QStringLiteral("Papeete, Tahiti")},
    {QStringLiteral("PERTH"), QStringLiteral("Perth, Australia")},
    {QStringLiteral("POFFI"), QStringLiteral("President's Office")},
    {QStringLiteral("PORTL"), QStringLiteral("Portland, Oregon")},
    {QStringLiteral("PREST"), QStringLiteral("Preston, England")},
    {QStringLiteral("PROVO"), QStringLiteral("Provo, Utah")},
    {QStringLiteral("RALEI"), QStringLiteral("Raleigh, North Carolina")},
    {QStringLiteral("RECIF"), QStringLiteral("Recife, Brazil")},
    {QStringLiteral("REDLA"), QStringLiteral("Redlands, California")},
    {QStringLiteral("REGIN"), QStringLiteral("Regina, Saskatchewan")},
    {QStringLiteral("RENO"), QStringLiteral("Reno, Nevada")},
    {QStringLiteral("SACRA"), QStringLiteral("Sacramento, California")},
    {QStringLiteral("SANTI"), QStringLiteral("Santiago, Chile")},
    {QStringLiteral("SANTO"), QStringLiteral("San Antonio, Texas")},
    {QStringLiteral("SDIEG"), QStringLiteral("San Diego, California")},
    {QStringLiteral("SDOMI"), QStringLiteral("Santo Domingo, Dominican Republic")},
    {QStringLiteral("SEATT"), QStringLiteral("Seattle, Washington ")},
    {QStringLiteral("SEOUL"), QStringLiteral("Seoul, South Korea")},
    {QStringLiteral("SGEOR"), QStringLiteral("St. George, Utah")},
    {QStringLiteral("SJOSE"), QStringLiteral("San Jose, Costa Rica")},
    {QStringLiteral("SLAKE"), QStringLiteral("Salt Lake, Utah")},
    {QStringLiteral("SLOUI"), QStringLiteral("St. Louis, Missouri")},
    {QStringLiteral("SNOWF"), QStringLiteral("Snowflake, Arizona")},
    {QStringLiteral("SPAUL"), QStringLiteral("São Paulo, Brazil")},
    {QStringLiteral("SPMIN"), QStringLiteral("St. Paul, Minnesota")},
    {QStringLiteral("SPOKA"), QStringLiteral("Spokane, Washington")},
    {QStringLiteral("STOCK"), QStringLiteral("Stockholm, Sweden")},
    {QStringLiteral("SUVA"), QStringLiteral("Suva, Fiji")},
    {QStringLiteral("SWISS"), QStringLiteral("Bern, Switzerland")},
    {QStringLiteral("SYDNE"), QStringLiteral("Sydney, Australia")},
    {QStringLiteral("TAIPE"), QStringLiteral("Taipei, Taiwan")},
    {QStringLiteral("TAMPI"), QStringLiteral("Tampico, Mexico")},
    {QStringLiteral("TGUTI"), QStringLiteral("Tuxtla Gutierrez, Mexico")},
    {QStringLiteral("TOKYO"), QStringLiteral("Tokyo, Japan")},
    {QStringLiteral("TORON"), QStringLiteral("Toronto, Canada")},
    {QStringLiteral("VERAC"), QStringLiteral("Veracruz, Mexico")},
    {QStringLiteral("VERNA"), QStringLiteral("Vernal, Utah")},
    {QStringLiteral("VILLA"), QStringLiteral("Villahermosa Tabasco, Mexico")},
    {QStringLiteral("WASHI"), QStringLiteral("Washington, D.C.")},
    {QStringLiteral("WINTE"), QStringLiteral("Winter Quarters, Nebraska")},
};

// Points at the list held by ownedTemples. It is null before CreateLDSTempleTable and after
// FreeLDStempleTable, so code that may run then must test it, as CreateLDSTempleFile does.
TLDSTempleList* LDSTemples = nullptr;

namespace {

// Owns the list behind LDSTemples. The two must change together, or the public pointer would
// outlive the list.
std::unique_ptr<TLDSTempleList> ownedTemples;

// The comment block above the section of a file the program writes from scratch.
const char* const kHeader[] = {
    ";==========================================================================",
    ";",
    "; TempleCodesLDS.ini",
    "; The LDS temple codes offered by Tuvo for ordinance events",
    ";",
    "; List of 14 December 2026",
    ";",
    "; Tuvo",
    "; Written by the program when the temple list is edited.",
    "; Edit the list in the program's settings, or by hand while Tuvo is closed.",
    ";",
    "; You may use, copy and change this file freely.",
    "; The codes are the temple codes of GEDCOM files (TEMP lines).",
    "; Every line below the section header reads CODE=Name of the temple.",
    "; Delete this file to get the built-in list back.",
    ";",
};

IniOptions temple1252()
{
    IniOptions options;
    options.fallback = CodePage::Windows1252;
    return options;
}

// The file as it stands, or an empty document.
IniFile loadTempleFile(const QString& path)
{
    if (path.isEmpty())
        return IniFile(temple1252());
    std::optional<IniFile> file = IniFile::load(path, temple1252());
    // A file that cannot be loaded gives the same empty document as no file at all, so the callers
    // need no error path here, and CreateLDSTempleTable ends up with the built-in table.
    return file ? std::move(*file) : IniFile(temple1252());
}

// The document to change: the user's copy, else the shipped one, else nothing yet.
IniFile loadForChange()
{
    // Starting from the file in force, not from the one to be written, carries the shipped entries
    // into the user's copy at the first change. Otherwise that copy would hold the changed entry
    // alone.
    return loadTempleFile(LDSTempleFileToRead());
}

// The document is not const because its code page may be dropped here. "Mérida" and "São Paulo"
// fit Windows-1252, but a Cyrillic name does not, and the file then becomes UTF-8. The error
// pointer may be null and is written only on failure.
bool saveTempleFile(IniFile& file, QString* error)
{
    // A name that the ANSI code page cannot hold must not make the write fail: such a file
    // is written in UTF-8, which the reader takes as well.
    if (file.codePage() && !file.toBytes())
        file.setCodePage(std::nullopt);
    const QString path = LDSTempleFileToWrite();
    // The data folder may not exist before the first save. The result is not tested, because a
    // folder that could not be made shows up as a failed save, which gives the reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    if (file.save(path, &why))
        return true;
    if (error)
        *error = why;
    return false;
}

} // namespace

QString LDSTempleFileToRead()
{
    return findProgramFile(kLDSTempleFileName);
}

QString LDSTempleFileToWrite()
{
    return QDir(programLocations().dataFolder).filePath(kLDSTempleFileName);
}

void CreateLDSTempleTable()
{
    // A repeated call keeps the same list object, so pointers to it stay valid.
    if (!LDSTemples) {
        ownedTemples = std::make_unique<TLDSTempleList>();
        LDSTemples = ownedTemples.get();
    }
    const IniFile file = loadTempleFile(LDSTempleFileToRead());
    QSet<QString> seen;
    for (const auto& [key, value] : file.entries(kLDSTempleSection)) {
        // Keys compare without regard to case; the first of two equal keys is the one read.
        const QString folded = key.toCaseFolded();
        // "LOGAN" and a later "Logan" both fold to "logan", so the second is skipped. The folded
        // form serves only this test; the list gets the key as the file spells it.
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        LDSTemples->Add(key, value);
    }
    // The test asks whether the file gave any entry. A missing file, one without the section and a
    // section whose entries were all deleted thus lead to the built-in list. The two sources are
    // never mixed in one load: a single entry in the file is enough to leave the whole table out.
    if (seen.isEmpty())
        for (const TLDSTemple& temple : BuildInLDSTemples)
            LDSTemples->Add(temple.abbr, temple.name);
}

void FreeLDStempleTable()
{
    // The public pointer is cleared before the list is destroyed, so it never points at freed
    // memory. A call without a list does no harm, since both steps then change nothing.
    LDSTemples = nullptr;
    ownedTemples.reset();
}

// Writes the whole of LDSTemples, so CreateLDSTempleTable must have run before; without a list no
// entries are written.
bool CreateLDSTempleFile(QString* error)
{
    IniFile file = loadForChange();
    // When the file already has entries, only the section is erased and filled again, and the
    // document around it is kept.
    if (!file.keys(kLDSTempleSection).isEmpty()) {
        file.eraseSection(kLDSTempleSection);
    } else {
        // A file without entries is dropped for a new document, so that the header stands at its
        // top and not below older text. The header lines are appended before the entries because
        // they belong above the section.
        file = IniFile(temple1252());
        // Chosen outright, as a new document has no content to tell its encoding from;
        // saveTempleFile may still switch it to UTF-8.
        file.setCodePage(CodePage::Windows1252);
        for (const char* line : kHeader)
            file.appendLine(QString::fromLatin1(line));
    }
    if (LDSTemples)
        for (const TLDSTemple& temple : LDSTemples->items)
            file.writeString(kLDSTempleSection, temple.abbr, temple.name);
    return saveTempleFile(file, error);
}

// An empty oldabbr means a new temple. Only this entry is written: with no file to start from, the
// result holds it alone and the next load takes nothing else, so the complete list has to be
// written by CreateLDSTempleFile first.
bool WriteLDSChange(const QString& oldabbr, const QString& newabbr, const QString& newname, QString* error)
{
    IniFile file = loadForChange();
    // Renaming LOGAN to LOGA2 deletes the first key before the second is written; otherwise both
    // would be listed. The comparison regards case, so going from "Logan" to "LOGAN" also deletes
    // the old key first.
    if (!oldabbr.isEmpty() && oldabbr != newabbr)
        file.deleteKey(kLDSTempleSection, oldabbr);
    file.writeString(kLDSTempleSection, newabbr, newname);
    return saveTempleFile(file, error);
}

// Changes the file only, so the caller has to take the temple out of LDSTemples itself. Once the
// last entry is deleted, the next load brings the built-in list back.
bool DeleteLDSentry(const QString& oldabbr, QString* error)
{
    IniFile file = loadForChange();
    file.deleteKey(kLDSTempleSection, oldabbr);
    return saveTempleFile(file, error);
}

} // namespace tuvo
