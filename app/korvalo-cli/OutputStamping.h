#pragma once

// The stamp that closes an export or a printout of a data file whose data is archived, when the
// archive in use says stamp_outputs=true.

#include "core/archive/OutputStamp.h"
#include "core/files/DataFile.h"

#include <QCommandLineParser>

namespace korvalo::cli {

// Empty with --no-archive, with stamp_outputs off or when the archive does not hold the data.
// An archive that cannot be read is reported on standard error ("korvalo-cli COMMAND: archive:
// reason; the output is not stamped") and the output is written without the stamp.
OutputStamp outputStampFor(const QCommandLineParser& parser, const DatasetView& dataset,
                           const char* commandName);

} // namespace korvalo::cli
