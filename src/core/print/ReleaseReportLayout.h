#pragma once

// The release report: page 1 holds the header, the verdict, each channel's figures and the
// chart of the analysed range; the daily table, the bands, the excursion list and the
// signature block follow. Every page closes with the footer that names the program, who
// printed it where and when, the data's SHA-256 and the archive's anchor. Pure layout: the
// texts, rules and the chart's box, page by page, on A4 portrait in millimetres.

#include "core/analysis/DatasetReview.h"
#include "core/archive/Signature.h"
#include "core/print/ReportLayout.h"
#include "core/report/ReportMetadata.h"

#include <array>
#include <optional>
#include <vector>

namespace korvalo::print {

inline constexpr double kReleaseLeftX = 15.0;
inline constexpr double kReleaseRightX = 195.0;
inline constexpr double kReleaseTopY = 12.0;
inline constexpr double kReleaseRowStep = 4.2;
inline constexpr double kReleaseBodyPointSize = 9.0;
// The body ends above the footer.
inline constexpr double kReleaseBodyBottomY = 276.0;
inline constexpr double kReleaseFootY = 279.5;
inline constexpr double kReleaseFootStep = 3.3;
inline constexpr double kReleaseFootPointSize = 7.0;
// The chart is never lower than this; what does not fit above it goes on to page 2.
inline constexpr double kReleaseMinPlotHeight = 70.0;
// Below the plot: a row of time labels.
inline constexpr double kReleaseTimeLabelsHeight = 5.0;

inline constexpr int kReleaseRowsPerPage =
    int((kReleaseBodyBottomY - kReleaseTopY) / kReleaseRowStep);
inline constexpr double releaseRowY(int row) {
    return kReleaseTopY + kReleaseRowStep * row;
}

// A line to sign on.
struct PlacedRule {
    double x1Mm = 0;
    double x2Mm = 0;
    double yMm = 0;
};

// Where the chart goes on page 1: its caption rows (one per curve) from captionTopMm, the plot
// below them, and the time labels below the plot.
struct ReleaseChartBox {
    double captionTopMm = 0;
    int captionRows = 0;
    double plotLeftMm = kReleaseLeftX;
    double plotTopMm = 0;
    double plotWidthMm = kReleaseRightX - kReleaseLeftX;
    double plotHeightMm = 0;
    double timeLabelsTopMm() const { return plotTopMm + plotHeightMm + 1.0; }
};

struct ReleasePage {
    std::vector<PlacedText> body; // at kReleaseBodyPointSize
    std::vector<PlacedRule> rules;
    std::optional<ReleaseChartBox> chart; // page 1
    std::vector<PlacedText> foot;         // at kReleaseFootPointSize
};

// What the report says: the review of the analysed range, the dataset's facts and the values
// its footer and XMP metadata carry.
struct ReleaseReportContent {
    report::ReportMetadata metadata;
    QString description; // the recorder's, when the archive knows it
    const analysis::DatasetReview* review = nullptr;
    QString interval; // "0:01:00", empty when unknown
    // The calibration the values were corrected with ("calibrated with certificate ...") and
    // a warning for each one due within 30 days or overdue; empty for raw values.
    QStringList calibration;
    // PrintChannel(i + 1) >= 1: slot i's curve is drawn (the figures show every channel).
    std::array<int16_t, 5> printChannel{0, 1, 1, 1, 1};
    // The electronic signatures of the data (the block lists them; without any it leaves
    // lines to sign on) and the notes printed under their excursions.
    std::vector<Signature> signatures;
    std::vector<ExcursionNote> notes;
};

// Every page; at least one.
std::vector<ReleasePage> releaseReportPages(const ReleaseReportContent& content);

// The footer's lines: "Korvalo VERSION · printed TIME by LOGIN on HOST · page N of M",
// "Data SHA-256: HEX64" and, when archived, "Archive anchor: LINE".
QStringList releaseFooterLines(const report::ReportMetadata& metadata, int page, int pages);

// The slots whose curves the chart draws, ascending.
std::vector<int> releaseChartSlots(const std::array<int16_t, 5>& printChannel, int channelCount);

// The caption of a curve above the chart: "Channel 1 Temp (°C): 1.50 to 9.80".
QString releaseChartCaption(int channel, const QString& name, const QString& unit, double hi,
                            double lo);

} // namespace korvalo::print
