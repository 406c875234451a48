/*
 * Builds BIFF8 records in memory, each a 16-bit type, a 16-bit data size and the data, low byte
 * first. Cells go through the fixed-size CellRecord, other contents through BiffStream::record.
 * Texts are collected with SharedStrings::add, whose index a labelSst cell carries. writeTo puts
 * the counts ahead of the strings, so it has to run after the last add, on a stream already at its
 * final position, because it records absolute offsets.
 */
#include "core/files/export/BiffRecords.h"

#include "core/files/export/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvalo {

// The size field leaves out the four header bytes. Contents above the limit must be split by the
// caller, as SharedStrings::writeTo does.
void BiffStream::record(uint16_t type, const QByteArray& data) {
    Q_ASSERT(data.size() <= biff::kMaxRecordData);
    putU16(m_bytes, type);
    putU16(m_bytes, static_cast<uint16_t>(data.size()));
    m_bytes.append(data);
}

namespace {

// A cell record laid out in place and appended at once: the sheets hold hundreds of thousands.
template <size_t N> class CellRecord {
public:
    // N is the whole record with its header, hence N - 4 as data size: a NUMBER of 18 bytes has
    // 14, six for row, column and xf and eight for the double.
    CellRecord(uint16_t type, int row, int column, int xf) {
        put16(type);
        put16(N - 4);
        put16(static_cast<uint16_t>(row));
        put16(static_cast<uint16_t>(column));
        put16(static_cast<uint16_t>(xf));
    }
    void put16(uint16_t value) {
        m_bytes[m_at++] = static_cast<char>(value & 0xFF);
        m_bytes[m_at++] = static_cast<char>(value >> 8);
    }
    void put32(uint32_t value) {
        put16(static_cast<uint16_t>(value));
        put16(static_cast<uint16_t>(value >> 16));
    }
    void appendTo(QByteArray& out) const {
        // The buffer starts uninitialised, so each byte must have been put before it is copied
        // out.
        Q_ASSERT(m_at == N);
        out.append(m_bytes, N);
    }

private:
    char m_bytes[N];
    size_t m_at = 0;
};

} // namespace

void BiffStream::number(int row, int column, int xf, double value) {
    CellRecord<18> cell(biff::kNumber, row, column, xf);
    uint64_t bits = 0;
    // Copying the bits into an integer lets shifts fix the byte order, low half first, whatever
    // the host's own order.
    std::memcpy(&bits, &value, sizeof bits);
    cell.put32(static_cast<uint32_t>(bits));
    cell.put32(static_cast<uint32_t>(bits >> 32));
    cell.appendTo(m_bytes);
}

void BiffStream::labelSst(int row, int column, int xf, uint32_t stringIndex) {
    CellRecord<14> cell(biff::kLabelSst, row, column, xf);
    cell.put32(stringIndex);
    cell.appendTo(m_bytes);
}

bool fitsCompressed(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= 0xFF; });
}

namespace {

// compressed must come from fitsCompressed on the same text, since the 8-bit form keeps just the
// low byte of each unit.
void putCharacters(QByteArray& out, QStringView text, bool compressed) {
    for (const QChar ch : text) {
        if (compressed)
            putU8(out, static_cast<uint8_t>(ch.unicode()));
        else
            putU16(out, ch.unicode());
    }
}

} // namespace

void putShortUnicodeString(QByteArray& out, const QString& text) {
    // Clipping comes before the width test, so a wide character past the limit does not force
    // 16-bit storage. The length written counts UTF-16 units, not bytes.
    const QString clipped = text.left(255);
    const bool compressed = fitsCompressed(clipped);
    putU8(out, static_cast<uint8_t>(clipped.size()));
    putU8(out, compressed ? 0 : 1);
    putCharacters(out, clipped, compressed);
}

void putUnicodeString(QByteArray& out, const QString& text) {
    const QString clipped = text.left(biff::kMaxCellText);
    const bool compressed = fitsCompressed(clipped);
    putU16(out, static_cast<uint16_t>(clipped.size()));
    putU8(out, compressed ? 0 : 1);
    putCharacters(out, clipped, compressed);
}

// Repeats count towards m_total but get the earlier index: adding a, b, a returns 0, 1, 0 with a
// total of 3 and 2 unique. Clipping before the lookup makes texts that differ only past the limit
// share one entry.
uint32_t SharedStrings::add(const QString& text) {
    ++m_total;
    const QString clipped = text.left(biff::kMaxCellText);
    const auto found = m_index.constFind(clipped);
    if (found != m_index.cend())
        return found.value();
    const auto index = static_cast<uint32_t>(m_strings.size());
    m_index.insert(clipped, index);
    m_strings.append(clipped);
    return index;
}

void SharedStrings::writeTo(BiffStream& globals) const {
    constexpr qsizetype kRecordHeader = 4;
    constexpr qsizetype kStringHeader = 3; // character count and option flags

    // One EXTSST entry per bucket of strings: where the bucket's first string starts.
    const uint32_t unique = uniqueCount();
    // Rounding up keeps the table to at most 128 buckets, so EXTSST fits one record: 2000 strings
    // give 2127 / 128 = 16 per bucket and 125 buckets.
    const uint32_t perBucket = std::max<uint32_t>(8, (unique + 127) / 128);
    struct BucketStart {
        uint32_t streamOffset;
        uint16_t recordOffset;
    };
    std::vector<BucketStart> buckets;

    uint16_t type = biff::kSst;
    QByteArray data;
    putU32(data, m_total);
    putU32(data, unique);
    // The first flush writes SST and later ones CONTINUE. Each also moves globals.size() on to
    // where the next record will start.
    const auto flush = [&] {
        globals.record(type, data);
        type = biff::kContinue;
        data.clear();
    };

    for (uint32_t i = 0; i < unique; ++i) {
        const QString& text = m_strings[static_cast<qsizetype>(i)];
        const bool compressed = fitsCompressed(text);
        const qsizetype charSize = compressed ? 1 : 2;
        // A string's header never splits, and its first character goes with it.
        const qsizetype firstPart = kStringHeader + (text.isEmpty() ? 0 : charSize);
        // With 8221 bytes used the three header bytes would still fit but not a character after
        // them, so the string opens a new record.
        if (data.size() + firstPart > biff::kMaxRecordData)
            flush();
        // Must follow the flush above, so that the offsets point into the record that really
        // receives the string. The pending data is not in globals yet, hence its size and header
        // are added.
        if (i % perBucket == 0) {
            const qsizetype inRecord = kRecordHeader + data.size();
            buckets.push_back({static_cast<uint32_t>(globals.size() + inRecord),
                               static_cast<uint16_t>(inRecord)});
        }
        putU16(data, static_cast<uint16_t>(text.size()));
        putU8(data, compressed ? 0 : 1);
        QStringView rest(text);
        for (;;) {
            // Integer division leaves an odd last byte unused rather than splitting a 16-bit
            // character. A fresh CONTINUE has room for 4111 of those after its flags byte, so the
            // loop always advances.
            const qsizetype room = (biff::kMaxRecordData - data.size()) / charSize;
            const qsizetype take = std::min(room, rest.size());
            putCharacters(data, rest.left(take), compressed);
            rest = rest.mid(take);
            if (rest.isEmpty())
                break;
            // The rest of the characters continue in the next record behind a new flags byte.
            flush();
            putU8(data, compressed ? 0 : 1);
        }
    }
    // data is never empty here: even without strings it holds the two counts.
    flush();

    QByteArray ext;
    putU16(ext, static_cast<uint16_t>(perBucket));
    for (const BucketStart& bucket : buckets) {
        putU32(ext, bucket.streamOffset);
        putU16(ext, bucket.recordOffset);
        putU16(ext, 0);
    }
    globals.record(biff::kExtSst, ext);
}

} // namespace korvalo
