/*
 * Reads the stored calibrations through a short-lived read-only connection and picks those for the
 * dataset. An empty dataset or a missing SQLite file returns before any connection is made.
 */
#include "core/archive/CalibrationLookup.h"

#include "core/archive/Archive.h"
#include "core/calibration/CalibratedDataset.h"

#include <QFileInfo>

namespace korvalo {

CalibrationLookup lookUpCalibration(const ArchiveTarget& target, const DatasetView& dataset) {
    if (dataset.SampleCount < 1)
        return {};
    if (target.driver == ArchiveDriver::Sqlite && !QFileInfo::exists(target.path))
        return {};
    Archive archive(target);
    // An archive that needs migration gives no problem text; other failures to open do.
    if (!archive.open(ArchiveAccess::ReadOnly))
        return {{},
                archive.state() == ArchiveState::NeedsMigration ? QString() : archive.errorText()};
    const std::optional<std::vector<ChannelCalibration>> stored = archive.calibrations();
    if (!stored)
        return {{}, archive.errorText()};
    return {calibrationsForDataset(dataset, *stored), {}};
}

} // namespace korvalo
