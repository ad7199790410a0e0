#pragma once

#include <QTabWidget>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

// The event slots of the person editor's Data pages: one row per slot with a caption, a date
// field, the small "in", a place field, a type field and a detail button. Which of them a row
// shows follows the event code chosen for the slot in the settings.
namespace tuvo {

class TWexoSmartEdit;

// The parts of a row that an event code shows: an event shows date and place, an attribute
// and the generic event its type field (the attribute's value, the event's type text);
// residence counts as an event. Code 0 is an unused slot and shows nothing.
struct TSlotParts {
    bool caption = false; // caption label and detail button
    bool in = false;
    bool dateAndPlace = false;
    bool type = false;

    bool operator==(const TSlotParts&) const = default;
};
TSlotParts SlotParts(int code);

// The text numbers of a row by its code: the caption's text, and the hints of the date
// field, the place field and the detail button.
struct TSlotTexts {
    int caption = 0;
    int dateHint = 0;
    int placeHint = 0;
    int detailHint = 0;
};
TSlotTexts SlotTexts(int code);

struct TEventSlot {
    QLabel* Label = nullptr;
    QLineEdit* Date = nullptr;
    QLabel* LabelIn = nullptr;
    TWexoSmartEdit* Field2 = nullptr; // the place
    TWexoSmartEdit* Type = nullptr;
    QToolButton* Detail = nullptr;
    int code = 0;

    // Shows the parts the code asks for.
    void applyVisibility();
    // Whether the field belongs to this row (date, place or type).
    bool owns(const QObject* field) const;
};

// A Data page's rows, placed by hand so that they keep the editor's proportions: every
// caption in one width, the date field 80/203 of what the row leaves to date and place (but
// never narrower than a date range needs), the place and type fields ending 8 pixels before
// the detail button.
class TEventSlotGrid : public QWidget {
    Q_OBJECT
public:
    TEventSlotGrid(int rows, QWidget* parent = nullptr);

    int count() const { return int(m_slots.size()); }
    TEventSlot& slot(int index) { return m_slots[size_t(index)]; }
    const TEventSlot& slot(int index) const { return m_slots[size_t(index)]; }

    // The captions' shared width.
    void setCaptionWidth(int width);
    int captionWidth() const { return m_captionWidth; }
    // The narrowest the date fields may get: room for a date range of the language shown.
    void setDateMinimum(int width);
    int dateMinimum() const { return m_dateMinimum; }
    // The fields in the order Tab visits them: row by row, date, place and type.
    QList<QWidget*> tabChain() const;
    // How many rows the page keeps room for.
    void setShownRows(int rows);
    int shownRows() const { return m_shownRows; }
    // The distance between two rows.
    int rowStep() const;
    // Places the rows in the widget's width.
    void arrange();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<TEventSlot> m_slots;
    int m_captionWidth = 58;
    int m_dateMinimum = 0;
    int m_shownRows = 4;
};

// The pager of a box whose first page holds the slot rows: it asks for the height of that
// page only, so that the box is as tall as its rows need and the list pages fit into it.
class TSlotPager : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;
    QSize sizeHint() const override;
};

} // namespace tuvo
