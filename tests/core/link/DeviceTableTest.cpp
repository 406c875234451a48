/*
 * Checks how a comma-delimited text is read into the device table of the global user() record. The
 * first field gives the number of rows, and the fields after it fill the rows in turn, eleven to a
 * row, wherever the line ends fall. Tests load a fixture file or bytes from memory and then look
 * at the record, where the table is indexed by column first and row second. The later ones feed
 * oversized, missing and random input and check that counts and field lengths stay within their
 * limits.
 */
#include "core/link/DeviceTable.h"
#include "core/state/User.h"
#include "support/core/QtPrinters.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

QString fixture(const char* name) {
    return QStringLiteral(KORVALO_TEST_DATA_DIR "/devicetable/") + QString::fromLatin1(name);
}

// Feeds bytes through the same loader as a file would. The data must be set before opening,
// because an open QBuffer refuses setData().
void loadBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadDeviceTable(buffer);
}

const UserRecord& u() {
    return user();
}

// The table lives in a global record, so every test starts by clearing what the previous one
// loaded.
class DeviceTableTest : public ::testing::Test {
protected:
    void SetUp() override { resetUser(); }
};

} // namespace

TEST_F(DeviceTableTest, QuotedFieldsKeepCommasAndLeadingSpaces) {
    LoadDeviceTableFile(fixture("quoted_commas.txt"));
    ASSERT_EQ(u().DeviceTypeCount, 2);
    EXPECT_EQ(u().DeviceTable[0][0], QStringLiteral("Alpha, Model A"));
    EXPECT_EQ(u().DeviceTable[3][0], QStringLiteral(" Temp, inside"));
    EXPECT_EQ(u().DeviceTable[4][0], QStringLiteral("°C"));
    EXPECT_EQ(u().DeviceTable[0][1], QStringLiteral("Beta"));
    // The typed view of row 1 is built from the same table. Its label joins the channel's name and
    // unit with a space.
    EXPECT_EQ(recorderType(1).channelCount, 2);
    EXPECT_EQ(recorderType(1).channelLabel(1), QStringLiteral("H %RH"));
}

TEST_F(DeviceTableTest, UnquotedFieldsEndAtCommaOrLineEnd) {
    LoadDeviceTableFile(fixture("unquoted_lf.txt"));
    ASSERT_EQ(u().DeviceTypeCount, 2);
    EXPECT_EQ(u().DeviceTable[0][0], QStringLiteral("Plain"));
    EXPECT_EQ(u().DeviceTable[4][0], QStringLiteral("C"));
    for (int c = 5; c <= 10; ++c)
        EXPECT_TRUE(u().DeviceTable[c][0].isEmpty()) << c;
    EXPECT_EQ(u().DeviceTable[0][1], QStringLiteral("Other"));
    EXPECT_EQ(u().DeviceTable[10][1], QStringLiteral("h"));
}

// Commas and line ends separate fields alike, which is why a blank line counts as a field of its
// own. Every case declares one row, so all of its fields land in row 0.
TEST_F(DeviceTableTest, SeparatorsFollowTheCommaDelimitedRules) {
    struct Case {
        const char* bytes;
        QStringList firstFields; // columns 0 .. of row 0
    };
    const Case cases[] = {
        {"1\r\nA,B\r\n\r\nC", {"A", "B", "", "C"}}, // a blank line is an empty field
        {"1\nA\n   \nB", {"A", "", "B"}},           // so is a line of spaces
        {"1\nA,\nB", {"A", "", "B"}},               // comma before the line end
        {"1\nA,,B", {"A", "", "B"}},
        {"1\n\"A,1\" tail,B", {"A,1", "B"}}, // text after the closing quote is dropped
        {"1\r\nA\r\nB\r\n", {"A", "B"}},     // CR LF is one line end
        {"1\rA\rB", {"A", "B"}},             // so is a lone CR
        {"1\n   A,  \"  B\"", {"A", "  B"}}, // spaces before a field are skipped
    };
    for (const Case& c : cases) {
        // Clears the record between cases so that a field left from the previous one cannot pass
        // for a result.
        resetUser();
        loadBytes(QByteArray(c.bytes));
        ASSERT_EQ(u().DeviceTypeCount, 1) << c.bytes;
        for (int col = 0; col < c.firstFields.size(); ++col)
            EXPECT_EQ(u().DeviceTable[col][0], c.firstFields[col]) << c.bytes << " column " << col;
    }
}

// The blank line is itself the first field, so the count is empty and read as 0. The 1 on the next
// line is not taken for the count.
TEST_F(DeviceTableTest, BlankLineBeforeTheCountLeavesTheTableEmpty) {
    loadBytes("\r\n1\r\nA");
    EXPECT_EQ(u().DeviceTypeCount, 0);
    EXPECT_TRUE(u().DeviceTable[0][0].isEmpty());
}

TEST_F(DeviceTableTest, MissingFieldsAtTheEndStayEmpty) {
    LoadDeviceTableFile(fixture("short_file.txt"));
    EXPECT_EQ(u().DeviceTypeCount, 1);
    EXPECT_EQ(u().DeviceTable[0][0], QStringLiteral("Solo"));
    EXPECT_EQ(u().DeviceTable[4][0], QStringLiteral("°C"));
    EXPECT_TRUE(u().DeviceTable[5][0].isEmpty());
}

// The count rules even when it disagrees with the rows: a count of 3 with two rows gives a third
// row with an empty name, and a count that is no number gives none.
TEST_F(DeviceTableTest, CountDecidesTheRows) {
    struct Case {
        const char* file;
        int count;
        QStringList names; // column 0 of rows 0 .. count - 1
    };
    const Case cases[] = {
        {"count_zero.txt", 0, {}},
        {"count_not_a_number.txt", 0, {}},
        {"count_larger_than_rows.txt", 3, {"One", "Two", ""}},
    };
    for (const Case& c : cases) {
        resetUser();
        LoadDeviceTableFile(fixture(c.file));
        EXPECT_EQ(u().DeviceTypeCount, c.count) << c.file;
        for (int r = 0; r < c.names.size(); ++r)
            EXPECT_EQ(u().DeviceTable[0][r], c.names[r]) << c.file << " row " << r;
        // The row just past the count must be untouched.
        EXPECT_TRUE(u().DeviceTable[0][c.count].isEmpty()) << c.file;
    }
}

// Rows are cut by counting fields, not by lines. An extra field on one line starts the next row
// and pushes that line's own fields one column along, so its name ends up in column 1.
TEST_F(DeviceTableTest, TwelfthFieldBecomesNextRowsName) {
    LoadDeviceTableFile(fixture("twelfth_field.txt"));
    ASSERT_EQ(u().DeviceTypeCount, 2);
    EXPECT_TRUE(u().DeviceTable[11][0].isEmpty());
    EXPECT_EQ(u().DeviceTable[0][1], QStringLiteral("Twelfth"));
    EXPECT_EQ(u().DeviceTable[1][1], QStringLiteral("Two"));
}

TEST_F(DeviceTableTest, KeepsAtMost101Rows) {
    QByteArray file = "150\r\n";
    for (int r = 0; r < 150; ++r)
        file += QStringLiteral("\"Model %1\", \"x\", \"1\", \"T\", \"C\", \"\", \"\", \"\", \"\", "
                               "\"\", \"\"\r\n")
                    .arg(r)
                    .toUtf8();
    loadBytes(file);
    EXPECT_EQ(u().DeviceTypeCount, kDeviceRows);
    // Index 100 is the last row kept, so the rows up to the limit are filled and those beyond it
    // are dropped.
    EXPECT_EQ(u().DeviceTable[0][100], QStringLiteral("Model 100"));
}

TEST_F(DeviceTableTest, MissingFileLeavesTheTableEmpty) {
    // Fills the table first, so that the failed load has something to clear.
    LoadDeviceTableFile(fixture("quoted_commas.txt"));
    LoadDeviceTableFile(fixture("does_not_exist.txt"));
    EXPECT_EQ(u().DeviceTypeCount, 0);
    EXPECT_TRUE(u().DeviceTable[0][0].isEmpty());
}

// In code page 1252 the degree sign is the single byte 0xB0, which is not valid UTF-8 on its own,
// so the loader has to fall back to the older encoding.
TEST_F(DeviceTableTest, LegacyEightBitTextIsDecoded) {
    LoadDeviceTableFile(fixture("legacy_cp1252.txt"));
    EXPECT_EQ(u().DeviceTable[4][0], QStringLiteral("°C"));
}

TEST_F(DeviceTableTest, RandomBytesGiveADefinedTable) {
    // A fixed seed makes each run use the same bytes, so a failure can be repeated.
    QRandomGenerator random(20261218);
    for (int round = 0; round < 200; ++round) {
        QByteArray junk(static_cast<int>(random.bounded(1, 4096)), '\0');
        for (char& c : junk)
            c = static_cast<char>(random.bounded(256));
        // Random bytes rarely start with a usable count, so every second round supplies one to get
        // the row parsing exercised as well.
        if (round % 2)
            junk.prepend("5\r\n"); // a valid count followed by junk rows
        loadBytes(junk);
        ASSERT_GE(u().DeviceTypeCount, 0);
        ASSERT_LE(u().DeviceTypeCount, kDeviceRows);
        for (int r = 0; r < u().DeviceTypeCount; ++r)
            ASSERT_LE(u().DeviceTable[0][r].size(), 4096);
    }
}

TEST_F(DeviceTableTest, HugeFileIsReadWithinBounds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The opening quote has no partner, so the field runs to the end of the file. It is cut at
    // 4096 characters, and the remainder must not spill into the next column.
    file.write("2\r\n\"");
    const QByteArray block(1 << 20, 'x'); // one quoted field of 24 MiB, never closed
    for (int i = 0; i < 24; ++i)
        file.write(block);
    // Closing writes out what is still buffered before the loader opens the same path.
    file.close();

    LoadDeviceTableFile(path);
    EXPECT_EQ(u().DeviceTypeCount, 2);
    EXPECT_EQ(u().DeviceTable[0][0].size(), 4096);
    EXPECT_TRUE(u().DeviceTable[1][0].isEmpty());
}
