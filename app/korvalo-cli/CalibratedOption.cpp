/*
 * Adds --calibrated to a command's parser and, when it was given, turns it into the calibration of
 * the dataset's recorder. requestedCalibration goes from the archive choice through a read-only
 * open and the list of stored calibrations to those that match the dataset. A step that fails
 * prints its message, sets exitCode and ends in nullopt, so callers must test the optional before
 * using its value. On success exitCode is left as it was.
 */
#include "CalibratedOption.h"

#include "CliCommand.h"

#include "core/archive/Archive.h"
#include "core/archive/ArchiveTarget.h"
#include "core/calibration/CalibratedDataset.h"

namespace korvalo::cli {

namespace {

const QString kCalibrated = QStringLiteral("calibrated");

} // namespace

void declareCalibratedOption(QCommandLineParser& parser) {
    parser.addOption({kCalibrated, QStringLiteral("Values corrected by the recorder's calibration "
                                                  "kept in the archive (KORVALO_ARCHIVE or "
                                                  "archive.conf).")});
}

bool calibratedRequested(const QCommandLineParser& parser) {
    return parser.isSet(kCalibrated);
}

std::optional<RecorderCalibration> requestedCalibration(const QCommandLineParser& parser,
                                                        const DatasetView& dataset,
                                                        const char* commandName, int& exitCode,
                                                        const QString& archiveChoice) {
    // An empty calibration counts as success, so callers can tell "not asked for" from nullopt,
    // and no archive has to exist for raw output.
    if (!parser.isSet(kCalibrated))
        return RecorderCalibration{};
    const QString prefix = QStringLiteral("korvalo-cli %1: ").arg(QLatin1String(commandName));
    // isSet makes Qt warn about an option the parser was never given, so the declared names are
    // checked first.
    if (parser.optionNames().contains(QStringLiteral("no-archive")) &&
        parser.isSet(QStringLiteral("no-archive"))) {
        exitCode = usageError(commandName, QStringLiteral("--calibrated reads the calibration "
                                                          "from the archive; not with "
                                                          "--no-archive"));
        return std::nullopt;
    }
    const ArchiveTargetChoice choice = chooseArchiveTarget(archiveChoice);
    if (!choice.target) {
        printLine(stderr, prefix + QStringLiteral("archive: ") + choice.error);
        exitCode = kExitFailure;
        return std::nullopt;
    }
    Archive archive(*choice.target);
    std::optional<std::vector<ChannelCalibration>> stored;
    // A failed open and a failed read both leave stored without a value and share the error report
    // below.
    if (archive.open(ArchiveAccess::ReadOnly))
        stored = archive.calibrations();
    if (!stored) {
        printLine(stderr, prefix + QStringLiteral("archive: ") + archive.errorText());
        exitCode = kExitFailure;
        return std::nullopt;
    }
    RecorderCalibration found = calibrationsForDataset(dataset, *stored);
    if (found.empty()) {
        printLine(stderr, prefix + QStringLiteral("%1 holds no calibration of %2 \"%3\"")
                                       .arg(choice.target->describe(), dataset.RecorderName,
                                            dataset.DataTitle));
        exitCode = kExitFailure;
        return std::nullopt;
    }
    return found;
}

} // namespace korvalo::cli
