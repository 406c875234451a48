#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

namespace korvalo {

// Record types of the BIFF8 workbook stream that the workbook export writes.
namespace biff {
inline constexpr uint16_t kBof = 0x0809;
inline constexpr uint16_t kEof = 0x000A;
inline constexpr uint16_t kCodePage = 0x0042;
inline constexpr uint16_t kDateMode1904 = 0x0022;
inline constexpr uint16_t kWindow1 = 0x003D;
inline constexpr uint16_t kFont = 0x0031;
inline constexpr uint16_t kFormat = 0x041E;
inline constexpr uint16_t kXf = 0x00E0;
inline constexpr uint16_t kStyle = 0x0293;
inline constexpr uint16_t kBoundSheet = 0x0085;
inline constexpr uint16_t kSst = 0x00FC;
inline constexpr uint16_t kContinue = 0x003C;
inline constexpr uint16_t kExtSst = 0x00FF;
inline constexpr uint16_t kColInfo = 0x007D;
inline constexpr uint16_t kDimensions = 0x0200;
inline constexpr uint16_t kNumber = 0x0203;
inline constexpr uint16_t kLabelSst = 0x00FD;
inline constexpr uint16_t kWindow2 = 0x023E;

// The most data one record may carry; longer contents go on in CONTINUE records.
inline constexpr qsizetype kMaxRecordData = 8224;
// The longest text a cell holds.
inline constexpr qsizetype kMaxCellText = 32767;
} // namespace biff

// A sequence of BIFF records, appended in stream order.
class BiffStream {
public:
    void record(uint16_t type, const QByteArray& data);
    void number(int row, int column, int xf, double value);
    void labelSst(int row, int column, int xf, uint32_t stringIndex);
    // Bytes a NUMBER and a LABELSST record take, for reserving a sheet's size up front.
    static constexpr qsizetype kNumberSize = 18;
    static constexpr qsizetype kLabelSstSize = 14;
    void reserve(qsizetype bytes) { m_bytes.reserve(bytes); }
    // Hands the bytes over and leaves the stream empty, so they are not held twice.
    QByteArray take() { return std::exchange(m_bytes, QByteArray()); }

    qsizetype size() const { return m_bytes.size(); }
    QByteArray& bytes() { return m_bytes; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// BIFF8 unicode strings: 8-bit when every character fits, else UTF-16.
bool fitsCompressed(const QString& text);
void putShortUnicodeString(QByteArray& out, const QString& text); // 8-bit length
void putUnicodeString(QByteArray& out, const QString& text);      // 16-bit length

// The workbook's shared string table: each distinct cell text stored once, cells refer to it by
// index. Written as SST (split over CONTINUE records when it outgrows one record) and EXTSST.
class SharedStrings {
public:
    uint32_t add(const QString& text);
    uint32_t uniqueCount() const { return static_cast<uint32_t>(m_strings.size()); }
    // Appends the records to the globals, whose size is also the stream offset they start at.
    void writeTo(BiffStream& globals) const;

private:
    QHash<QString, uint32_t> m_index;
    QStringList m_strings;
    uint32_t m_total = 0;
};

} // namespace korvalo
