/*
 * Turns a range of samples into the placed texts of a paged table report. paginateReport fixes the
 * row and page counts, reportPageRows maps a page number to its slice of rows, and reportPageTexts
 * lays that slice out through addTable, below a header block on page 1 and from the top row on
 * later pages. No state is kept between calls, so the same pagination has to be passed for each
 * page, or rows would be skipped or repeated.
 */
#include "core/print/ReportLayout.h"

#include "core/print/PrintText.h"
#include "core/state/User.h"

#include <algorithm>

namespace korvalo::print {

namespace {

// Saturates instead of wrapping: a length of 40000 becomes 32767, not a negative number.
int16_t clampToInt16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Number, time and value cells of the rows `rows`, the table header on text row headerRow.
void addTable(std::vector<PlacedText>& out, const UserRecord& data, int32_t start, PageRows rows,
              int headerRow) {
    // Bounds the slot index j used on ChannelInfo and SampleValue below.
    const int channels = std::clamp<int>(data.ChannelCount, 0, kUsedChannels);
    const int firstCellRow = headerRow + 1;
    out.push_back({kReportLeftX, reportRowY(headerRow), QStringLiteral("Number")});
    for (int k = 0; k < rows.count; ++k)
        out.push_back({kReportLeftX, reportRowY(firstCellRow + k), numberText(rows.first + k + 1)});
    out.push_back({kReportTimeX, reportRowY(headerRow), QStringLiteral("Time")});
    for (int k = 0; k < rows.count; ++k)
        out.push_back({kReportTimeX, reportRowY(firstCellRow + k),
                       sampleTimeText(data, int64_t{start} + rows.first + k)});
    for (int j = 0; j < channels; ++j) {
        const double x = reportValueX(j);
        // The header carries its slot in valueColumn; the cells below it keep the default -1.
        out.push_back({x, reportRowY(headerRow), columnHeader(data.ChannelInfo[size_t(j)]), j});
        for (int k = 0; k < rows.count; ++k) {
            // Summed in 64 bits so that a start near the int32 limit cannot overflow. A row
            // outside the stored samples keeps its place with an empty text.
            const int64_t sample = int64_t{start} + rows.first + k;
            const bool stored = sample >= 0 && sample < int64_t(data.SampleValue.size());
            out.push_back(
                {x, reportRowY(firstCellRow + k),
                 stored ? valueText(data.SampleValue[size_t(sample)][size_t(j)]) : QString()});
        }
    }
}

} // namespace

// With 200 rows and 4 channels, page 1 takes 47 and the other 153 need (153 + 56) / 57 = 3 more
// pages, 4 in all.
ReportPagination paginateReport(int32_t printLen, int channelCount) {
    ReportPagination result;
    result.Print_Len = clampToInt16(printLen);
    result.onepagerow = clampToInt16(kFirstPageRowBase - channelCount);
    const int rest = result.Print_Len - result.onepagerow;
    result.Print_Pages =
        rest <= 0
            ? 1
            : clampToInt16(1 + (rest + kRowsPerContinuationPage - 1) / kRowsPerContinuationPage);
    return result;
}

PageRows reportPageRows(const ReportPagination& pagination, int page) {
    if (page < 1 || page > pagination.Print_Pages)
        return {};
    if (page == 1) {
        // onepagerow is a capacity, so a single page takes its real length; a negative length
        // gives no rows.
        const int rows = pagination.Print_Pages == 1 ? pagination.Print_Len : pagination.onepagerow;
        return {0, std::max(rows, 0)};
    }
    // In the 200-row example page 4 starts at row 2 * 57 + 47 = 161 and holds the last 39.
    const int first = (page - 2) * kRowsPerContinuationPage + pagination.onepagerow;
    const int count =
        page == pagination.Print_Pages ? pagination.Print_Len - first : kRowsPerContinuationPage;
    return {first, std::max(count, 0)};
}

std::vector<PlacedText> reportPageTexts(const UserRecord& data, int32_t start,
                                        const ReportPagination& pagination, int page) {
    std::vector<PlacedText> out;
    const PageRows rows = reportPageRows(pagination, page);
    if (page < 1 || page > pagination.Print_Pages)
        return out;
    const int channels = std::clamp<int>(data.ChannelCount, 0, kUsedChannels);
    out.reserve(size_t(4 + (2 + channels) * (rows.count + 1) + 5 + channels));
    if (page == 1) {
        out.push_back({kReportLeftX, reportRowY(1), titleText(data)});
        out.push_back({kReportLeftX, reportRowY(2), channelsText(data)});
        out.push_back({kReportLeftX, reportRowY(3), lengthText(data.ViewCount)});
        out.push_back({kReportLeftX, reportRowY(4), startTimeText(data, start)});
        out.push_back({kReportLeftX, reportRowY(5), endTimeText(data, start, data.ViewCount)});
        for (int i = 0; i < channels; ++i)
            out.push_back({kReportLeftX, reportRowY(6 + i), statisticsLine(data, i)});
        // Row C + 6 stays empty between the statistics and the table.
        addTable(out, data, start, rows, channels + 7);
        out.push_back({kPageNumberX, kPageNumberY, QStringLiteral("1")});
    } else {
        // The header on row 1 leaves rows 2 to 58 for the 57 data rows; a full page 1 ends on row
        // 58 as well.
        addTable(out, data, start, rows, 1);
        out.push_back({kPageNumberX, kPageNumberY, numberText(page)});
    }
    return out;
}

} // namespace korvalo::print
