/*
 * Names online-record files, finds their folder and a free path in it, and writes a batch through
 * the general data file writer. The names carry local time to the second, so two files can want
 * the same one; freeRecordPath settles that before writing.
 */
#include "core/realtime/LiveRecordFiles.h"

#include "core/files/DataFile.h"
#include "core/shell/ConfigLocations.h"

#include <QDir>
#include <QFileInfo>

namespace korvalo {

QString onlineRecordFileName(const QDateTime& localTime) {
    return localTime.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(".vrd");
}

QString onlineRecordFileNameForTime(const QString& timeText) {
    // The text must match the whole pattern apart from outer blanks; its colons become hyphens in
    // the file name.
    const QDateTime time =
        QDateTime::fromString(timeText.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time.isValid() ? onlineRecordFileName(time) : QString();
}

QString onlineRecordFolder(const QString& appFolder) {
    return ConfigLocations::forProgram(appFolder).dataFolder();
}

QString freeRecordPath(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    const QString stem =
        fileName.endsWith(QStringLiteral(".vrd")) ? fileName.left(fileName.size() - 4) : fileName;
    // Numbering starts at 2 because the plain name counts as the first.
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
    // The count is that of times, so values must hold as many entries.
    view.SampleCount = batch.count();
    view.SampleTime = batch.times;
    view.SampleValue = batch.values;
    return writeDataFile(path, view);
}

} // namespace korvalo
