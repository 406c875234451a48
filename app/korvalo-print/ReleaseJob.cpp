// The pages of korvalo-cli report: the release report of the dataset korvalo-cli read (a file,
// a series or a recorder's archived range), judged by the profile it chose, with the values
// of its XMP packet in every footer and in the document's metadata.
#include "ReleaseJob.h"

#include "CliOutput.h"
#include "PrintJob.h"

#include "core/analysis/ProfileFile.h"
#include "core/calibration/CalibrationJson.h"
#include "core/files/DataFile.h"
#include "core/report/ReleaseReport.h"
#include "core/report/ReportSignatures.h"
#include "render/print/PdfOutput.h"
#include "render/print/ReleasePage.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QPagedPaintDevice>

#include <cstdio>
#include <optional>

namespace korvalo::print_cli {

namespace {

// Returns the exit status, so that a caller can report and leave in one statement.
int fail(const QString& text) {
    std::fprintf(stderr, "korvalo-cli report: %s\n", qPrintable(text));
    return kExitFailure;
}

// A file that cannot be opened gives the same empty array as an empty file; telling the user is
// left to the caller.
QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Gathers the prepared inputs (data, XMP values, profile, signatures), builds the report,
// completes its content and only then draws it. Every failure ends through fail() with
// kExitFailure.
int runReleaseJob(const ReleaseOptions& options) {
    const DataFileReadResult read = readDataFile(options.data);
    if (!read.ok())
        return fail(QStringLiteral("%1: %2").arg(options.data, dataFileErrorText(read)));
    const std::optional<report::ReportMetadata> metadata =
        report::parseReportXmp(readWhole(options.metadata));
    if (!metadata)
        return fail(QStringLiteral("%1: no report values").arg(options.metadata));
    const analysis::ProfileFile profiles = analysis::readProfileFile(options.profile);
    // Exactly one profile is expected, because the report is judged by profiles.front() without
    // any further choice.
    if (!profiles.ok() || profiles.profiles.size() != 1)
        return fail(profiles.ok() ? QStringLiteral("%1: no profile").arg(options.profile)
                                  : profiles.error);

    // A bound that was not given is left as constructed instead of being set to an empty text.
    analysis::RangeBounds bounds;
    if (!options.from.isEmpty())
        bounds.from = options.from;
    if (!options.to.isEmpty())
        bounds.to = options.to;
    double activationEnergy = analysis::kDefaultActivationEnergyKj;
    if (!options.activationEnergy.isEmpty())
        activationEnergy = QLocale::c().toDouble(options.activationEnergy);
    // The origin of the data is copied from the metadata, so the report names the same source,
    // series and anchor as its XMP packet. Only the description comes from the options.
    report::ReportSource source;
    source.dataSource = metadata->dataSource;
    source.seriesIds = metadata->seriesIds;
    source.anchor = metadata->archiveAnchor;
    source.description = options.description;
    // Stays empty when no calibrations were given, and value_or() then passes an empty set to the
    // report. Calibrations that were given but cannot be read end the job instead.
    std::optional<std::vector<ChannelCalibration>> calibrations;
    if (!options.calibrations.isEmpty()) {
        calibrations =
            calibrationsFromJson(QJsonDocument::fromJson(options.calibrations.toUtf8()).array());
        if (!calibrations)
            return fail(QStringLiteral("the calibrations cannot be read"));
    }
    const DatasetView whole = viewOf(read.content);
    // The print time is taken from the metadata, not from the clock, so the report and its XMP
    // packet carry the same moment.
    const std::unique_ptr<report::ReleaseReport> made = report::makeReleaseReport(
        whole, profiles.profiles.front(), bounds, source, metadata->printedAt, activationEnergy,
        false, calibrations.value_or(RecorderCalibration{}));
    if (!made->ok)
        return fail(QStringLiteral("time texts not in YYYY-MM-DD HH:MM:SS form, --from/--to "
                                   "cannot apply"));
    // The footer says what korvalo-cli recorded: who, where, when, with which program.
    made->content.metadata = *metadata;
    // Signatures are added to the finished report, and this must happen before
    // releaseReportInputOf() turns it into drawing input.
    if (!options.signedEntries.isEmpty())
        report::addSignedRecords(*made,
                                 report::signedEntriesFromJson(readWhole(options.signedEntries)));
    // Without a list all four channels start at 1; with one they start at 0 and the loop below
    // switches on those named.
    for (int c = 1; c <= 4; ++c)
        made->content.printChannel[size_t(c)] = options.channels.isEmpty() ? 1 : 0;
    // More lenient than parseChannels() in PrintJob.cpp: entries that are no number or lie outside
    // 1 to 4 are skipped. "2,x,9" selects channel 2 alone, since toInt() gives 0 for "x".
    for (const QString& part : options.channels.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const int c = part.trimmed().toInt(); c >= 1 && c <= 4)
            made->content.printChannel[size_t(c)] = 1;

    // Built after the metadata, signatures and channels have been put into made, so a later change
    // to made could be missed by the pages.
    const print::ReleaseReportInput input = print::releaseReportInputOf(*made);
    const QByteArray xmp = report::reportXmpPacket(*metadata);
    // One drawer serves both outputs below, so the file and standard output get the same pages.
    const auto draw = [&input](QPainter& painter, QPagedPaintDevice& device) {
        return print::drawReleaseDocument(painter, device, input);
    };
    const QPageLayout layout = print::fullPageA4(QPageLayout::Portrait);
    const QString title = QStringLiteral("Release Report ") + whole.DataTitle;
    FileWriteResult written;
    // For standard output the PDF is completed in memory, and its bytes are written only if it was
    // made without error. Both ways pass xmp along, without which the file would lack the values
    // verify-report reads.
    if (cli::isStandardOutput(options.output)) {
        const print::PdfDocument document =
            print::makePdf(layout, print::kPdfResolution, title, draw, xmp);
        written = document.error.isEmpty() ? cli::writeOutput(options.output, document.bytes)
                                           : FileWriteResult{document.error};
    } else {
        written = print::writePdf(options.output, layout, print::kPdfResolution, title, draw, xmp);
    }
    if (!written)
        return fail(QStringLiteral("%1: %2").arg(cli::outputName(options.output), written.error));
    return kExitOk;
}

} // namespace korvalo::print_cli
