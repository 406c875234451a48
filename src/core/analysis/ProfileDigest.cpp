/*
 * Writes an alarm profile as sorted "key=value" lines and hashes that text, so the digest depends
 * on the values and not on the order they were read in. The profile's name is not among the keys,
 * so renaming a profile leaves its digest unchanged. Any change to key spelling, number format or
 * line ending changes the digest of existing profiles.
 */
#include "core/analysis/ProfileDigest.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QStringList>

#include <map>

namespace korvalo::analysis {

namespace {

QString numberText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QByteArray profileKeysText(const AlarmProfile& profile) {
    // Ordered by the keys' UTF-8 bytes, which for these ASCII keys is std::string's order.
    std::map<QByteArray, QString> keys;
    keys["ignore_start_minutes"] = numberText(profile.ignoreStartMinutes);
    keys["ignore_end_minutes"] = numberText(profile.ignoreEndMinutes);
    for (int slot = 0; slot < kLimitChannels; ++slot) {
        for (const AlarmLevel level : kAlarmLevels) {
            const std::optional<AlarmLimit>& limit = profile.level(slot, level);
            // An unset level adds no line, which keeps it distinct from a limit of 0.
            if (!limit)
                continue;
            const QByteArray key =
                QStringLiteral("ch%1_%2").arg(slot + 1).arg(levelKey(level)).toUtf8();
            keys[key] = numberText(limit->limit);
            // Allowances are held in seconds but written in minutes: 3600 seconds of a cumulative
            // allowance give "cumulative 60".
            keys[key + "_allowance"] = allowanceKindKey(limit->allowance.kind) + QLatin1Char(' ') +
                                       numberText(limit->allowance.seconds / 60.0);
        }
    }
    QByteArray text;
    for (const auto& [key, value] : keys)
        text += key + '=' + value.toUtf8() + '\n';
    return text;
}

QString profileSha256(const AlarmProfile& profile) {
    return QString::fromLatin1(
        QCryptographicHash::hash(profileKeysText(profile), QCryptographicHash::Sha256).toHex());
}

} // namespace korvalo::analysis
