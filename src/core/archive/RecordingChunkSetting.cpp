/*
 * Copies the chunk length and its warning out of the target.
 */
#include "core/archive/RecordingChunkSetting.h"

namespace korvalo {

RecordingChunkSetting recordingChunkSetting(const ArchiveTarget& target) {
    return {target.recordingChunkMinutes, target.recordingChunkWarning};
}

} // namespace korvalo
