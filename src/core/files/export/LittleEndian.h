/*
 * Splits numbers into bytes with shifts, so the output is the same whatever the machine's byte
 * order. The put functions append at the end, while patchU32 overwrites four bytes that must
 * already be there.
 */
#pragma once

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace korvalo {

// Appends and patches little-endian fields in a byte buffer, for the binary file formats.
inline void putU8(QByteArray& out, uint8_t value) {
    out.append(static_cast<char>(value));
}

inline void putU16(QByteArray& out, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    out.append(bytes, 2);
}

inline void putU32(QByteArray& out, uint32_t value) {
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
    out.append(bytes, 4);
}

inline void putF64(QByteArray& out, double value) {
    uint64_t bits = 0;
    // Copies the bit pattern rather than converting the number: 1.0 is appended as six zero bytes,
    // then F0 3F.
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, static_cast<uint32_t>(bits));
    putU32(out, static_cast<uint32_t>(bits >> 32));
}

inline void patchU32(QByteArray& out, qsizetype at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace korvalo
