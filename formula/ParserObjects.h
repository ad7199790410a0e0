#pragma once

#include "formula/ParserTree.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The catalogue of what a formula may name, for the editors' menus: the field paths of a
// record type and the functions with their parameters. Each entry is at the same time a
// list of its children. A group (an entry without name that has children) lends its
// children to its own level, so a catalogue can be put together from several record
// types' catalogues. The catalogue plays no part in parsing or evaluation: a formula may
// name things no catalogue lists.
namespace tuvo {

class TParserObjects {
public:
    TParserObjects() = default; // no name, no flags, type 0, no text, tag 0
    ~TParserObjects() { Clear(); }
    TParserObjects(const TParserObjects&) = delete;
    TParserObjects& operator=(const TParserObjects&) = delete;

    QString name;                       // a path step or a function name; empty for the root and groups
    bool isfunction = false;            // its children are its parameters
    bool optional = false;              // a parameter that may be left out
    bool repeatable = false;            // a parameter that may be given any number of times
    std::uint8_t propertytype = vtNull; // value, result or parameter type; vtArray: takes an index
    std::uint32_t lngid = 0;            // user text naming the entry; 0: shown by its name
    std::uint32_t tag = 0;              // numbered by CalcTags, used as menu command number

    // Frees every child, from the last to the first.
    void Clear();
    int Count() const { return int(items_.size()); }
    TParserObjects* GetItem(int index) const { return items_.at(size_t(index)).get(); }
    // Replaces (and frees) the child at index.
    void SetItem(int index, std::unique_ptr<TParserObjects> item);

    // Appends a property. The children of ASubObjects, when given, move into the new entry
    // in order, and ASubObjects is freed.
    TParserObjects* AddItem(const QString& AName, std::uint8_t AType, std::uint32_t ALngId,
                            std::unique_ptr<TParserObjects> ASubObjects = nullptr);
    // Appends a function with result type AType.
    TParserObjects* AddFunction(const QString& AName, std::uint8_t AType, std::uint32_t ALngId);
    // On a function, appends a parameter; on any other entry nothing (nullptr).
    TParserObjects* AddParameter(const QString& AName, std::uint8_t AType, std::uint32_t ALngId,
                                 bool AOptional = false, bool ARepeatable = false);
    // The number of children that are not optional.
    int RequiredParameters() const;

    // Numbers every entry below this one from 1, depth first, an entry before its children.
    void CalcTags();
    // The first entry below with that tag, in the same order; nullptr when none.
    TParserObjects* FindTag(std::uint32_t ATag) const;
    // The names from this level down to the entry with that tag, joined by "."; nameless
    // entries add no step; empty when no entry has the tag.
    QString TagPath(std::uint32_t ATag) const;

    // The entry of a dotted path, names compared exactly; nullptr when not found. Index
    // brackets have no meaning here.
    TParserObjects* Find(const QString& identifier) const;
    // "FIND(find_text, within_text, [start_num])"; empty when not found.
    QString LocalizedFunctionHint(const QString& AName) const;
    // The display text of a field path, its steps in the user's language joined by symbol;
    // the path in upper case when no entry knows it.
    QString Localize(const QString& identifier, const QString& symbol) const;
    // Sorts the children (not deeper) by their user texts, letters A-Z without regard to
    // case; entries with equal texts keep their order.
    void Sort();

private:
    bool isGroup() const { return name.isEmpty() && !items_.empty(); }
    QString displayText() const;
    TParserObjects* append(std::unique_ptr<TParserObjects> item);
    bool tagPath(std::uint32_t ATag, QString& path) const;

    std::vector<std::unique_ptr<TParserObjects>> items_;
};

// The built-in functions, for the editors; created at start by InitIntegratedFunctions()
// and freed by FreeIntegratedFunctions() at the end.
extern TParserObjects* IntegratedFunctions;
void InitIntegratedFunctions();
void FreeIntegratedFunctions();

} // namespace tuvo
