#pragma once

#include <QSharedData>
#include <QString>
#include <QStringView>

namespace tuvo {

// A text that many holders share and none changes in place: the place of an event, which a
// file repeats for thousands of events. One pointer for each holder, nullptr for an empty
// text; the text itself stands once in a counted block that equal texts share when the one
// who stores them hands the same TSharedText on (the reader does, for the places of a file).
// Assigning a text makes a block of its own; nothing else ever changes a block.
class TSharedText {
public:
    TSharedText() = default;
    TSharedText(const QString& text) { assign(text); }
    TSharedText& operator=(const QString& text)
    {
        assign(text);
        return *this;
    }
    TSharedText& operator+=(QStringView more)
    {
        if (!more.isEmpty()) {
            QString joined = text();
            joined.append(more);
            assign(joined);
        }
        return *this;
    }

    const QString& text() const { return d ? d->text : empty(); }
    operator const QString&() const { return text(); }
    bool isEmpty() const { return !d; }
    void clear() { d.reset(); }

    friend bool operator==(const TSharedText& a, const TSharedText& b)
    {
        return a.d == b.d || a.text() == b.text();
    }
    friend bool operator==(const TSharedText& a, const QString& b) { return a.text() == b; }

private:
    struct Block : QSharedData {
        explicit Block(const QString& value) : text(value) {}
        const QString text;
    };

    void assign(const QString& value)
    {
        if (value.isEmpty())
            d.reset();
        else if (!d || d->text != value)
            d = new Block(value);
    }
    static const QString& empty()
    {
        static const QString none;
        return none;
    }

    QExplicitlySharedDataPointer<Block> d;
};

} // namespace tuvo
