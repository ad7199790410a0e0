/*
 * Drives the symbol picker dialog through its real widgets and checks what it leaves in the
 * caller's setting. Each test fills form.setting, opens the form modally through run(), acts on it
 * from inside its event loop, and reads setting again after it closes. A fake family source makes
 * the font list predictable and counts how often it is asked; the last test uses the installed
 * fonts in both languages instead and takes pictures.
 */
#include "chartwindow/GraphSymbol.h"
#include "settings/Language.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

class GraphSymbolTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
    }
    // "Zapf" under Latin and Greek, "Dings" under Latin and Symbol, "alpha" under Cyrillic
    // and "Latin Only" under Latin; nothing else.
    TGraphSymbolForm::FamilySource families()
    {
        return [this](QFontDatabase::WritingSystem system) {
            // Counted per writing system asked for, so one enumeration raises this by more than
            // one. The lambda holds the fixture's this, so a form must not outlive its test.
            ++asked;
            switch (system) {
            case QFontDatabase::Latin:
                return QStringList{QStringLiteral("Zapf"), QStringLiteral("Dings"),
                                   QStringLiteral("Latin Only")};
            case QFontDatabase::Greek:
                return QStringList{QStringLiteral("Zapf")};
            case QFontDatabase::Symbol:
                return QStringList{QStringLiteral("Dings")};
            case QFontDatabase::Cyrillic:
                return QStringList{QStringLiteral("alpha")};
            default:
                return QStringList{};
            }
        };
    }
    // Shows the dialog modally and lets act work on it while it is open.
    static int run(TGraphSymbolForm& form, const std::function<void()>& act)
    {
        // exec() blocks, so the work is queued first and runs once the dialog's event loop turns.
        // Capturing by reference is sound because exec() returns only after the dialog has closed.
        QTimer::singleShot(0, &form, [&] {
            act();
            // act may have closed the dialog already by OK, Cancel or Return. A reject() after
            // that would turn an Accepted result into Rejected; without any reject() an act that
            // leaves the dialog open would hang the test.
            if (form.isVisible())
                form.reject();
        });
        return form.exec();
    }
    static QStringList rows(const QComboBox& box)
    {
        QStringList list;
        for (int i = 0; i < box.count(); ++i)
            list << box.itemText(i);
        return list;
    }

    int asked = 0;
};

TEST_F(GraphSymbolTest, FamiliesAreListedOnceSortedWithoutRegardToCase)
{
    TGraphSymbolForm form(nullptr, families());
    form.setting.str = QStringLiteral("+");
    run(form, [] {});
    // A case-sensitive sort would put "alpha" last, since 'a' comes after 'Z'. "Zapf" and "Dings"
    // are each offered by two writing systems and still take one row.
    EXPECT_EQ(rows(*form.FontName), (QStringList{QStringLiteral("alpha"), QStringLiteral("Dings"),
                                                 QStringLiteral("Latin Only"), QStringLiteral("Zapf")}));
    EXPECT_EQ(form.enumerations(), 1);
    // The second opening must reuse the list, so neither the number of enumerations nor the number
    // of questions to the source may grow.
    const int first = asked;
    run(form, [] {});
    EXPECT_EQ(form.enumerations(), 1);
    EXPECT_EQ(asked, first);
    // Only the symbol family is marked as such (the delegate adds " (Symbol)").
    EXPECT_TRUE(form.FontName->itemData(1, Qt::UserRole + 1).toBool());
    // Row 3 is "Zapf", which comes under Latin and Greek but not under Symbol; row 1 above is
    // "Dings".
    EXPECT_FALSE(form.FontName->itemData(3, Qt::UserRole + 1).toBool());
}

TEST_F(GraphSymbolTest, OkReturnsTheTextAndTheFontOnlyWhileADifferentFontIsWanted)
{
    TGraphSymbolForm form(nullptr, families());
    form.setting.str = QStringLiteral("x");
    form.setting.fontname = QStringLiteral("Dings");
    const int answer = run(form, [&] {
        EXPECT_TRUE(form.DifferentFont->isChecked());
        EXPECT_TRUE(form.FontName->isEnabled());
        EXPECT_EQ(form.FontName->currentText(), QStringLiteral("Dings"));
        EXPECT_EQ(form.focusWidget(), form.TextEdit);
        // Selecting first makes the typed "ab" replace the "x" instead of joining it.
        form.TextEdit->selectAll();
        QTest::keyClicks(form.TextEdit, QStringLiteral("ab"));
        QTest::mouseClick(form.DifferentFont, Qt::LeftButton);
        EXPECT_FALSE(form.FontName->isEnabled());
        // Compared through QFont on both sides, so the check is on the family requested and does
        // not need Arial to be installed.
        EXPECT_EQ(form.TextEdit->font().family(), QFont(QStringLiteral("Arial")).family());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(answer, QDialog::Accepted);
    EXPECT_EQ(form.setting.str, QStringLiteral("ab"));
    EXPECT_TRUE(form.setting.fontname.isEmpty());

    // Ticked again with a face chosen: that face; an empty text stays empty.
    run(form, [&] {
        // The same form is opened again: the first run left fontname empty, so the box starts
        // unticked and the list disabled.
        EXPECT_FALSE(form.FontName->isEnabled());
        form.TextEdit->clear();
        QTest::mouseClick(form.DifferentFont, Qt::LeftButton);
        form.FontName->setCurrentIndex(form.FontName->findText(QStringLiteral("Zapf")));
        EXPECT_EQ(form.TextEdit->font().family(), QFont(QStringLiteral("Zapf")).family());
        // Return in the text field has to accept the dialog; otherwise run() would reject it and
        // the new face would not reach the setting.
        QTest::keyClick(form.TextEdit, Qt::Key_Return);
    });
    EXPECT_EQ(form.setting.fontname, QStringLiteral("Zapf"));
    EXPECT_TRUE(form.setting.str.isEmpty());

    // Cancel keeps what the caller had.
    run(form, [&] { QTest::mouseClick(form.Button2, Qt::LeftButton); });
    EXPECT_EQ(form.setting.fontname, QStringLiteral("Zapf"));
}

TEST_F(GraphSymbolTest, TheInstalledFontsInBothLanguages)
{
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        // No family source is passed, so the rows depend on the machine and only their presence
        // can be checked.
        TGraphSymbolForm form;
        form.setting.str = QStringLiteral(u"\u2020");
        form.setting.fontname = QStringLiteral("DejaVu Sans");
        run(form, [&] {
            EXPECT_GT(form.FontName->count(), 0);
            EXPECT_EQ(form.DifferentFont->text(), getLNG(3620));
            form.FontName->showPopup();
            QApplication::processEvents();
            const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
            test::saveScreenshot(form.grab().toImage(), QStringLiteral("chartwindow-symbolpicker") + suffix);
            // The open list is a top-level window of its own and would be missing from a grab of
            // the form.
            test::saveScreenshot(form.FontName->view()->window()->grab().toImage(),
                                 QStringLiteral("chartwindow-symbolpicker-list") + suffix);
            form.FontName->hidePopup();
        });
    }
}

} // namespace
} // namespace tuvo
