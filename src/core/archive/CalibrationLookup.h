#pragma once

// The calibration the archive in use keeps for a dataset's recorder, read on a connection of
// its own for the moment of the look-up.

#include "core/archive/ArchiveTarget.h"
#include "core/calibration/Calibration.h"
#include "core/files/DataFile.h"

namespace korvalo {

struct CalibrationLookup {
    RecorderCalibration calibrations; // empty: none kept (or none could be read)
    QString problem;                  // why the archive could not be read
};

// A SQLite file that does not exist holds none and is not made; an archive of an older schema
// holds none either.
CalibrationLookup lookUpCalibration(const ArchiveTarget& target, const DatasetView& dataset);

} // namespace korvalo
