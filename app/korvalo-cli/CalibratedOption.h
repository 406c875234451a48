#pragma once

// --calibrated of analyze, convert and print: the values corrected by the calibration that the
// archive in use keeps for the data's recorder. Without it every output shows the raw values.

#include "core/calibration/Calibration.h"
#include "core/files/DataFile.h"

#include <QCommandLineParser>

#include <optional>

namespace korvalo::cli {

void declareCalibratedOption(QCommandLineParser& parser);
bool calibratedRequested(const QCommandLineParser& parser);

// Without --calibrated, no calibration. With it, the calibrations of the dataset's recorder
// from the archive archiveChoice names (as --archive does; empty: KORVALO_ARCHIVE or
// archive.conf); nullopt, with the message
// ("korvalo-cli COMMAND: ...") printed and exitCode set, when the archive cannot be read (1),
// holds none for the recorder (1), or --no-archive was given too (2).
std::optional<RecorderCalibration> requestedCalibration(const QCommandLineParser& parser,
                                                        const DatasetView& dataset,
                                                        const char* commandName, int& exitCode,
                                                        const QString& archiveChoice = {});

} // namespace korvalo::cli
