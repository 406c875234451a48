#pragma once

// A dataset's values as its recorder's calibration corrects them, in a copy made for showing,
// exporting or printing. Data files, the journal, the archive's samples and the recorder keep
// the raw values: never apply these to the state record itself.

#include "core/calibration/Calibration.h"
#include "core/files/DataFile.h"
#include "core/state/UserTypes.h"

namespace korvalo {

// The recorder channel (1 .. 4) a slot holds: its Number, or the slot's position when that is
// not a channel number.
int recorderChannelOfSlot(const ChannelRecord& info, int slot);

// The calibrations that apply to the dataset: those of its recorder (RecorderName, DataTitle)
// for a channel it holds.
RecorderCalibration calibrationsForDataset(const DatasetView& dataset,
                                           const std::vector<ChannelCalibration>& stored);

// Corrects every sample of each calibrated channel of content.
void calibrateContent(DataFileContent& content, const RecorderCalibration& calibrations);
// The same on a copy of the state record, with the statistics (ChannelStats) of the corrected
// channels computed again.
void calibrateRecord(UserRecord& copy, const RecorderCalibration& calibrations);

// The dataset of the state record (or a copy of it) as a content of its own, with the record's
// calibration applied: what an analysis of the shown values reads.
DataFileContent calibratedContent(const UserRecord& record);
// Any dataset as a content of its own, corrected by these calibrations.
DataFileContent calibratedContent(const DatasetView& dataset,
                                  const RecorderCalibration& calibrations);

} // namespace korvalo
