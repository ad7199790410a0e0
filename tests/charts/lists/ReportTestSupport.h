#pragma once

#include "charts/lists/AncestorKinds.h"
#include "charts/lists/SheetKinds.h"
#include "tests/charts/lists/ListTestSupport.h"

#include <unordered_set>

// Three generations of the Berg family made in code, and what the reports of persons
// with their relatives make of them, one line per entry.
namespace tuvo::test {

// Otto and Ida have Hans (1900) and Lene (1902). Hans has Karl (1926) with Anna and then
// Max (1931) with Berta; Lene has Eva (1927) with Fritz. Karl and Eva, cousins, have
// Paul (1950): Otto and Ida are Paul's ancestors by two lines.
struct BergFamily {
    TIndividual *otto, *ida, *hans, *lene, *anna, *berta, *karl, *max, *fritz, *eva, *paul;
    TFamily *ottoIda, *hansAnna, *hansBerta, *fritzLene, *karlEva;
};

inline BergFamily buildBergFamily()
{
    BergFamily b{};
    auto person = [](const char* given, const char* last, TGender sex, const char* born) {
        TIndividual* p = addPerson(QString::fromLatin1(given), QString::fromLatin1(last), sex);
        if (born)
            addEvent(p, evBIRT, QString::fromLatin1(born));
        return p;
    };
    b.otto = person("Otto", "Berg", male, "1870");
    b.ida = person("Ida", "Kuhn", female, "1872");
    b.hans = person("Hans", "Berg", male, "1900");
    b.lene = person("Lene", "Berg", female, "1902");
    b.anna = person("Anna", "Roth", female, nullptr);
    b.berta = person("Berta", "Sand", female, nullptr);
    b.karl = person("Karl", "Berg", male, "1926");
    b.max = person("Max", "Berg", male, "1931");
    b.fritz = person("Fritz", "Lang", male, nullptr);
    b.eva = person("Eva", "Lang", female, "1927");
    b.paul = person("Paul", "Berg", male, "1950");
    b.ottoIda = addFamily(b.otto, b.ida);
    // Lene first: the reports order children by their births, not by the family's order.
    addChild(b.ottoIda, b.lene);
    addChild(b.ottoIda, b.hans);
    b.hansAnna = addFamily(b.hans, b.anna);
    addEvent(b.hansAnna, evMARR, QStringLiteral("1925"));
    addChild(b.hansAnna, b.karl);
    b.hansBerta = addFamily(b.hans, b.berta);
    addEvent(b.hansBerta, evMARR, QStringLiteral("1930"));
    addChild(b.hansBerta, b.max);
    b.fritzLene = addFamily(b.fritz, b.lene);
    addChild(b.fritzLene, b.eva);
    b.karlEva = addFamily(b.karl, b.eva);
    addChild(b.karlEva, b.paul);
    return b;
}

// Which number a line shows after the name.
enum class Shown { Nothing, Kekule, Saragossa, IndiNo };

// "S:" and the title for a subheader; the given name for a person, indented by "- " when
// drawn as a relative's line; "F:" and the given names of the husband's and wife's entries
// ("-" for none) for a partnership.
inline QStringList reportLines(const TGraphList& list, Shown shown)
{
    QStringList lines;
    const TRenderContents* relative = &list.rendersettings->IndiContents2();
    auto given = [](const TIndiRep* entry) {
        return entry && entry->indi ? entry->indi->GetFirstName() : QStringLiteral("-");
    };
    for (int i = 0; i < list.replist.Count(); ++i) {
        const TRep* rep = list.replist.GetItem(i);
        if (const auto* sub = dynamic_cast<const TSubHeaderRep*>(rep)) {
            lines << QStringLiteral("S:") + sub->GetInfo(QStringLiteral("TITLE"));
        } else if (const auto* family = dynamic_cast<const TFamRep*>(rep)) {
            lines << QStringLiteral("F:") + given(family->husb) + QLatin1Char('&') + given(family->wife);
        } else if (const auto* person = dynamic_cast<const TIndiRep*>(rep)) {
            QString line = (person->contents == relative ? QStringLiteral("- ") : QString()) + given(person);
            if (shown == Shown::Kekule && person->kekule_nr > 0)
                line += QLatin1Char(' ') + QString::number(person->kekule_nr) + person->kekule_add;
            else if (shown == Shown::Saragossa && !person->saragossa_nr.isEmpty())
                line += QLatin1Char(' ') + person->saragossa_nr;
            else if (shown == Shown::IndiNo && !person->indi_nr.isEmpty())
                line += QLatin1Char(' ') + person->indi_nr;
            lines << line.trimmed();
        }
    }
    return lines;
}

// The links of the list's entries that name an entry not in the list; empty when every
// link stays inside.
inline QStringList linksOutside(const TGraphList& list)
{
    std::unordered_set<const TRep*> entries;
    for (int i = 0; i < list.replist.Count(); ++i)
        entries.insert(list.replist.GetItem(i));
    QStringList outside;
    auto check = [&](int i, const char* name, const TRep* link) {
        if (link && !entries.contains(link))
            outside << QStringLiteral("%1 of entry %2").arg(QLatin1String(name)).arg(i);
    };
    auto checkList = [&](int i, const char* name, const std::unique_ptr<TRepList>& links) {
        if (links)
            for (const TRep* link : *links)
                check(i, name, link);
    };
    for (int i = 0; i < list.replist.Count(); ++i) {
        const TRep* rep = list.replist.GetItem(i);
        if (const auto* person = dynamic_cast<const TIndiRep*>(rep)) {
            check(i, "father", person->father);
            check(i, "mother", person->mother);
            check(i, "point_to", person->point_to);
            check(i, "fam", person->fam);
            checkList(i, "allparents", person->allparents);
            checkList(i, "otherfams", person->otherfams);
        } else if (const auto* family = dynamic_cast<const TFamRep*>(rep)) {
            check(i, "husb", family->husb);
            check(i, "wife", family->wife);
            checkList(i, "husbparents", family->husbparents);
            checkList(i, "wifeparents", family->wifeparents);
            checkList(i, "husbpartnerships", family->husbpartnerships);
            checkList(i, "wifepartnerships", family->wifepartnerships);
        }
    }
    return outside;
}

inline QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// The first entry of the person drawn with the block, or nullptr.
inline const TIndiRep* entryOf(const TGraphList& list, const TIndividual* person, const TRenderContents& block)
{
    for (int i = 0; i < list.replist.Count(); ++i)
        if (const auto* entry = dynamic_cast<const TIndiRep*>(list.replist.GetItem(i)))
            if (entry->indi == person && entry->contents == &block)
                return entry;
    return nullptr;
}

} // namespace tuvo::test
