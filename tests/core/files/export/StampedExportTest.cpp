// A stamp closes each export form and changes nothing before it: the unstamped output is the
// stamped one's beginning (the workbook, a binary, is read back by xlrd instead).
#include "core/files/export/CsvTable.h"
#include "core/files/export/RtfDocument.h"
#include "core/files/export/TextReport.h"
#include "core/files/export/XlsWorkbook.h"
#include "support/core/ExportDataset.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace korvalo;

namespace {

// Checks that a stamp adds two closing lines to an export, the data hash and the archive anchor,
// and leaves what comes before as it was. The text forms are built twice from the same user()
// record, without and with kStamp, and compared byte for byte. The workbook is written to two
// files, and a Python process with xlrd reads back the last rows of each sheet, so that test needs
// both installed.
const OutputStamp kStamp{QString(64, QLatin1Char('a')),
                         QStringLiteral("7 %1 2027-01-03T09:00:00.123Z").arg(QString(64, 'b'))};
// Spelled out here instead of being built from kStamp, so the label is checked too; the hash and
// the anchor must be kept in step with kStamp by hand.
const QByteArray kDataLine = "Data SHA-256: " + QByteArray(64, 'a');
const QByteArray kAnchorLine =
    "Archive anchor: 7 " + QByteArray(64, 'b') + " 2027-01-03T09:00:00.123Z";

// The builders take the stamp at different positions, so each case wraps its own in a function
// that needs nothing but the stamp.
struct TextForm {
    const char* name;
    std::function<QByteArray(const OutputStamp&)> build;
    QByteArray closing; // what follows the table with the stamp
};

void PrintTo(const TextForm& form, std::ostream* out) {
    *out << form.name;
}

class StampedTextForms : public ::testing::TestWithParam<TextForm> {};

TEST_P(StampedTextForms, EndWithTheTwoLinesAfterTheUnstampedOutput) {
    test::fillDataset(2, 40);
    const TextForm& form = GetParam();
    // An empty OutputStamp stands for the unstamped output.
    const QByteArray plain = form.build({});
    const QByteArray stamped = form.build(kStamp);
    // QByteArray compares the characters; a bare == on the two char pointers would compare
    // addresses.
    if (QByteArray(form.name) == "document") {
        // The document's closing brace follows the paragraphs.
        ASSERT_TRUE(plain.endsWith("}\r\n"));
        // The closing brace with its CR LF is three bytes: they are cut off, the two paragraphs go
        // in, and the same three bytes follow again.
        EXPECT_EQ(stamped, plain.chopped(3) + form.closing + "}\r\n");
    } else {
        EXPECT_EQ(stamped, plain + form.closing);
    }
}

// Each form wraps the same two lines in its own way: quotes in the text report, bare lines in the
// CSV, and a closing \par in the document.
INSTANTIATE_TEST_SUITE_P(
    Forms, StampedTextForms,
    ::testing::Values(
        TextForm{"text", [](const OutputStamp& s) { return buildTextReport(user(), s); },
                 "\"" + kDataLine + "\"\r\n\"" + kAnchorLine + "\"\r\n"},
        TextForm{"csv", [](const OutputStamp& s) { return buildCsvTable(user(), {}, s); },
                 kDataLine + "\r\n" + kAnchorLine + "\r\n"},
        TextForm{"document", [](const OutputStamp& s) { return buildRtfDocument(user(), {}, s); },
                 kDataLine + "\\par\r\n" + kAnchorLine + "\\par\r\n"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Each sheet's last rows, column A, as xlrd reads them.
QStringList lastRowsOfEachSheet(const QString& path) {
    QProcess process;
    // For each sheet the script prints the row count and then column A of the last three rows, so
    // every sheet gives four entries in the result.
    const QString script = QStringLiteral(
        "import json,sys,xlrd\n"
        "b=xlrd.open_workbook(sys.argv[1])\n"
        "print(json.dumps([[s.nrows]+[s.cell_value(r,0) for r in range(s.nrows-3,s.nrows)] "
        "for s in b.sheets()]))\n");
    // With -c, the path after the script arrives as sys.argv[1].
    process.start(QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                  {"-c", script, path});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QStringList cells;
    // The nested arrays are flattened in sheet order. Going through QVariant turns numbers and
    // texts alike into strings, so a cell read as 40.0 compares as "40".
    for (const QJsonValue& sheet : QJsonDocument::fromJson(process.readAllStandardOutput()).array())
        for (const QJsonValue& cell : sheet.toArray())
            cells << cell.toVariant().toString();
    return cells;
}

TEST(StampedWorkbook, HasTwoRowsAfterTheTableOfEachSheet) {
    test::fillDataset(2, 40);
    QTemporaryDir folder;
    const QString plain = folder.filePath("plain.xls");
    const QString stamped = folder.filePath("stamped.xls");
    ASSERT_TRUE(writeXlsWorkbook(user(), plain).ok());
    ASSERT_TRUE(writeXlsWorkbook(user(), stamped, {}, kStamp).ok());
    // Summary: 2 + 7 report rows, then the table's 40; Data: the header and 40 rows.
    EXPECT_EQ(lastRowsOfEachSheet(plain),
              (QStringList{"49", "38", "39", "40", "41", "38", "39", "40"}));
    // Both sheets grow by two rows, from 49 to 51 and from 41 to 43. The last three rows now begin
    // with sample 40, so the stamp follows the table with no blank row between.
    EXPECT_EQ(lastRowsOfEachSheet(stamped),
              (QStringList{"51", "40", QString::fromLatin1(kDataLine),
                           QString::fromLatin1(kAnchorLine), "43", "40",
                           QString::fromLatin1(kDataLine), QString::fromLatin1(kAnchorLine)}));
}

} // namespace
