#include "core/files/export/CompoundFile.h"

#include "core/files/export/LittleEndian.h"

#include <vector>

namespace korvalo {

namespace {

constexpr qsizetype kSectorSize = 512;
constexpr uint32_t kIdsPerSector = kSectorSize / 4;
constexpr uint32_t kHeaderDifatEntries = 109;
constexpr uint32_t kDifatEntriesPerSector = kIdsPerSector - 1; // the last one chains on

constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;
constexpr uint8_t kColourBlack = 1;

uint32_t sectorsFor(qsizetype bytes) {
    return static_cast<uint32_t>((bytes + kSectorSize - 1) / kSectorSize);
}

void putDirectoryEntry(QByteArray& out, const QString& name, uint8_t type, uint32_t child,
                       uint32_t start, uint32_t size) {
    const qsizetype begin = out.size();
    QString shortName = name.left(31);
    for (const QChar ch : shortName)
        putU16(out, ch.unicode());
    out.append(64 - (out.size() - begin), '\0');
    putU16(out, static_cast<uint16_t>(name.isEmpty() ? 0 : (shortName.size() + 1) * 2));
    putU8(out, type);
    putU8(out, type == 0 ? 0 : kColourBlack);
    putU32(out, kNoStream); // left sibling
    putU32(out, kNoStream); // right sibling
    putU32(out, child);
    out.append(16, '\0'); // class id
    putU32(out, 0);       // state bits
    out.append(16, '\0'); // creation and modification times
    putU32(out, start);
    putU32(out, size);
    putU32(out, 0); // high half of the size, zero in version 3
}

} // namespace

qsizetype compoundFilePadding(qsizetype streamSize) {
    const qsizetype rest = streamSize % kSectorSize;
    return rest == 0 ? 0 : kSectorSize - rest;
}

QByteArray compoundFileHead(const QString& streamName, qsizetype streamSize) {
    const uint32_t streamSectors = sectorsFor(streamSize);
    const uint32_t directorySectors = 1;

    // The allocation table has to count its own sectors and those of the DIFAT that lists
    // them once they outgrow the header's 109 entries.
    uint32_t fatSectors = 1;
    uint32_t difatSectors = 0;
    for (;;) {
        difatSectors = fatSectors > kHeaderDifatEntries
                           ? (fatSectors - kHeaderDifatEntries + kDifatEntriesPerSector - 1) /
                                 kDifatEntriesPerSector
                           : 0;
        const uint32_t total = fatSectors + difatSectors + directorySectors + streamSectors;
        if (total <= fatSectors * kIdsPerSector)
            break;
        ++fatSectors;
    }
    const uint32_t firstDifat = fatSectors;
    const uint32_t directoryStart = fatSectors + difatSectors;
    const uint32_t streamStart = directoryStart + directorySectors;

    std::vector<uint32_t> fat(static_cast<size_t>(fatSectors) * kIdsPerSector, kFreeSector);
    for (uint32_t i = 0; i < fatSectors; ++i)
        fat[i] = kFatSector;
    for (uint32_t i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifatSector;
    fat[directoryStart] = kEndOfChain;
    for (uint32_t i = 0; i < streamSectors; ++i)
        fat[streamStart + i] = i + 1 < streamSectors ? streamStart + i + 1 : kEndOfChain;

    QByteArray out;
    out.reserve(kSectorSize * (1 + streamStart));

    // Header.
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0'); // class id
    putU16(out, 0x003E);  // minor version
    putU16(out, 0x0003);  // major version: 512-byte sectors
    putU16(out, 0xFFFE);  // byte order mark: little-endian
    putU16(out, 9);       // sector size 2^9
    putU16(out, 6);       // mini sector size 2^6
    out.append(6, '\0');
    putU32(out, 0); // directory sector count, zero in version 3
    putU32(out, fatSectors);
    putU32(out, directoryStart);
    putU32(out, 0); // transaction signature
    putU32(out, static_cast<uint32_t>(kCompoundMiniStreamCutoff));
    putU32(out, kEndOfChain); // no mini allocation table
    putU32(out, 0);
    putU32(out, difatSectors > 0 ? firstDifat : kEndOfChain);
    putU32(out, difatSectors);
    for (uint32_t i = 0; i < kHeaderDifatEntries; ++i)
        putU32(out, i < fatSectors ? i : kFreeSector);

    // Allocation table.
    for (const uint32_t entry : fat)
        putU32(out, entry);

    // DIFAT sectors: the allocation sectors past the first 109, each sector chained to the next.
    for (uint32_t d = 0; d < difatSectors; ++d) {
        for (uint32_t i = 0; i < kDifatEntriesPerSector; ++i) {
            const uint32_t fatIndex = kHeaderDifatEntries + d * kDifatEntriesPerSector + i;
            putU32(out, fatIndex < fatSectors ? fatIndex : kFreeSector);
        }
        putU32(out, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }

    // Directory: the root storage with the one stream as its child, then unused entries.
    putDirectoryEntry(out, QStringLiteral("Root Entry"), kTypeRoot, 1, kEndOfChain, 0);
    putDirectoryEntry(out, streamName, kTypeStream, kNoStream, streamStart,
                      static_cast<uint32_t>(streamSize));
    putDirectoryEntry(out, QString(), 0, kNoStream, 0, 0);
    putDirectoryEntry(out, QString(), 0, kNoStream, 0, 0);
    return out;
}

} // namespace korvalo
