#pragma once

// Whether a printout or an export is stamped, and with what: only when the archive in use says
// stamp_outputs=true and holds the data (a series with the data's records is stored, or the
// data came out of the archive).

#include "core/archive/ArchiveTarget.h"
#include "core/archive/OutputStamp.h"
#include "core/files/DataFile.h"

namespace korvalo {

class Archive;

struct StampLookup {
    OutputStamp stamp; // empty: write the output as it is
    QString problem;   // why an output that should be stamped is not (the archive failed)
};

// With the target's stamp_outputs off, an empty stamp at once. Else the archive is opened
// read-only for the look-up alone and closed again; a SQLite file that does not exist holds
// nothing and is not made. fromArchive: the data was read out of this archive (a range), so it is
// archived whether or not one series holds exactly these records.
StampLookup lookUpOutputStamp(const ArchiveTarget& target, const DatasetView& dataset,
                              bool fromArchive = false);
// The same for data whose SHA-256 the caller has already.
StampLookup lookUpOutputStamp(const ArchiveTarget& target, const QString& dataSha256,
                              bool fromArchive);
// The same on an archive that is open already, for data with this SHA-256.
StampLookup lookUpOutputStamp(Archive& archive, const QString& dataSha256, bool fromArchive);

} // namespace korvalo
