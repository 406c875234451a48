/*
 * Stores live samples in a ring of fixed size and reads them back by age, with slot() turning an
 * index counted from the oldest entry into a storage position.
 */
#include "core/realtime/LiveBuffer.h"

namespace korvalo {

namespace {
const QString kBlankTime;
const LiveValues kBlankValues{};
} // namespace

LiveBuffer::LiveBuffer() : m_times(kLiveCapacity), m_values(kLiveCapacity, LiveValues{}) {}

void LiveBuffer::push(const QString& time, const LiveValues& values) {
    if (m_count >= kLiveCapacity) {
        // Moving the head and lowering the count first makes the target below the slot of the
        // dropped oldest sample.
        m_head = slot(1);
        --m_count;
    }
    const int target = slot(m_count);
    m_times[target] = time;
    m_values[target] = values;
    ++m_count;
    ++m_added;
}

const QString& LiveBuffer::timeAt(int j) const {
    return j >= 0 && j < kLiveCapacity ? m_times[slot(j)] : kBlankTime;
}

const LiveValues& LiveBuffer::valuesAt(int j) const {
    return j >= 0 && j < kLiveCapacity ? m_values[slot(j)] : kBlankValues;
}

} // namespace korvalo
