#pragma once

#include "core/state/UserTypes.h"

#include <QString>

#include <cstdint>

namespace korvalo::print {

// Whole numbers in the signed-width form: one blank before a number that is not negative
// (7 -> " 7", -3 -> "-3").
QString numberText(int64_t n);

// A value in the "0.00" form, as the chart and the exports show it.
QString valueText(double value);

// The time text of sample `index`, or an empty text outside the dataset's storage.
QString sampleTimeText(const UserRecord& data, int64_t index);

// Name(Unit): the table header of a channel column.
QString columnHeader(const ChannelRecord& channel);
// Name Unit: the caption above a channel's scale on the graph page.
QString scaleCaption(const ChannelRecord& channel);

// Header block shared by the report's first page and the graph page; the window is
// `viewCount` samples from `start`.
QString titleText(const UserRecord& data);
QString channelsText(const UserRecord& data);
QString lengthText(int32_t viewCount);
QString startTimeText(const UserRecord& data, int32_t start);
QString endTimeText(const UserRecord& data, int32_t start, int32_t viewCount);

// The statistics line of a channel slot (whole-dataset statistics).
QString statisticsLine(const UserRecord& data, int slot);

} // namespace korvalo::print
