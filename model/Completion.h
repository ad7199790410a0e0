#pragma once

#include <QByteArrayView>
#include <QCollator>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Suggestions for the type-ahead fields (surnames, places, name pieces). Every such field
// follows one rule: nothing before 3 characters are typed; a value is suggested when its
// first characters, upper-cased, equal the typed text upper-cased; the suggestions are
// sorted without duplicates that differ only in case; the search stops once more than 20
// were found, and the field is offered them only when there are 1 to 19.
namespace tuvo {

class TCompletionCollector {
public:
    static constexpr int kMinimumTyped = 3;
    static constexpr int kMostOffered = 19;

    explicit TCompletionCollector(QStringView typed);

    // False when too little was typed or enough values were found: the caller stops.
    bool wantsMore() const;
    // Collects the value when it begins with the typed text.
    void offer(QStringView value);
    // The same for a value held as UTF-8, decoded only when it matches.
    void offerUtf8(QByteArrayView value);
    // Appends the suggestions to items, sorted, when there are 1 to 19.
    void appendTo(QStringList& items) const;

private:
    bool matchesUtf8(QByteArrayView value) const;
    bool matchesDecoded(QByteArrayView value) const;
    void collect(const QString& value);

    QString m_prefix; // the typed text, upper-cased
    std::vector<char32_t> m_prefixPoints; // the same, as code points
    QCollator m_order;
    std::vector<QString> m_found; // sorted by m_order
    std::vector<QByteArray> m_foundUtf8; // the values offered as UTF-8 that were collected
};

// Appends the surnames of the open tree's persons (their first name's surname) that begin
// with the typed text, by the rule above.
void BuildLastnameLookup(QStringList& items, const QString& SearchString);

} // namespace tuvo
