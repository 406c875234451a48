// The series' records in form 2: any time reads back exactly, the order is time then channel,
// and a dataset's SHA-256 is that of its records.
#include "support/archive/ArchiveTestData.h"

#include "core/archive/ArchiveRecords.h"
#include "core/archive/DatasetDigest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvalo::testing {
namespace {

// Follows records from single lines to whole datasets: appendRecord writes them, RecordsReader
// reads them back, and compressRecords and the digests work on the same text. A record is one line
// of time, channel and value separated by TABs, so a time containing such characters has to be
// escaped. The digest is taken over bytes, which makes the order of the records part of the
// result. The dataset tests therefore list samples out of order and compare with text in the order
// expected.
TEST(ArchiveRecords, EveryTimeAndValueReadsBackExactly) {
    const struct {
        const char* name;
        QString time;
    } cases[] = {
        {"plain", QStringLiteral("2026-03-01 00:00:00")},
        {"a TAB", QStringLiteral("2026-03-01\t00:00:00")},
        {"CR and LF", QStringLiteral("01\r\n02")},
        {"a backslash and what looks like an escape", QStringLiteral("a\\tb\\x41\\")},
        {"other control characters", QString::fromUtf8("\x01\x1f\x7f x", 6)},
        {"a NUL", QString(QChar(0)) + QStringLiteral("z")},
        {"not ASCII", QString::fromUtf8("1. März 2026 · 08:00")},
        {"empty", QString()},
    };
    // 0.1 has no exact binary form, so the text must keep enough digits to give the same float
    // again. The others are the special values and the smallest positive float.
    const float values[] = {-12.5F, 0.1F, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text;
        for (const float value : values)
            appendRecord(text, c.time.toUtf8(), 3, value);
        // One line per value, even where the time itself holds a line feed.
        EXPECT_EQ(text.count('\n'), std::size(values));
        RecordsReader reader(text, kRecordsFormEscaped);
        for (const float value : values) {
            ASSERT_TRUE(reader.next()) << text.toStdString();
            EXPECT_EQ(reader.time(), c.time.toUtf8());
            EXPECT_EQ(reader.channel(), 3);
            // NaN is unequal to itself, so it cannot be compared with EXPECT_EQ.
            if (std::isnan(value))
                EXPECT_TRUE(std::isnan(reader.value()));
            else
                EXPECT_EQ(reader.value(), value);
        }
        EXPECT_FALSE(reader.next());
        // next() returns false at the end of the text and on a bad line alike; failed() tells the
        // two apart.
        EXPECT_FALSE(reader.failed());
    }
}

TEST(ArchiveRecords, ALineThatDoesNotReadStopsTheReader) {
    // In order: a field too few, a field too many, an unknown escape, an \x with one hex digit, a
    // channel that is not a number, and a value with a character left over.
    for (const char* text : {"t\t1\n", "t\t1\t2\t3\n", "t\\q\t1\t2\n", "t\\x4\t1\t2\n",
                             "t\tone\t2\n", "t\t1\t2.5x\n"}) {
        RecordsReader reader(QByteArray(text), kRecordsFormEscaped);
        EXPECT_FALSE(reader.next()) << text;
        EXPECT_TRUE(reader.failed()) << text;
    }
}

TEST(ArchiveRecords, TheStoredFormReadsAsItsTextAcrossItsBlocks) {
    // Several of the reader's blocks, and lines of every length crossing their ends.
    QByteArray text;
    // Record 98, for example, has the time "a98", channel 3 and the value 12.25. Division by 8 is
    // exact in a float, so the values add no rounding of their own.
    for (int i = 0; i < 20000; ++i)
        appendRecord(text, QByteArray(i % 97, 'a') + QByteArray::number(i), i % 4 + 1,
                     static_cast<float>(i) / 8.0F);
    RecordsReader plain(text, kRecordsFormEscaped);
    RecordsReader stored(compressRecords(text), kRecordsFormEscaped, RecordsSource::Stored);
    while (plain.next()) {
        ASSERT_TRUE(stored.next()) << plain.count();
        ASSERT_EQ(stored.time(), plain.time());
        ASSERT_EQ(stored.channel(), plain.channel());
        ASSERT_EQ(stored.value(), plain.value());
    }
    // The loop ends with the plain reader, so the stored one must be checked for having no record
    // left.
    EXPECT_FALSE(stored.next());
    EXPECT_FALSE(stored.failed());
    EXPECT_EQ(stored.count(), 20000);
    // The digest is that of the uncompressed text, whichever form was read.
    EXPECT_EQ(stored.textDigest(), recordsDigest(text));

    QByteArray damaged = compressRecords(text);
    // Inverting every bit is certain to change the byte, whatever it held.
    damaged[damaged.size() / 2] = static_cast<char>(~damaged[damaged.size() / 2]);
    RecordsReader broken(damaged, kRecordsFormEscaped, RecordsSource::Stored);
    while (broken.next()) {
    }
    // Damage may stop the reader or may yield other text that still reads. Either sign will do,
    // but the second needs the digest, so the loop above reads as far as it can first.
    EXPECT_TRUE(broken.failed() || broken.textDigest() != recordsDigest(text));
}

TEST(DatasetDigest, IsTheSha256OfTheRecordsInTimeThenChannelOrder) {
    // Channel 2 is put in the first slot, so the channels are out of order as well as the times.
    DataFileContent content = memoryDownload(0, 2, {2, 1});
    // The file lists its samples out of order; the records do not.
    std::swap(content.SampleTime[0], content.SampleTime[2]);
    // The values move with their times; otherwise the samples themselves would change and not just
    // their order.
    std::swap(content.SampleValue[0], content.SampleValue[2]);
    const QByteArray expected = "2026-03-01 00:00:00\t1\t21\n2026-03-01 00:00:00\t2\t22\n"
                                "2026-03-01 00:01:00\t1\t21.1\n2026-03-01 00:01:00\t2\t22.1\n"
                                "2026-03-01 00:02:00\t1\t21.2\n2026-03-01 00:02:00\t2\t22.2\n";
    EXPECT_EQ(datasetRecords(viewOf(content)), expected);
    EXPECT_EQ(datasetSha256(viewOf(content)), recordsDigest(expected));

    // Records added one at a time, already in order, must give the digest of the whole text.
    RecordsSha256 merged;
    for (int i = 0; i <= 2; ++i) {
        merged.add(memoryTime(i), 1, memoryValue(i, 1));
        merged.add(memoryTime(i), 2, memoryValue(i, 2));
    }
    EXPECT_EQ(merged.hex(), recordsDigest(expected));
}

TEST(DatasetDigest, TimesSortByTheirUtf8BytesNotTheirUtf16Units) {
    // U+1F600 is a surrogate pair in UTF-16 (below U+FFFD there) but F0 .. in UTF-8 (above).
    DataFileContent content = memoryDownload(0, 1, {1});
    content.SampleTime[0] = QString::fromUtf8("\xF0\x9F\x98\x80");
    content.SampleTime[1] = QString::fromUtf8("\xEF\xBF\xBD");
    const QByteArray records = datasetRecords(viewOf(content));
    // EF sorts before F0, so the sample listed second comes first. By UTF-16 units, D83D before
    // FFFD, it would come last.
    EXPECT_TRUE(records.startsWith("\xEF\xBF\xBD\t1\t")) << records.toStdString();
}

} // namespace
} // namespace korvalo::testing
