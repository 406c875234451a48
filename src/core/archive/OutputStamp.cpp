/*
 * Lists the parts of a stamp that are set, in a fixed order: calibration, then the data's digest,
 * then the archive's anchor.
 */
#include "core/archive/OutputStamp.h"

namespace korvalo {

QStringList outputStampLines(const OutputStamp& stamp) {
    QStringList lines;
    if (!stamp.calibration.isEmpty())
        lines << stamp.calibration;
    if (!stamp.dataSha256.isEmpty())
        lines << QStringLiteral("Data SHA-256: ") + stamp.dataSha256;
    if (!stamp.anchor.isEmpty())
        lines << QStringLiteral("Archive anchor: ") + stamp.anchor;
    return lines;
}

} // namespace korvalo
