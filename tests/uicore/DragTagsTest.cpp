/*
 * Sends dragged items through MIME data and back: MakeDragData packs tag, record, text and code,
 * and DroppedItem unpacks them or returns nothing for data it cannot read. A record travels as a
 * key that is looked up at the drop, so a drop can succeed and still carry a null record.
 */
#include "uicore/DragTags.h"
#include "model/FamTree.h"
#include "model/Note.h"
#include "model/RecordChanges.h"
#include "tests/support/TestSupport.h"

#include <QDataStream>
#include <QMimeData>
#include <gtest/gtest.h>

#include <memory>

namespace tuvo {
namespace {

class DragTagsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        NewFamTree();
    }
    void TearDown() override
    {
        FreeFamTree();
        TuvoTest::TearDown();
    }
};

// Takes ownership of the raw pointer that MakeDragData returns.
std::unique_ptr<QMimeData> drag(const TDragItem& item)
{
    return std::unique_ptr<QMimeData>(MakeDragData(item));
}

TEST_F(DragTagsTest, ADropFindsTheDraggedRecordOnlyWhileItLives)
{
    auto* kept = new TNote();
    auto* freed = new TNote();
    const auto keptDrag = drag({TDragTag::Note, kept, {}, 0});
    const auto freedDrag = drag({TDragTag::Note, freed, {}, 0});
    EXPECT_TRUE(keptDrag->hasFormat(QStringLiteral("application/x-tuvo-drag-2")));

    // Deleted only after both drags were packed, so the key was good when it was sent.
    delete freed;
    const auto keptDrop = DroppedItem(keptDrag.get());
    ASSERT_TRUE(keptDrop);
    EXPECT_EQ(keptDrop->tag, TDragTag::Note);
    EXPECT_EQ(keptDrop->record, kept);
    const auto freedDrop = DroppedItem(freedDrag.get());
    ASSERT_TRUE(freedDrop);
    EXPECT_EQ(freedDrop->record, nullptr);

    // A new record at the freed one's address is not what was dragged.
    auto* later = new TNote();
    EXPECT_EQ(DroppedItem(freedDrag.get())->record, nullptr);

    // The test has not deleted the kept note, so the announcement alone makes its key void.
    AnnounceTreeClosing();
    EXPECT_EQ(DroppedItem(keptDrag.get())->record, nullptr);
    delete later;
}

TEST_F(DragTagsTest, ValuesTravelWithTheirTagAndForeignDataIsRefused)
{
    const TDragItem sent{TDragTag::EventValue, nullptr, QStringLiteral("Baker"), 31};
    const auto data = drag(sent);
    EXPECT_EQ(data->text(), QStringLiteral("Baker"));
    const auto dropped = DroppedItem(data.get());
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->tag, TDragTag::EventValue);
    EXPECT_EQ(dropped->text, QStringLiteral("Baker"));
    EXPECT_EQ(dropped->code, 31);
    EXPECT_EQ(dropped->record, nullptr);

    QMimeData plain;
    plain.setText(QStringLiteral("Baker"));
    EXPECT_FALSE(DroppedItem(&plain));
    EXPECT_FALSE(DroppedItem(nullptr));
    QMimeData damaged;
    // The format name is right, but one byte is too short for the packed values.
    damaged.setData(DragMimeType(TDragTag::Medium), QByteArray("\x01", 1));
    EXPECT_FALSE(DroppedItem(&damaged));

    // A key sent by another running copy names nothing here.
    QByteArray foreign;
    QDataStream out(&foreign, QIODevice::WriteOnly);
    // Same layout as a real drag, so unlike the damaged data it unpacks; only the record stays
    // null.
    out << qint64(-1) << quint64(1) << QString() << qint32(0);
    QMimeData other;
    other.setData(DragMimeType(TDragTag::Source), foreign);
    ASSERT_TRUE(DroppedItem(&other));
    EXPECT_EQ(DroppedItem(&other)->record, nullptr);
}

} // namespace
} // namespace tuvo
