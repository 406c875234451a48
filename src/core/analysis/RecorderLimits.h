#pragma once

#include "core/state/ChannelLimits.h"
#include "core/state/UserTypes.h"

namespace korvalo::analysis {

// The default limits of a downloaded dataset: for each channel, the recorder's alarm limits
// last read for the channel whose number is the channel's Number text; none where the number
// is not 1 .. 4 or its limits were not read.
LimitSet limitsFromRecorder(const UserRecord& record);

// The dataset was replaced by a download: its limits become the recorder's.
void limitsAfterDownload(UserRecord& record);
// The dataset was replaced by an Open: it has no limits.
void limitsAfterOpen(UserRecord& record);

} // namespace korvalo::analysis
