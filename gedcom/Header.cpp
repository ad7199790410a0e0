#include "gedcom/Header.h"

#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/SubRecords.h"
#include "model/Date.h"
#include "model/FamTree.h"
#include "model/Source.h"

#include <QString>

#include <string>
#include <vector>

namespace tuvo {

namespace {

// The producer name the large online family-tree service writes in HEAD.SOUR.
const QLatin1String kOnlineTreeService("Ancestry.com Family Trees");

// One tag as the producer writes it in its files, with the label to show for it; the label is read
// as Latin-1.
struct Preset {
    const char* tag;
    const char* label;
};

void addPresets(TSchemaTagList& list, std::initializer_list<Preset> presets)
{
    for (const Preset& p : presets)
        list.Add(p.tag, QString::fromLatin1(p.label));
}

// Counts days from 30 December 1899, so 1 January 1900 gives 2. An invalid date gives 0, the same
// value as the base day itself.
TDateTime daysOf(const QDate& date)
{
    return date.isValid() ? TDateTime(QDate(1899, 12, 30).daysTo(date)) : 0;
}

// Corpaddr stays null until some line has an address part to store, and the ADDR case relies on
// that null to see that nothing was collected yet. The reference returned is good only until
// Corpaddr is replaced.
TAddress& needCorpaddr(TFamTree& tree)
{
    if (!tree.GEDSource.Corpaddr)
        tree.GEDSource.Corpaddr = std::make_unique<TAddress>();
    return *tree.GEDSource.Corpaddr;
}

// The file's source (the merge source, or one made from the header's DATA line).
TSource& needFileSource(TGedcomReader& f)
{
    if (!f.filesrc) {
        f.filesrc = new TSource();
        f.filesrc->XREFprepare(QByteArray());
    }
    return *f.filesrc;
}

// Reports the line and returns, so reading goes on with the next one. Lines below the reported
// line are not skipped; the loop judges each of them by itself.
void logUnsupported(TGedcomReader& f, const char* message)
{
    f.GEDCOMerror(1, QString::fromLatin1(message), true, nullptr);
}

// HEAD is the first record of a GEDCOM file, so no person of this file has been read yet and the
// home person is noted through its id. Both HOME and NAVI end here; the later line wins.
void setHome(TGedcomReader& f, TFamTree& tree)
{
    tree.HASHhomeIndividual = IndividualIdEntry(f.rawValue());
}

} // namespace

// Compares the producer name exactly, including case; an unknown name changes nothing. A character
// set chosen here is only a first assumption, since a CHAR line further down in the header sets
// f.code again.
void ApplyProducerPresets(TGedcomReader& f, const QString& sour)
{
    TSchemaTagList& indi = f.SchemaTagsIndi;
    TSchemaTagList& fam = f.SchemaTagsFam;
    if (sour == QLatin1String("GEN-Master")) {
        f.code = ANSI;
    } else if (sour == QLatin1String("FTW")) {
        addPresets(indi, {{"_DEG", "Degree"},
                          {"_ELEC", "Election"},
                          {"_EXCM", "Excommunication"},
                          {"_MDCL", "Medical Information"},
                          {"_MILT", "Military Service"},
                          {"_MISN", "Mission"},
                          {"_NAMS", "Namesake"}});
        addPresets(fam, {{"_DETS", "Death of Spouse"}, {"_SEPR", "Separation"}});
    } else if (sour == QLatin1String("FTM")) {
        addPresets(indi, {{"_DEG", "Degree"},
                          {"_HEIG", "Height"},
                          {"_MDCL", "Medical Information"},
                          {"_MILT", "Military Service"},
                          {"_NAMS", "Namesake"},
                          {"_ORIG", "Origin"},
                          {"_WEIG", "Weight"}});
    } else if (sour == QLatin1String("EasyTree")) {
        addPresets(indi, {{"DEGR", "Degree"},
                          {"HOBB", "Hobbies"},
                          {"HONO", "Honoration"},
                          {"CITN", "Citizen"},
                          {"CLER", "Clergy"}});
        addPresets(fam, {{"SEPA", "Separation"}});
    } else if (sour == QLatin1String("Reunion")) {
        addPresets(indi, {{"CITN", "Citizen"}});
        addPresets(fam, {{"SEPA", "Separation"}});
    } else if (sour == kOnlineTreeService) {
        addPresets(indi, {{"_MILT", "Military Service"}});
    } else if (sour == QLatin1String("MYHERITAGE")) {
        addPresets(indi, {{"_MEDICAL", "Medical Information"}});
    } else if (sour == QLatin1String("MacFamilyTree")) {
        addPresets(indi, {{"DEED", "Deed"}, {"MISE", "Military Service"}});
    }
}

void ReadHead(TGedcomReader& f)
{
    TFamTree& tree = *FAMtree;
    TGedSourceInfo& info = tree.GEDSource;
    // Steps back one line and reads it again, so that the level taken below is that of the
    // record's own line.
    f.UNGETline();
    f.GETline();
    const int start = f.level();
    TParentTags parents;
    parents.remember(start, tagHEAD);
    // The file's copyright as bytes of the file: a header may name its character set only
    // after it, and the text is decoded once the set is known.
    std::vector<std::string> copyright;
    for (;;) {
        f.GETline();
        if (f.level() <= start || f.atEndOfFile()) {
            f.UNGETline();
            if (!copyright.empty()) {
                tree.FileCopyright.clear();
                for (const std::string& line : copyright)
                    tree.FileCopyright.append(f.decode(line));
            }
            return;
        }
        // Each line is remembered before the switch, even if its case does nothing, so that the
        // lines below it find the right parent.
        const TAGs parent = parents.parent(f.level());
        parents.remember(f.level(), f.tag());
        switch (f.tag()) {
        case tagSOUR:
            info.Software = f.value();
            info.internal = f.value();
            ApplyProducerPresets(f, f.value());
            continue;
        case tagNAME:
            // NAME stands in for the producer only when the SOUR line was empty, because the
            // checks on info.internal further down need some name to compare.
            if (parent == tagSOUR && info.internal.isEmpty())
                info.internal = f.value();
            if (f.value() == QLatin1String("MacFamilyTree"))
                ApplyProducerPresets(f, f.value());
            continue;
        case tagVERS:
        case tanVER:
            if (parent == tagSOUR) {
                const QString v = f.value();
                info.Version = v.trimmed();
                // Holds only for the first VERS line, as info.internal gets the version appended
                // below and then no longer equals the bare name.
                if (info.internal == QLatin1String("FTM")
                    && v.startsWith(QLatin1String("Family Tree Maker"))) {
                    // The length is held at 0 or more because QString::mid takes a negative length
                    // as "up to the end": a text of 20 characters would give 20 - 19 - 2 = -1 and
                    // return its last character instead of nothing.
                    info.Software = QStringLiteral("Family Tree Maker");
                    // From the 20th character to two characters short of the end.
                    info.Version = v.mid(19, std::max<qsizetype>(0, v.size() - 19 - 2)).trimmed();
                }
                // Name and version become one key: SOUR "AHNENWIN" with VERS "4.0" gives
                // "AHNENWIN-4.0", which the DATE case looks for. FTW keeps its bare name.
                if (info.internal != QLatin1String("FTW"))
                    info.internal += u'-' + v;
            } else if (parent == tagCHAR) {
                // The version of the character set can refine the choice made by the CHAR line
                // above it, but not when the file was recognised as UTF-16: the bytes then decide,
                // not the header.
                if (f.value().compare(QLatin1String("MACOS ROMAN"), Qt::CaseInsensitive) == 0
                    && f.sniffedCode() != UnicodeHL && f.sniffedCode() != UnicodeLH)
                    f.code = MACRoman;
            } else if (parent != tagGEDC) {
                f.SkipBlock(nullptr);
            }
            continue;
        case tagCHAR:
            f.code = CharacterSetOfName(f.value().trimmed(), f.sniffedCode());
            // For this producer and version the set named in the file is overruled, so this must
            // come after the assignment above.
            if (info.internal == QLatin1String("Ahnenforscher-2000") && f.sniffedCode() != UnicodeHL
                && f.sniffedCode() != UnicodeLH)
                f.code = ANSI;
            continue;
        case tagCORP:
            info.CorpInfo = f.value();
            continue;
        case tagCONT:
            if (parent == tagCORP)
                info.CorpInfo += QStringLiteral("\r\n") + f.value();
            else if (parent == tagCOPR && f.level() == 2)
                copyright.emplace_back(f.rawValue());
            else if (parent == tagCOPR) {
                if (f.filesrc)
                    f.filesrc->PublicationFacts.append(f.value());
            } else
                logUnsupported(f, "HEAD: CONT tag not supported in this context:");
            continue;
        case tagCONC:
            if (parent == tagCORP)
                info.CorpInfo += f.value();
            else if (parent == tagCOPR && f.level() == 2) {
                // The raw bytes are joined before any decoding, so a character whose bytes were
                // split between two lines is whole again when the header ends.
                if (copyright.empty())
                    copyright.emplace_back(f.rawValue());
                else
                    copyright.back() += f.rawValue();
            } else if (parent == tagCOPR) {
                if (f.filesrc) {
                    QStringList& facts = f.filesrc->PublicationFacts;
                    if (facts.isEmpty())
                        facts.append(f.value());
                    else
                        facts.last() += f.value();
                }
            } else
                logUnsupported(f, "HEAD: CONC tag not supported in this context:");
            continue;
        case tagCOPR:
            // The file's own copyright is kept with the tree; the data's goes to the file
            // source.
            if (f.level() == 1)
                copyright = {std::string(f.rawValue())};
            else if (parent == tagDATA && f.filesrc)
                f.filesrc->PublicationFacts.append(f.value());
            continue;
        case tagADDR: {
            std::unique_ptr<TAddress> address = ReadAddress(f);
            // Under CORP the address read replaces whatever is held, even if it is empty. Anywhere
            // else it only fills a gap and must have content.
            if (parent == tagCORP)
                info.Corpaddr = std::move(address);
            else if (!address->Empty() && !info.Corpaddr)
                info.Corpaddr = std::move(address);
            continue;
        }
        case tanCNTC:
        case tagCTRY:
            needCorpaddr(tree).postal.append(f.value());
            continue;
        case tagCOMM:
            needCorpaddr(tree).phones.append(f.value());
            continue;
        case tagPHON:
            if (parent == tagCORP)
                needCorpaddr(tree).phones.append(f.value());
            continue;
        case tagEMAIL:
        case tanEMAL:
        case tanEML:
            if (parent == tagCORP)
                needCorpaddr(tree).eMail.append(f.trimmedValue());
            continue;
        case tagFAX:
            if (parent == tagCORP)
                needCorpaddr(tree).fax.append(f.trimmedValue());
            continue;
        case tagWWW:
        case tanWWW:
            if (parent == tagCORP)
                needCorpaddr(tree).WebURL.append(f.trimmedValue());
            continue;
        case tanPUBR: {
            const QString v = f.value();
            // Splits at the first comma: "Press, Town, Land" gives the name "Press" and the postal
            // line " Town, Land", with its leading space.
            const qsizetype comma = v.indexOf(u',');
            if (comma >= 0) {
                info.CorpInfo = v.left(comma);
                needCorpaddr(tree).postal.append(v.mid(comma + 1));
            } else {
                info.CorpInfo = v;
            }
            continue;
        }
        case tagDATA:
            needFileSource(f).title.append(f.value());
            continue;
        case tagDATE:
            // Below DATA the date describes the source data and becomes part of its title. At
            // level 1 it is the day the file was made, and it replaces the value held, so a TIME
            // line has to come after it.
            if (parent == tagDATA) {
                needFileSource(f).title.append(f.value());
            } else if (f.level() == 1) {
                tree.FileCreationDate = daysOf(GEDdatetoDateTime(f.value()));
            } else if (f.level() == 2 && info.internal == QLatin1String("AHNENWIN-4.0")) {
                // This producer writes day.month.year: "25.12.1999" splits into three parts that
                // are passed on in reverse as 1999, 12, 25. A part that is no number becomes 0,
                // which makes the date invalid and leads to the message below.
                const QStringList parts = f.trimmedValue().split(u'.');
                const QDate date =
                    parts.size() == 3 ? QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt()) : QDate();
                if (date.isValid()) {
                    tree.FileCreationDate = daysOf(date);
                } else {
                    // Only this line is lost; the rest of the header (the character set
                    // above all) is still read.
                    f.GEDCOMerror(2,
                                  QStringLiteral("Exception: '") + f.value()
                                      + QStringLiteral("' is not a valid date"),
                                  true, nullptr);
                }
            } else {
                logUnsupported(f, "HEAD: DATE tag not supported in this context:");
            }
            continue;
        case tagTIME:
            if (f.level() == 2 && parent == tagDATE) {
                const QTime time = GEDTimetoDateTime(f.value());
                // The time is added as a fraction of a day: noon is 43200000 ms, so 0.5. An
                // invalid time leaves the date at midnight.
                if (time.isValid())
                    tree.FileCreationDate += TDateTime(time.msecsSinceStartOfDay()) / 86400000.0;
            } else {
                logUnsupported(f, "HEAD: TIME tag not supported in this context:");
            }
            continue;
        case tagSUBM: {
            const std::string_view id = stripATs(f.rawValue());
            const QByteArray bytes(id.data(), qsizetype(id.size()));
            // The first submitter stays the tree's own. If the tree already has one, as when a
            // second file is merged in, the id goes to IDMergeSubmitter and the first is not
            // touched.
            if (tree.IDSubmitter.isEmpty())
                tree.IDSubmitter = bytes;
            else
                tree.IDMergeSubmitter = bytes;
            continue;
        }
        case tanHOME:
            setHome(f, tree);
            continue;
        case tanNAVM: {
            bool ok = false;
            const int n = f.trimmedValue().toInt(&ok);
            // Has to be read before NAVI, which names the home person only if this value is 2.
            // Text that is no number counts as 0.
            f.AhnenblattNAVM = ok ? n : 0;
            continue;
        }
        case tanNAVI:
            if (f.AhnenblattNAVM == 2)
                setHome(f, tree);
            else
                logUnsupported(f, "unknown tag in HEAD :");
            continue;
        case tagNOTE:
            ReadNote(f, TNoteOwner{});
            continue;
        case tanSCHEMA:
            // The schema reader is a hook that may be unset. The block is then skipped whole, so
            // that its lines do not reach this switch and get reported one by one.
            if (GedcomRecordReaders.READschema)
                GedcomRecordReaders.READschema(f);
            else
                f.SkipBlock(nullptr);
            continue;
        case tagLANG:
            if (f.level() == 1)
                tree.FileLanguage = f.value().trimmed();
            continue;
        // Accepted without effect, but the lines below them still pass through the loop; the VERS
        // below GEDC is let through by the parent test in its own case.
        case tagDEST:
        case tagFILE:
        case tagFORM:
        case tagGEDC:
        case tanLineage_Linked:
        case tagSUBN:
            continue;
        default:
            break;
        }
        // These keys are compared as text and accepted silently, so they do not fill the log. TYPE
        // passes only with the value FULL; any other value is reported.
        if (f.keyIs("_EXTENDED_LOCATIONS") || (f.keyIs("TYPE") && f.value() == QLatin1String("FULL"))
            || f.keyIs("_RTLSAVE") || f.keyIs("_RINS") || f.keyIs("_DESCRIPTION_AWARE"))
            continue;
        // A mixed-case spelling of the character set line, honoured for ANSI alone and, as above,
        // never against a file recognised as UTF-16.
        if (f.keyIs("Char") && f.value() == QLatin1String("ANSI")) {
            if (f.sniffedCode() != UnicodeHL && f.sniffedCode() != UnicodeLH)
                f.code = ANSI;
            continue;
        }
        logUnsupported(f, "unknown tag in HEAD :");
    }
}

} // namespace tuvo
