#pragma once

// What names an alarm profile in a signature: its keys as profiles.conf spells them, one
// "key=value" line each (LF, sorted by key, UTF-8), and the SHA-256 of that text. Equal
// profiles give equal text whatever their file's order or number format; a Custom profile of
// plain limits is written the same way.

#include "core/analysis/AlarmProfile.h"

#include <QByteArray>
#include <QString>

namespace korvalo::analysis {

// ignore_start_minutes and ignore_end_minutes always, then chN_LEVEL and chN_LEVEL_allowance
// ("single MINUTES" or "cumulative MINUTES") of each level set; numbers in their shortest
// exact form ("8", "2.5").
QByteArray profileKeysText(const AlarmProfile& profile);

// Lower-case hex SHA-256 of profileKeysText.
QString profileSha256(const AlarmProfile& profile);

} // namespace korvalo::analysis
