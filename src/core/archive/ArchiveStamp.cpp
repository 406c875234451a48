/*
 * Each overload settles what it can and passes on to the next: a dataset becomes its SHA-256, a
 * target becomes an open archive, and the archive gives the stamp. An empty stamp without a
 * problem means there is nothing to stamp; a problem text means the archive failed. The cheap
 * checks come first, so data is hashed and an archive opened only when stamping is on.
 */
#include "core/archive/ArchiveStamp.h"

#include "core/archive/Archive.h"
#include "core/archive/DatasetDigest.h"

#include <QFileInfo>

namespace korvalo {

StampLookup lookUpOutputStamp(const ArchiveTarget& target, const DatasetView& dataset,
                              bool fromArchive) {
    if (!target.stampOutputs || dataset.SampleCount < 1)
        return {};
    return lookUpOutputStamp(target, datasetSha256(dataset), fromArchive);
}

StampLookup lookUpOutputStamp(const ArchiveTarget& target, const QString& dataSha256,
                              bool fromArchive) {
    if (!target.stampOutputs)
        return {};
    if (target.driver == ArchiveDriver::Sqlite && !QFileInfo::exists(target.path))
        return {};
    Archive archive(target);
    if (!archive.open(ArchiveAccess::ReadOnly))
        return {{}, archive.errorText()};
    return lookUpOutputStamp(archive, dataSha256, fromArchive);
}

StampLookup lookUpOutputStamp(Archive& archive, const QString& dataSha256, bool fromArchive) {
    if (!archive.target().stampOutputs)
        return {};
    if (!fromArchive) {
        // An empty optional is a failed look-up and carries a problem; false is a plain no.
        const std::optional<bool> held = archive.holdsRecords(dataSha256);
        if (!held)
            return {{}, archive.errorText()};
        if (!*held)
            return {};
    }
    const std::optional<ArchiveAnchor> head = archive.headAnchor();
    if (!head)
        return {{}, archive.errorText()};
    return {{dataSha256, anchorLine(*head)}, {}};
}

} // namespace korvalo
