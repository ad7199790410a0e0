#include "model/Completion.h"

#include "model/FamTree.h"
#include "model/Individual.h"
#include "platform/Delphi.h"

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

TCompletionCollector::TCompletionCollector(QStringView typed) : m_prefix(delphi::AnsiUpperCase(typed))
{
    m_asciiPrefix =
        std::all_of(m_prefix.cbegin(), m_prefix.cend(), [](QChar c) { return c.unicode() < 0x80; });
    m_order.setCaseSensitivity(Qt::CaseInsensitive);
}

bool TCompletionCollector::wantsMore() const
{
    return m_prefix.size() >= kMinimumTyped && m_found.size() <= kStopPast;
}

void TCompletionCollector::offer(QStringView value)
{
    if (value.size() < m_prefix.size())
        return;
    // As with UTF-8 values: an ASCII head is compared as it stands, without a new string.
    if (m_asciiPrefix) {
        for (qsizetype i = 0; i < m_prefix.size(); ++i) {
            const char16_t c = value[i].unicode();
            if (c >= 0x80)
                break;
            if (char16_t(upperAscii(char(c))) != m_prefix[i].unicode())
                return;
            if (i + 1 == m_prefix.size()) {
                collect(value.toString());
                return;
            }
        }
    }
    if (delphi::AnsiUpperCase(value.left(m_prefix.size())) == m_prefix)
        collect(value.toString());
}

bool TCompletionCollector::matchesUtf8(QByteArrayView value) const
{
    // Most names begin in ASCII: their bytes are compared as they stand, and only a
    // non-ASCII byte within the prefix needs the text decoded.
    if (m_asciiPrefix) {
        if (value.size() < m_prefix.size())
            return false;
        for (qsizetype i = 0; i < m_prefix.size(); ++i) {
            const char c = value[i];
            if (static_cast<unsigned char>(c) >= 0x80)
                break;
            if (upperAscii(c) != m_prefix[i].toLatin1())
                return false;
            if (i + 1 == m_prefix.size())
                return true;
        }
    }
    const QString head =
        QString::fromUtf8(value.first(std::min<qsizetype>(value.size(), m_prefix.size() * 4)));
    return head.size() >= m_prefix.size()
           && delphi::AnsiUpperCase(QStringView(head).left(m_prefix.size())) == m_prefix;
}

void TCompletionCollector::offerUtf8(QByteArrayView value)
{
    if (matchesUtf8(value))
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
    for (const TIndividual* person : *FAMtree->INDIviduals) {
        if (const TName* name = person->NameGet(0))
            suggestions.offerUtf8(name->Lastname());
        if (!suggestions.wantsMore())
            break;
    }
    suggestions.appendTo(items);
}

} // namespace tuvo
