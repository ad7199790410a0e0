// The sentences of the research-task rules and the texts of the tasks they make.

#include "model/Event.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "platform/HtmlLite.h"
#include "settings/Language.h"

#include <algorithm>
#include <cstdlib>

namespace tuvo {

namespace {

// Texts of this program's own numbers: the date kinds of a parent's or an older sibling's
// event other than birth and death ("%1" is the event's name).
constexpr int kMothersEventText = 30100;
constexpr int kFathersEventText = 30101;
constexpr int kOlderSiblingsEventText = 30102;

// Replaces the first occurrence of the placeholder, as a link when a target is given.
void replacePlaceholder(QString& text, QStringView placeholder, const QString& value,
                        const QString& target = {})
{
    const qsizetype at = text.indexOf(placeholder);
    // A missing placeholder is no error: the callers try each placeholder on whatever sentence
    // they have, and one without it stays as it is.
    if (at < 0)
        return;
    // The value goes in unescaped, so it must already be fit for markup; CreateText escapes the
    // event description before passing it here.
    const QString replacement =
        target.isEmpty()
            ? value
            : QStringLiteral("<A HREF=\"") + target + QStringLiteral("\">") + value + QStringLiteral("</A>");
    text.replace(at, placeholder.size(), replacement);
}

QString eventName(std::uint8_t code)
{
    return getLNGEventName(code);
}

// The code counts only for cdIndiEvent, cdMothersEvent, cdFathersEvent and cdOlderSiblingEvent;
// the other kinds fix the text by themselves. Both ways can give the same text: cdMothersBirth and
// cdMothersEvent with evBIRT both return 8300.
QString dateText(TTaskCheckdate kind, std::uint8_t code)
{
    switch (kind) {
    case cdNone:
        return QStringLiteral("(...)");
    case cdIndiBirth:
        return getLNG(5041);
    case cdIndiDeath:
        return getLNG(5043);
    case cdIndiFirstKnownDate:
        return getLNG(8308);
    case cdMothersBirth:
        return getLNG(8300);
    case cdMothersDeath:
        return getLNG(8301);
    case cdFathersBirth:
        return getLNG(8302);
    case cdFathersDeath:
        return getLNG(8303);
    case cdMarriagedate:
        return getLNG(5045);
    case cdWitnessedEvent:
        return getLNG(8309);
    case cdOlderSiblingBirth:
        return getLNG(8310);
    case cdIndiEvent:
        switch (code) {
        case evBIRT:
            return getLNG(5041);
        case evDEAT:
            return getLNG(5043);
        case evMARR:
            return getLNG(5045);
        case evWITN:
            return getLNG(8309);
        default:
            return eventName(code);
        }
    case cdMothersEvent:
        if (code == evBIRT)
            return getLNG(8300);
        if (code == evDEAT)
            return getLNG(8301);
        return getLNG(kMothersEventText).arg(eventName(code));
    case cdFathersEvent:
        if (code == evBIRT)
            return getLNG(8302);
        if (code == evDEAT)
            return getLNG(8303);
        return getLNG(kFathersEventText).arg(eventName(code));
    case cdOlderSiblingEvent:
        if (code == evBIRT)
            return getLNG(8310);
        return getLNG(kOlderSiblingsEventText).arg(eventName(code));
    }
    // Reached by a kind outside the list, such as the 255 the settings reader gives for a stored
    // number that does not fit a byte.
    return QString();
}

// The older kinds name the parent the date belongs to.
QString parentSuffix(TTaskCheckdate kind)
{
    // The suffix is itself a placeholder, which CreateText later replaces with a link to the
    // parent. The general event kinds get none.
    if (kind == cdMothersBirth || kind == cdMothersDeath)
        return QStringLiteral(" (%MOTHER%) ");
    if (kind == cdFathersBirth || kind == cdFathersDeath)
        return QStringLiteral(" (%FATHER%) ");
    return QString();
}

} // namespace

QString TTaskCheck::GetDateText(int which) const
{
    return which == 1 ? dateText(date1, date1eventcode) : dateText(date2, date2eventcode);
}

// The check type chooses a sentence, then a span that is not zero replaces it whatever the type,
// and last the placeholders are filled. With links, each placeholder becomes a link whose target
// is its own name without the percent signs, and the parent suffixes are left out.
QString TTaskCheck::GetText(bool setuplinks) const
{
    QString text;
    switch (checktype) {
    case ctDateCompare:
        text = getLNG(severe ? 8410 : 8411);
        break;
    case ctAgeCompare:
        text = getLNG(8416);
        break;
    case ctDateExists:
        text = getLNG(8417);
        break;
    case ctBiologicalFatherIsMale:
        text = getLNG(8418);
        break;
    case ctBiologicalMotherIsFemale:
        text = getLNG(8419);
        break;
    case ctSameNameSibling:
        text = getLNG(8409);
        break;
    case ctMultipleEventOccurrance:
        text = getLNG(8408);
        break;
    }

    const TTaskCheckSpan& span = date2add;
    if (!span.isZero()) {
        const bool anyPositive = span.Y > 0 || span.m > 0 || span.d > 0;
        if (anyPositive)
            text = getLNG(severe ? 8414 : 8415);
        else
            text = getLNG(severe ? 8412 : 8413);
        int amount = 0;
        int singular = 0;
        int plural = 0;
        // Only the largest unit that is not zero is named: Y = 2 with m = 6 gives the amount 2 and
        // text 5923.
        if (span.Y != 0)
            amount = span.Y, singular = 5920, plural = 5923;
        else if (span.m != 0)
            amount = span.m, singular = 5921, plural = 5924;
        else
            amount = span.d, singular = 5922, plural = 5925;
        // The sign has already chosen the sentence. With only m = -1 the amount becomes 1, so the
        // singular text 5921 goes into 8412 or 8413.
        amount = std::abs(amount);
        const QString units = getLNG(amount == 1 ? singular : plural);
        replacePlaceholder(text, u"%TIMESPAN%", QString::number(amount),
                           setuplinks ? QStringLiteral("TIMESPAN") : QString());
        replacePlaceholder(text, u"%TIMEUNITS%", units, setuplinks ? QStringLiteral("TIMEUNITS") : QString());
    }

    if (setuplinks) {
        replacePlaceholder(text, u"%DATE1%", GetDateText(1), QStringLiteral("DATE1"));
        replacePlaceholder(text, u"%DATE2%", GetDateText(2), QStringLiteral("DATE2"));
    } else {
        replacePlaceholder(text, u"%DATE1%", GetDateText(1) + parentSuffix(date1));
        replacePlaceholder(text, u"%DATE2%", GetDateText(2) + parentSuffix(date2));
    }
    return text;
}

void TTaskCheck::CreateText(QString& caption, QString& text, bool& isSevere, TIndividual* person,
                            TIndividual* first, TIndividual* second, const TEvent* event,
                            std::vector<TIndividual*>* linkedByPlace) const
{
    // With a linkedByPlace list the links point at anchors: by the first UID when the person has
    // one, else by the person's place in that list. Without a list, or for no person, the plain
    // link is used.
    const auto link = [linkedByPlace](TIndividual* named) {
        if (!linkedByPlace || !named)
            return TaskPersonLink(named);
        if (named->UIDCount() > 0)
            return TaskPersonAnchorLink(QStringLiteral("UID") + QString::fromLatin1(named->UIDHex(0)), named);
        // A person is entered once and keeps the same number in later links: in an empty list the
        // first gets 0, the next 1. The iterator returned by insert must be used, because
        // inserting may move the vector's storage.
        auto place = std::find(linkedByPlace->begin(), linkedByPlace->end(), named);
        if (place == linkedByPlace->end())
            place = linkedByPlace->insert(place, named);
        return TaskPersonAnchorLink(
            QLatin1String(kProposalLinkAnchor) + QString::number(place - linkedByPlace->begin()), named);
    };
    // The caption does not follow severity alone: a failed check of a parent's sex gets 8420 even
    // when the rule is not severe, and a severe age check still gets 8421.
    const bool invalid = (checktype == ctDateCompare && severe) || checktype == ctBiologicalFatherIsMale
                         || checktype == ctBiologicalMotherIsFemale;
    caption = getLNG(invalid ? 8420 : 8421);
    text = QStringLiteral("%INDI%: ") + GetText(false);
    if (checktype == ctAgeCompare)
        text += QStringLiteral(" (%EVENT%)");

    // The person may come as either first or second; the one left over is the parent the text can
    // name, and may be null.
    TIndividual* other = first == person ? second : first;
    replacePlaceholder(text, u"%INDI%", link(person));
    if (event)
        replacePlaceholder(text, u"%EVENT%", escapeHtmlLite(GetDescription(event)));
    if (other) {
        const QString otherLink = link(other);
        replacePlaceholder(text, u"%MOTHER%", otherLink);
        replacePlaceholder(text, u"%FATHER%", otherLink);
    }
    isSevere = severe;
}

} // namespace tuvo
