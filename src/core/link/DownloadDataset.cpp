/*
 * Gathers the records of a download and their labels into one dataset, and copies datasets and
 * segment directories into the User record. downloadedDataset limits channels and samples to what
 * the dataset can hold; storeDownload relies on those limits and copies by the counts it finds,
 * without checking them again.
 */
#include "core/link/DownloadDataset.h"

#include "core/link/DownloadClock.h"
#include "core/state/User.h"

#include <algorithm>

namespace korvalo {

DownloadedDataset downloadedDataset(const DownloadedRecords& records, const DownloadSource& source,
                                    int from, int to, int skipped) {
    DownloadedDataset dataset;
    dataset.segmentFrom = from;
    dataset.segmentTo = to;
    dataset.skipped = skipped;
    DataFileContent& content = dataset.content;
    content.DataTitle = source.title;
    content.RecorderName = source.type.name;
    const size_t channels = std::min(source.channels.size(), content.ChannelInfo.size());
    content.ChannelCount = static_cast<int16_t>(channels);
    for (size_t j = 0; j < channels; ++j) {
        const int number = source.channels[j];
        // Channel numbers start at 1 and the name arrays at 0, so channel 3 takes entry 2. A
        // number outside the range keeps its number but gets a blank name and unit.
        const bool known = number >= 1 && number <= kUsedChannels;
        ChannelRecord& info = content.ChannelInfo[j];
        info.Number = QString::number(number);
        info.Name = known ? source.type.channelNames[static_cast<size_t>(number - 1)] : QString();
        info.Unit = known ? source.type.channelUnits[static_cast<size_t>(number - 1)] : QString();
    }
    // Records arrive oldest first, so when there are more than kMaxSamples the newest ones are cut
    // off. These are not added to skipped.
    const auto count = static_cast<size_t>(std::min(records.count(), kMaxSamples));
    content.SampleCount = static_cast<int32_t>(count);
    content.SampleTime.assign(records.times.begin(),
                              records.times.begin() + static_cast<std::ptrdiff_t>(count));
    content.SampleValue.assign(records.values.begin(),
                               records.values.begin() + static_cast<std::ptrdiff_t>(count));
    return dataset;
}

void storeDownload(const DownloadedDataset& dataset, UserRecord& record) {
    const DataFileContent& content = dataset.content;
    // Only the first SampleCount entries are overwritten; entries beyond them keep what they held,
    // so readers of the record must stop at SampleCount.
    for (int i = 0; i < content.SampleCount; ++i) {
        record.SampleTime[i] = content.SampleTime[i];
        record.SampleValue[i] = content.SampleValue[i];
    }
    record.SampleCount = content.SampleCount;
    record.ViewCount = 128;
    record.DataTitle = content.DataTitle;
    record.RecorderName = content.RecorderName;
    record.ChannelCount = content.ChannelCount;
    for (int j = 0; j < content.ChannelCount; ++j) {
        ChannelRecord& info = record.ChannelInfo[j];
        info.Number = content.ChannelInfo[j].Number;
        info.Name = content.ChannelInfo[j].Name;
        info.Unit = content.ChannelInfo[j].Unit;
    }
}

void storeSegmentDirectory(const DownloadPlan& plan, UserRecord& record) {
    // The list is rebuilt from empty, so storing a plan twice does not duplicate segments. The
    // plan's order is kept, with the oldest segment at index 0, and the count is taken from the
    // same plan so that it matches the list.
    record.SegmentList.clear();
    for (const SegmentSpan& span : plan.segments)
        record.SegmentList.push_back({recorderTimeText(span.start), recorderTimeText(span.end)});
    record.SegmentCount = static_cast<int16_t>(plan.segmentCount());
}

} // namespace korvalo
