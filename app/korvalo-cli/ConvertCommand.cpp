// korvalo-cli convert: a data file to another data file or to an export, chosen by the output's
// extension or --format, through the same readers and writers as the application's commands.
#include "CalibratedOption.h"
#include "CliCommand.h"
#include "CliOutput.h"
#include "OutputAudit.h"
#include "OutputForm.h"
#include "OutputStamping.h"

#include "core/archive/ArchiveEvents.h"
#include "core/archive/AuditChain.h"

#include "core/files/DataFile.h"
#include "core/files/export/ExportFormat.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <QFileInfo>

#include <cstdio>

namespace korvalo::cli {

namespace {

// Prints the fixed message on a line of its own and the detail, if there is one, on a second line
// with the command's name. It returns kExitFailure so that callers can report and leave in one
// statement.
int fail(const char* message, const QString& detail = QString()) {
    std::fprintf(stderr, "%s\n", message);
    if (!detail.isEmpty())
        std::fprintf(stderr, "korvalo-cli convert: %s\n", qPrintable(detail));
    return kExitFailure;
}

void declareConvert(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("IN.vrd"),
                                 QStringLiteral("The data file to read."));
    parser.addPositionalArgument(
        QStringLiteral("OUT"),
        QStringLiteral("The file to write, or - for standard output; its extension (.vrd, "
                       ".txt, .doc, .xls or .csv) chooses the format unless --format does."));
    // -o as download, print and archive export take it; OUT stays for scripts that pass it bare.
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The file to write, in place of OUT."),
                      QStringLiteral("OUT")});
    declareFormatOption(parser);
    parser.addOption({QStringLiteral("fahrenheit"),
                      QStringLiteral("Temperature values, statistics and units of the export in "
                                     "\u00B0F (not for a .vrd, which keeps \u00B0C).")});
    declareCalibratedOption(parser);
    declareNoArchiveOption(parser);
}

// Settles the form of the output and refuses options that do not fit it before it reads the input.
// The data then passes through the shared user record, where statistics, unit and calibration are
// set, and is encoded in memory before anything is written.
int runConvert(const QCommandLineParser& parser) {
    QStringList args = parser.positionalArguments();
    const bool outputOption = parser.isSet(QStringLiteral("output"));
    // Two positional arguments already include OUT. With one, the value of -o is appended as the
    // second, so "IN.vrd -o a.csv" and "IN.vrd a.csv" run the same way from here on.
    if (outputOption && args.size() == 2)
        return usageError("convert", QStringLiteral("the output is given twice, as OUT and -o"));
    if (outputOption)
        args.append(parser.value(QStringLiteral("output")));
    if (args.size() != 2)
        return usageError("convert", QStringLiteral("an input and an output file are needed"));
    // These refer to elements of args, so the list must not change after this point.
    const QString& input = args[0];
    const QString& output = args[1];
    QString formError;
    const std::optional<OutputForm> form = chooseOutputForm(parser, output, formError);
    if (!form)
        return usageError("convert", formError);
    const bool toDataFile = form->dataFile();
    const bool fahrenheit = parser.isSet(QStringLiteral("fahrenheit"));
    // The form decides here and not the file name, so --format vrd is refused with --fahrenheit
    // whatever extension the output has.
    if (fahrenheit && toDataFile) {
        std::fprintf(stderr,
                     "korvalo-cli convert: %s: --fahrenheit is for the exports (.txt, .doc, "
                     ".xls, .csv); a .vrd data file always keeps \u00B0C\n",
                     qPrintable(outputName(output)));
        return kExitUsage;
    }
    if (toDataFile && calibratedRequested(parser)) {
        std::fprintf(stderr,
                     "korvalo-cli convert: %s: --calibrated is for the exports (.txt, .doc, "
                     ".xls, .csv); a .vrd data file always keeps the raw values\n",
                     qPrintable(outputName(output)));
        return kExitUsage;
    }
    // Asked before the input is read, so a refused target costs no reading and no archive access.
    if (!outputTargetAllowed("convert", output))
        return kExitFailure;

    // A path that is missing or names a directory gets its own message, apart from a file that
    // exists but cannot be read.
    if (!QFileInfo(input).isFile())
        return fail("File Lose", input);
    const DataFileReadResult read = readDataFile(input);
    if (!read.ok())
        return fail("File Read Error", input + QStringLiteral(": ") + dataFileErrorText(read));

    int calibrationExit = kExitOk;
    // Taken from the content just read, before the shared record is touched, so a failed lookup
    // leaves that record as it was. Without --calibrated the result is an empty calibration, not a
    // missing one.
    const std::optional<RecorderCalibration> calibration =
        requestedCalibration(parser, viewOf(read.content), "convert", calibrationExit);
    if (!calibration)
        return calibrationExit;

    // The exports show the statistics the historical window computes when it loads the data.
    UserRecord& data = user();
    // ComputeStatistics takes no argument and works on the shared record, so the data has to be
    // copied in first.
    copyIntoRecord(read.content, data);
    ComputeStatistics();
    // The export converts a copy; the record read stays in °C.
    data.Fahrenheit = fahrenheit ? kTrue : kFalse;
    // Set after the statistics and before the encoding, which gets the record with its raw values
    // and the calibration side by side. It is empty unless --calibrated was given.
    data.Calibration = *calibration;

    // A data file gets an empty stamp, and outputStampFor is not called for it.
    const OutputStamp stamp =
        toDataFile ? OutputStamp{} : outputStampFor(parser, viewOf(data), "convert");
    // exportFormat is dereferenced only on the export side, where dataFile() was false.
    const QByteArray bytes = toDataFile ? encodeDataFile(viewOf(data))
                                        : encodeExport(*form->exportFormat, data, {}, stamp);
    const FileWriteResult saved = writeOutput(output, bytes);
    // Leaving here keeps a failed write out of the audit trail. The entry below names a file by
    // its absolute path, so it can be understood without knowing the directory the command ran in.
    if (!saved)
        return fail("Save File Error", outputName(output) + QStringLiteral(": ") + saved.error);
    // An export is an audit entry, as the window's; a data file written is a plain save.
    if (!toDataFile)
        auditOutput(parser, audit::kExport,
                    outputAuditDetails(viewOf(data),
                                       isStandardOutput(output)
                                           ? outputName(output)
                                           : QFileInfo(output).absoluteFilePath(),
                                       form->name()));
    return kExitOk;
}

// The initialisers follow the order of CliCommand's members: name, synopsis, summary, declare,
// run. The synopsis has no line break, so usage shows it as a single form.
const CliRegistration registration({"convert",
                                    "IN.vrd (OUT|-o OUT|-) [--format vrd|txt|doc|xls|csv] "
                                    "[--fahrenheit] [--calibrated]   "
                                    "(OUT ending in .vrd, .txt, .doc, .xls or .csv unless "
                                    "--format is given; - needs --format; --fahrenheit and "
                                    "--calibrated not with vrd)",
                                    "Convert a data file to a data file or an export, as Save "
                                    "and Save As write them.",
                                    declareConvert, runConvert});

} // namespace

} // namespace korvalo::cli
