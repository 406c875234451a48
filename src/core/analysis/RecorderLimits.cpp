/*
 * Fills a record's analysis limits from those read out of the recorder after a download, and
 * empties them after a file is opened.
 */
#include "core/analysis/RecorderLimits.h"

#include "core/state/User.h"

namespace korvalo::analysis {

LimitSet limitsFromRecorder(const UserRecord& record) {
    LimitSet limits{};
    const int channels = std::clamp<int>(record.ChannelCount, 0, kLimitChannels);
    for (int slot = 0; slot < channels; ++slot) {
        bool ok = false;
        // Limits are stored by the recorder's own channel number, not by slot: slot 0 with Number
        // "3" takes entry 2. A Number that is no integer from 1 to kLimitChannels leaves the slot
        // without limits.
        const int number = record.ChannelInfo[slot].Number.trimmed().toInt(&ok);
        if (!ok || number < 1 || number > kLimitChannels)
            continue;
        if (const auto& read = record.RecorderLimitsRead[number - 1])
            limits[slot] = *read;
    }
    return limits;
}

void limitsAfterDownload(UserRecord& record) {
    record.AnalysisLimits = limitsFromRecorder(record);
}

void limitsAfterOpen(UserRecord& record) {
    record.AnalysisLimits = LimitSet{};
}

} // namespace korvalo::analysis
