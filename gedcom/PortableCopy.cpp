/*
 * Assembles a folder in which the program can run from its own files together with an exported
 * family file. RunningProgramSources gathers the source paths, and PreparePortableCopy turns them
 * and the exported media into a plan of source paths and target names. The plan has to be complete
 * before CopyPortableFiles runs: the target names are settled first and go into the family file,
 * so copying a medium under another name would break its link. CopyPortableFiles then works from
 * the strings and bytes in the plan and needs no tree.
 */
#include "gedcom/PortableCopy.h"

#include "model/FamTree.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "model/TaskCheck.h"
#include "model/TaskSettings.h"
#include "platform/IniFile.h"
#include "platform/SafeReplace.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace tuvo {

namespace {

const QString kMain = QStringLiteral("Tuvo");
const QString kTaskCheck = QStringLiteral("TaskCheck");
constexpr int kTextLeftOut = 31081;

// Names in the copy's folder, compared as a FAT-formatted stick compares them.
class FolderNames {
public:
    // Folding the case makes "Photo.JPG" and "photo.jpg" count as the same name.
    void reserve(const QString& name) { m_taken.insert(name.toCaseFolded()); }
    // The name, or "base (2).ext", "base (3).ext"... when it is taken.
    QString distinct(const QString& name)
    {
        QString candidate = name;
        const QFileInfo info(name);
        // The suffix is the part after the last dot, so a taken "scan.tar.gz" becomes "scan.tar
        // (2).gz"; a name without a suffix gets the number at its end.
        const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        const QString base = name.left(name.size() - suffix.size());
        // Numbered names are looked up too: with "a.jpg" and "a (2).jpg" both taken, n goes on to
        // 3 and gives "a (3).jpg".
        for (int n = 2; m_taken.contains(candidate.toCaseFolded()); ++n)
            candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        reserve(candidate);
        return candidate;
    }

private:
    QSet<QString> m_taken;
};

QString bareName(const QString& path)
{
    // Both separators count, whatever the platform, so "C:\pics\a.jpg" gives "a.jpg". Without a
    // separator both searches return -1 and mid(0) keeps the whole text.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QStringList programFilePaths(const QString& pattern)
{
    QStringList paths;
    for (const QString& name : listProgramFiles(pattern))
        paths.append(findProgramFile(name));
    return paths;
}

bool copyReplacing(const QString& from, const QString& to)
{
    // When both paths lead to one file, for instance when the program already runs from the target
    // folder, removing the target would destroy the source. Two missing files also compare equal,
    // as both canonical paths are empty, and exists() then reports the failure.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return QFileInfo::exists(to);
    // QFile::copy refuses to overwrite, so an older copy has to go first.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(from, to);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return SafeReplace::writeFile(path, bytes);
}

} // namespace

QString PortableFamilyFileName(const QString& gedFilename)
{
    const QString name = bareName(gedFilename);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 does not start an extension: "smith.old.ged" gives "smith.old To
    // Go.ged", but ".ged" gives ".ged To Go.ged".
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(" To Go.ged");
}

// Takes the values from the global settings at the moment of the call, so a setting changed
// afterwards does not reach the copy.
QByteArray PortableSettingsText(const QString& familyFileName)
{
    IniOptions options;
    options.escapeValues = true;
    IniFile ini(options);
    ini.setCodePage(std::nullopt);
    auto flag = [&](const char* key, bool value) {
        ini.writeInteger(kMain, QLatin1String(key), value ? 1 : 0);
    };
    auto number = [&](const char* key, int value) { ini.writeInteger(kMain, QLatin1String(key), value); };
    // "*" is the copied program's folder (ResolveProgramRelativePath).
    ini.writeString(kMain, QStringLiteral("LastGedcomFile"), QStringLiteral("*/") + familyFileName);
    ini.writeString(kMain, QStringLiteral("Language"), LNGnames[LNG]);
    if (LNG == lngEXTERNAL)
        ini.writeString(kMain, QStringLiteral("LanguageFile"), LNGfile);
    ini.writeString(kMain, QStringLiteral("LayoutDir"), QStringLiteral("*"));
    ini.writeString(kMain, QStringLiteral("PersonalDir"), QStringLiteral("*"));
    // The keys count from 1: IndiPanelEvents[0] is stored as "indi.event1".
    for (size_t i = 0; i < IndiPanelEvents.size(); ++i)
        ini.writeString(kMain, QStringLiteral("indi.event%1").arg(i + 1), EventColumnTag(IndiPanelEvents[i]));
    for (size_t i = 0; i < FamPanelEvents.size(); ++i)
        ini.writeString(kMain, QStringLiteral("fam.event%1").arg(i + 1), EventColumnTag(FamPanelEvents[i]));
    flag("LDS Support", LDSsupport);
    flag("ShowMediaIcons", ShowMediaIcons);
    flag("TaskAdvisor", UseTaskAdvisor);
    flag("TasksCheckOnOpen", CheckTasksOnOpen);
    number("TasksSortOrder", TasksSortOrder);
    flag("TasksShowDone", TasksShowDone);
    flag("DontShowWelcomeForm", DontShowWelcome);
    number("ExceptionsToNotes", ExceptionsToNotesSetting);
    flag("ConfirmIndividualDelete", ConfirmIndiDelete);
    flag("ConfirmMultipleIndividualDelete", ConfirmMultiIndiDelete);
    flag("ConfirmPartnerDelete", ConfirmPartnerConnDelete);
    flag("ConfirmParentChildDelete", ConfirmchildDelete);
    flag("ConfirmIndividualUnkownSex", ConfirmunknownsexF);
    flag("ConfirmDeleteSource", ConfirmDeleteSourceF);
    flag("ConfirmDeleteSourceCitation", ConfirmDeleteSourceCitF);
    flag("ConfirmDeleteRepository", ConfirmDeleteRepositoryF);
    flag("ConfirmDeleteTask", ConfirmDeleteTaskF);
    flag("Date.OverrideSystemFormat", OverrideSystemDateFormat);
    ini.writeString(kMain, QStringLiteral("Date.OverrideFormat"), DateFormat.Setting);
    flag("Date.TwoDigitYearConvert", DateFormat.YearConvert);
    number("SlideshowDelay", SlideShowFrameDelay);
    number("SlideshowTextDelay", slideshowtextdelay);
    // slideshowstyleset packs several choices as bits; these four are tested separately and stored
    // under a key each.
    flag("Slideshow.Images", (slideshowstyleset & kSlideshowImages) != 0);
    flag("Slideshow.Video", (slideshowstyleset & kSlideshowVideo) != 0);
    flag("Slideshow.Sound", (slideshowstyleset & kSlideshowSound) != 0);
    flag("Slideshow.Ole", (slideshowstyleset & kSlideshowOle) != 0);
    if (TaskChecks.modified)
        for (const auto& [key, value] : TaskCheckSettingValues())
            if (!value.isEmpty())
                ini.writeString(kTaskCheck, key, value);
    return ini.toBytes().value_or(QByteArray());
}

TPortableSources RunningProgramSources()
{
    TPortableSources sources;
    sources.programFile = programLocations().programFile;
    // The service may be unset, as in a run without the shell; the plug-in list then stays empty
    // and the rest is gathered as usual.
    if (const auto& loadPlugins = shellServices().loadPlugins) {
        for (const PluginFacts& plugin : loadPlugins()) {
            const QString path =
                QFileInfo(plugin.fileName).isAbsolute() ? plugin.fileName : findProgramFile(plugin.fileName);
            // A plug-in whose file cannot be found is dropped here, so it does not show up later
            // as a failed copy.
            if (!path.isEmpty())
                sources.plugins.append(path);
        }
    }
    sources.languages = programFilePaths(QStringLiteral("*.lng"));
    sources.manuals = programFilePaths(QStringLiteral("tuvo-*.pdf"));
    return sources;
}

TPortableCopyPlan PreparePortableCopy(const QString& folder, const TExportOptions& options,
                                      const TPortableSources& sources, const GedcomFileWriter& write,
                                      ProgressSink* progress, const ConfirmOutsideMedia& confirmOutside)
{
    TFamTree& tree = *FAMtree;
    // Remembered before the export starts, because preparing and writing it may mark the tree as
    // modified although the user changed nothing.
    const bool wasTouched = tree.Touched();
    if (!QDir().mkpath(folder))
        throw EGedcomWriteError(QStringLiteral("The folder %1 could not be created.").arg(folder));

    TPortableCopyPlan plan;
    plan.folder = folder;
    FolderNames names;
    const QString familyName = PortableFamilyFileName(tree.GEDfilename);
    // The fixed names are taken before any other file is named. A medium called "readme.txt"
    // therefore becomes "readme (2).txt" and is not overwritten when the README is written at the
    // end.
    for (const QString& reserved :
         {familyName, kPortableProgramName, kPortableSettingsName, kPortableReadmeName})
        names.reserve(reserved);
    plan.familyFile = QDir(folder).filePath(familyName);

    // Has to run before the media loop below, which relies on export_tag to tell the exported
    // media from the others.
    const TExportWriteArguments arguments = PrepareExport(tree, options);
    // The program bypasses distinct(): its name is already reserved, so asking for it again would
    // give "tuvo (2)".
    plan.files.push_back({sources.programFile, kPortableProgramName});
    for (const QStringList* list : {&sources.plugins, &sources.languages, &sources.manuals})
        for (const QString& path : *list)
            plan.files.push_back({path, names.distinct(bareName(path))});
    if (options.OptionsINcludeMedia) {
        // Another person's family file can name any file of this computer as a medium: only
        // pictures, sound, video and documents go, and those from elsewhere than the family
        // file's folder only when the user agrees.
        std::vector<TPortableCopyFile> outside;
        for (TMultimedia* medium : *tree.Multimedias) {
            if (!medium->export_tag)
                continue;
            if (medium->format == QLatin1String("URL")) {
                medium->exportfilename = medium->filename;
                continue;
            }
            // The name is set on the medium itself, which is how the writer gets to know it. It
            // counts as taken from here on, even if the file is left behind in the end.
            medium->exportfilename = names.distinct(bareName(medium->filename));
            const QString file = ResolveMediaFile(medium->filename, tree.GEDfilename);
            // A file that is gone is listed as failed when its copy fails.
            if (!QFileInfo::exists(file))
                plan.files.push_back({file, medium->exportfilename});
            else if (!IsMediumFile(file))
                plan.leftOut.append(medium->filename);
            else if (IsBesideFamilyFile(file, tree.GEDfilename))
                plan.files.push_back({file, medium->exportfilename});
            else
                outside.push_back({file, medium->exportfilename});
        }
        QStringList outsideFiles;
        for (const TPortableCopyFile& file : outside)
            outsideFiles.append(file.from);
        // One question covers the whole list, and none is asked when the list is empty. Without a
        // callback the answer counts as no.
        const bool takeOutside = !outside.empty() && confirmOutside && confirmOutside(outsideFiles);
        for (const TPortableCopyFile& file : outside) {
            if (takeOutside)
                plan.files.push_back(file);
            else
                plan.leftOut.append(file.from);
        }
    }

    // The writing comes after the media loop, since the family file has to carry the export names
    // given there.
    TGedcomWriteOptions writeOptions = ExportWriteOptions(plan.familyFile, arguments);
    writeOptions.progress = progress;
    try {
        write(writeOptions);
    } catch (...) {
        // The flag is cleared only if it was clear before; otherwise the user's unsaved changes
        // would pass for saved. The same holds after a successful write.
        if (!wasTouched)
            TreeUntouch();
        throw;
    }
    if (!wasTouched)
        TreeUntouch();
    // Both texts are built now and travel in the plan as bytes, so the copying step does not have
    // to read settings that may change meanwhile.
    plan.settings = PortableSettingsText(familyName);
    plan.readme = getLNG(30790).arg(familyName, kPortableProgramName, kPortableSettingsName).toUtf8() + '\n';
    return plan;
}

TPortableCopyReport CopyPortableFiles(const TPortableCopyPlan& plan,
                                      const std::function<void(const QString&)>& line,
                                      const std::atomic_bool* cancel)
{
    TPortableCopyReport report;
    const QDir folder(plan.folder);
    // A null pointer means that the run cannot be cancelled.
    auto cancelled = [&] { return cancel && cancel->load(); };
    for (const QString& name : plan.leftOut)
        line(getLNG(kTextLeftOut) + name);
    for (const TPortableCopyFile& file : plan.files) {
        // Checked between files, so a copy in progress is finished first. What has been copied by
        // then stays in the folder.
        if (cancelled()) {
            report.cancelled = true;
            return report;
        }
        line(getLNG(30780) + file.name);
        if (copyReplacing(file.from, folder.filePath(file.name))) {
            ++report.copied;
        } else {
            line(getLNG(30781));
            report.failed.append(file.name);
        }
    }
    // Catches a cancel that came during the last copy. Past this point the README and the settings
    // file are both written without another check.
    if (cancelled()) {
        report.cancelled = true;
        return report;
    }
    for (const auto& [name, bytes] :
         {std::pair{kPortableReadmeName, &plan.readme}, std::pair{kPortableSettingsName, &plan.settings}}) {
        line(getLNG(30782) + name);
        const bool written = writeFile(folder.filePath(name), *bytes);
        if (!written) {
            line(getLNG(30781));
            report.failed.append(name);
        }
        // Kept apart from the failed list so that the caller can tell a lost README from a lost
        // settings file. It stays false after a cancelled run.
        if (name == kPortableSettingsName)
            report.settingsWritten = written;
    }
    return report;
}

} // namespace tuvo
