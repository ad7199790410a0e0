/*
 * Checks the list box controls from outside, through simulated input, their signals and pictures
 * of what they paint. A table test maps pairs of key and modifiers to hotkeys, and the fixture
 * tests then send such keys to a shown list and count the signals. The painting tests grab the
 * viewport and look for pixels that differ from the background, so they depend on the palette and
 * font in use. The remaining tests cover the automatic hint and the header items.
 */
#include "controls/WexoListBox.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// One row of the hotkey table: the input and the answer expected for it, None where the
// combination is no hotkey.
struct HotkeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    TListHotkey hotkey;
};

class ListHotkeys : public ::testing::TestWithParam<HotkeyCase> {};

TEST_P(ListHotkeys, NeedTheExactModifiers)
{
    EXPECT_EQ(listHotkeyFor(GetParam().key, GetParam().modifiers), GetParam().hotkey);
}

// The keypad flag does not count as a modifier, so Ctrl+Enter on the keypad still edits. A real
// modifier too many, such as Shift added to Ctrl+Return, gives None.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListHotkeys,
    ::testing::Values(HotkeyCase{Qt::Key_Plus, Qt::NoModifier, TListHotkey::Add},
                      HotkeyCase{Qt::Key_Plus, Qt::KeypadModifier, TListHotkey::Add},
                      HotkeyCase{Qt::Key_Insert, Qt::NoModifier, TListHotkey::Add},
                      HotkeyCase{Qt::Key_Minus, Qt::KeypadModifier, TListHotkey::Delete},
                      HotkeyCase{Qt::Key_Delete, Qt::NoModifier, TListHotkey::Delete},
                      HotkeyCase{Qt::Key_Return, Qt::ControlModifier, TListHotkey::Edit},
                      HotkeyCase{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, TListHotkey::Edit},
                      HotkeyCase{Qt::Key_Insert, Qt::ShiftModifier, TListHotkey::None},
                      HotkeyCase{Qt::Key_Delete, Qt::ControlModifier, TListHotkey::None},
                      HotkeyCase{Qt::Key_Plus, Qt::AltModifier, TListHotkey::None},
                      HotkeyCase{Qt::Key_Return, Qt::NoModifier, TListHotkey::None},
                      HotkeyCase{Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, TListHotkey::None},
                      HotkeyCase{Qt::Key_A, Qt::NoModifier, TListHotkey::None}));

class ListBoxKeys : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with this single item and
    // no earlier key presses.
    void SetUp() override
    {
        list.resize(200, 100);
        list.addItem(QStringLiteral("one"));
        list.show();
        list.setFocus();
    }
    TWexoListBox list;
};

TEST_F(ListBoxKeys, FireOnReleaseNotOnPress)
{
    QSignalSpy add(&list, &TWexoListBox::OnHotkeyAdd);
    QSignalSpy del(&list, &TWexoListBox::OnHotkeyDelete);
    QSignalSpy edit(&list, &TWexoListBox::OnHotkeyEdit);
    QTest::keyPress(&list, Qt::Key_Insert);
    EXPECT_EQ(add.count(), 0);
    QTest::keyRelease(&list, Qt::Key_Insert);
    EXPECT_EQ(add.count(), 1);
    // keyClick sends the press and the release, so one click gives exactly one signal.
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(del.count(), 1);
    QTest::keyClick(&list, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(edit.count(), 1);
    // Neither combination is a hotkey, so both counts below must stay at 1.
    QTest::keyClick(&list, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(del.count(), 1);
    EXPECT_EQ(edit.count(), 1);
}

TEST_F(ListBoxKeys, KeysNobodyListensToGoOn)
{
    QSignalSpy keyUp(&list, &TWexoListBox::OnKeyUp);
    // A spy is itself a connection to the signal. Delete therefore has a listener and is used up,
    // while Insert has none and is passed on to OnKeyUp.
    QSignalSpy del(&list, &TWexoListBox::OnHotkeyDelete);
    QTest::keyClick(&list, Qt::Key_Insert); // no add listener
    QTest::keyClick(&list, Qt::Key_Delete);
    QTest::keyClick(&list, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(del.count(), 1);
    // Insert, Shift+Insert, then the Shift key itself.
    ASSERT_EQ(keyUp.count(), 3);
    // In a recorded OnKeyUp call, argument 0 is the key and argument 1 the modifiers.
    EXPECT_EQ(keyUp.at(0).at(0).toInt(), int(Qt::Key_Insert));
    EXPECT_EQ(keyUp.at(1).at(0).toInt(), int(Qt::Key_Insert));
    EXPECT_EQ(keyUp.at(1).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
}

// Counts the pixels of a picture of the list's inside that are not background and not
// the item text's colour: the empty-list grey and its anti-aliased edges.
int greyPixels(QWidget& viewport)
{
    const QImage image = viewport.grab().toImage();
    // The mask drops the alpha byte, so that only red, green and blue are compared.
    const QRgb base = viewport.palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            // The condition adds 1 or 0. Dark pixels, grey 96 or less, are taken for item text and
            // left out. The light edges of item text can still pass, which is why the test below
            // allows a few pixels while an item shows.
            count += pixel != base && qGray(pixel) > 96;
        }
    }
    return count;
}

TEST(ListBoxEmptyText, ShowsOnlyWhileTheListIsEmpty)
{
    TWexoListBox list;
    list.resize(200, 100);
    list.show();
    EXPECT_EQ(greyPixels(*list.viewport()), 0);
    list.SetNoItemsText(QStringLiteral("no items"));
    EXPECT_GT(greyPixels(*list.viewport()), 20);
    list.addItem(QStringLiteral("first"));
    // Without a current row, no selection colour can get into the count.
    list.setCurrentRow(-1);
    const int withItem = greyPixels(*list.viewport());
    EXPECT_LT(withItem, 20);
    // The text was set only once: emptying the list must bring it back without another call.
    list.clear();
    EXPECT_GT(greyPixels(*list.viewport()), 20);
}

TEST(ListBoxEmptyText, WrapsAndCentres)
{
    TWexoCheckListBox list;
    list.resize(120, 80);
    list.SetNoItemsText(QStringLiteral("connect to server to get a list of available updates."));
    list.show();
    const QImage picture = list.viewport()->grab().toImage();
    const QRgb base = list.viewport()->palette().color(QPalette::Base).rgb();
    // The limits start beyond the opposite edges, so the first differing pixel sets all four. If
    // nothing was painted, bottom stays -1 and the assertion after the loops stops the test.
    int top = picture.height();
    int bottom = -1;
    int left = picture.width();
    int right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) == (base & 0xFFFFFF))
                continue;
            top = qMin(top, y);
            bottom = qMax(bottom, y);
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    ASSERT_GE(bottom, 0);
    EXPECT_GT(bottom - top, 2 * list.fontMetrics().height()); // more than two lines
    EXPECT_GE(left, 4);
    EXPECT_LE(right, picture.width() - 8);
    // The sum is twice the middle row, so a difference of 8 lets the text sit 4 pixels off centre.
    // Text in rows 20 to 59 of an 80-pixel picture gives 79 against 80.
    EXPECT_LE(std::abs((top + bottom) - picture.height()), 8);
}

void moveOver(TWexoListBox& list, QPoint pos)
{
    // An item view gets its mouse events through the viewport, so pos is in viewport coordinates.
    // sendEvent delivers at once, and the tool tip can be read right after the call.
    QMouseEvent move(QEvent::MouseMove, pos, list.viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
}

TEST(ListBoxHint, ShowsTheFullTextOfAnOverWideItemOnly)
{
    TWexoListBox list;
    list.resize(100, 100);
    list.SetHintAuto(true);
    const QString wide = QStringLiteral("Anna Maria Schmidt, born 1867 in Hamburg");
    list.addItems({QStringLiteral("short"), wide});
    list.show();
    const int rowHeight = list.visualItemRect(list.item(0)).height();
    moveOver(list, QPoint(10, rowHeight / 2));
    EXPECT_EQ(list.toolTip(), QString());
    // This is the middle of the second row: with rows 16 pixels high, y is 16 + 8 = 24.
    moveOver(list, QPoint(10, rowHeight + rowHeight / 2));
    EXPECT_EQ(list.toolTip(), wide);
    moveOver(list, QPoint(10, 90)); // below every item
    EXPECT_EQ(list.toolTip(), QString());
}

TEST(CheckListBox, HeadersHaveNoCheckBox)
{
    TWexoCheckListBox list;
    QListWidgetItem* header = list.addHeader(QStringLiteral("Events"));
    QListWidgetItem* item = list.addCheckItem(QStringLiteral("Birth"), Qt::Checked);
    EXPECT_TRUE(TWexoCheckListBox::isHeader(header));
    EXPECT_FALSE(TWexoCheckListBox::isHeader(item));
    EXPECT_FALSE(header->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(item->checkState(), Qt::Checked);
}

} // namespace
} // namespace tuvo
