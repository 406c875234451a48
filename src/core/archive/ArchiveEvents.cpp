#include "core/archive/ArchiveEvents.h"

namespace korvalo {

ArchiveSeries downloadedSeries(const DatasetView& dataset, const QString& port) {
    return seriesFromDataset(dataset, QStringLiteral("download"), port);
}

QJsonObject downloadAuditDetails(const DatasetView& dataset, const QString& port, int segmentFrom,
                                 int segmentTo) {
    return {
        {QStringLiteral("port"), port},
        {QStringLiteral("recorder"), dataset.DataTitle},
        {QStringLiteral("type"), dataset.RecorderName},
        {QStringLiteral("segments"), QStringLiteral("%1 .. %2").arg(segmentFrom).arg(segmentTo)},
        {QStringLiteral("samples"), dataset.SampleCount}};
}

QJsonObject outputAuditDetails(const DatasetView& dataset, const QString& file,
                               const QString& form) {
    return {{QStringLiteral("file"), file},
            {QStringLiteral("form"), form},
            {QStringLiteral("recorder"), dataset.DataTitle},
            {QStringLiteral("type"), dataset.RecorderName},
            {QStringLiteral("samples"), dataset.SampleCount}};
}

} // namespace korvalo
