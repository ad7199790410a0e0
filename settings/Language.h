#pragma once

#include "settings/LanguageFile.h"
#include "settings/UserTextTable.h"

#include <QString>

#include <cstdint>

// The user texts: every text the user sees is looked up by number in the current
// language. German and English are built in; a third choice is an external language file
// that translates any subset of the numbers and falls back to English for the rest.
namespace tuvo {

enum TLanguages : std::uint8_t { lngGERMAN = 0, lngENGLISH = 1, lngEXTERNAL = 2 };

// The current language; 255 until one has been chosen.
inline constexpr std::uint8_t kNoLanguage = 255;
extern std::uint8_t LNG;

extern QString LNGfile;          // the loaded external file, relative to the program's folders
extern QString LNGenglishname;   // English name of the current language (manual file names)
extern QString TuvoVersion;      // the running program's version text, set by the shell
extern QString InstalledVersion; // the installed version the machine settings name
// The layout folder the machine settings name; the program's settings refine it later.
extern QString LayoutDir;

extern const QString LNGnames[3];        // "Deutsch", "English", "<extern>" (stored names)
extern const QString LNGenglishnames[3]; // "German", "English", "<extern>"
extern const QString LNGflagstrings[2];  // flag pictures of German and English
// Text numbers of the date qualifier words, by qualifier 0-9.
extern const int LNGdaterelation[10];
extern const bool LNGdaterelationHasMiddle[10];

// The external table while an external language is in force.
const LanguageFileTexts& Translations();
qsizetype TranslationCount();

// The text of number id in the current language; "<id>" for a number no table holds.
QString getLNG(int id);
// The same, but a number no table holds gives " ".
QString getLNGifAvailable(int id);
// The display name of an event code.
QString getLNGEventName(std::uint8_t code);
// Lookup in a built-in table (German or English).
QString LNGinternal(TLanguages lng, int id, bool allowtagid);
// Lookup in the external table, falling back to English.
QString LNGgetexternal(int id, bool allowtagid);

// Makes newlng current; for lngEXTERNAL loads lngfile (found by findProgramFile).
void setLanguage(TLanguages newlng, const QString& lngfile = {});

// Chooses the language at start: the stored choice (settings store, then the machine
// settings), else the locale's language (German for German, else English). Runs after
// InitSettingsStore(), before any window exists.
void InitLanguage();
// The same with the locale given by name ("de_CH", "en_US", "C").
void InitLanguage(const QString& localeName);
// The built-in language a locale selects.
TLanguages languageOfLocale(const QString& localeName);

// The built-in texts in use (the table compiled into the program unless replaced).
const UserTextTable& builtInTexts();
void setBuiltInTexts(UserTextTable table);

// Back to the start state: no language, no external table, the compiled-in texts.
void resetLanguage();

} // namespace tuvo
