#include "core/archive/RecordingChunkSetting.h"

#include <QSettings>

namespace korvalo {

RecordingChunkSetting recordingChunkSetting(const ArchiveTarget& target) {
    RecordingChunkSetting setting;
    if (target.confFile.isEmpty() || target.name.isEmpty())
        return setting;
    QSettings settings(target.confFile, QSettings::IniFormat);
    settings.beginGroup(target.name);
    const QString key = QStringLiteral("recording_chunk_minutes");
    if (!settings.contains(key))
        return setting;
    const QString text = settings.value(key).toString().trimmed();
    bool ok = false;
    const int minutes = text.toInt(&ok);
    if (!ok || minutes < 1 || minutes > kRecordingChunkMinutesMax) {
        setting.error = QStringLiteral("%1 [%2]: recording_chunk_minutes=%3 is not a number of "
                                       "minutes from 1 to %4; %5 is used")
                            .arg(target.confFile, target.name, text)
                            .arg(kRecordingChunkMinutesMax)
                            .arg(kRecordingChunkMinutesDefault);
        return setting;
    }
    setting.minutes = minutes;
    return setting;
}

} // namespace korvalo
