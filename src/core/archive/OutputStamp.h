#pragma once

// The two closing lines of a printout or an export of archived data: the data's SHA-256 and
// the archive's anchor at the time of writing, so that a paper copy can be checked against
// the archive later.

#include <QString>
#include <QStringList>

namespace korvalo {

struct OutputStamp {
    QString dataSha256; // lower-case hex; empty: no stamp
    QString anchor;     // an anchor line; empty when the data is not archived
    // The calibration the values were corrected with ("calibrated with certificate ..."),
    // written before the other lines; empty for raw values. (Initialised so that the stamps
    // written as {sha256, anchor} need not name it.)
    QString calibration = {};

    bool isEmpty() const {
        return dataSha256.isEmpty() && anchor.isEmpty() && calibration.isEmpty();
    }
};

// The calibration line, "Data SHA-256: HEX64" and "Archive anchor: LINE", each when it is set;
// none for an empty stamp.
QStringList outputStampLines(const OutputStamp& stamp);

} // namespace korvalo
