// The workbook read back by xlrd: sheets, every cell's type, value and number format, column
// widths, and the compound file's allocation tables at full size.
#include "core/files/export/ExportText.h"
#include "core/files/export/XlsWorkbook.h"
#include "core/state/User.h"
#include "support/core/ExportDataset.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace korvalo;

namespace {

// xlrd's codes for a text cell and a number cell. The reader below uses the second one to decide
// whether a cell's JSON value is a number or a string.
constexpr int kXlrdText = 1;
constexpr int kXlrdNumber = 2;
const QString kGeneral = QStringLiteral("General");
const QString kValueFormat = QStringLiteral("0.00_ ");

// Either text or number is filled, and the other keeps its default, so the defaulted comparison
// can check all four members. Numbers compare exactly, without tolerance. A default Cell has type
// 0 and stands for a cell that is absent from the file.
struct Cell {
    int type = 0;
    QString text;
    double number = 0;
    QString format;
    bool operator==(const Cell&) const = default;
};

using Cells = std::map<std::pair<int, int>, Cell>;
using Widths = std::map<int, std::pair<int, QString>>;

// Cells are keyed by zero-based row and column, widths by zero-based column. A width is in 1/256
// of a character, paired with the number format of the column itself.
struct Sheet {
    QString name;
    bool selected = false;
    Cells cells;
    Widths widths;
};

// Lets the failure messages of expectSheet show both cells in full, including the type and format
// that a bare value would hide.
std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "{type " << c.type << ", '" << c.text.toStdString() << "', " << c.number << ", '"
               << c.format.toStdString() << "'}";
}

// The python with xlrd: Debian's, which a python first on PATH (pyenv) may hide.
QString python() {
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
               ? QStringLiteral("/usr/bin/python3")
               : QStringLiteral("python3");
}

// Runs the Python script on the file and rebuilds the sheets from the JSON it prints. Each cell
// arrives as row, column, type, value, format. Failures here are EXPECTs, so the function goes on
// and may return an empty vector; callers must assert the sheet count before they index it.
std::vector<Sheet> readWithXlrd(const QString& path) {
    QProcess process;
    process.start(
        python(),
        {QStringLiteral(KORVALO_SOURCE_DIR "/tests/core/files/export/read_xls.py"), path});
    // Five minutes instead of QProcess's default of 30 seconds, since the full dataset also goes
    // through here. QProcess buffers the output while it waits, so reading it all afterwards is
    // enough.
    EXPECT_TRUE(process.waitForFinished(300000));
    const QByteArray output = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    std::vector<Sheet> sheets;
    const QJsonArray array =
        QJsonDocument::fromJson(output).object()[QStringLiteral("sheets")].toArray();
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        Sheet sheet;
        sheet.name = object[QStringLiteral("name")].toString();
        sheet.selected = object[QStringLiteral("selected")].toBool();
        for (const QJsonValue& entry : object[QStringLiteral("cells")].toArray()) {
            const QJsonArray c = entry.toArray();
            Cell cell;
            cell.type = c[2].toInt();
            if (cell.type == kXlrdNumber)
                cell.number = c[3].toDouble();
            else
                cell.text = c[3].toString();
            cell.format = c[4].toString();
            sheet.cells[{c[0].toInt(), c[1].toInt()}] = cell;
        }
        const QJsonObject widths = object[QStringLiteral("widths")].toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it) {
            const QJsonArray w = it.value().toArray();
            sheet.widths[it.key().toInt()] = {w[0].toInt(), w[1].toString()};
        }
        sheets.push_back(sheet);
    }
    return sheets;
}

// The unused number stays 0 here and the unused text stays empty in number(), matching what
// readWithXlrd leaves in a Cell. Any other filler would make equal cells compare as different.
Cell text(const QString& value) {
    return {kXlrdText, value, 0, kGeneral};
}
Cell number(double value, const QString& format = kGeneral) {
    return {kXlrdNumber, {}, value, format};
}

// An empty text leaves its cell blank.
void setText(Sheet& sheet, int row, int column, const QString& value) {
    if (!value.isEmpty())
        sheet.cells[{row, column}] = text(value);
}

// What the summary sheet must hold, from the same dataset.
Sheet expectedSummary(const UserRecord& u) {
    // The channel count shifts the whole table down: the heading is in row c + 6 and sample j in
    // row c + 7 + j. With 4 channels the heading is row 10 and the first sample row 11.
    const int c = u.ChannelCount;
    Sheet sheet{QStringLiteral("Summary"), true, {}, {}};
    const QStringList lines = summaryLines(u, MinLabel::WithDot);
    for (int row = 0; row < lines.size(); ++row)
        setText(sheet, row, 0, lines[row]);
    setText(sheet, c + 6, 0, QStringLiteral("Number"));
    setText(sheet, c + 6, 1, QStringLiteral("Time"));
    for (int k = 0; k < c; ++k)
        setText(sheet, c + 6, k + 2,
                u.ChannelInfo[k].Name + QLatin1Char('(') + u.ChannelInfo[k].Unit +
                    QLatin1Char(')'));
    for (int j = 0; j < u.SampleCount; ++j) {
        // The running number starts at 1 and is a number cell in General format, while the
        // measurements beside it carry the value format.
        sheet.cells[{c + 7 + j, 0}] = number(j + 1);
        setText(sheet, c + 7 + j, 1, u.SampleTime[j]);
        for (int k = 0; k < c; ++k)
            sheet.cells[{c + 7 + j, k + 2}] =
                number(spreadsheetNumber(u.SampleValue[j][k]), kValueFormat);
    }
    // Widths are compared as a whole map, so just the columns listed here may have one of their
    // own. The channel columns also carry the value format at column level, not only in their
    // cells.
    sheet.widths[0] = {10 * 256, kGeneral};
    sheet.widths[1] = {25 * 256, kGeneral};
    for (int k = 0; k < c; ++k)
        sheet.widths[k + 2] = {10 * 256, kValueFormat};
    return sheet;
}

// The same samples in a plainer layout: one heading row whatever the channel count, date and time
// in separate columns, and General format throughout. Channels therefore start at column 3 instead
// of 2.
Sheet expectedData(const UserRecord& u) {
    const int c = u.ChannelCount;
    Sheet sheet{QStringLiteral("Data"), false, {}, {}};
    setText(sheet, 0, 0, QStringLiteral("Number"));
    setText(sheet, 0, 1, QStringLiteral("Date"));
    setText(sheet, 0, 2, QStringLiteral("Time"));
    for (int k = 0; k < c; ++k)
        setText(sheet, 0, k + 3, u.ChannelInfo[k].Name + QLatin1Char(' ') + u.ChannelInfo[k].Unit);
    for (int j = 0; j < u.SampleCount; ++j) {
        sheet.cells[{j + 1, 0}] = number(j + 1);
        // A 19-character time splits into a 10-character date and an 8-character time, dropping
        // the blank between them. An empty time gives two empty parts, so both cells stay blank.
        setText(sheet, j + 1, 1, u.SampleTime[j].left(10));
        setText(sheet, j + 1, 2, u.SampleTime[j].right(8));
        for (int k = 0; k < c; ++k)
            sheet.cells[{j + 1, k + 3}] = number(spreadsheetNumber(u.SampleValue[j][k]));
    }
    sheet.widths[1] = {15 * 256, kGeneral};
    return sheet;
}

// Compares cell by cell, stopping after a few differences so a broken file stays readable.
void expectSheet(const Sheet& actual, const Sheet& expected) {
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.selected, expected.selected) << expected.name.toStdString();
    EXPECT_EQ(actual.widths, expected.widths) << expected.name.toStdString();
    // The loop below walks the expected cells only, so this count is what catches surplus cells in
    // the file.
    EXPECT_EQ(actual.cells.size(), expected.cells.size()) << expected.name.toStdString();
    int differences = 0;
    for (const auto& [at, cell] : expected.cells) {
        const auto found = actual.cells.find(at);
        // A missing cell becomes a default Cell of type 0. That differs from any expected cell,
        // whose type is 1 or 2, so it is reported like a wrong value.
        const Cell got = found == actual.cells.end() ? Cell{} : found->second;
        if (got != cell && ++differences <= 5)
            ADD_FAILURE() << expected.name.toStdString() << " row " << at.first << " column "
                          << at.second << ": " << got << " instead of " << cell;
    }
}

// Each test gets its own temporary directory, removed with the fixture. Both the export and the
// expectation read the global user() record, so a test must fill it before write() and leave it
// alone until the comparison is done.
class WorkbookTest : public ::testing::Test {
protected:
    QString write() {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("report.xls"));
        EXPECT_TRUE(writeXlsWorkbook(user(), path));
        return path;
    }
    void expectReadsBackAsTheDataset(const QString& path) {
        const std::vector<Sheet> sheets = readWithXlrd(path);
        ASSERT_EQ(sheets.size(), 2u);
        expectSheet(sheets[0], expectedSummary(user()));
        expectSheet(sheets[1], expectedData(user()));
    }
    QTemporaryDir m_dir;
};

struct Shape {
    int channels;
    int samples;
};

class WorkbookShapeTest : public WorkbookTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(WorkbookShapeTest, ReadsBackCellForCell) {
    test::fillDataset(GetParam().channels, GetParam().samples);
    expectReadsBackAsTheDataset(write());
}

INSTANTIATE_TEST_SUITE_P(Shapes, WorkbookShapeTest,
                         ::testing::Values(Shape{1, 3}, Shape{2, 1}, Shape{4, 40}));

// A float widened to double would show as 39.2099990… in a spreadsheet. The cell must hold the
// short decimal that still rounds back to the same float: 127.99609375f becomes 127.99609, which
// is off by less than half the spacing of floats at that size.
TEST_F(WorkbookTest, MeasurementsReadAsTheirDecimalsAndBackAsTheSameFloat) {
    const float values[] = {39.21f, 0.1f, -12.34f, 20.0f, -0.0f, 127.99609375f, 1e-45f};
    const double decimals[] = {39.21, 0.1, -12.34, 20.0, -0.0, 127.99609, 1e-45};
    test::fillDataset(1, static_cast<int>(std::size(values)));
    for (size_t j = 0; j < std::size(values); ++j)
        user().SampleValue[j][0] = values[j];
    const std::vector<Sheet> sheets = readWithXlrd(write());
    ASSERT_EQ(sheets.size(), 2u);
    for (size_t j = 0; j < std::size(values); ++j) {
        // With one channel the first sample is in row 1 of Data and in row 1 + 7 = 8 of Summary.
        // The channel is column 3 there and column 2 here.
        const Cell data = sheets[1].cells.at({static_cast<int>(j) + 1, 3});
        const Cell summary = sheets[0].cells.at({static_cast<int>(j) + 8, 2});
        for (const Cell& cell : {data, summary}) {
            EXPECT_EQ(cell.number, decimals[j]) << j;
            EXPECT_EQ(static_cast<float>(cell.number), values[j]) << j;
        }
    }
}

// A BIFF8 record carries at most 8224 bytes. The title takes two bytes a character, over 10000 in
// all, and the name one byte for each of its 9000, so both string widths have to be split across
// records.
TEST_F(WorkbookTest, TextsLongerThanARecordContinueIntact) {
    test::fillDataset(2, 2);
    // A wide-character title and an 8-bit channel name, each longer than one record holds.
    user().DataTitle = QString(5000, QChar(0x6E29)) + QStringLiteral("end");
    user().ChannelInfo[0].Name = QString(9000, QChar(0xE9));
    // An empty time must leave its cells blank in both sheets instead of writing empty texts.
    user().SampleTime[1] = QString();
    expectReadsBackAsTheDataset(write());
}

TEST_F(WorkbookTest, FullDatasetNeedsTheExtendedAllocationTableAndReadsBack) {
    test::fillDataset(4, kMaxSamples);
    const QString path = write();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A compound file's header lists its first 109 allocation sectors directly. With 512-byte
    // sectors each one maps 128 sectors, so that covers about 7 MB. A bigger file needs DIFAT
    // sectors for the rest, which smaller datasets never reach.
    const QByteArray header = file.read(512);
    ASSERT_TRUE(header.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    // Header fields are little-endian whatever the host. Offset 44 holds the number of allocation
    // sectors and offset 72 the number of DIFAT sectors.
    const auto u32 = [&header](int at) {
        return qFromLittleEndian<quint32>(header.constData() + at);
    };
    EXPECT_GT(u32(44), 109u) << "allocation sectors";
    EXPECT_GT(u32(72), 0u) << "DIFAT sectors";
    expectReadsBackAsTheDataset(path);
}

} // namespace
