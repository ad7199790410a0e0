#pragma once

#include "chartwindow/ContentDialogHost.h"
#include "chartwindow/ContentFields.h"
#include "layout/template/LayoutTypes.h"
#include "layout/template/RenderSettings.h"
#include "model/PropertyPaths.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <set>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The content dialog: what the boxes of one content area show (fields, texts, formulas,
// line breaks, with prefix and suffix symbols and picture sizes), or by which keys a list is
// sorted. The fields the area's records offer are on the left, the edited list on the right;
// every change goes into the live layout at once and the chart is built again, so there is
// only a Close button.
namespace tuvo {

class TWindowFrame;

class TWexoListBox;

class TGraphContentForm : public QDialog {
    Q_OBJECT
public:
    explicit TGraphContentForm(QWidget* parent = nullptr);
    ~TGraphContentForm() override;

    // Set by the opener before showing.
    int listtype = 1; // 1 the items of a content area, 2 the keys of a sort list
    TRenderContents* contents = nullptr;
    TSortList* sortlist = nullptr;
    TDataMode mode = cmIndi;
    TRenderAlignment alignment = raLeft; // of new items
    bool allowallevents = true;          // groups offer linefeed, text and formula
    TOptionalFields optionalfields;
    TEventCodeSet eventcodes{evOCCU}; // the kinds of the event catalogues
    // The chart window the changes go to (none: the dialog edits the layout alone).
    ContentDialogHost* chart = nullptr;

    // Asks for a formula (true on OK): the code editor, unless a caller puts another here.
    std::function<bool(QString& formula)> editFormula;

    // The symbol table of the prefix and suffix menus: font (empty: the item's own) and text.
    struct TSymbol {
        QString font;
        QString text;
    };
    static const std::vector<TSymbol>& symbols();
    // The text a symbol of that font is shown as (the character a symbol font's code stands for).
    static QString shownSymbol(const QString& font, const QString& text);

    // The rows of the list as drawn, and what a row of the field tree adds.
    QString rowText(int row) const;
    bool isContentEditing() const { return listtype == 1; }

    QLabel* Title = nullptr;
    QTreeWidget* ContentTree = nullptr;
    QCheckBox* showunused = nullptr;
    QPushButton* AddButton = nullptr;
    QLabel* ContentsLabel = nullptr;
    TWexoListBox* ContentList = nullptr;
    QToolButton* ContentEditButton = nullptr;
    QToolButton* ContentMoveUp = nullptr;
    QToolButton* ContentMoveDown = nullptr;
    QToolButton* RemoveButton = nullptr;
    QToolButton* PrefixButton = nullptr;
    QToolButton* SuffixButton = nullptr;
    QLabel* LabelSizeSetup = nullptr;
    QSpinBox* WidthSetup = nullptr;
    QSpinBox* HeightSetup = nullptr;
    QCheckBox* CheckBoxDescending = nullptr;
    QPushButton* CloseButton = nullptr;
    QMenu* PrefixMenu = nullptr;
    QMenu* SuffixMenu = nullptr;

    // ---- the commands (buttons, menus and double-clicks run these)
    void BuildList();
    void BuildContents();
    // The list again, with the lines of these objects (items or keys) selected.
    void BuildContents(const std::set<const void*>& remembered);
    void ContentListClick();
    void AddButtonClick();
    void ContentEditButtonClick();
    void MoveClick(bool up);
    void RemoveButtonClick();
    // entry: -2 "none", -1 "User Defined String", else the symbol's number.
    void PrefixClick(bool suffix, int entry);
    void SizeChange(bool width);
    void DescendingClick();
    // The tree's node of a path, opening the groups on the way; nullptr when none.
    QTreeWidgetItem* findField(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct RowLook;
    class RowDelegate;

    void createMenus();
    QMenu* createSymbolMenu(bool suffix);
    void translate();
    void fillLevel(QTreeWidgetItem* parent, const TParserObjects& level, const QString& prefix, bool specials,
                   bool groupflag);
    void expandGroup(QTreeWidgetItem* node);
    QString itemCaption(int index) const;
    RowLook rowLook(int row) const;
    std::vector<bool> selectedLines() const;
    // The objects of the selected lines, taken before the list changes.
    std::set<const void*> selectedObjects() const;
    const void* objectAt(int row) const;
    void selectRows(const std::vector<bool>& rows);
    void changed();
    TRenderPrefix& prefixOf(TRenderContent& item, bool suffix) const;
    int rowCount() const;

    std::unique_ptr<TParserObjects> properties;
    // The same with every kind of event, for the captions of the list: an item of an event
    // the family file does not hold (yet) still reads in words.
    std::unique_ptr<TParserObjects> captionProperties;
    bool setup = false;
    TEventCodeSet IndiSingleEvents, IndiMultipleEvents, FamSingleEvents, FamMultipleEvents;
    QWidget* m_sizeBox = nullptr;
    TWindowFrame* m_frame = nullptr;
};

} // namespace tuvo
