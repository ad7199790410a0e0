#include "charts/output/Bookmarks.h"
#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/book/BookForm.h"
#include "chartwindow/book/BookKindRows.h"
#include "chartwindow/options/BookmarkForms.h"
#include "chartwindow/wizard/ListWizardForm.h"
#include "controls/WexoCarousel.h"
#include "shell/MainRibbon.h"
#include "tests/chartwindow/WizardFakes.h"
#include "tests/shell/CommandFakes.h"
#include "tests/shell/MainFormFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace tuvo::test {
namespace {

using BookRoadTest = PickingMainFormTest;

std::vector<TGraphType> kindsOf(TGraphOutput* output)
{
    std::vector<TGraphType> kinds;
    if (TGraphOutputList* sections = output ? output->BookSections() : nullptr)
        for (const auto& section : *sections)
            kinds.push_back(section->graphtype);
    return kinds;
}

// From the list wizard of the ribbon to a report, from the report to a book in the composer
// (with a section added for a person the main window asks for),
// the book kept as a favourite in the family file, and the favourite made again after the
// file was read anew.
TEST_F(BookRoadTest, AWizardsReportBecomesABookThatAFavouriteKeeps)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree);
    whenModal<TListWizardForm>([](TListWizardForm& wizard) {
        wizard.carousel()->SetItemIndex(6); // the list of persons
        while (wizard.carousel()->IsMoving())
            wizard.carousel()->Tick();
        QTest::mouseClick(wizard.continueButton(), Qt::LeftButton);
        QTest::mouseClick(wizard.continueButton(), Qt::LeftButton);
    });
    form->ribbon()->action(QStringLiteral("OutputList"))->trigger();
    auto* window = dynamic_cast<TGraphForm*>(form->CurrentGraph());
    ASSERT_TRUE(window);
    ASSERT_EQ(window->GraphOutput()->graphtype, gtIndiList);
    EXPECT_EQ(form->windows().graphs().size(), 1);

    form->EnableMenusNow(false);
    QAction* convert = form->ribbon()->action(QStringLiteral("LayoutBookConvert"));
    ASSERT_TRUE(convert && convert->isEnabled());
    // The main window asks for the ancestor list's start person with its picker.
    picker.singles.push_back(person(0));
    whenModal<TBookForm>([](TBookForm& composer) {
        // The title page goes; the contents and the report stay.
        composer.HTMListBox1->setCurrentRow(0);
        QTest::mouseClick(composer.RemoveButton, Qt::LeftButton);
        QListWidget& kinds = *composer.AvailableOutput;
        for (int row = 0; row < kinds.count(); ++row)
            if (kinds.item(row)->data(kRowObject).toInt() == gtAncestorsList)
                kinds.setCurrentRow(row);
        QTest::mouseClick(composer.AddButton, Qt::LeftButton);
        QTest::mouseClick(composer.CloseButton, Qt::LeftButton);
    });
    convert->trigger();
    ASSERT_EQ(picker.calls.size(), 1u);
    TGraphOutput* book = window->GraphOutput();
    const std::vector<TGraphType> composed{gtTableOfContents, gtIndiList, gtAncestorsList};
    ASSERT_EQ(kindsOf(book), composed);
    EXPECT_EQ(book->BookSections()->back()->startindi, person(0));
    EXPECT_GT(book->preparedpages, 0);

    // "Add to Favorites" on the ribbon names the book.
    QAction* addFavourite = form->ribbon()->action(QStringLiteral("LayoutAddBookmark"));
    ASSERT_TRUE(addFavourite && addFavourite->isEnabled());
    const std::size_t favouritesBefore = form->bookmarks().items.size();
    whenModal<TBookmarkAddForm>([](TBookmarkAddForm& naming) {
        naming.Edit1->selectAll();
        QTest::keyClicks(naming.Edit1, QStringLiteral("Persons & <book>"));
        QTest::mouseClick(naming.Button1, Qt::LeftButton);
    });
    addFavourite->trigger();
    ASSERT_EQ(form->bookmarks().items.size(), favouritesBefore + 1);
    EXPECT_EQ(form->bookmarks().items.back()->caption, QStringLiteral("Persons & <book>"));
    EXPECT_TRUE(FAMtree->Touched());
    form->saving().FileSaveExecute();
    EXPECT_TRUE(ui->boxes.empty());

    form->windows().closeGraphs();
    ASSERT_TRUE(form->files().LoadFile(family));
    ASSERT_TRUE(FAMtree);
    int index = -1;
    for (std::size_t i = 0; i < form->bookmarks().items.size(); ++i)
        if (form->bookmarks().items[i]->caption == QStringLiteral("Persons & <book>"))
            index = int(i);
    ASSERT_GE(index, 0);
    form->outputs().BookmarkExecute(index);
    auto* again = dynamic_cast<TGraphForm*>(form->CurrentGraph());
    ASSERT_TRUE(again);
    EXPECT_EQ(kindsOf(again->GraphOutput()), composed);
}

} // namespace
} // namespace tuvo::test
