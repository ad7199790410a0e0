#include "model/Completion.h"

#include "model/FamTree.h"
#include "model/Individual.h"
#include "platform/TextRoutines.h"
#include "settings/LanguageOrder.h"

#include <algorithm>

namespace tuvo {

namespace {

// More than this many found ends the search.
constexpr size_t kStopPast = 20;

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

TCompletionCollector::TCompletionCollector(QStringView typed)
    : m_prefix(UpperPerCharacter(typed)), m_order(LanguageCollator())
{
    for (const char32_t point : m_prefix.toUcs4())
        m_prefixPoints.push_back(point);
}

bool TCompletionCollector::wantsMore() const
{
    return m_prefix.size() >= kMinimumTyped && m_found.size() <= kStopPast;
}

void TCompletionCollector::offer(QStringView value)
{
    // Code point by code point, as UTF-8 values are compared, without a new string.
    qsizetype at = 0;
    for (const char32_t wanted : m_prefixPoints) {
        if (at >= value.size())
            return;
        char32_t point = value[at].unicode();
        if (value[at].isHighSurrogate() && at + 1 < value.size() && value[at + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(value[at], value[at + 1]);
            ++at;
        }
        ++at;
        if (QChar::toUpper(point) != wanted)
            return;
    }
    collect(value.toString());
}

bool TCompletionCollector::matchesUtf8(QByteArrayView value) const
{
    // Compares code point by code point, upper-cased, and decodes only as far as the first
    // difference: most names differ from the typed text in their first byte. A byte
    // sequence that is no plain UTF-8 is decoded as a whole, as it will be shown.
    qsizetype at = 0;
    for (const char32_t wanted : m_prefixPoints) {
        if (at >= value.size())
            return false;
        const auto lead = static_cast<unsigned char>(value[at]);
        char32_t point = 0;
        if (lead < 0x80) {
            point = char32_t(upperAscii(char(lead)));
            ++at;
        } else {
            const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
            if (length == 0 || at + length > value.size() || lead > 0xF4)
                return matchesDecoded(value);
            point = lead & (0x7F >> length);
            for (qsizetype k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(value[at + k]);
                if ((next & 0xC0) != 0x80)
                    return matchesDecoded(value);
                point = (point << 6) | (next & 0x3F);
            }
            const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
            if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
                return matchesDecoded(value);
            point = QChar::toUpper(point);
            at += length;
        }
        if (point != wanted)
            return false;
    }
    return true;
}

bool TCompletionCollector::matchesDecoded(QByteArrayView value) const
{
    const QString head =
        QString::fromUtf8(value.first(std::min<qsizetype>(value.size(), m_prefix.size() * 4)));
    return head.size() >= m_prefix.size()
           && UpperPerCharacter(QStringView(head).left(m_prefix.size())) == m_prefix;
}

void TCompletionCollector::offerUtf8(QByteArrayView value)
{
    // Many persons share a surname: one already collected is recognised by its bytes
    // before it is decoded and sorted in again.
    if (!matchesUtf8(value)
        || std::any_of(m_foundUtf8.cbegin(), m_foundUtf8.cend(),
                       [value](const QByteArray& found) { return found == value; }))
        return;
    m_foundUtf8.emplace_back(value.toByteArray());
    collect(QString::fromUtf8(value));
}

void TCompletionCollector::collect(const QString& value)
{
    const auto before = [this](const QString& a, const QString& b) { return m_order.compare(a, b) < 0; };
    const auto at = std::lower_bound(m_found.begin(), m_found.end(), value, before);
    if (at != m_found.end() && m_order.compare(*at, value) == 0)
        return;
    m_found.insert(at, value);
}

void TCompletionCollector::appendTo(QStringList& items) const
{
    if (m_found.empty() || m_found.size() > size_t(kMostOffered))
        return;
    for (const QString& value : m_found)
        items.append(value);
}

void BuildLastnameLookup(QStringList& items, const QString& SearchString)
{
    TCompletionCollector suggestions(SearchString);
    if (!FAMtree || !suggestions.wantsMore())
        return;
    // A person, its name list and its first name are three loads in a row, each mostly a
    // cache miss in a large tree. Asking for each a few persons ahead lets the loads of
    // several persons overlap instead of waiting for one after the other.
    constexpr int kAhead = 8;
    const TIndividuals& persons = *FAMtree->INDIviduals;
    const int count = persons.count();
    for (int i = 0; i < count; ++i) {
        if (i + 3 * kAhead < count)
            __builtin_prefetch(persons.Items(i + 3 * kAhead));
        if (i + 2 * kAhead < count)
            if (const auto& names = persons.Items(i + 2 * kAhead)->FNames; !names.empty())
                __builtin_prefetch(names.begin());
        if (i + kAhead < count)
            __builtin_prefetch(persons.Items(i + kAhead)->NameGet(0));
        if (const TName* name = persons.Items(i)->NameGet(0))
            suggestions.offerUtf8(name->Lastname());
        if (!suggestions.wantsMore())
            break;
    }
    suggestions.appendTo(items);
}

} // namespace tuvo
