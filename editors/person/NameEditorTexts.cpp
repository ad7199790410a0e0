/*
 * Supplies the name editor with texts worked out from name records and typed pieces. A name code
 * leads to its family by its range, and the family to its kinds, from which GetNameInfo() looks up
 * the word for the list. The two previews join the same pieces in a different order and leave
 * surplus blanks to tidy(). The suggestions are gathered afresh from the open tree at each call.
 */
#include "editors/person/NameEditorTexts.h"

#include "model/Completion.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/NameTexts.h"
#include "platform/HtmlLite.h"
#include "settings/Language.h"

#include <QRegularExpression>

namespace tuvo {

TNameFamily NameFamilyOf(TNameCode code)
{
    // Both tests rely on the codes of a family standing together in the enum, with the "other"
    // code last; a code outside the two ranges is a base name.
    if (code >= romanPinyin && code <= romanOther)
        return TNameFamily::Romanized;
    if (code >= phonHangul && code <= phonOther)
        return TNameFamily::Phonetic;
    return TNameFamily::Base;
}

std::vector<TNameKind> NameKinds(TNameFamily family)
{
    // Display texts, capitalised alike in each language. Formulas read the kind's word of
    // the name table (9210 + code, "married") and keep it.
    switch (family) {
    case TNameFamily::Romanized:
        return {{romanPinyin, 9231}, {romanRomaji, 9232}, {romanWadegiles, 9233}, {romanOther, 31421}};
    case TNameFamily::Phonetic:
        return {{phonHangul, 31422}, {phonKana, 31423}, {phonOther, 31424}};
    case TNameFamily::Base:
        break;
    }
    return {{namCalled, 31431},
            {namAlias, 31432},
            {namMarried, 31420},
            {namWrittenVersion, 9213},
            {namUnspecified, 9214}};
}

QString GetNameInfo(const TName& n)
{
    switch (n.FCode) {
    case namUnspecified:
        return {};
    // The two "other" kinds get a text of their own here, not the one NameKinds() lists for them.
    case romanOther:
        return getLNG(31426);
    case phonOther:
        return getLNG(31425);
    default:
        break;
    }
    for (const TNameKind& kind : NameKinds(NameFamilyOf(n.FCode)))
        if (kind.code == n.FCode)
            return getLNG(kind.text);
    return {};
}

namespace {

// Double blanks become one, and the ends go.
QString tidy(QString html)
{
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    return html.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString boldSurname(const TNamePieces& name)
{
    // The blanks outside the tags keep the surname apart from its neighbours, and tidy() drops
    // them at the ends. Trimming inside the tags removes the blank left by an empty prefix: "" and
    // "Berg" give "<b>Berg</b>".
    return QStringLiteral(" <b>") + escapeHtmlLite((name.surnamePrefix + u' ' + name.surname).trimmed())
           + QStringLiteral("</b> ");
}

} // namespace

QString SurnameLastHtml(const TNamePieces& name)
{
    return tidy(escapeHtmlLite(name.namePrefix) + u' ' + NameToHtml(name.given) + boldSurname(name)
                + escapeHtmlLite(name.nameSuffix));
}

QString SurnameFirstHtml(const TNamePieces& name)
{
    return tidy(escapeHtmlLite(name.namePrefix) + boldSurname(name) + NameToHtml(name.given) + u' '
                + escapeHtmlLite(name.nameSuffix));
}

void NamePieceBuildItems(QStringList& items, TNamePiece piece, const QString& SearchString)
{
    items.clear();
    TCompletionCollector suggestions(SearchString);
    // The list is already cleared, so without an open tree the field gets no suggestions instead
    // of old ones.
    if (!FAMtree || !suggestions.wantsMore())
        return;
    const auto value = [piece](const TName& n) {
        switch (piece) {
        case TNamePiece::NamePrefix:
            return n.GetNamePrefix();
        case TNamePiece::SurnamePrefix:
            return n.GetSurnamePrefix();
        case TNamePiece::NameSuffix:
            break;
        }
        return n.GetNameSuffix();
    };
    for (const TIndividual* person : *FAMtree->INDIviduals) {
        for (int i = 0; i < person->NameCount(); ++i)
            suggestions.offerUtf8(value(*person->NameGet(i)));
        // Asked once for each person, so the names of the person who fills the collector are still
        // offered to the end.
        if (!suggestions.wantsMore())
            break;
    }
    suggestions.appendTo(items);
}

} // namespace tuvo
