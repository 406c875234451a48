// korvalo-cli print: the sheet report or the graph page of a data file as a PDF. The options are
// checked here; the pages are drawn by the korvalo-print helper, so that no other command loads
// the GUI library that drawing needs.
#include "CalibratedOption.h"
#include "CliCommand.h"
#include "CliOutput.h"
#include "HelperProgram.h"
#include "OutputAudit.h"
#include "OutputStamping.h"
#include "PrintOptions.h"

#include "core/archive/ArchiveEvents.h"
#include "core/archive/AuditChain.h"
#include "core/calibration/CalibrationJson.h"
#include "core/files/DataFile.h"

#include <QJsonDocument>

#include <QFileInfo>

namespace korvalo::cli {

namespace {

void declarePrint(QCommandLineParser& parser) {
    print_cli::declarePrintOptions(parser);
    declareCalibratedOption(parser);
    declareNoArchiveOption(parser);
}

QString printForm(const print_cli::PrintOptions& options) {
    if (options.analysis)
        return QStringLiteral("analysis");
    return options.graph ? QStringLiteral("graph") : QStringLiteral("sheet");
}

int runPrint(const QCommandLineParser& parser) {
    print_cli::PrintOptions options;
    if (const QString error = print_cli::readPrintOptions(parser, options); !error.isEmpty())
        return usageError("print", error);
    // Refused here, before the helper starts: it would draw every page before writing.
    if (!outputTargetAllowed("print", options.output))
        return kExitFailure;
    // A file that does not read is the helper's to report; it is printed unstamped then.
    const DataFileReadResult read = readDataFile(options.input);
    if (read.ok())
        options.stamp = outputStampFor(parser, viewOf(read.content), "print");
    if (read.ok() && calibratedRequested(parser)) {
        int calibrationExit = kExitOk;
        const std::optional<RecorderCalibration> calibration =
            requestedCalibration(parser, viewOf(read.content), "print", calibrationExit);
        if (!calibration)
            return calibrationExit;
        options.calibrations = QString::fromUtf8(
            QJsonDocument(calibrationsJson(*calibration)).toJson(QJsonDocument::Compact));
    }
    const int exitCode =
        runHelper(QStringLiteral("korvalo-print"), print_cli::printArguments(options));
    if (exitCode != kExitOk)
        return exitCode;
    // The printout is an audit entry, as the window's: which file, which form, which data.
    auditOutput(parser, audit::kPrint,
                outputAuditDetails(read.ok() ? viewOf(read.content) : DatasetView{},
                                   isStandardOutput(options.output)
                                       ? outputName(options.output)
                                       : QFileInfo(options.output).absoluteFilePath(),
                                   printForm(options)));
    return exitCode;
}

const CliRegistration registration({"print",
                                    "IN.vrd (--sheet | --graph [--channels 1,2,..] | "
                                    "--analysis [--channels 1,2,..] [--mkt-dh KJ_PER_MOL]) "
                                    "[--high CH=VALUE]... [--low CH=VALUE]... "
                                    "[--fahrenheit] [--calibrated] [--landscape] -o OUT.pdf|-",
                                    "Print the sheet report, the graph page or the analysis "
                                    "report of a data file to a PDF (- for standard output).",
                                    declarePrint, runPrint});

} // namespace

} // namespace korvalo::cli
