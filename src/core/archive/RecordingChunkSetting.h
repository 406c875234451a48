#pragma once

// How long a chunk of an online recording is before the archive stores it as a series: the
// recording_chunk_minutes key in the section of the archive in use.

#include "core/archive/ArchiveTarget.h"

#include <QString>

namespace korvalo {

struct RecordingChunkSetting {
    int minutes = kRecordingChunkMinutesDefault;
    QString error; // a value that is not 1 .. 1440: said with file, section and key
};

// The default when the archive comes from no archive.conf section or the key is not there.
RecordingChunkSetting recordingChunkSetting(const ArchiveTarget& target);

} // namespace korvalo
