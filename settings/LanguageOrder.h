#pragma once

class QCollator;
class QLocale;

// The order of the program's language, kept apart from Language.h so that the many users of
// the texts do not depend on it.
namespace tuvo {

// The locale of the program's language: the machine's own where it speaks that language (its
// country's rules count), else the language's main one. English until a language is chosen.
QLocale LanguageLocale();
// The order in which every list of names the user sees is sorted: that of the program's
// language, whatever the machine's locale ("Åberg" before "Bauer" in English as in German),
// upper and lower case alike.
QCollator LanguageCollator();

} // namespace tuvo
