#pragma once

// One poll of a monitored recorder, run on its link thread: the port opened again when it
// failed, the live values with their supply word, and the recorder's own limits when asked.

#include "core/analysis/AlarmProfile.h"
#include "core/link/LinkSession.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvalo::monitor {

struct RecorderPollResult {
    bool answered = false;
    std::vector<float> values; // unrounded, channels 1 .. n
    int supplyCounts = 0;
    std::optional<analysis::LimitSet> limits; // when asked for and read
    QString openError;                        // the port could not be opened
};

RecorderPollResult pollRecorder(LinkSession& session, const QString& devicePath,
                                const QString& channelCountText, int channels, bool readLimits);

} // namespace korvalo::monitor
