#include "core/link/DownloadDataset.h"

#include "core/link/DownloadClock.h"
#include "core/state/User.h"

#include <algorithm>

namespace korvalo {

void fillDatasetFromDownload(const DownloadedRecords& records, const DownloadSource& source,
                             UserRecord& record) {
    const int count = std::min(records.count(), kMaxSamples);
    for (int i = 0; i < count; ++i) {
        record.SampleTime[i] = records.times[i];
        record.SampleValue[i] = records.values[i];
    }
    record.SampleCount = count;
    record.ViewCount = 128;
    record.DataTitle = source.title;
    record.RecorderName = source.recorderName;
    record.ChannelCount = static_cast<int16_t>(source.channels.size());
    for (size_t j = 0; j < source.channels.size() && j < record.ChannelInfo.size(); ++j) {
        ChannelRecord& info = record.ChannelInfo[j];
        info.Number = QString::number(source.channels[j]);
        info.Name = j < source.names.size() ? source.names[j] : QString();
        info.Unit = j < source.units.size() ? source.units[j] : QString();
    }
}

void storeSegmentDirectory(const DownloadPlan& plan, UserRecord& record) {
    record.SegmentList.clear();
    for (const SegmentSpan& span : plan.segments)
        record.SegmentList.push_back({recorderTimeText(span.start), recorderTimeText(span.end)});
    record.SegmentCount = static_cast<int16_t>(plan.segmentCount());
}

} // namespace korvalo
