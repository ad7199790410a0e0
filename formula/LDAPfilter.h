#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// A small subset of LDAP search filters (AND, OR, NOT and the comparisons =, ~=, <=, >=;
// no escapes, substrings, presence or extensible tests): parsed from their text, printed
// back and turned into an SQL-like condition text. Syntax errors are not reported: a
// filter keeps what was parsed up to the error.
namespace tuvo {

enum TFilterComp : std::uint8_t {
    fcUNASSIGNED,
    fcAND,
    fcOR,
    fcNOT,
    fcEQUALS,
    fcAPPROXIMATE,
    fcLESSOREQUAL,
    fcGREATEROREQUAL,
};

class TFilter;

// Sub-filters, owned by the list.
class TFilterList {
public:
    int Count() const { return int(items_.size()); }
    TFilter* GetItem(int index) const { return items_[size_t(index)].get(); }
    // Appends one filter per bracketed group at the start of the text.
    void SetAsString(const QString& text, int depth = 0);
    QString AsString() const;

private:
    std::vector<std::unique_ptr<TFilter>> items_;
};

class TFilter {
public:
    TFilter();
    ~TFilter();

    // Filters from other people's input may nest deeply; groups below this depth are left
    // unparsed.
    static constexpr int kMaxDepth = 64;

    void SetAsString(const QString& text, int depth = 0);
    QString AsString() const;
    QString GetAsSQL() const;

    TFilterComp filtercomp = fcUNASSIGNED;
    TFilterList filterlist;
    QString simple_attributetype;
    QString simple_attributevalue;
};

} // namespace tuvo
