#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace korvalo {

// The trace of frames sent and replies received: 256 rows of 261 bytes, of which rows
// 0 .. 253 are used in turn (the index wraps at 254). A frame shorter than a row leaves the
// rest of the row as an earlier frame left it.
class PacketLog {
public:
    static constexpr int kRows = 256;
    static constexpr int kColumns = 261;
    static constexpr int kWrapAt = 254;

    PacketLog();

    void log(const QByteArray& frame);
    void clear();

    int16_t index() const { return m_index; }
    const std::array<uint8_t, kColumns>& row(int r) const { return m_rows[r]; }
    const std::vector<std::array<uint8_t, kColumns>>& rows() const { return m_rows; }

private:
    std::vector<std::array<uint8_t, kColumns>> m_rows;
    int16_t m_index = 0;
};

} // namespace korvalo
