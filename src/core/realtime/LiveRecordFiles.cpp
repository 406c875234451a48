/*
 * Names online-record files from a clock or a sample's time text, finds a path that is still free
 * and hands a header with its batch to the data-file writer. The write itself does not look for an
 * existing file, so its path has to come from freeRecordPath first.
 */
#include "core/realtime/LiveRecordFiles.h"

#include "core/files/DataFile.h"
#include "core/shell/ConfigLocations.h"
#include "core/state/DateTimeText.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace korvalo {

QString onlineRecordFileName(const QDateTime& localTime) {
    return fileNameTimeText(localTime) + QStringLiteral(".vrd");
}

QString onlineRecordFileNameForTime(const QString& timeText) {
    const std::optional<DateTimeFields> time = parseDateTimeText(QStringView(timeText).trimmed());
    return time ? fileNameTimeText(*time) + QStringLiteral(".vrd") : QString();
}

QString onlineRecordFolder(const QString& appFolder) {
    return ConfigLocations::forProgram(appFolder).dataFolder();
}

QString freeRecordPath(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    // Taking off the four characters of ".vrd" puts the number before the extension: a taken
    // "a.vrd" leads to "a (2).vrd", not "a.vrd (2).vrd".
    const QString stem =
        fileName.endsWith(QStringLiteral(".vrd")) ? fileName.left(fileName.size() - 4) : fileName;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).vrd").arg(stem).arg(n));
    return path;
}

FileWriteResult writeOnlineRecordFile(const QString& path, const OnlineRecordHeader& header,
                                      const OnlineBatch& batch) {
    DatasetView view;
    view.DataTitle = header.title;
    view.RecorderName = header.recorderName;
    view.ChannelCount = header.channels;
    view.ChannelInfo = header.channelInfo;
    // The count is that of batch.times, so batch.values must hold one entry for each time.
    view.SampleCount = batch.count();
    view.SampleTime = batch.times;
    view.SampleValue = batch.values;
    return writeDataFile(path, view);
}

} // namespace korvalo
