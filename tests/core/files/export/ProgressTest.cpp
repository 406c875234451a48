// The progress each form reports while it is built.
#include "core/files/export/ExportFormat.h"
#include "support/core/ExportDataset.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace korvalo;

namespace {

// Exports a two-channel dataset in the listed forms and compares the complete sequence of
// percentages passed to the callback, so a missing, extra or reordered report fails. The file must
// also exist with some content.
struct ProgressCase {
    ExportFormat format;
    int samples;
    std::vector<int> percents;
};

class ExportProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ExportProgressTest, ReportsTheStepsAndTheRowsWithoutDividingByZero) {
    const ProgressCase& c = GetParam();
    test::fillDataset(2, c.samples);
    QTemporaryDir dir;
    const QString path =
        QDir(dir.path()).filePath(QStringLiteral("out") + exportExtension(c.format));
    std::vector<int> seen;
    ASSERT_TRUE(exportDataset(c.format, user(), path, [&seen](int p) { seen.push_back(p); }));
    EXPECT_EQ(seen, c.percents);
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// Rows spread evenly from the last step's value to 100: with five samples the workbook's rows
// start at 3, then 3 + 97 / 4 = 27.25 gives 27, 51.5 gives 52, 75.75 gives 76. One sample has no
// interval to divide by, and only the steps appear.
INSTANTIATE_TEST_SUITE_P(
    Forms, ExportProgressTest,
    ::testing::Values(ProgressCase{ExportFormat::TextReport, 3, {}},
                      ProgressCase{ExportFormat::Document, 1, {1}},
                      ProgressCase{ExportFormat::Document, 3, {1, 1, 51, 100}},
                      ProgressCase{ExportFormat::Workbook, 1, {1, 2, 3}},
                      ProgressCase{ExportFormat::Workbook, 3, {1, 2, 3, 3, 52, 100}},
                      ProgressCase{ExportFormat::Workbook, 5, {1, 2, 3, 3, 27, 52, 76, 100}},
                      ProgressCase{ExportFormat::Csv, 1, {1}},
                      ProgressCase{ExportFormat::Csv, 3, {1, 1, 51, 100}}));

} // namespace
