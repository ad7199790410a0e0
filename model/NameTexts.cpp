#include "model/NameTexts.h"

#include "platform/HtmlLite.h"

#include <QLocale>

#include <cmath>
#include <optional>
#include <vector>

namespace tuvo {

QString NameToPlain(const QString& name)
{
    QString plain = name;
    plain.remove(QLatin1Char('_'));
    return plain;
}

QString NameToHtml(const QString& name)
{
    QString html;
    bool open = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name.at(i) != QLatin1Char('_'))
            continue;
        html += escapeHtmlLite(QStringView(name).mid(from, i - from));
        if (i < name.size()) {
            html += open ? QLatin1String("</u>") : QLatin1String("<u>");
            open = !open;
        }
        from = i + 1;
    }
    return html;
}

TRichName NameToRich(const QString& name)
{
    TRichName rich;
    rich.text = NameToPlain(name);
    int marks = 0;
    int start = 0;
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i) != QLatin1Char('_'))
            continue;
        const int plainPos = i - marks; // where the mark stands in the plain text
        if (marks % 2 == 0)
            start = plainPos;
        else if (plainPos > start)
            rich.underlined.append({start, plainPos - start});
        ++marks;
    }
    if (marks % 2 == 1 && rich.text.size() > start)
        rich.underlined.append({start, int(rich.text.size()) - start});
    return rich;
}

QString RichToName(const QString& text, const QList<TUnderlineRange>& underlined)
{
    std::vector<bool> under(size_t(text.size()), false);
    for (const TUnderlineRange& r : underlined)
        for (int i = std::max(0, r.start); i < r.start + r.length && i < text.size(); ++i)
            under[size_t(i)] = true;
    QString name;
    bool inside = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (under[size_t(i)] != inside) {
            name += QLatin1Char('_');
            inside = under[size_t(i)];
        }
        name += text.at(i);
    }
    if (inside)
        name += QLatin1Char('_');
    return name;
}

void RemoveUnderscores(QString& text)
{
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    text = text.trimmed();
}

void NormalizeUnderscores(QString& text)
{
    if (text.count(QLatin1Char('_')) % 2 == 1)
        text[text.lastIndexOf(QLatin1Char('_'))] = QLatin1Char(' ');
}

QString HTMLtoPlain(const QString& text)
{
    QString s = text;
    qsizetype i = 0;
    while ((i = s.indexOf(QLatin1Char('<'), i)) >= 0) {
        const qsizetype close = s.indexOf(QLatin1Char('>'), i);
        if (close < 0)
            break;
        if (QStringView(s).mid(i, close - i) == QLatin1String("<br"))
            s.replace(i, close - i + 1, QStringLiteral("\r\n"));
        else
            s.remove(i, close - i + 1);
    }
    return decodeHtmlLite(s);
}

QString DegToStr(float coordinate)
{
    if (coordinate == float(kNoCoordinate))
        return QString();
    const float sign = coordinate > 0 ? 1.0f : (coordinate < 0 ? -1.0f : 0.0f);
    const float a = std::fabs(coordinate);
    int degrees = int(a);
    const float inMinutes = (a - float(degrees)) * 60.0f;
    int minutes = int(inMinutes);
    int seconds = int(std::nearbyint((inMinutes - float(minutes)) * 60.0f));
    if (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
    return QStringLiteral("%1° %2' %3\"").arg(int(sign * float(degrees))).arg(minutes).arg(seconds);
}

namespace {

std::optional<double> readDecimal(const QString& text)
{
    // "." always, a single decimal comma as well ("53,55" is 53.55, whatever the user's
    // locale), else the user's own separator; never a group separator ("53,55" is no
    // 5355).
    bool ok = false;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    double v = c.toDouble(text, &ok);
    if (!ok && text.count(u',') == 1 && !text.contains(u'.')) {
        QString pointed = text;
        pointed.replace(u',', u'.');
        v = c.toDouble(pointed, &ok);
    }
    if (!ok) {
        QLocale user;
        user.setNumberOptions(QLocale::RejectGroupSeparator);
        v = user.toDouble(text, &ok);
    }
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

double StrToDeg(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return kNoCoordinate;
    const qsizetype degreeMark = t.indexOf(QChar(0x00B0));
    double value;
    if (degreeMark < 0) {
        const auto v = readDecimal(t);
        if (!v)
            return kNoCoordinate;
        value = *v;
    } else {
        bool ok = false;
        const int degrees = t.left(degreeMark).trimmed().toInt(&ok);
        if (!ok)
            return kNoCoordinate; // unreadable degrees are no coordinate
        double minutes = 0;
        double seconds = 0;
        const QString rest = t.mid(degreeMark + 1).trimmed();
        const qsizetype minuteMark = rest.indexOf(QLatin1Char('\''));
        if (minuteMark >= 0) {
            minutes = rest.left(minuteMark).trimmed().toInt();
            QString secondsText = rest.mid(minuteMark + 1).trimmed();
            const qsizetype secondMark = secondsText.indexOf(QLatin1Char('"'));
            if (secondMark >= 0)
                secondsText.truncate(secondMark);
            seconds = readDecimal(secondsText.trimmed()).value_or(0.0);
        }
        value = std::abs(degrees) + minutes / 60.0 + seconds / 3600.0;
    }
    return std::round(value * 100000.0) / 100000.0;
}

} // namespace tuvo
