#pragma once

#include "core/state/UserTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace korvalo::print {

// Pagination of the sheet report: the three values the report window carries.
struct ReportPagination {
    int16_t Print_Len = 0;   // data rows, one per sample of the chart window
    int16_t onepagerow = 0;  // rows on page 1 of a report with more than one page
    int16_t Print_Pages = 0; // pages
};

// Page 1 gives up one row per channel to the statistics lines.
inline constexpr int kFirstPageRowBase = 51;
inline constexpr int kRowsPerContinuationPage = 57;

// onepagerow = 51 - C; one page when every row fits it, else 1 + ceil((rows - onepagerow) / 57).
ReportPagination paginateReport(int32_t printLen, int channelCount);

// The report rows (counted from 0) on one page: rows first .. first + count - 1. Empty for a
// page outside 1 .. Print_Pages.
struct PageRows {
    int first = 0;
    int count = 0;
};
PageRows reportPageRows(const ReportPagination& pagination, int page);

// Positions in millimetres from the page origin; every text is placed by its top-left corner.
inline constexpr double kReportLeftX = 31.7; // header block and number column
inline constexpr double kReportTimeX = 51.7;
inline constexpr double kPageNumberX = 105.0;
inline constexpr double kPageNumberY = 277.2;
inline constexpr int kReportLastRow = 58;
inline constexpr double reportRowY(int row) {
    return 25.4 + 4.2 * row;
}
inline constexpr double reportValueX(int slot) {
    return 91.7 + 20.0 * slot;
}

struct PlacedText {
    double xMm = 0;
    double yMm = 0;
    QString text;
    int valueColumn = -1; // the header of value column (channel slot) n; -1 for other texts
};

// A row of the report is this high; a header that does not fit beside its neighbours moves up
// one row, into the empty row above the table's header row.
inline constexpr double kReportRowStep = 4.2;

// Every text of report page `page` (1 = the first page with its header block), in drawing
// order. Row k of the report is sample start + k. Empty for a page outside 1 .. Print_Pages.
std::vector<PlacedText> reportPageTexts(const UserRecord& data, int32_t start,
                                        const ReportPagination& pagination, int page);

} // namespace korvalo::print
