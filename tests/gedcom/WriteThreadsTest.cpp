// Large trees have their persons and families formatted in pieces on threads. The file must
// be the very bytes the record-by-record write gives, whatever the piece size and the number
// of threads, and what a write changes in the tree (new UIDs, places marked as used) the same.
#include "gedcom/GedcomReader.h"
#include "gedcom/GedcomWriter.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "platform/UidSource.h"
#include "tests/gedcom/GedcomWriteFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace tuvo {
namespace {

class GedcomWriteThreadsTest : public test::gedwrite::ReadBackTest {
protected:
    // The file read afresh, with the UIDs of new records counted from 1 again.
    static void read(const QString& path)
    {
        FreeFamTree();
        NewFamTree();
        setUidSource(std::make_unique<SequenceUidSource>(1));
        TGedcomReadOptions options;
        options.filename = path;
        ASSERT_TRUE(READgedcomFile(options).ok()) << path.toStdString();
    }

    struct Written {
        QByteArray bytes;
        QString error;           // the message of a refused write
        QStringList unencodable; // the texts the character set cannot hold
        std::int64_t unencodableCount = 0;
        QList<bool> placesUsed; // each place's mark, in list order
    };

    static Written write(TGedcomWriteOptions options)
    {
        options.filename = QStringLiteral("/some/folder/family.ged");
        Written written;
        try {
            WriteGedcomToSink(options, [&](QByteArrayView bytes) {
                written.bytes.append(bytes);
                return true;
            });
        } catch (const EGedcomCharsetError& e) {
            written.error = e.text();
            written.unencodable = e.unencodable.texts;
            written.unencodableCount = e.unencodable.count;
        } catch (const EGedcomWriteError& e) {
            written.error = e.text();
        }
        for (const TLocation* place : *FAMtree->Locations)
            written.placesUsed.append(place->usageflag);
        return written;
    }

    static void expectSame(const Written& serial, const Written& pieces)
    {
        EXPECT_EQ(serial.bytes.size(), pieces.bytes.size());
        EXPECT_TRUE(serial.bytes == pieces.bytes);
        EXPECT_EQ(serial.error, pieces.error);
        EXPECT_EQ(serial.unencodable, pieces.unencodable);
        EXPECT_EQ(serial.unencodableCount, pieces.unencodableCount);
        EXPECT_EQ(serial.placesUsed, pieces.placesUsed);
    }
};

TGedcomWriteOptions inPieces(TGedcomWriteOptions options, int threads, int recordsPerChunk)
{
    options.workerThreads = threads;
    options.recordsPerChunk = recordsPerChunk;
    return options;
}

TEST_F(GedcomWriteThreadsTest, EveryTestFileIsTheSameBytesInEveryCharacterSet)
{
    const QStringList files = test::gedwrite::ReadableTestFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        for (const TCharacterSet code : {UTF8, ANSI, ANSEL}) {
            SCOPED_TRACE((path + QStringLiteral(" code ") + QString::number(int(code))).toStdString());
            TGedcomWriteOptions options;
            options.characterset = code;
            read(path);
            const Written serial = write(inPieces(options, 1, 0));
            // One person a piece on more threads than pieces, and pieces of three on two.
            read(path);
            expectSame(serial, write(inPieces(options, 8, 1)));
            read(path);
            expectSame(serial, write(inPieces(options, 2, 3)));
        }
    }
}

// An export of part of a tree, with living persons reduced: only the marked records, and a
// place record only for the places the written events name.
TEST_F(GedcomWriteThreadsTest, AnExportOfPartIsTheSameBytesAndMarksTheSamePlaces)
{
    const QString path = test::dataPath(QStringLiteral("gedcom/rec-royal92.ged"));
    const auto mark = [] {
        int i = 0;
        for (TIndividual* person : *FAMtree->INDIviduals) {
            if (i++ % 3 == 0)
                continue;
            person->PrepareForExport();
            for (int e = 0; e < person->EventCount(); ++e)
                person->GetEvent(e)->export_tag = true;
        }
        i = 0;
        for (TFamily* family : *FAMtree->FAMilies)
            family->export_tag = i++ % 2 == 0;
        // Places of their own for the events' places, half with coordinates: their events
        // carry MAP lines, and they are marked as used.
        i = 0;
        for (const TIndividual* person : *FAMtree->INDIviduals) {
            for (int e = 0; e < person->EventCount(); ++e) {
                const QString& name = person->GetEvent(e)->place.name;
                if (name.isEmpty() || FAMtree->Locations->Find(name))
                    continue;
                TLocation* place = FAMtree->Locations->GetItemByName(name);
                place->export_tag = true;
                if (i++ % 2 == 0) {
                    place->latitude = 48.5 + i * 0.01;
                    place->longitude = -11.25;
                }
            }
        }
    };
    TGedcomWriteOptions options;
    options.full = false;
    options.reduceliving = true;
    read(path);
    ASSERT_GT(FAMtree->INDIviduals->count(), 1000);
    mark();
    ASSERT_GT(FAMtree->Locations->count(), 100);
    const Written serial = write(inPieces(options, 1, 0));
    ASSERT_TRUE(serial.error.isEmpty()) << serial.error.toStdString();
    ASSERT_TRUE(serial.placesUsed.contains(true));
    for (const int recordsPerChunk : {1, 7, 0}) {
        SCOPED_TRACE(recordsPerChunk);
        read(path);
        mark();
        expectSame(serial, write(inPieces(options, 4, recordsPerChunk)));
    }
}

// A file that cannot be written ends the write with an error, threads or not.
TEST_F(GedcomWriteThreadsTest, AFailingFileEndsTheWriteWithAnError)
{
    read(test::dataPath(QStringLiteral("gedcom/rec-royal92.ged")));
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        TGedcomWriteOptions options = inPieces({}, threads, 5);
        options.filename = QStringLiteral("/some/folder/family.ged");
        int calls = 0;
        EXPECT_THROW(WriteGedcomToSink(options,
                                       [&](QByteArrayView) {
                                           ++calls;
                                           return false;
                                       }),
                     EGedcomWriteError);
        EXPECT_EQ(calls, 1);
    }
}

} // namespace
} // namespace tuvo
