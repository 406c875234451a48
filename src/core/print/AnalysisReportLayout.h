#pragma once

// The "Print Analysis" report: the dataset's header, the figures of each printed channel, its
// excursions and the dew point block, laid out on A4 pages in rows 4.2 mm apart as the sheet
// report has them. Pure layout: the texts and their places, page by page.

#include "core/analysis/DatasetAnalysis.h"
#include "core/print/ReportLayout.h"
#include "core/state/UserTypes.h"

#include <vector>

namespace korvalo::print {

// Rows of one analysis page: 0 .. kAnalysisRowsPerPage - 1 at reportRowY(row).
inline constexpr int kAnalysisRowsPerPage = kReportLastRow;
inline constexpr double kAnalysisLabelX = kReportLeftX;
inline constexpr double kAnalysisValueX = 81.7;
// Excursion table columns: side, start, end, duration, extreme.
inline constexpr double kExcursionColumnX[5] = {kReportLeftX, 51.7, 91.7, 131.7, 156.7};

using AnalysisPages = std::vector<std::vector<PlacedText>>;

// Every page of the report of analysis (computed over data) for the channel slots chosen
// (PrintChannel(i + 1) >= 1 prints slot i). Page numbers as the sheet report writes them. A
// report always has at least one page.
AnalysisPages analysisReportPages(const UserRecord& data, const analysis::DatasetAnalysis& analysis,
                                  const std::array<int16_t, 5>& printChannel);

// The analysis the report prints: the whole dataset with the record's limits and ΔH, in °F
// when the record says so.
analysis::DatasetAnalysis analysisForPrint(const UserRecord& data);

} // namespace korvalo::print
