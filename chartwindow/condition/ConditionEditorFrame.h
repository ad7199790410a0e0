#pragma once

#include "chartwindow/condition/ConditionTree.h"
#include "formula/ParserTree.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QListWidget;
class QMenu;
class QScrollArea;
class QTabWidget;
class QToolButton;

// The condition editor: one condition of the formula language in two views kept in step, a
// page of clickable sentences ("Birth date is greater than 1850") whose fields, operators
// and values are chosen from menus and typed into small boxes, and a code page where the
// formula is typed. A third page keeps named saved conditions. Hosts embed it (the person
// picker) or open it in CodeEditorDlg.
namespace tuvo {

class TConditionCodeEdit;
class THtmlRowLabel;
class TParserObjects;
class TStringObjectList;

class TConditionEditorFrame : public QWidget {
    Q_OBJECT
public:
    explicit TConditionEditorFrame(QWidget* parent = nullptr);
    ~TConditionEditorFrame() override;

    // Prepares the frame for one condition. objects (the fields the condition may name) and
    // stored (the saved conditions) stay the host's and may be nil; without a saved list
    // the "Saved Searches" page and "Save Query" are not offered.
    void Setup(const QString& value, TParserObjects* objects, TStringObjectList* stored);
    // Frees the condition. A host reads the result before (codeText() or parser()).
    void Done();

    // The condition being edited; nil after Done. Adding a condition keeps the same root
    // object, so the pointer a host holds stays good until Done.
    TParserTree* parser() const { return m_parser.get(); }
    // The code page's text as it stands, parsed or not.
    QString codeText() const;
    // Reads the code page again (after a host wrote into it).
    void CodeToTree();

    // The commands, for hosts that bind the menus and buttons to handlers of their own.
    void SaveSearchClick();
    void DeleteQueryClick();
    void LoadQueryClick();
    void AddConditionClick();
    void OperatorClick(condition::TOperatorChoice choice);
    void queryANDClick();
    void queryORClick();

    // The first parse error of the code page: 0-based line (-1 when the code parses),
    // column and length, and the parser's message.
    int errorline = -1;
    int errorstart = 0;
    int errorlength = 0;
    QString errortext;

    QTabWidget* AdvOfficePager2;
    QWidget* SearchForm;
    QWidget* StoredSearches;
    QWidget* SearchCode;
    QScrollArea* ScrollBox1;
    QListWidget* ListStoredQueries;
    QToolButton* LoadQuery;
    QToolButton* SaveQuery;
    QToolButton* DeleteQuery;
    TConditionCodeEdit* Code;
    QMenu* OPmenu;
    QMenu* FIELDmenu;
    QMenu* SearchMenu;
    QAction* queryAND;
    QAction* queryOR;
    QAction* SaveSearch;
    std::array<QAction*, condition::kOperatorChoices> OperatorItems{};

    // The clickable page as built: its labels and value boxes (for hosts and tests).
    QList<THtmlRowLabel*> rowLabels() const;

    // Never so low that the page captions down the side are cut.
    QSize minimumSizeHint() const override;

signals:
    // The condition changed (a parsed edit of the code, a change on the clickable page).
    void Update();
    // A saved condition was loaded: hosts act at once.
    void UpdateNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildTree();
    void TreeToCode();
    void layoutPage();
    void linkClicked(const QString& target);
    void fillFieldMenu(QMenu* menu, const TParserObjects& level);
    void fieldChosen(std::uint32_t tag);
    void junctionClick(bool useOr);
    void deleteRow(int row);
    void valueEdited(int box, const QString& text, bool numeric);
    void popupAtMouse(QMenu* menu);
    void updateQueryButtons();
    void fillStoredList();
    void removeStoredLine(const QString& name, Qt::CaseSensitivity sensitivity);

    struct PageRow {
        THtmlRowLabel* label = nullptr;
        QWidget* valueBox = nullptr;
        bool stretchValue = false;
        QString valueFragment; // the link the box covers
        QWidget* deleteButton = nullptr;
        int indent = 0;
    };

    std::unique_ptr<TParserTree> m_parser;
    TParserObjects* m_objects = nullptr;
    TStringObjectList* m_stored = nullptr;
    QStringList editpaths;
    TParserTree* mousenode = nullptr;
    QPoint m_mousePosition;
    QWidget* m_page = nullptr;
    std::vector<PageRow> m_rows;
};

} // namespace tuvo
