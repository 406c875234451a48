#pragma once

// One alarm profile written as a profiles.conf section, which parseProfileText reads back as
// the same profile: for handing a chosen profile to another program.

#include "core/analysis/AlarmProfile.h"

#include <QString>

namespace korvalo::analysis {

QString profileSectionText(const AlarmProfile& profile);

} // namespace korvalo::analysis
