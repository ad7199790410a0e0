/*
 * Answers text numbers with user texts in the current language and chooses that language at start.
 * getLNG() and getLNGifAvailable() both go through lookup(), which asks the external table or a
 * built-in one depending on LNG; numbers the external table lacks are answered from English. The
 * tables live in one shared state object, the chosen language in globals. A change of language
 * ends with two steps, deriving the date format again and then exchanging Qt's translator, so
 * setLanguage() and InitLanguage() close with the same two calls.
 */
#include "settings/Language.h"

#include "settings/DateFormat.h"
#include "settings/LanguageOrder.h"
#include "settings/ProgramFiles.h"
#include "settings/RegistryFuncs.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <optional>

namespace tuvo {

std::uint8_t LNG = kNoLanguage;
QString LNGfile;
QString LNGenglishname;
QString TuvoVersion;
QString InstalledVersion;
QString LayoutDir;

// Indexed by TLanguages. InitLanguage() compares the stored choice with these exact spellings, so
// changing one would make choices already stored unrecognisable.
const QString LNGnames[3] = {QStringLiteral("Deutsch"), QStringLiteral("English"),
                             QStringLiteral("<extern>")};
const QString LNGenglishnames[3] = {QStringLiteral("German"), QStringLiteral("English"),
                                    QStringLiteral("<extern>")};
// Both pictures must have the same length of 135 characters: three bands of 45 in the first, nine
// rows of 15 in the second.
const QString LNGflagstrings[2] = {
    QString(45, u'0') + QString(45, u'9') + QString(45, u'B'),
    QStringLiteral("CCF9FCF9FCF9FCC"
                   "CCCF9FF9FF9FCCC"
                   "CCCCF9F9F9FCCCC"
                   "FFFFFF999FFFFFF"
                   "999999999999999"
                   "FFFFFF999FFFFFF"
                   "CCCCF9F9F9FCCCC"
                   "CCCF9FF9FF9FCCC"
                   "CCF9FCF9FCF9FCC"),
};
const int LNGdaterelation[10] = {8000, 8010, 8020, 8030, 8040, 8050, 8060, 8070, 8080, 8090};
// Runs parallel to LNGdaterelation, so the two arrays must keep the same order; the entries set
// here belong to texts 8030 and 8090.
const bool LNGdaterelationHasMiddle[10] = {false, false, false, true,  false,
                                           false, false, false, false, true};

namespace {

// Qt's own texts (the buttons and labels of its dialogs, the names of shortcut keys) in
// the program's language; owned by the application while installed.
QTranslator* g_qtTranslator = nullptr;

// An external name that matches no language known to Qt, and kNoLanguage too, ends at English, for
// which followQtTranslation() installs nothing.
QLocale::Language qtLanguageOf(std::uint8_t lng, const QString& englishName)
{
    if (lng == lngGERMAN)
        return QLocale::German;
    if (lng == lngEXTERNAL) {
        // A language file names its language in English ("French").
        for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l)
            if (QLocale::languageToString(QLocale::Language(l)).compare(englishName, Qt::CaseInsensitive)
                == 0)
                return QLocale::Language(l);
    }
    return QLocale::English;
}

void removeQtTranslation()
{
    // The pointer is null while nothing is installed, so repeated calls do nothing.
    if (!g_qtTranslator)
        return;
    QCoreApplication::removeTranslator(g_qtTranslator);
    delete g_qtTranslator;
    g_qtTranslator = nullptr;
}

// Switches Qt's texts to the program's language; Qt's English stays where its
// translations are not installed.
void followQtTranslation()
{
    // The old translator goes first, so that each early return below leaves Qt's English and not
    // the texts of the previous language.
    removeQtTranslation();
    if (!QCoreApplication::instance())
        return;
    const QLocale::Language language = qtLanguageOf(LNG, LNGenglishname);
    if (language == QLocale::English)
        return;
    // The unique_ptr deletes the translator when loading fails; release() comes only after a
    // successful load and leaves it to the application and g_qtTranslator. For German the file
    // name starts as "qt_de".
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QLocale(language), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    g_qtTranslator = translator.release();
    QCoreApplication::installTranslator(g_qtTranslator);
}

struct LanguageState {
    // Empty until builtInTexts() first needs the table or setBuiltInTexts() supplies one.
    std::optional<UserTextTable> builtIn;
    LanguageFileTexts external;
};

LanguageState& state()
{
    // Built on first use, so a lookup does not depend on the order in which static objects of
    // different files are initialised.
    static LanguageState instance;
    return instance;
}

QString notFound(int id, bool allowtagid)
{
    // Number 777 gives "<777>" with the tag allowed, else a single space.
    return allowtagid ? QLatin1Char('<') + QString::number(id) + QLatin1Char('>') : QStringLiteral(" ");
}

// Numbers 0 and 1000 give an empty text before any table is asked, so they never show up as "<0>"
// or "<1000>". The date form is appended to whatever the table gave, also to a "not found" answer.
QString lookup(int id, bool allowtagid)
{
    // 0 means that a caller has no text, 1000 is its hint.
    if (id == 0 || id == 1000)
        return {};
    // With no language chosen, LNG is 255 and goes to LNGinternal(), which answers from the
    // English table.
    QString text =
        LNG == lngEXTERNAL ? LNGgetexternal(id, allowtagid) : LNGinternal(TLanguages(LNG), id, allowtagid);
    // The hints of date fields show the expected input form.
    if ((id >= 6041 && id <= 6046) || id == 5411)
        text += QStringLiteral("\r\n ") + DateFormat.Show + QLatin1Char(' ');
    return text;
}

void rederiveDateFormat()
{
    // A format that has been set is applied again, so a change of language does not discard it.
    if (!DateFormat.Setting.isEmpty())
        SetDateFormat(DateFormat.Setting);
    else
        SetDateFormatToSystemDefault();
}

} // namespace

const LanguageFileTexts& Translations()
{
    return state().external;
}

qsizetype TranslationCount()
{
    // Counts entries, not reachable texts: duplicates and keys that are no number are included.
    return qsizetype(state().external.entries.size());
}

// The table is built once and then kept. The reference points into the shared state, so don't hold
// it across resetLanguage().
const UserTextTable& builtInTexts()
{
    if (!state().builtIn)
        state().builtIn = UserTextTable::builtIn();
    return *state().builtIn;
}

void setBuiltInTexts(UserTextTable table)
{
    state().builtIn = std::move(table);
}

QString getLNG(int id)
{
    return lookup(id, true);
}

QString getLNGifAvailable(int id)
{
    return lookup(id, false);
}

QString getLNGEventName(std::uint8_t code)
{
    // Event code 4 has text 9104.
    return getLNG(9100 + code);
}

QString LNGinternal(TLanguages lng, int id, bool allowtagid)
{
    // Before a language is chosen (and for any other value) the English table answers.
    const UserTextTable::Language table = lng == lngGERMAN ? UserTextTable::German : UserTextTable::English;
    // The table is searched by unsigned number; without this test -1 would be looked up as
    // 4294967295.
    if (id < 0)
        return notFound(id, allowtagid);
    std::optional<QString> text = builtInTexts().find(table, quint32(id));
    return text ? *text : notFound(id, allowtagid);
}

// In a language file "-" stands for a text that is meant to be empty. A negative number skips the
// external table and is rejected by LNGinternal().
QString LNGgetexternal(int id, bool allowtagid)
{
    if (id >= 0) {
        // An external text is never completed from English, also when it is empty.
        if (const TLangString* entry = state().external.find(quint32(id)))
            return entry->s == QLatin1String("-") ? QString() : entry->s;
    }
    return LNGinternal(lngENGLISH, id, allowtagid);
}

void setLanguage(TLanguages newlng, const QString& lngfile)
{
    // Emptied before loading, so a file that can't be read leaves no old texts behind and every
    // number is answered from English.
    state().external = {};
    if (newlng == lngEXTERNAL) {
        state().external = readLanguageFileAt(findProgramFile(lngfile));
        LNG = lngEXTERNAL;
        LNGfile = lngfile;
        // Text 2 names the file's language in English. LNG and the table must already be set,
        // because getLNG() reads both; followQtTranslation() then needs the name.
        LNGenglishname = getLNG(2);
    } else {
        LNG = newlng;
        LNGenglishname = LNGenglishnames[newlng];
    }
    rederiveDateFormat();
    followQtTranslation();
}

TLanguages languageOfLocale(const QString& localeName)
{
    // Only the language counts: "de_CH" gives German, "fr_FR" and "C" give English.
    return QLocale(localeName).language() == QLocale::German ? lngGERMAN : lngENGLISH;
}

QLocale LanguageLocale()
{
    const QLocale::Language language = qtLanguageOf(LNG == kNoLanguage ? lngENGLISH : LNG, LNGenglishname);
    const QLocale machine;
    // With German chosen, a de_AT machine keeps its Austrian rules, while an en_US machine gets
    // Qt's default locale for German.
    return machine.language() == language ? machine : QLocale(language);
}

QCollator LanguageCollator()
{
    // Built anew on each call, so a collator fetched earlier keeps the old order after a change of
    // language.
    QCollator collator(LanguageLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void InitLanguage()
{
    InitLanguage(QLocale().name());
}

void InitLanguage(const QString& localeName)
{
    LNG = kNoLanguage;
    // Cleared so that rederiveDateFormat() starts from the system default and not from a format
    // left by an earlier run.
    DateFormat.Setting.clear();
    InstalledVersion.clear();

    // The machine settings the installer wrote, or those of the older product.
    QString machineSection;
    if (MachineHasSection(kMainSection)) {
        machineSection = kMainSection;
        InstalledVersion =
            MachineGetStringDef(machineSection, QStringLiteral("Version"), QStringLiteral("1.03"));
        LayoutDir = MachineGetStringDef(machineSection, QStringLiteral("LayoutDir"),
                                        programLocations().programFolder);
    } else if (MachineHasSection(kOlderMainSection)) {
        machineSection = kOlderMainSection;
        InstalledVersion =
            MachineGetStringDef(machineSection, QStringLiteral("Version"), QStringLiteral("1.03"));
        LayoutDir = MachineGetStringDef(machineSection, QStringLiteral("LayoutDir"),
                                        programLocations().programFolder);
    } else {
        // Without either machine section, machineSection stays empty and LayoutDir is left as it
        // was.
        InstalledVersion = QStringLiteral("1.01");
    }

    // The user's choice as the settings store holds it (also in a portable copy), else the
    // machine's default.
    const QString language = RegGetStringDef(
        {}, QStringLiteral("Language"), MachineGetStringDef(machineSection, QStringLiteral("Language"), {}));
    // The comparison is exact. An empty or unknown choice matches nothing, leaves LNG at
    // kNoLanguage and lets the locale decide below.
    for (int i = 0; i < 3; ++i) {
        if (language != LNGnames[i])
            continue;
        if (i == lngEXTERNAL) {
            const QString file =
                RegGetStringDef({}, QStringLiteral("LanguageFile"),
                                MachineGetStringDef(machineSection, QStringLiteral("LanguageFile"), {}));
            // setLanguage() already does the two closing steps; their repetition at the end is
            // harmless because the earlier translator is removed first.
            setLanguage(lngEXTERNAL, file);
        } else {
            LNG = std::uint8_t(i);
            LNGenglishname = LNGenglishnames[i];
        }
        break;
    }

    if (LNG == kNoLanguage) {
        LNG = languageOfLocale(localeName);
        LNGenglishname = LNGenglishnames[LNG];
    }
    rederiveDateFormat();
    followQtTranslation();
}

void resetLanguage()
{
    // Also drops replaced built-in texts, so the next lookup builds the compiled-in table again.
    // The date format is not touched.
    removeQtTranslation();
    state() = LanguageState();
    LNG = kNoLanguage;
    LNGfile.clear();
    LNGenglishname.clear();
    TuvoVersion.clear();
    InstalledVersion.clear();
    LayoutDir.clear();
}

} // namespace tuvo
