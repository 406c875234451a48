/*
 * Holds the process's one state record, created on first use.
 */
#include "core/state/User.h"

namespace korvalo {

UserRecord::UserRecord() : SampleTime(kMaxSamples), SampleValue(kMaxSamples) {
    for (auto& row : SampleValue)
        row.fill(0.0f);
}

UserRecord& user() {
    static UserRecord record;
    return record;
}

void resetUser() {
    // Assigned in place, so references from user() stay valid.
    user() = UserRecord();
}

} // namespace korvalo
