#pragma once

#include <QString>

#include <memory>
#include <vector>

// Saved searches and saved conditions: a list of names, each with its formula text.
namespace tuvo {

// A text held as the object of a list item.
class TStringObject {
public:
    TStringObject() = default;
    explicit TStringObject(QString text) : Astring(std::move(text)) {}
    QString Astring;
};

// A list of names whose items own a TStringObject each (or none).
class TStringObjectList {
public:
    TStringObjectList() = default;
    TStringObjectList(const TStringObjectList&) = delete;
    TStringObjectList& operator=(const TStringObjectList&) = delete;
    TStringObjectList(TStringObjectList&&) = default;
    TStringObjectList& operator=(TStringObjectList&&) = default;
    ~TStringObjectList() { Clear(); }

    int Count() const { return int(items_.size()); }
    const QString& Strings(int index) const { return items_.at(index).name; }
    void SetString(int index, const QString& name) { items_.at(index).name = name; }
    // The object of an item, or nullptr; the list keeps owning it.
    TStringObject* Objects(int index) const { return items_.at(index).object.get(); }

    // Appends an item and returns its index.
    int AddObject(const QString& name, std::unique_ptr<TStringObject> object);
    // Name and formula text in one step.
    int Add(const QString& name, const QString& text);
    void Insert(int index, const QString& name, std::unique_ptr<TStringObject> object);
    void Delete(int index);
    // Frees the objects from the last to the first, then empties the list.
    void Clear();
    // The first item with that name (case-insensitive, as the editors compare), or -1.
    int IndexOf(const QString& name) const;

private:
    struct Item {
        QString name;
        std::unique_ptr<TStringObject> object;
    };
    std::vector<Item> items_;
};

} // namespace tuvo
