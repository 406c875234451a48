// korvalo-cli verify-report REPORT.pdf: reads the values a release report carries in its XMP
// metadata and checks them against the archive (core/report/ReportCheck.h does the work).
#include "ArchiveCli.h"
#include "CliCommand.h"

#include "core/archive/Archive.h"
#include "core/archive/ArchiveTarget.h"
#include "core/report/PdfXmp.h"
#include "core/report/ReportCheck.h"
#include "core/report/ReportMetadata.h"

#include <QFile>
#include <QFileInfo>

namespace korvalo::cli {

namespace {

// A report is a few megabytes; a file past this is not one.
constexpr qint64 kMaxReportBytes = 512LL * 1024 * 1024;

// Only prints, on standard error, and leaves the exit status to the caller, so each call needs its
// own return after it.
void fail(const QString& text) {
    printLine(stderr, QStringLiteral("korvalo-cli verify-report: ") + text);
}

void declareVerifyReport(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("REPORT.pdf"),
                                 QStringLiteral("A release report that Korvalo printed."));
    parser.addOption(archive::archiveLocationOption());
}

// The checks run from cheap to costly: the argument, the file, its metadata, then the archive.
// Verdicts on the report go to standard output, and trouble that prevents a verdict goes through
// fail() to standard error.
int runVerifyReport(const QCommandLineParser& parser) {
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return usageError("verify-report", QStringLiteral("one report file is needed"));
    const QString& path = args.first();
    const QFileInfo info(path);
    // isFile() is false for a folder as well as for a missing path, so isDir() is asked again just
    // to word the message.
    if (!info.isFile()) {
        fail(QStringLiteral("%1: %2").arg(path, info.isDir() ? QStringLiteral("is a folder")
                                                             : QStringLiteral("no such file")));
        return kExitFailure;
    }
    QFile file(path);
    if (info.size() > kMaxReportBytes || !file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("%1: %2").arg(path, file.isOpen() ? QStringLiteral("too large for a "
                                                                               "report")
                                                              : file.errorString()));
        return kExitFailure;
    }
    // The whole PDF is read, its XMP packet cut out and then parsed. An empty optional ends with
    // kExitUsage, which lets a script tell a PDF without report values from a report that failed
    // the check.
    const std::optional<report::ReportMetadata> metadata =
        report::parseReportXmp(report::xmpPacketOfPdf(file.readAll()));
    if (!metadata) {
        fail(QStringLiteral("%1 holds no report values (no Korvalo XMP metadata)").arg(path));
        return kExitUsage;
    }

    // Some reports can be answered from their metadata alone. This comes before the archive is
    // chosen, so such a report gets its answer even where no archive can be opened.
    if (const auto outside = report::resultWithoutArchive(*metadata)) {
        printLine(stdout, outside->error);
        return kExitFailure;
    }

    const ArchiveTargetChoice choice = chooseArchiveTarget(parser.value(QStringLiteral("archive")));
    if (!choice.target) {
        fail(choice.error);
        return kExitFailure;
    }
    // The check needs no more than ReadOnly access. The outcome of open() is taken from state(),
    // and only a Ready archive may go on to checkReport().
    Archive archive(*choice.target);
    archive.open(ArchiveAccess::ReadOnly);
    if (archive.state() != ArchiveState::Ready) {
        fail(archive.errorText());
        return kExitFailure;
    }
    const report::ReportCheckResult result = report::checkReport(archive, *metadata);
    // There is no default case, so a compiler can warn when a new outcome is added. Outcomes that
    // break out of the switch reach the fail() below it with result.error.
    switch (result.outcome) {
    case report::ReportCheckOutcome::Ok:
        printLine(stdout, QStringLiteral("ok"));
        return kExitOk;
    case report::ReportCheckOutcome::Changed:
        // One line per difference: two changes print two lines that each start with "changed: ".
        for (const QString& change : result.changes)
            printLine(stdout, QStringLiteral("changed: ") + change);
        return kExitFailure;
    case report::ReportCheckOutcome::NotArchived: // answered above
    case report::ReportCheckOutcome::Failed:
        break;
    }
    fail(result.error);
    return kExitFailure;
}

// Constructed during static initialisation, before main() runs. It hands over the name, the usage
// text and the two functions above, which nothing else in this file calls.
const CliRegistration registration({"verify-report", "REPORT.pdf [--archive PATH|NAME]",
                                    "Check that the archive still holds the data, series, "
                                    "anchor and signatures a release report names.",
                                    declareVerifyReport, runVerifyReport});

} // namespace

} // namespace korvalo::cli
