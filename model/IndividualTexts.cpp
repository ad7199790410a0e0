/*
 * Builds the display texts for persons, families and events: one-line names with or without life
 * dates, the multi-line tip and the event descriptions. The name functions take the name at index
 * 0 and join its parts with the output of shared helpers, which choose substitute events when a
 * birth or death is not recorded. InfoTip sits on top and combines names, parents, event lines and
 * marriages. Family texts are made from the person texts of husband and wife, and witness texts
 * lead back to either of them. No state is kept between calls; wording comes from the language
 * table by number.
 */
#include "model/IndividualTexts.h"
#include "model/WitnessTexts.h"

#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/NameTexts.h"
#include "settings/Language.h"

namespace tuvo {

namespace {

constexpr int txtUnknown = 8100;
constexpr int txtParents = 9006;
constexpr int txtIn = 5049;
constexpr int txtWitnessOf = 8204;
// Added to a name's FCode to get the text number, so code 2 reads text 9212. The language texts
// from here on must keep the order of the code values.
constexpr int txtNameKindBase = 9210;
const QString crlf = QStringLiteral("\r\n");

// Passes a null person on as a null name, so callers can test the name alone; a name that is not
// null also proves that the person is not null.
const TName* name0(const TIndividual* p)
{
    return p ? p->NameGet(0) : nullptr;
}

QString utf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// A null record and a missing event both give an empty text, which lets lifeDates go from one
// substitute event to the next by testing isEmpty() only.
QString primaryDate(const TRecordWithEvents* r, TEventCode code)
{
    const TEvent* e = r ? r->FindPrimary(code) : nullptr;
    return e ? e->date().GetStr() : QString();
}

// Answers 0 when there is no record or event; callers treat 0 as "no year" and go on to their
// substitute.
int primaryYear(const TRecordWithEvents* r, TEventCode code)
{
    const TEvent* e = r ? r->FindPrimary(code) : nullptr;
    return e ? e->date().year : 0;
}

// " (mark birth-death)" or empty; html writes the grey form.
QString lifeDates(const TIndividual* p, bool html)
{
    // The person must not be null here, as MarriageCount() is called on it directly. The start
    // falls back from birth to christening to the first marriage, the end from death to burial.
    // With only a first marriage in 1920 and a burial in 1970 the result is " (oo 1920-[†]1970)".
    QString mark;
    QString birth = primaryDate(p, evBIRT);
    if (birth.isEmpty()) {
        mark = QStringLiteral("~");
        birth = primaryDate(p, evCHR);
        if (birth.isEmpty()) {
            if (p->MarriageCount() > 0) {
                birth = primaryDate(p->GetMarriage(0), evMARR);
                mark = QStringLiteral("oo ");
            }
            // Without this, a person whose first marriage has no date would show a lone "oo "
            // before the hyphen.
            if (birth.isEmpty())
                mark.clear();
        }
    }
    QString death = primaryDate(p, evDEAT);
    if (death.isEmpty()) {
        death = primaryDate(p, evBURI);
        if (!death.isEmpty())
            death.prepend(QStringLiteral("[†]"));
    }
    if (birth.isEmpty() && death.isEmpty())
        return {};
    // This form is already escaped and holds tags, so callers must not escape it again. The plain
    // form below is unescaped and has to be escaped before it goes into HTML.
    if (html)
        return QStringLiteral(" <font color=\"#808080\">(")
               + (mark + birth + QLatin1Char('-') + death).toHtmlEscaped() + QStringLiteral(")</font>");
    return QStringLiteral(" (") + mark + birth + QLatin1Char('-') + death + QLatin1Char(')');
}

QString plainGiven(const TName* n)
{
    return n ? NameToPlain(utf8(n->FFirstName)) : QString();
}

QString lastName(const TName* n)
{
    return n ? utf8(n->FLastName) : QString();
}

// Appends the character at i (a whole surrogate pair) and returns the index after it.
qsizetype appendCodePoint(QString& out, const QString& s, qsizetype i)
{
    // Taking both halves of a surrogate pair keeps an initial outside the basic plane intact; a
    // lone half is copied as a single unit.
    const qsizetype n = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
    out += s.mid(i, n);
    return i + n;
}

QString eventLine(const TEvent* e)
{
    QString s;
    // A witness entry shows the date and place of the event that was witnessed, not its own. If
    // that event cannot be reached, the line ends after the description and colon.
    if (e->code == evWITN) {
        s = GetWitnessedDescription(e) + QLatin1Char(':');
        const TEvent* w = e->witnessed();
        const QString date = w ? w->FDate.GetStr() : QString();
        if (!date.isEmpty())
            s += QLatin1Char(' ') + date;
        if (w && !w->place.name.isEmpty())
            s += QLatin1Char(' ') + getLNG(txtIn) + QLatin1Char(' ') + PlaceDisplayName(w->place.name);
        return s;
    }
    s = getLNGEventName(e->code) + QLatin1Char(':');
    const QString date = e->FDate.GetStr();
    if (!date.isEmpty())
        s += QLatin1Char(' ') + date;
    if (!e->eventtype.isEmpty())
        s += QLatin1Char(' ') + e->eventtype;
    if (!e->place.name.isEmpty())
        s += QLatin1Char(' ') + getLNG(txtIn) + QLatin1Char(' ') + PlaceDisplayName(e->place.name);
    return s;
}

// The primary event of the code first, then at most four others; " ..." when more exist.
void cappedEventLines(const TIndividual* p, TEventCode code, QString& out)
{
    // Others are appended only when a primary event exists; without one the code adds nothing at
    // all.
    const TEvent* primary = p->FindPrimary(code);
    if (!primary)
        return;
    out += crlf + QStringLiteral(" - ") + eventLine(primary);
    int shown = 0;
    bool more = false;
    for (int i = 0; i < p->EventCount(); ++i) {
        const TEvent* e = p->GetEvent(i);
        if (e->code != code || e == primary)
            continue;
        // The limit is tested before appending, so the dots need a fifth other event: five events
        // of a code are all listed without dots, while six give five lines and " ...".
        if (shown == 4) {
            more = true;
            break;
        }
        out += crlf + QStringLiteral(" - ") + eventLine(e);
        ++shown;
    }
    if (more)
        out += QStringLiteral(" ...");
}

} // namespace

QString getname(const TIndividual* p)
{
    const TName* n = name0(p);
    return lastName(n) + QStringLiteral(", ") + plainGiven(n);
}

QString getfullname(const TIndividual* p)
{
    const TName* n = name0(p);
    return n ? n->Fullname() : QString();
}

QString getnamehtml(const TIndividual* p)
{
    const TName* n = name0(p);
    return n ? n->FullnameHTML() : QString();
}

QString getnamefirstlast(const TIndividual* p)
{
    const TName* n = name0(p);
    return n ? n->FullnamePlain() : QString();
}

QString getnameanddates(const TIndividual* p)
{
    if (!p)
        return {};
    // Prefix and suffix are added only when filled, giving for example "Berg, van, Jan
    // (1900-1970)". A person without a name still gets the comma and any life dates.
    const TName* n = name0(p);
    QString s = lastName(n) + QStringLiteral(", ");
    if (n && !n->GetSurnamePrefix().isEmpty())
        s += utf8(n->GetSurnamePrefix()) + QStringLiteral(", ");
    s += plainGiven(n);
    if (n && !n->GetNameSuffix().isEmpty())
        s += QLatin1Char(' ') + utf8(n->GetNameSuffix());
    return s + lifeDates(p, false);
}

QString getnameanddateshtml(const TIndividual* p)
{
    const TName* n = name0(p);
    // lifeDates runs only when a name was found, which also keeps a null person away from it.
    return n ? n->FullnameHTML() + lifeDates(p, true) : QString();
}

QString getnameanddateslastfirsthtml(const TIndividual* p)
{
    const TName* n = name0(p);
    if (!n)
        return {};
    // The parts are user text: escaped as the name's own HTML form escapes them.
    QString last = lastName(n);
    if (!n->GetSurnamePrefix().isEmpty())
        last += QStringLiteral(", ") + utf8(n->GetSurnamePrefix());
    QString s = QStringLiteral("<b>") + last.trimmed().toHtmlEscaped() + QStringLiteral("</b>, ")
                + NameToHtml(utf8(n->FFirstName));
    if (!n->GetNameSuffix().isEmpty())
        s += QLatin1Char(' ') + utf8(n->GetNameSuffix()).toHtmlEscaped();
    // Date texts and phrases are user text as well.
    return s + lifeDates(p, false).toHtmlEscaped();
}

QString getlifedates(const TIndividual* p)
{
    return p ? lifeDates(p, false) : QString();
}

bool hasnoname(const TIndividual* p)
{
    const TName* n = name0(p);
    // Only last and given name count: a person with nothing but a surname prefix or a suffix is
    // treated as nameless.
    return !n || (lastName(n).trimmed().isEmpty() && plainGiven(n).trimmed().isEmpty());
}

QString NoNameText()
{
    return getLNG(31427);
}

QString getnamefirstlastornoname(const TIndividual* p)
{
    // A null person gives an empty text, whereas an existing person without a name gives the
    // no-name phrase.
    if (!p)
        return {};
    return hasnoname(p) ? NoNameText() : NameToPlain(getnamefirstlast(p));
}

QString getnameanddatesshort(const TIndividual* p)
{
    if (!p)
        return {};
    // Works with years alone and, unlike lifeDates, has no marriage fallback. A christening in
    // 1901 and a death in 1970 give "(~1901-1970)"; an event without a year counts as missing.
    QString birth, death;
    if (const int y = primaryYear(p, evBIRT))
        birth = QString::number(y);
    else if (const int c = primaryYear(p, evCHR))
        birth = QLatin1Char('~') + QString::number(c);
    if (const int y = primaryYear(p, evDEAT))
        death = QString::number(y);
    else if (const int b = primaryYear(p, evBURI))
        death = QStringLiteral("[]") + QString::number(b);
    QString s = NameToPlain(getFirstnameshort(p)) + QLatin1Char(' ') + lastName(name0(p));
    if (!birth.isEmpty() || !death.isEmpty())
        s += QStringLiteral(" (") + birth + QLatin1Char('-') + death + QLatin1Char(')');
    return s;
}

QString getnamedatesplaces(const TIndividual* p)
{
    if (!p)
        return {};
    auto part = [p](TEventCode code) {
        const TEvent* e = p->FindPrimary(code);
        // Trimming removes the joining blank when either the date or the place is empty, so an
        // event with neither counts as absent below.
        return e ? (e->date().GetStr() + QLatin1Char(' ') + e->place.name).trimmed() : QString();
    };
    const QString birth = part(evBIRT), death = part(evDEAT);
    QString dates;
    if (!birth.isEmpty() || !death.isEmpty())
        dates = QStringLiteral(" ( ") + birth + QStringLiteral(" - ") + death + QStringLiteral(" )");
    const TName* n = name0(p);
    return lastName(n) + QStringLiteral(", ") + plainGiven(n) + QLatin1Char(' ') + dates;
}

QString getFirstnameshort(const TIndividual* p)
{
    const TName* n = name0(p);
    const QString given = n ? utf8(n->FFirstName) : QString();
    const QString plain = NameToPlain(given);
    // A single given name is never shortened.
    if (!plain.contains(QLatin1Char(' ')))
        return plain;
    QString result;
    QString work = given;
    // Without underscores the first given name stays whole and the rest become initials: "Anna
    // Maria Luise" gives "Anna M. L.". With underscores the marked name stays whole instead, and
    // the first is shortened too: "Anna _Maria_ Luise" gives "A. _Maria_ L.".
    if (!given.contains(QLatin1Char('_'))) {
        const qsizetype blank = given.indexOf(QLatin1Char(' '));
        result = given.left(blank + 1);
        work = given.mid(blank + 1);
    }
    qsizetype i = 0;
    while (i < work.size()) {
        const QChar c = work.at(i);
        if (c == QLatin1Char(' ')) {
            ++i;
        } else if (c == QLatin1Char('_')) {
            qsizetype close = work.indexOf(QLatin1Char('_'), i + 1);
            // An underscore without a partner marks everything up to the end; the index then
            // passes the end, which stops the loop.
            if (close < 0)
                close = work.size();
            result += QLatin1Char('_') + work.mid(i + 1, close - i - 1) + QStringLiteral("_ ");
            i = close + 1;
        } else if (c.unicode() > 64) {
            appendCodePoint(result, work, i);
            result += QStringLiteral(". ");
            // Skips the rest of the word, including the character just copied, so the index
            // returned by appendCodePoint is not needed. Characters below 65, such as blanks,
            // hyphens and digits, end the word.
            while (i < work.size() && work.at(i).unicode() >= 65)
                ++i;
        } else {
            result += c;
            ++i;
        }
    }
    while (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result;
}

QString InfoTip(const TIndividual* p)
{
    if (!p)
        return {};
    QString s = getnamefirstlast(p) + crlf;
    // Starts at 1 because the name at index 0 already forms the first line.
    for (int i = 1; i < p->NameCount(); ++i) {
        const TName* n = p->NameGet(i);
        s += getLNG(txtNameKindBase + int(n->FCode)) + QLatin1Char(' ')
             + (plainGiven(n) + QLatin1Char(' ') + lastName(n)).trimmed() + crlf;
    }
    for (const TFamily* f : p->ChildOfFamilies)
        s += getLNG(txtParents) + QStringLiteral(": ") + FamilyNamesAndDatesShort(f) + crlf;
    for (TEventCode code : {evBIRT, evCHR, evDEAT, evBURI})
        if (const TEvent* e = p->FindPrimary(code))
            s += crlf + QStringLiteral(" - ") + eventLine(e);
    for (TEventCode code : {evOCCU, evRESI, evWITN})
        cappedEventLines(p, code, s);
    if (const TEvent* e = p->FindPrimary(evIDNO))
        s += crlf + QStringLiteral(" - ") + eventLine(e);
    // Event and marriage entries each begin with a line break, so this extra one leaves a blank
    // line before the marriages.
    s += crlf;
    for (int i = 0; i < p->MarriageCount(); ++i) {
        const TFamily* f = p->GetMarriage(i);
        const TIndividual* partner = p->married_to(i);
        // A family without a recorded partner gets no line.
        if (!f || !partner)
            continue;
        const int y = primaryYear(f, evMARR);
        const QString year = y ? QString::number(y) + QLatin1Char(' ') : QString();
        const QString name = getnamefirstlast(partner);
        QString line;
        // The year carries its own trailing blank, so a marriage gives "oo 1925 Anna Berg" or,
        // without a year, "oo Anna Berg". For msUnknown and msUnmarried the year is left out even
        // if recorded. A new status needs a case here, or its line stays empty.
        switch (f->MarriageStatus) {
        case msUnknown:
            line = QStringLiteral("oo? ") + name;
            break;
        case msMarried:
            line = QStringLiteral("oo ") + year + name;
            break;
        case msUnmarried:
            line = QStringLiteral("o-o ") + name;
            break;
        case msDivorced:
            line = QStringLiteral("o|o ") + year + name;
            break;
        case msUnsecured:
            line = QStringLiteral("oo? ") + year + name;
            break;
        }
        s += crlf + line;
    }
    return s;
}

QString FamilyNames(const TFamily* f)
{
    // Each missing spouse is replaced by the text for unknown, and a null family gives that text
    // on both sides.
    auto one = [](const TIndividual* p) { return p ? getname(p) : getLNG(txtUnknown); };
    return one(f ? f->Husband : nullptr) + QStringLiteral(" & ") + one(f ? f->Wife : nullptr);
}

QString FamilyNamesAndDatesShort(const TFamily* f)
{
    auto one = [](const TIndividual* p) { return p ? getnameanddatesshort(p) : getLNG(txtUnknown); };
    return one(f ? f->Husband : nullptr) + QStringLiteral("  &  ") + one(f ? f->Wife : nullptr);
}

QString GetWitnessedDescription(const TEvent* e)
{
    const TWitnessRecord* r = e ? e->FindWitnessRec() : nullptr;
    if (!r)
        return {};
    QString s;
    switch (r->code) {
    case wiOther:
        s = r->witnesstype + QLatin1Char(' ');
        break;
    case wiGodParent:
        // The sex is that of the witness, not of the person witnessed; a missing witness or any
        // sex other than "F" takes the godfather text.
        s = getLNG(r->indi && r->indi->getsex() == QLatin1String("F") ? txtGodmother : txtGodfather)
            + QLatin1Char(' ') + getLNG(txtWitnessOf) + QLatin1Char(' ');
        break;
    case wiMarriageWitness:
        s = getLNG(txtMarriageWitness) + QLatin1Char(' ') + getLNG(txtWitnessOf) + QLatin1Char(' ');
        break;
    case wiNone:
        break;
    }
    // The witnessed record may be a person or a family, and its real type decides how it is named.
    // If it is neither, or null, only the role text remains.
    if (const auto* person = dynamic_cast<const TIndividual*>(r->witnessedrec))
        s += NameToPlain(getnamefirstlast(person));
    else if (const auto* family = dynamic_cast<const TFamily*>(r->witnessedrec))
        s += FamilyNames(family);
    return s;
}

QString GetDescription(const TEvent* e)
{
    if (!e)
        return {};
    QString s = e->FDate.GetStr();
    if (!s.isEmpty())
        s += QStringLiteral(": ");
    if (e->code == evEVEN) {
        s += e->eventtype;
    } else if (e->code == evWITN) {
        // Assigns instead of appending, so the witness entry's own date is dropped in favour of
        // the date of the witnessed event.
        s = e->witnessed() ? e->witnessed()->FDate.GetStr() : QString();
        if (!s.isEmpty())
            s += QStringLiteral(": ");
        s = (s + GetWitnessedDescription(e)).trimmed();
    } else if (!e->eventtype.isEmpty()) {
        s += getLNGEventName(e->code) + QStringLiteral(": ") + e->eventtype;
    } else {
        s += getLNGEventName(e->code);
    }
    // Removes the blank left after the date's colon when an evEVEN event has no type, before the
    // place adds its own leading blank.
    s = s.trimmed();
    if (!e->place.name.isEmpty() && e->code != evWITN)
        s += QLatin1Char(' ') + getLNG(txtIn) + QLatin1Char(' ') + PlaceDisplayName(e->place.name);
    return s;
}

} // namespace tuvo
