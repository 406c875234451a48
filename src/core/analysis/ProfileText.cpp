/*
 * Builds the text of one profile section from a profile in memory, in the key spelling the profile
 * parser reads. Levels without a limit are left out, so they read back as unset.
 */
#include "core/analysis/ProfileText.h"

namespace korvalo::analysis {

namespace {

// Enough digits that the number reads back as the same double.
QString exact(double value) {
    // 17 significant digits identify any double: 2.5 stays "2.5", while 0.1 becomes
    // "0.10000000000000001".
    return QString::number(value, 'g', 17);
}

} // namespace

QString profileSectionText(const AlarmProfile& profile) {
    QString text = QStringLiteral("[profile %1]\n").arg(profile.name);
    text += QStringLiteral("ignore_start_minutes = %1\n").arg(exact(profile.ignoreStartMinutes));
    text += QStringLiteral("ignore_end_minutes = %1\n").arg(exact(profile.ignoreEndMinutes));
    for (int slot = 0; slot < kLimitChannels; ++slot) {
        for (AlarmLevel which : kAlarmLevels) {
            const std::optional<AlarmLimit>& level = profile.level(slot, which);
            if (!level)
                continue;
            const QString key = QStringLiteral("ch%1_%2").arg(slot + 1).arg(levelKey(which));
            text += QStringLiteral("%1 = %2\n").arg(key, exact(level->limit));
            // The file gives minutes and the profile holds seconds, so 5400 seconds are written as
            // 90. The line is written even for a default allowance.
            text += QStringLiteral("%1_allowance = %2 %3\n")
                        .arg(key, allowanceKindKey(level->allowance.kind),
                             exact(level->allowance.seconds / 60.0));
        }
    }
    return text;
}

} // namespace korvalo::analysis
