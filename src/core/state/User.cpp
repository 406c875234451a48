#include "core/state/User.h"

namespace korvalo {

UserRecord::UserRecord() : SampleTime(kMaxSamples), SampleValue(kMaxSamples), PacketLog(256) {
    for (auto& row : SampleValue)
        row.fill(0.0f);
    for (auto& row : PacketLog)
        row.fill(0);
}

UserRecord& user() {
    static UserRecord record;
    return record;
}

void resetUser() {
    user() = UserRecord();
}

} // namespace korvalo
