/*
 * Corrects a dataset's raw readings in a copy of it. calibrationsForDataset picks the stored
 * calibrations that fit a dataset, the calibratedContent overloads build a copy cut to its sample
 * count, and calibrateContent and calibrateRecord both hand their arrays to calibrateValues, which
 * overwrites the values in place. Nothing marks values as corrected, so a second pass over the
 * same copy would add an offset twice; start from raw values.
 */
#include "core/calibration/CalibratedDataset.h"

#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <algorithm>

namespace korvalo {

namespace {

// Corrects slot by slot what has a calibration; returns the slots changed.
std::vector<int> calibrateValues(std::span<const ChannelRecord> info, int channelCount,
                                 std::vector<std::array<float, kChannelSlots>>& values,
                                 int sampleCount, const RecorderCalibration& calibrations) {
    std::vector<int> changed;
    const int channels = std::clamp(channelCount, 0, kUsedChannels);
    // A negative count becomes 0 and one beyond the stored rows is cut to them, so the inner loop
    // stays inside values.
    const auto samples =
        static_cast<size_t>(std::clamp<qint64>(sampleCount, 0, static_cast<qint64>(values.size())));
    for (int slot = 0; slot < channels; ++slot) {
        // The lookup goes by recorder channel, not by slot: with Number "3" in slot 0, that slot
        // gets the calibration of channel 3.
        const ChannelCalibration* calibration = calibrationOfChannel(
            calibrations, recorderChannelOfSlot(info[static_cast<size_t>(slot)], slot));
        if (!calibration)
            continue;
        for (size_t sample = 0; sample < samples; ++sample) {
            float& value = values[sample][static_cast<size_t>(slot)];
            value = calibratedSample(*calibration, value);
        }
        changed.push_back(slot);
    }
    return changed;
}

} // namespace

int recorderChannelOfSlot(const ChannelRecord& info, int slot) {
    bool ok = false;
    // Empty or non-numeric text leaves ok false, and a number outside the range is dropped too:
    // "7" in slot 2 gives channel 3.
    const int number = info.Number.trimmed().toInt(&ok);
    return ok && number >= 1 && number <= kUsedChannels ? number : slot + 1;
}

RecorderCalibration calibrationsForDataset(const DatasetView& dataset,
                                           const std::vector<ChannelCalibration>& stored) {
    RecorderCalibration found;
    const int channels = std::clamp(dataset.ChannelCount, 0, kUsedChannels);
    for (const ChannelCalibration& calibration : stored) {
        if (calibration.recorderType != dataset.RecorderName ||
            calibration.title != dataset.DataTitle)
            continue;
        for (int slot = 0; slot < channels; ++slot) {
            if (recorderChannelOfSlot(dataset.ChannelInfo[static_cast<size_t>(slot)], slot) ==
                calibration.channel) {
                found.push_back(calibration);
                // Two slots can resolve to one channel, as Number "2" in slot 0 and no number in
                // slot 1 do; stopping at the first match keeps the calibration from being added
                // twice.
                break;
            }
        }
    }
    // Channel order, whatever the order of stored, also sets the order in which calibrationNote
    // names the certificates.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.channel < b.channel; });
    return found;
}

void calibrateContent(DataFileContent& content, const RecorderCalibration& calibrations) {
    calibrateValues(content.ChannelInfo, content.ChannelCount, content.SampleValue,
                    content.SampleCount, calibrations);
}

DataFileContent calibratedContent(const UserRecord& record) {
    DataFileContent copy;
    copy.DataTitle = record.DataTitle;
    copy.RecorderName = record.RecorderName;
    copy.ChannelCount = record.ChannelCount;
    copy.ChannelInfo = record.ChannelInfo;
    const auto count = static_cast<size_t>(
        std::clamp<qint64>(record.SampleCount, 0, static_cast<qint64>(record.SampleValue.size())));
    copy.SampleCount = static_cast<int32_t>(count);
    copy.SampleTime.assign(record.SampleTime.begin(),
                           record.SampleTime.begin() + static_cast<std::ptrdiff_t>(count));
    copy.SampleValue.assign(record.SampleValue.begin(),
                            record.SampleValue.begin() + static_cast<std::ptrdiff_t>(count));
    calibrateContent(copy, record.Calibration);
    return copy;
}

DataFileContent calibratedContent(const DatasetView& dataset,
                                  const RecorderCalibration& calibrations) {
    DataFileContent copy;
    copy.DataTitle = dataset.DataTitle;
    copy.RecorderName = dataset.RecorderName;
    copy.ChannelCount = static_cast<int16_t>(std::clamp(dataset.ChannelCount, 0, kChannelSlots));
    for (int slot = 0; slot < copy.ChannelCount; ++slot)
        copy.ChannelInfo[static_cast<size_t>(slot)] =
            dataset.ChannelInfo[static_cast<size_t>(slot)];
    // The view promises spans of at least SampleCount entries, so just a negative count is caught
    // here.
    const auto count = static_cast<size_t>(std::max(dataset.SampleCount, 0));
    copy.SampleCount = static_cast<int32_t>(count);
    copy.SampleTime.assign(dataset.SampleTime.begin(),
                           dataset.SampleTime.begin() + static_cast<std::ptrdiff_t>(count));
    copy.SampleValue.assign(dataset.SampleValue.begin(),
                            dataset.SampleValue.begin() + static_cast<std::ptrdiff_t>(count));
    calibrateContent(copy, calibrations);
    return copy;
}

void calibrateRecord(UserRecord& copy, const RecorderCalibration& calibrations) {
    const std::vector<int> changed = calibrateValues(
        copy.ChannelInfo, copy.ChannelCount, copy.SampleValue, copy.SampleCount, calibrations);
    // Slots are reported as changed even without samples; the statistics are then left as they
    // were.
    if (copy.SampleCount <= 0)
        return;
    for (const int slot : changed) {
        // Computed again from the corrected samples, since correcting the old maximum would fail
        // on a falling line: points 0=10 and 10=0 turn raw 8 into 2 and raw 1 into 9, so the
        // extremes swap.
        const ChannelStatistics stats = channelStatistics(copy.SampleValue, copy.SampleCount, slot);
        const auto column = static_cast<size_t>(slot);
        copy.ChannelStats[StatMax][column] = stats.max;
        copy.ChannelStats[StatMin][column] = stats.min;
        copy.ChannelStats[StatAverage][column] = stats.average;
    }
}

} // namespace korvalo
