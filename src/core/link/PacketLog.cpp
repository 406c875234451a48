/*
 * Keeps recent frames in a fixed ring of rows, where a new frame overwrites the oldest once the
 * index wraps.
 */
#include "core/link/PacketLog.h"

#include <algorithm>

namespace korvalo {

PacketLog::PacketLog() : m_rows(kRows) {
    clear();
}

void PacketLog::log(const QByteArray& frame) {
    if (m_index >= kWrapAt)
        m_index = 0;
    auto& row = m_rows[m_index];
    // Cuts a longer frame to the row width, so the copy stays inside the row.
    const int count = std::min<int>(int(frame.size()), kColumns);
    std::copy_n(reinterpret_cast<const uint8_t*>(frame.constData()), count, row.begin());
    ++m_index;
}

void PacketLog::clear() {
    for (auto& row : m_rows)
        row.fill(0);
    m_index = 0;
}

} // namespace korvalo
