#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <vector>

class QAction;
class QToolButton;

namespace tuvo {

enum class TRibbonGroupVariant { rgvCollapsed, rgvSmall, rgvMedium, rgvLarge };

// One group of a ribbon page: a caption below, an optional dialog launcher beside it, and
// items laid out in columns. A large item takes a column of its own (32-pixel picture,
// caption of up to two lines); small items (16 pixels, with or without caption) stack three
// to a column; an item that begins a row starts a run of small items side by side (the
// font and paragraph rows). Buttons follow their QAction: caption, picture, enabled,
// checked and visible change with it, so the program only touches actions.
class TRibbonGroup : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Button, Separator, Widget };
    struct Item {
        Kind kind = Kind::Button;
        QWidget* widget = nullptr;
        bool large = false;
        bool showCaption = true;
        bool beginsRow = false;
    };

    explicit TRibbonGroup(const QString& name, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // The small button at the caption's right that opens the group's dialog.
    void setDialogAction(QAction* action);
    QToolButton* dialogLauncher() const { return m_launcher; }

    // A button for the action; with a menu it is a drop-down button, which opens the menu
    // on a click.
    QToolButton* addButton(QAction* action, bool large);
    void addSeparator();
    // A combo box or a gallery; its width is its own (a gallery's may change).
    void addWidget(QWidget* widget, bool beginsRow = false);
    // Removes every item (a group whose buttons are rebuilt from a changing list); the
    // widgets are deleted once control returns to the event loop.
    void clearItems();
    int itemCount() const { return int(m_items.size()); }
    const Item& item(int index) const { return m_items.at(std::size_t(index)); }
    int indexOf(const QWidget* widget) const;
    void setItemLarge(int index, bool large);
    void setItemCaption(int index, bool show);
    void setItemBeginsRow(int index, bool beginsRow);

    TRibbonGroupVariant variant() const { return m_variant; }
    // Medium shows the small items with captions, small without; collapsed shows one
    // button that opens the whole group in a popup. The items' sizes and captions are the
    // caller's (the variant table is the program's).
    void setVariant(TRibbonGroupVariant variant);
    QToolButton* collapsedButton() const { return m_collapsedButton; }
    void setGroupIcon(const QIcon& icon);

    // The width the group needs as it now stands.
    int requiredWidth() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Lays the items out again (after a widget changed its width).
    void realign();

    static constexpr int kContentHeight = 66; // three small rows, or one large button
    static constexpr int kCaptionHeight = 17;
    static constexpr int kPad = 3;
    static constexpr int kHeight = kPad + kContentHeight + kPad + kCaptionHeight;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int layoutItems(bool place) const;
    void showAdded(QWidget* item);
    void styleButton(QToolButton* button, bool large, bool showCaption) const;
    void openCollapsed();

    QString m_caption;
    std::vector<Item> m_items;
    TRibbonGroupVariant m_variant = TRibbonGroupVariant::rgvLarge;
    QToolButton* m_launcher = nullptr;
    QToolButton* m_collapsedButton = nullptr;
    QWidget* m_content = nullptr; // holds the items; moves into the popup when collapsed
    QPointer<QFrame> m_popup;
};

} // namespace tuvo
