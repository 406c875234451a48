// The data file format: what the reader accepts and rejects, and what the writer produces.
#include "core/files/DataFile.h"
#include "core/files/DataFileFields.h"
#include "support/core/FileSizeLimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace korvalo;

namespace {

// Pins down the data file format from both sides. Fixture files and byte strings built in the
// tests go through readDataFile or parseDataFile, which report an error and a line or deliver the
// content; encodeDataFile and writeDataFile produce bytes that are read back and compared. The
// layout is one field per line: title, recorder, channel count, three lines per channel, sample
// count, then for each sample its time and one value per channel. The field parsers are also
// tested alone, and the last tests cover failing writes and counts without storage.
QString fixture(const char* name) {
    return QStringLiteral(KORVALO_TEST_DATA_DIR "/datafiles/") + QString::fromLatin1(name);
}

// A helper that returns a value cannot use ASSERT, so a file that does not open is recorded as a
// failure and the test goes on with empty bytes.
QByteArray fixtureBytes(const char* name) {
    QFile file(fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The dataset that two_channels_*.vrd and legacy_cp1252.vrd hold.
void expectTwoChannelDataset(const DataFileContent& c) {
    EXPECT_EQ(c.DataTitle, QStringLiteral("Cold room, north"));
    EXPECT_EQ(c.RecorderName, QStringLiteral("VR-2"));
    // The counts are asserted before anything is indexed by them. A failed ASSERT leaves only this
    // helper; the calling test continues.
    ASSERT_EQ(c.ChannelCount, 2);
    EXPECT_EQ(c.ChannelInfo[0].Number, QStringLiteral("1"));
    EXPECT_EQ(c.ChannelInfo[0].Name, QStringLiteral("Temperature"));
    EXPECT_EQ(c.ChannelInfo[0].Unit, QStringLiteral("\u00B0C"));
    EXPECT_EQ(c.ChannelInfo[1].Unit, QStringLiteral("%RH"));
    ASSERT_EQ(c.SampleCount, 2);
    EXPECT_EQ(c.SampleTime[1], QStringLiteral("2026-12-01 08:01:00"));
    // These values are exact in binary, so plain equality works whatever way the text is
    // converted.
    EXPECT_EQ(c.SampleValue[0][0], 21.5f);
    EXPECT_EQ(c.SampleValue[0][1], 45.0f);
    EXPECT_EQ(c.SampleValue[1][0], -0.25f);
    EXPECT_EQ(c.SampleValue[1][1], 46.125f);
}

// All four files hold the same dataset, so line ends, a missing last line end and the older
// encoding must leave no trace in the content.
TEST(DataFileRead, AcceptsLineEndsAndEncodings) {
    for (const char* name : {"two_channels_crlf.vrd", "two_channels_lf.vrd",
                             "no_final_line_end.vrd", "legacy_cp1252.vrd"}) {
        SCOPED_TRACE(name);
        const DataFileReadResult read = readDataFile(fixture(name));
        ASSERT_TRUE(read.ok()) << dataFileErrorText(read).toStdString();
        expectTwoChannelDataset(read.content);
    }
}

TEST(DataFileRead, AcceptsEveryMeasurementForm) {
    const DataFileReadResult read = readDataFile(fixture("measurement_forms.vrd"));
    ASSERT_TRUE(read.ok()) << dataFileErrorText(read).toStdString();
    EXPECT_EQ(read.content.RecorderName, QString());
    // Each of the eight samples spells 0.5 in another way, hence the single expected value.
    ASSERT_EQ(read.content.SampleCount, 8);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(read.content.SampleValue[j][0], 0.5f) << "sample " << j;
}

struct RejectedFile {
    const char* name;
    DataFileError error;
    int line;
};

TEST(DataFileRead, RejectsBrokenFilesAtTheirFault) {
    const RejectedFile cases[] = {
        {"five_channels.vrd", DataFileError::TooManyChannels, 3},
        {"negative_channels.vrd", DataFileError::TooManyChannels, 3},
        {"truncated_sample.vrd", DataFileError::MissingField, 16},
        {"truncated_header.vrd", DataFileError::MissingField, 6},
        {"empty.vrd", DataFileError::MissingField, 1},
        {"comma_decimal.vrd", DataFileError::BadNumber, 12},
        {"count_not_a_number.vrd", DataFileError::BadNumber, 10},
        {"measurement_overflow.vrd", DataFileError::BadNumber, 13},
        {"no_such_file.vrd", DataFileError::CannotOpen, 0},
    };
    for (const RejectedFile& c : cases) {
        SCOPED_TRACE(c.name);
        const DataFileReadResult read = readDataFile(fixture(c.name));
        EXPECT_EQ(read.error, c.error) << dataFileErrorText(read).toStdString();
        EXPECT_EQ(read.line, c.line);
        // A failed read hands out no samples, even when the fault comes after some that were
        // readable.
        EXPECT_EQ(read.content.SampleCount, 0);
    }
    // Four channels are accepted where five were refused above, which fixes the limit. A directory
    // counts as a file that cannot be opened.
    EXPECT_TRUE(readDataFile(fixture("four_channels.vrd")).ok());
    EXPECT_EQ(readDataFile(QStringLiteral(KORVALO_TEST_DATA_DIR "/datafiles")).error,
              DataFileError::CannotOpen);
}

// A file of n one-channel samples, written as the writer would.
QByteArray fileWithSamples(int n) {
    // Six header lines and the count come first, then two lines for each sample. The value of a
    // sample is its index, so a lost or shifted sample shows in the last value.
    QByteArray bytes = "\"t\"\r\n\"r\"\r\n1\r\n\"1\"\r\n\"T\"\r\n\"C\"\r\n";
    bytes += QByteArray::number(n) + "\r\n";
    for (int j = 0; j < n; ++j)
        bytes += "\"2026-12-01 08:00:00\"\r\n" + QByteArray::number(j) + "\r\n";
    return bytes;
}

TEST(DataFileRead, SampleCountLimit) {
    // The limit itself is still accepted: 30001 samples, with indexes 0 to 30000. One more is
    // refused.
    const DataFileReadResult full = parseDataFile(fileWithSamples(kMaxSamples));
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.content.SampleCount, 30001);
    EXPECT_EQ(full.content.SampleValue[30000][0], 30000.0f);
    EXPECT_EQ(parseDataFile(fileWithSamples(kMaxSamples + 1)).error, DataFileError::TooManySamples);
    // A count beyond the limit is refused before anything is allocated for it.
    EXPECT_EQ(parseDataFile("\"\"\n\"\"\n0\n2147483647\n").error, DataFileError::TooManySamples);
    // 2147483647 still fits an int and is refused as too many; one more does not fit and is
    // refused as a number.
    EXPECT_EQ(parseDataFile("\"\"\n\"\"\n0\n2147483648\n").error, DataFileError::BadNumber);
}

// The file is read line by line, yet whether its texts are UTF-8 is decided over all of it.
TEST(DataFileRead, EncodingIsTheWholeFilesAndAByteOrderMarkOnlyStartsIt) {
    // The bytes C2 B0 tell the encodings apart: read as UTF-8 they are one degree sign, read byte
    // by byte they are two characters. A single B0 on its own is not valid UTF-8, and wherever it
    // stands, even after the last sample, it changes how the title before it is read.
    const struct {
        const char* name;
        QByteArray bytes;
        QString title;
        QString recorder;
    } cases[] = {
        {"utf8", "\"T\xC2\xB0\"\n\"r\"\n0\n0\n", "T\u00B0", "r"},
        {"byte order mark", "\xEF\xBB\xBF\"T\xC2\xB0\"\n\"r\"\n0\n0\n", "T\u00B0", "r"},
        {"not UTF-8 after the last sample", "\"T\xC2\xB0\"\n\"r\"\n0\n0\n\xB0\n", "T\u00C2\u00B0",
         "r"},
        {"not UTF-8 in a later field", "\"T\xC2\xB0\"\n\"r\xB0\"\n0\n0\n", "T\u00C2\u00B0",
         "r\u00B0"},
        {"mark on a later line is a character", "\"T\"\n\"\xEF\xBB\xBFr\"\n0\n0\n", "T",
         QStringLiteral("\uFEFFr")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DataFileReadResult read = parseDataFile(c.bytes);
        ASSERT_TRUE(read.ok()) << dataFileErrorText(read).toStdString();
        EXPECT_EQ(read.content.DataTitle, c.title);
        EXPECT_EQ(read.content.RecorderName, c.recorder);
    }
}

// Lines are read in blocks: a CR LF split between two of them is one line end, and a line
// longer than a block is whole.
TEST(DataFileRead, LinesAcrossReadBlocks) {
    constexpr qsizetype kBlock = 64 * 1024;
    // The two quotes belong to the line. A title of kBlock - 3 makes it kBlock - 1 bytes long, so
    // the CR is the last byte of the first block and the LF the first of the second. With kBlock -
    // 2 the text fills the block and the whole line end falls into the next. The longest title
    // reaches into a fourth block.
    for (const qsizetype titleLength : {kBlock - 3, kBlock - 2, 3 * kBlock + 5}) {
        SCOPED_TRACE(titleLength);
        QByteArray bytes = "\"" + QByteArray(titleLength, 'a') + "\"\r\n\"r\"\r\n0\r\n0\r\n";
        QBuffer device(&bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const DataFileReadResult read = readDataFile(device);
        ASSERT_TRUE(read.ok()) << dataFileErrorText(read).toStdString();
        EXPECT_EQ(read.content.DataTitle.size(), titleLength);
        EXPECT_EQ(read.content.RecorderName, QStringLiteral("r"));
    }
}

// A count beyond the limit stops the reading there: the lines after it are never read.
TEST(DataFileRead, ACountBeyondTheLimitIsRefusedWithoutReadingOn) {
    QByteArray bytes = "\"t\"\n\"r\"\n1\n\"1\"\n\"T\"\n\"C\"\n40000\n";
    // This is the position just after the line with the count, the seventh, where the reader has
    // to give up.
    const qint64 refusedAt = bytes.size();
    // A mebibyte without a line break follows. A reader that went on to the next line would have
    // to take in all of it, and the device's position would show that.
    bytes += QByteArray(1 << 20, 'x');
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    const DataFileReadResult read = readDataFile(device);
    EXPECT_EQ(read.error, DataFileError::TooManySamples);
    EXPECT_EQ(read.line, 7);
    EXPECT_LE(device.pos(), refusedAt + 64 * 1024); // what a buffered read may take ahead
}

TEST(DataFileFields, MeasurementTexts) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Too large and too small are treated differently: 3.5e38 is above the largest float and
    // refused, while 1e-60 and -1e-400 become zero and keep their sign. 1e-45 rounds to the
    // smallest denormal, whose bit pattern is 1. Hexadecimal, quotes and anything left over after
    // the number are refused.
    const Case cases[] = {
        {"-0.5", -0.5f},
        {"-.5", -0.5f},
        {"+.5", 0.5f},
        {"5.", 5.0f},
        {"1E3", 1000.0f},
        {"1e+3", 1000.0f},
        {"-1.5e-2", -0.015f},
        {"1e-45", std::bit_cast<float>(1u)},
        {"1e-60", 0.0f},
        {"-1e-400", -0.0f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-0", -0.0f},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1x", std::nullopt},
        {"0x10", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {"3.5e38", std::nullopt},
        {"\"1\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> parsed = datafile::parseMeasurement(QString::fromLatin1(c.text));
        // Both must be present or both absent before either is dereferenced.
        ASSERT_EQ(parsed.has_value(), c.value.has_value());
        if (parsed) {
            // Bits are compared because -0.0f == 0.0f holds, so a lost sign would go unnoticed.
            EXPECT_EQ(std::bit_cast<uint32_t>(*parsed), std::bit_cast<uint32_t>(*c.value));
        }
    }
    // NaN is checked apart from the table, as it has many bit patterns and does not equal itself.
    EXPECT_TRUE(std::isnan(*datafile::parseMeasurement(u"NaN")));
}

TEST(DataFileFields, WholeNumberRange) {
    // Both bounds belong to the range, and surrounding spaces and a plus sign are allowed. The
    // number of twenty digits exceeds even 64 bits and has to be refused rather than wrapped into
    // the range.
    EXPECT_EQ(datafile::parseWholeNumber(u" -32768 ", -32768, 32767), -32768);
    EXPECT_EQ(datafile::parseWholeNumber(u"+7", -32768, 32767), 7);
    EXPECT_FALSE(datafile::parseWholeNumber(u"32768", -32768, 32767));
    EXPECT_FALSE(datafile::parseWholeNumber(u"99999999999999999999", 0, 10));
    EXPECT_FALSE(datafile::parseWholeNumber(u"2.0", 0, 10));
    EXPECT_FALSE(datafile::parseWholeNumber(u"", 0, 10));
}

// Every float must read back bit for bit; the shortest text is what the writer emits.
TEST(DataFileRoundTrip, MeasurementsKeepEveryBit) {
    // The values picked by hand sit where conversions tend to go wrong: both zeros, thirds that
    // never end in decimal, the smallest and largest denormals, the limits of the normal range and
    // the infinities.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 21.5f,
                                 -40.0f,
                                 0.1f,
                                 1.0f / 3.0f,
                                 123456792.0f,
                                 16777216.0f,
                                 std::bit_cast<float>(0x00000001u),
                                 std::bit_cast<float>(0x007FFFFFu), // denormals
                                 std::bit_cast<float>(0x80000001u),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 1e-38f,
                                 1e38f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    // A stride through all bit patterns reaches every exponent and many mantissas.
    for (uint64_t bits = 0; bits < (1ull << 32); bits += 104729) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
        // NaN is left out because its text does not say which of its bit patterns was meant.
        if (!std::isnan(f))
            values.push_back(f);
    }
    for (float f : values) {
        const QByteArray text = encodeMeasurement(f);
        const std::optional<float> back = datafile::parseMeasurement(QString::fromLatin1(text));
        ASSERT_TRUE(back.has_value()) << text.constData();
        ASSERT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(f)) << text.constData();
        // A float needs at most nine significant digits. With a sign, a point and an exponent such
        // as e-38 that makes 1 + 9 + 1 + 4 = 15 characters.
        ASSERT_LE(text.size(), 15) << text.constData();
    }
    // The text is the shortest that reads back to the same float, not its exact decimal value,
    // which for 0.1f goes on after 0.1 with more digits.
    EXPECT_EQ(encodeMeasurement(0.1f), "0.1");
    EXPECT_EQ(encodeMeasurement(-0.0f), "-0");
    EXPECT_EQ(encodeMeasurement(100.0f), "100");
    EXPECT_EQ(encodeMeasurement(1e-45f), "1e-45");
}

TEST(DataFileRoundTrip, WriterReproducesTheFixtureByteForByte) {
    const DataFileReadResult read = readDataFile(fixture("two_channels_crlf.vrd"));
    ASSERT_TRUE(read.ok());
    // The comparison covers quoting, line ends and number texts at once, so a change to any of
    // them in the writer shows up here.
    EXPECT_EQ(encodeDataFile(viewOf(read.content)), fixtureBytes("two_channels_crlf.vrd"));
}

TEST(DataFileRoundTrip, FileKeepsTextsAndValues) {
    DataFileContent c;
    // The commas here and in the channel names must not split a field, and the Chinese characters
    // need UTF-8, as the older encoding has no room for them.
    c.DataTitle = QStringLiteral("Line 3, \u00B0C \u4E2D\u6587");
    c.RecorderName = QString();
    c.ChannelCount = 4;
    for (int i = 0; i < 4; ++i)
        c.ChannelInfo[i] = {QString::number(i + 1), QStringLiteral("Ch, %1").arg(i), QString(), {}};
    c.SampleCount = 3;
    // Sample times are kept as plain text: an empty one and one that is no time at all have to
    // survive unchanged.
    c.SampleTime = {QStringLiteral("2026-12-01 08:00:00"), QString(), QStringLiteral("x")};
    c.SampleValue = {{-0.0f, std::bit_cast<float>(1u), 3.4028235e38f, 1e-30f},
                     {0.1f, -21.45f, 1e30f, 7.0f},
                     {1.0f / 3.0f, -1e-40f, 0.0f, 99.99f}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.vrd"));
    ASSERT_TRUE(writeDataFile(path, viewOf(c)));
    const DataFileReadResult read = readDataFile(path);
    ASSERT_TRUE(read.ok()) << dataFileErrorText(read).toStdString();
    const DataFileContent& r = read.content;
    EXPECT_EQ(r.DataTitle, c.DataTitle);
    EXPECT_EQ(r.RecorderName, QString());
    ASSERT_EQ(r.ChannelCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.ChannelInfo[i].Number, c.ChannelInfo[i].Number);
        EXPECT_EQ(r.ChannelInfo[i].Name, c.ChannelInfo[i].Name);
        EXPECT_EQ(r.ChannelInfo[i].Unit, QString());
    }
    ASSERT_EQ(r.SampleCount, 3);
    EXPECT_EQ(r.SampleTime, c.SampleTime);
    // The samples are compared by their bits so that the sign of -0.0f and the denormals are
    // checked too.
    for (int j = 0; j < 3; ++j)
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(std::bit_cast<uint32_t>(r.SampleValue[j][s]),
                      std::bit_cast<uint32_t>(c.SampleValue[j][s]));
}

// A double quote or a line break inside a text would end the field or the line early and shift
// every later field; the writer substitutes them so the file still opens with all its fields.
TEST(DataFileRoundTrip, QuotesAndLineBreaksInTextsKeepTheLayout) {
    DataFileContent c;
    c.DataTitle = QStringLiteral("Freezer \"B\"");
    c.RecorderName = QStringLiteral("two\r\nlines");
    c.ChannelCount = 1;
    c.ChannelInfo[0] = {QStringLiteral("1"), QStringLiteral("\""), QStringLiteral("C"), {}};
    c.SampleCount = 1;
    c.SampleTime = {QStringLiteral("2026-12-01 08:00:00")};
    c.SampleValue = {{12.5f}};
    const QByteArray bytes = encodeDataFile(viewOf(c));
    // Three header lines, three for the channel, one for the count and two for the sample make
    // nine. One line break let through from the recorder name would raise the number.
    EXPECT_EQ(bytes.count('\n'), 3 + 3 + 1 + 2);
    const DataFileReadResult read = parseDataFile(bytes);
    ASSERT_TRUE(read.ok()) << dataFileErrorText(read).toStdString();
    // The substitution is not undone on reading: a double quote stays a single one, and CR and LF
    // each become a space, hence the two spaces in the recorder name.
    EXPECT_EQ(read.content.DataTitle, QStringLiteral("Freezer 'B'"));
    EXPECT_EQ(read.content.RecorderName, QStringLiteral("two  lines"));
    EXPECT_EQ(read.content.ChannelInfo[0].Name, QStringLiteral("'"));
    EXPECT_EQ(read.content.ChannelInfo[0].Unit, QStringLiteral("C"));
    EXPECT_EQ(read.content.SampleValue[0][0], 12.5f);
}

// Holds the process's file size limit low, so writes fail as they would on a full disk.
using korvalo::testing::FileSizeLimit;

TEST(DataFileWrite, FailedSaveKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.vrd"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    const DataFileReadResult read = readDataFile(fixture("two_channels_crlf.vrd"));
    ASSERT_TRUE(read.ok());
    // It starts as true, so the check below can pass only if the write itself reported the
    // failure.
    bool written = true;
    {
        // The limit lives only in this block. It must be gone before the save at the end of the
        // test, which is expected to succeed.
        const FileSizeLimit limit(64); // the dataset needs more than this
        written = writeDataFile(path, viewOf(read.content)).ok();
    }
    EXPECT_FALSE(written);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old contents"));
    // The failed save must not leave a temporary file beside the old one either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.vrd")});

    // The same save to the same path works once there is room, so the failure before was due to
    // the limit.
    EXPECT_TRUE(writeDataFile(path, viewOf(read.content)));
    EXPECT_TRUE(readDataFile(path).ok());
}

TEST(DataFileWrite, StorageShorterThanTheCountsIsNotOverrun) {
    DataFileContent c;
    c.ChannelCount = 4;
    // The counts promise five samples while the vectors are empty. The writer goes by what is
    // stored, so the file says 0 samples and can be read, while the four channels, with empty
    // texts, are still written.
    c.SampleCount = 5; // no sample storage at all
    const DataFileReadResult read = parseDataFile(encodeDataFile(viewOf(c)));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.content.SampleCount, 0);
    EXPECT_EQ(read.content.ChannelCount, 4);
}

} // namespace
