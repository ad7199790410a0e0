#pragma once

#include "model/EventCodes.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the name editor shows besides its fields: the kinds a name may take, the words
// that tell the kinds apart in the list, the two previews of the name in its cultural
// order, and the suggestions for the name pieces.
namespace tuvo {

class TName;

enum class TNameFamily { Base, Romanized, Phonetic };
TNameFamily NameFamilyOf(TNameCode code);
// The kinds of a family in their order, each with its text number.
struct TNameKind {
    TNameCode code;
    int text;
};
std::vector<TNameKind> NameKinds(TNameFamily family);

// The word shown beside a name in the list; empty for a general name.
QString GetNameInfo(const TName& n);

// The parts as typed; the given names with the call name between underscores.
struct TNamePieces {
    QString given, surname, namePrefix, surnamePrefix, nameSuffix;
};
// The name as HTML with the surname bold and the call name underlined, the surname last
// (given names first) or first.
QString SurnameLastHtml(const TNamePieces& name);
QString SurnameFirstHtml(const TNamePieces& name);

// Suggestions for the piece fields from every name of every person, by the rule of the
// other type-ahead fields.
enum class TNamePiece { NamePrefix, SurnamePrefix, NameSuffix };
void NamePieceBuildItems(QStringList& items, TNamePiece piece, const QString& SearchString);

} // namespace tuvo
