// The "0.00" form and the text report and document rows, now built from to_chars and bytes,
// give the same bytes as the snprintf and QString forms they replaced.
#include "core/files/export/ExportText.h"
#include "core/files/export/RtfDocument.h"
#include "core/files/export/TextReport.h"
#include "core/history/ValueText.h"
#include "core/state/User.h"
#include "support/core/ExportDataset.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace korvalo;

namespace {

// The form as it was written before: printf's "%.2f" with the halves-away-from-zero correction.
QString snprintfFixed2Text(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    const double magnitude = std::fabs(value);
    const double eighths = magnitude * 8.0;
    double rounded = 0.0;
    if (eighths == std::floor(eighths) && std::fmod(eighths, 2.0) == 1.0)
        rounded = (std::floor(magnitude * 100.0) + 1.0) / 100.0;
    else
        rounded = magnitude;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    QString text = QString::fromLatin1(buffer);
    if (value < 0 && text != QLatin1String("0.00"))
        text.prepend(QLatin1Char('-'));
    return text;
}

void expectSameFixed2(double value) {
    ASSERT_EQ(history::fixed2Text(value).toStdString(), snprintfFixed2Text(value).toStdString())
        << "value " << value;
}

TEST(ByteIdenticalText, Fixed2TextMatchesPrintfOnTiesNegativesAndExtremes) {
    const double special[] = {0.0,
                              -0.0,
                              0.005,
                              -0.005,
                              0.004999,
                              -0.004999,
                              0.125,
                              -0.125,
                              0.375,
                              2.675,
                              1.005,
                              -1.005,
                              1e15 + 0.125,
                              1e300,
                              -1e300,
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max()};
    for (const double value : special)
        expectSameFixed2(value);
    // Every eighth from -200 to 200 (all ties of the third decimal), every hundredth and
    // thousandth near them, and the floats the recorder's words give (w / 256).
    for (int eighth = -1600; eighth <= 1600; ++eighth)
        expectSameFixed2(eighth / 8.0);
    for (int thousandth = -30000; thousandth <= 30000; ++thousandth) {
        expectSameFixed2(thousandth / 1000.0);
        expectSameFixed2(static_cast<float>(thousandth / 1000.0));
    }
    for (int word = -32767; word <= 32768; ++word)
        expectSameFixed2(static_cast<float>(word / 256.0));
    QRandomGenerator random(20061108);
    for (int i = 0; i < 200000; ++i) {
        const double scale = std::pow(10.0, random.bounded(-4, 12));
        expectSameFixed2((random.generateDouble() * 2.0 - 1.0) * scale);
        expectSameFixed2(static_cast<float>((random.generateDouble() * 2.0 - 1.0) * scale));
    }
}

// The reports as they were built before: every row a QString, encoded once whole.
QByteArray rowsBuiltAsText(const UserRecord& data, bool document) {
    QByteArray out;
    for (int j = 0; j < exportSampleCount(data); ++j) {
        const QString line = tableRowLine(data, j);
        out += document ? rtfText(line) + "\\par\r\n" : '"' + line.toUtf8() + "\"\r\n";
    }
    return out;
}

TEST(ByteIdenticalText, ReportRowsAreTheBytesOfTheRowTexts) {
    for (const int channels : {1, 2, 4}) {
        test::fillDataset(channels, 400);
        UserRecord& u = user();
        // Awkward values and time texts: negative ties, NaN, large, and a time with a brace.
        u.SampleValue[3][0] = -0.125f;
        u.SampleValue[4][0] = std::numeric_limits<float>::quiet_NaN();
        u.SampleValue[5][0] = -std::numeric_limits<float>::max();
        u.SampleValue[6][0] = -0.004f;
        u.SampleTime[7] = QStringLiteral("2007-03-05 {14}:07:30 \u00B0\u6E29\\");
        for (const bool document : {false, true}) {
            SCOPED_TRACE(document ? "document" : "text report");
            const QByteArray whole = document ? buildRtfDocument(u) : buildTextReport(u);
            const QByteArray rows = rowsBuiltAsText(u, document);
            ASSERT_TRUE(whole.contains(rows));
            // The rows run to the end (the document closes with its brace).
            EXPECT_EQ(whole.indexOf(rows) + rows.size(), whole.size() - (document ? 3 : 0));
        }
    }
}

} // namespace
