/*
 * Finds the stamp for a dataset about to be written, looking in the configured archive, and gives
 * an empty one when --no-archive is set or no archive can be chosen.
 */
#include "OutputStamping.h"

#include "CliCommand.h"

#include "core/archive/ArchiveStamp.h"
#include "core/archive/ArchiveTarget.h"

namespace korvalo::cli {

OutputStamp outputStampFor(const QCommandLineParser& parser, const DatasetView& dataset,
                           const char* commandName) {
    if (parser.isSet(QStringLiteral("no-archive")))
        return {};
    // A configuration that names no usable archive is reported by the command's audit entry.
    const ArchiveTargetChoice choice = chooseArchiveTarget(QString());
    if (!choice.target)
        return {};
    const StampLookup found = lookUpOutputStamp(*choice.target, dataset);
    // A problem is only reported, not returned: the caller gets found.stamp either way and its
    // output goes ahead.
    if (!found.problem.isEmpty())
        printLine(stderr, QStringLiteral("korvalo-cli %1: archive: %2; the output is not stamped")
                              .arg(QLatin1String(commandName), found.problem));
    return found.stamp;
}

} // namespace korvalo::cli
