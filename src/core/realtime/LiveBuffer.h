#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace korvalo {

inline constexpr int kLiveCapacity = 15000;
inline constexpr int kLiveSlots = 5; // same slots as the dataset, so files are written from here

using LiveValues = std::array<float, kLiveSlots>;

// The live samples, oldest first, in a ring of 15000: adding one to a full buffer drops the
// oldest without moving the others. Index j reaches past the count into older entries (what
// the chart draws while its window is wider than the data) and past the capacity into blanks.
class LiveBuffer {
public:
    LiveBuffer();

    int count() const { return m_count; } // LenValues2
    // Samples ever added; the sequence number of index j is added() - count() + j.
    int64_t added() const { return m_added; }

    void push(const QString& time, const LiveValues& values);
    // Empties the buffer logically: the count drops to 0, the entries stay for the chart.
    void clearLogically() { m_count = 0; }

    const QString& timeAt(int j) const;
    const LiveValues& valuesAt(int j) const;

private:
    int slot(int j) const { return (m_head + j) % kLiveCapacity; }

    std::vector<QString> m_times;
    std::vector<LiveValues> m_values;
    int m_head = 0;
    int m_count = 0;
    int64_t m_added = 0;
};

} // namespace korvalo
