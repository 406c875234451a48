#pragma once

#include "core/analysis/DatasetAnalysis.h"
#include "core/state/UserTypes.h"

#include <memory>
#include <optional>

namespace korvalo::analysis {

inline double celsiusToFahrenheit(double celsius) {
    return celsius * 9.0 / 5.0 + 32.0;
}
inline double fahrenheitToCelsius(double fahrenheit) {
    return (fahrenheit - 32.0) * 5.0 / 9.0;
}
// A temperature difference (degree-minutes, a margin): scaled, with no offset.
inline double celsiusDifferenceToFahrenheit(double difference) {
    return difference * 9.0 / 5.0;
}

// The unit text a temperature channel shows when °F is on.
QString fahrenheitUnit();

// Every figure of the temperature channels of analysis (values, limits, extremes, MKT,
// degree-minutes) and the dew point block in °F, with the unit "°F". The analysis itself is
// always computed in °C; this only converts what it shows. Does nothing when already converted.
void toFahrenheit(DatasetAnalysis& analysis);

// The record's statistics (ChannelStats) and unit texts of its temperature channels in °F, for
// a view that shows the record in °F and keeps nothing (korvalo-cli info --fahrenheit).
void statisticsToFahrenheit(UserRecord& record);

// Limits typed in °F for the temperature channels of dataset converted to °C (as doubles,
// before any rounding); other channels' limits are kept.
LimitSet limitsToCelsius(const LimitSet& limits, const DatasetView& dataset);
// The inverse: limits kept in °C, for showing the temperature channels' limits in °F.
LimitSet limitsToFahrenheit(const LimitSet& limits, const DatasetView& dataset);

// A stored 32-bit value in °F as the views keep it: F = C × 9/5 + 32 in double, then the
// nearest 32-bit float.
float sampleToFahrenheit(float celsius);

// True when record shows slot in °F: °F is on and the slot is one of its channels whose unit
// is a temperature unit.
bool showsFahrenheit(const UserRecord& record, int slot);

// Converts a copy of the record, made for showing, to °F in place: of every temperature
// channel the sample values, the statistics (ChannelStats), the unit text ("°F"), the fixed
// scale (DisplayLimit) and the analysis limits. Humidity and other channels, times, titles and
// settings stay. ChartMax / ChartMin / ChartRange stay too: the chart leaves them in the units
// it drew. A channel already in °F is left, so converting twice changes nothing. Never apply it
// to the state record: data files, the journal and the recorder keep °C.
void recordToFahrenheit(UserRecord& copy);

// The record as the views and printouts show it: with °F off and no calibration applied the
// record itself, else a display copy made once, when this is constructed: calibrated
// (calibrateRecord), then in °F (recordToFahrenheit). The analysis
// reads the record itself (it computes in °C and converts its own figures).
class DisplayRecord {
public:
    explicit DisplayRecord(const UserRecord& record);
    DisplayRecord(const DisplayRecord&) = delete;
    DisplayRecord& operator=(const DisplayRecord&) = delete;
    ~DisplayRecord();

    const UserRecord& get() const { return m_copy ? *m_copy : m_record; }
    // The copy shows temperatures in °F.
    bool fahrenheit() const;

private:
    const UserRecord& m_record;
    std::unique_ptr<const UserRecord> m_copy;
};

} // namespace korvalo::analysis
