#pragma once

#include "core/state/ChannelLimits.h"
#include "core/state/UserTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvalo {

// The process-wide state record. One instance exists for the whole run (see user()); it starts
// zeroed, with every text empty. Fields are grouped by the subsystem that owns them; add a
// subsystem's fields to its own group.
struct UserRecord {
    UserRecord();

    // --- Historical dataset -------------------------------------------------------------
    int32_t SampleCount = 0;
    std::vector<QString> SampleTime;                           // kMaxSamples entries
    std::vector<std::array<float, kChannelSlots>> SampleValue; // [sample][slot]
    QString DataTitle;
    QString RecorderName;
    int16_t ChannelCount = 0;
    std::array<ChannelRecord, kChannelSlots> ChannelInfo{};
    std::array<std::array<double, kChannelSlots>, 4> ChannelStats{}; // [StatRow][slot]
    int32_t ViewCount = 0;

    // --- Display settings of the chart (start-up values are set by the main window) ------
    std::array<float, 9> DisplayLimit{}; // 2k up limit, 2k+1 down limit of slot k
    std::array<int16_t, 5> LimitAuto{};  // 1 = automatic scale for slot k

    // --- Historical chart: what the last drawing leaves for the printouts ---------------
    std::array<float, kChannelSlots> ChartMax{};
    std::array<float, kChannelSlots> ChartMin{};
    std::array<float, 2> ChartRange{};

    // --- Recorder type table and port choice --------------------------------------------
    std::array<std::array<QString, kDeviceRows>, kDeviceColumns> DeviceTable{}; // [column][row]
    int16_t DeviceTypeCount = 0;
    int16_t DeviceType = 0;
    int16_t PortChoice = 0;

    // --- Historical download: the segment directory of the last download -----------------
    std::vector<std::array<QString, 2>> SegmentList; // [segment][0 start, 1 end] as time text
    int16_t SegmentCount = 0;
    int16_t SegmentFrom = 0;
    int16_t SegmentTo = 0;

    // --- Real-time options (set by the real-time window's load and the online-record dialog)
    int16_t OnlineRefresh = kFalse;
    int16_t OnlineRecord = kFalse;
    int32_t RecordInterval = 0; // poll interval in whole seconds, 0 .. 86399

    // --- Recorder property blocks -------------------------------------------------------
    std::array<uint8_t, 15> PropertyBlock{};
    std::array<uint8_t, 65> DescriptionBlock{};
    std::array<uint8_t, 65> TitleBlock{};

    // --- Print settings -----------------------------------------------------------------
    std::array<int16_t, 5> PrintChannel{};
    int16_t PrintGraph = kFalse;
    int16_t PrintAnalysis = kFalse; // Option1(2) "Print Analysis": the analysis report
    int16_t PrintRelease = kFalse;  // Option1(3) "Print Release Report": the release report
    int16_t PrintCopies = 0;

    // --- Analysis of the dataset (session settings, not part of any file) -----------------
    // Limits of the dataset's channels by position; set from the recorder's limits after a
    // download, cleared by an Open, edited in the Analysis tab.
    analysis::LimitSet AnalysisLimits{};
    // The alarm limits last read from the linked recorder, by recorder channel number 1 .. 4
    // (index number - 1); empty until read.
    std::array<std::optional<analysis::ChannelLimits>, analysis::kLimitChannels>
        RecorderLimitsRead{};
    double AnalysisActivationEnergy = 83.144; // kJ/mol, the mean kinetic temperature's ΔH
    // View > Temperature in °F: temperature channels are shown, exported and printed in °F.
    int16_t Fahrenheit = kFalse;
};

} // namespace korvalo
