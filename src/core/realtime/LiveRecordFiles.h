#pragma once

#include "core/files/AtomicFileWriter.h"
#include "core/realtime/LiveBuffer.h"
#include "core/state/UserTypes.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

namespace korvalo {

// The first lines of every online-record file.
struct OnlineRecordHeader {
    QString title;
    QString recorderName;
    int channels = 0;
    std::array<ChannelRecord, kChannelSlots> channelInfo{};
};

// Samples waiting for their online-record file.
struct OnlineBatch {
    std::vector<QString> times;
    std::vector<LiveValues> values;
    int count() const { return static_cast<int>(times.size()); }
};

// "YYYY-MM-DD HH-MM-SS.vrd" from the local clock.
QString onlineRecordFileName(const QDateTime& localTime);
// The same name from a sample's time text ("2006-11-08 14:05:09"); empty when it is not one.
QString onlineRecordFileNameForTime(const QString& timeText);

// The folder online-record files and the journal go to: the data folder of ConfigLocations
// (in the build folder the application folder when files can be created there, else a
// "Korvalo" folder in the user's documents; installed, $XDG_DATA_HOME/korvalo).
QString onlineRecordFolder(const QString& appFolder);

// A path in folder for fileName that names no existing file: "name.vrd", else "name (2).vrd",
// "name (3).vrd", ... so that a file of the same second is never replaced.
QString freeRecordPath(const QString& folder, const QString& fileName);

// Writes one online-record file (atomically). False when it could not be written.
FileWriteResult writeOnlineRecordFile(const QString& path, const OnlineRecordHeader& header,
                                      const OnlineBatch& batch);

} // namespace korvalo
