// korvalo-cli report: the release report of a data file, an archived series or a recorder's
// archived range as one PDF. The data, the profile and the report's values are settled here;
// the pages are drawn by the korvalo-print helper, as for print.
#include "AnalyzeProfile.h"
#include "ArchiveCli.h"
#include "CalibratedOption.h"
#include "CliCommand.h"
#include "CliOutput.h"
#include "HelperProgram.h"
#include "OutputAudit.h"
#include "ReleaseOptions.h"

#include "core/analysis/ProfileText.h"
#include "core/archive/ArchiveEvents.h"
#include "core/archive/AuditChain.h"
#include "core/archive/DatasetDigest.h"
#include "core/archive/Signature.h"
#include "core/calibration/CalibrationJson.h"
#include "core/files/DataFile.h"
#include "core/report/ReleaseReport.h"
#include "core/report/ReportSignatures.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace korvalo::cli {

namespace {

// These option objects serve both to declare the options and to read them in the functions below,
// so a name is written in one place.
const QCommandLineOption seriesOption(QStringLiteral("series"),
                                      QStringLiteral("The archived series with this id."),
                                      QStringLiteral("ID"));
const QCommandLineOption recorderOption(QStringLiteral("recorder"),
                                        QStringLiteral("The archived samples of the recorder "
                                                       "with this title."),
                                        QStringLiteral("TITLE"));
const QCommandLineOption typeOption(QStringLiteral("type"),
                                    QStringLiteral("With --recorder: the recorder's type name."),
                                    QStringLiteral("NAME"));
const QCommandLineOption fromOption(QStringLiteral("from"),
                                    QStringLiteral("First time of the range, inclusive."),
                                    QStringLiteral("T"));
const QCommandLineOption toOption(QStringLiteral("to"),
                                  QStringLiteral("Last time of the range, inclusive."),
                                  QStringLiteral("T"));
const QCommandLineOption profileOption = profileNameOption();
const QCommandLineOption profilesOption = profilesFileOption();
const QCommandLineOption channelsOption(QStringLiteral("channels"),
                                        QStringLiteral("The channels drawn on the chart, "
                                                       "counted from 1 (default: all)."),
                                        QStringLiteral("1,2,.."));
const QCommandLineOption archiveOption = archive::archiveLocationOption();
const QCommandLineOption outputOption(QStringLiteral("o"),
                                      QStringLiteral("The PDF file to write, or - for standard "
                                                     "output."),
                                      QStringLiteral("report.pdf"));

void declareReport(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("FILE.vrd"), QStringLiteral("The data file."));
    parser.addOptions({seriesOption, recorderOption, typeOption, fromOption, toOption,
                       profileOption, profilesOption, channelsOption, archiveOption, outputOption});
    declareCalibratedOption(parser);
    declareNoArchiveOption(parser);
}

int reportUsage(const QString& text) {
    return usageError("report", text);
}

// Returns the exit code, so a caller can print its message and leave in one statement.
int reportFailure(const QString& text) {
    printLine(stderr, QStringLiteral("korvalo-cli report: ") + text);
    return kExitFailure;
}

// What the report is made from, and where it stands in the archive.
struct ReportData {
    // Filled by exactly one of the three read functions. It is not cut to bounds: the limits
    // travel beside the samples.
    DataFileContent whole;
    // Says whether and where the data is archived; runReport asks it whether to collect signatures
    // and to write an audit entry.
    report::ReportSource source;
    analysis::RangeBounds bounds;     // the analysed range (none for a recorder's range)
    std::unique_ptr<Archive> archive; // open when the data came out of it
};

// An empty list is valid and stands for all channels. With 4 channels "1, 3" passes, since each
// part is trimmed, while "0", "5" and "1,,2" fail, the last because an empty part is no number.
// The list is only checked here; its text goes to the helper as given.
bool checkChannels(const QString& list, int channelCount) {
    if (list.isEmpty())
        return true;
    for (const QString& part : list.split(QLatin1Char(','))) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        if (!ok || c < 1 || c > channelCount)
            return false;
    }
    return true;
}

// A data file can hold data that is also in the archive, so after reading it this looks for a
// matching series. The samples are already at hand by then, which is why archive trouble gives a
// warning and not a failure.
int readFileData(const QCommandLineParser& parser, const QString& path, ReportData& data) {
    if (const QFileInfo info(path); !info.isFile())
        return reportFailure(QStringLiteral("%1: %2").arg(
            path, info.isDir() ? QStringLiteral("is a folder") : QStringLiteral("no such file")));
    DataFileReadResult read = readDataFile(path);
    if (!read.ok())
        return reportFailure(QStringLiteral("%1: %2").arg(path, dataFileErrorText(read)));
    data.whole = std::move(read.content);
    if (parser.isSet(QStringLiteral("no-archive")))
        return kExitOk;
    const ArchiveTargetChoice choice = chooseArchiveTarget(parser.value(archiveOption));
    if (!choice.target)
        return kExitOk; // no archive in use: the data is not archived
    const DatasetView view = viewOf(data.whole);
    // The lookup goes by the data's SHA-256, recorder name and title, not by the file's path, so a
    // renamed copy can still be matched to its series.
    const report::ReportSourceLookup found = report::lookUpReportSeries(
        *choice.target, datasetSha256(view), view.RecorderName, view.DataTitle);
    if (!found.problem.isEmpty())
        printLine(stderr, QStringLiteral("korvalo-cli report: archive: %1; the report does not "
                                         "name the archive")
                              .arg(found.problem));
    data.source = found.source;
    return kExitOk;
}

int readSeriesData(const QCommandLineParser& parser, ReportData& data) {
    bool ok = false;
    // toLongLong() clears ok for an empty text or one like "12a"; the test below also refuses zero
    // and negative ids.
    const qint64 id = parser.value(seriesOption).toLongLong(&ok);
    if (!ok || id < 1)
        return reportUsage(QStringLiteral("--series takes a series id"));
    int exitCode = kExitOk;
    data.archive = archive::openArchive(parser, archive::ArchiveUse::Read, exitCode);
    if (!data.archive)
        return exitCode;
    std::optional<ArchivedSeries> series = data.archive->loadSeries(id);
    if (!series)
        return reportFailure(data.archive->errorText());
    // Only the content is moved out; the description is still read from series below.
    data.whole = std::move(series->content);
    // The head anchor ties the report to the state of the archive's log at the time of reading.
    // Without it the source could not be named, so a failure here ends the report.
    const std::optional<ArchiveAnchor> head = data.archive->headAnchor();
    if (!head)
        return reportFailure(data.archive->errorText());
    data.source = {QStringLiteral("series"), {id}, anchorLine(*head), series->description};
    return kExitOk;
}

// Here --from and --to choose which samples are loaded, unlike for a file or a series, where they
// limit the analysis of data read in full.
int readRecorderData(const QCommandLineParser& parser, ReportData& data) {
    const std::optional<QString> from = archive::archiveTimeOption(parser.value(fromOption), false);
    const std::optional<QString> to = archive::archiveTimeOption(parser.value(toOption), true);
    if (!from || !to)
        return reportUsage(QStringLiteral("--from and --to take \"YYYY-MM-DD[ HH:MM:SS]\""));
    int exitCode = kExitOk;
    data.archive = archive::openArchive(parser, archive::ArchiveUse::Read, exitCode);
    if (!data.archive)
        return exitCode;
    const std::optional<RecorderRow> recorder = archive::findRecorder(
        *data.archive, parser.value(recorderOption), parser.value(typeOption), exitCode);
    if (!recorder)
        return exitCode;
    // Counted before loading, so a range above kMaxSamples is refused without reading its samples
    // into memory.
    const std::optional<qint64> count = data.archive->countTimes(recorder->id, *from, *to);
    if (!count)
        return reportFailure(data.archive->errorText());
    if (*count > kMaxSamples)
        return reportFailure(QStringLiteral("the range holds %1 samples; a report takes %2 at "
                                            "most: narrow it with --from and --to")
                                 .arg(*count)
                                 .arg(kMaxSamples));
    std::optional<ArchiveRange> range = data.archive->loadRange(recorder->id, *from, *to);
    if (!range)
        return reportFailure(data.archive->errorText());
    // Also guards front() and back() below, which need at least one sample.
    if (range->content.SampleCount < 1)
        return reportFailure(
            QStringLiteral("the archive holds no samples of %1 in the range").arg(recorder->title));
    // Goes to stderr because standard output may be carrying the PDF (-o -).
    if (range->incompleteTimes > 0)
        printLine(stderr, QStringLiteral("%1 sample times without a value on every channel were "
                                         "left out")
                              .arg(range->incompleteTimes));
    data.whole = std::move(range->content);
    // The samples read are the range: it is named by their first and last time.
    const QString first = data.whole.SampleTime.front();
    const QString last = data.whole.SampleTime.back();
    const report::ReportSourceLookup found =
        report::lookUpReportRange(*data.archive, recorder->id, first, last);
    // Stricter than readFileData: this data came out of the archive, so a report that cannot name
    // its range there is not made.
    if (!found.problem.isEmpty())
        return reportFailure(found.problem);
    data.source = found.source;
    return kExitOk;
}

// True only when every byte was taken and flushed. The flush brings out a late write error here,
// before the helper is started on a short file.
bool writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Runs in a fixed order: check the options, read the data, settle profile and calibration, build
// the report, hand it to the helper as files, and log it once the helper has succeeded. Each step
// returns its own exit code on failure, so nothing later runs.
int runReport(const QCommandLineParser& parser) {
    const QStringList files = parser.positionalArguments();
    const bool bySeries = parser.isSet(seriesOption);
    const bool byRecorder = parser.isSet(recorderOption);
    // The three ways to name the data are added up as 0 or 1 and must come to exactly 1. Two files
    // still count as 1, hence the separate test of the list's size.
    if (int(!files.isEmpty()) + int(bySeries) + int(byRecorder) != 1 || files.size() > 1)
        return reportUsage(QStringLiteral("name the data: one FILE.vrd, --series ID or "
                                          "--recorder TITLE"));
    if (parser.isSet(typeOption) && !byRecorder)
        return reportUsage(QStringLiteral("--type goes with --recorder"));
    if ((bySeries || byRecorder) && parser.isSet(QStringLiteral("no-archive")))
        return reportUsage(QStringLiteral("--no-archive goes with a data file only"));
    const QString output = parser.value(outputOption);
    if (output.isEmpty())
        return reportUsage(QStringLiteral("-o report.pdf is needed"));
    ReportData data;
    // For a recorder the bounds stay unset, since readRecorderData applies the range while loading
    // and the analysis then covers all it returned.
    if (!byRecorder) {
        if (parser.isSet(fromOption))
            data.bounds.from = parser.value(fromOption);
        if (parser.isSet(toOption))
            data.bounds.to = parser.value(toOption);
        if (const QString error = analysis::checkRangeBounds(data.bounds); !error.isEmpty())
            return reportUsage(error);
    }
    // Asked before the data is read and the helper started, so a refused output costs no work.
    if (!outputTargetAllowed("report", output))
        return kExitFailure;

    // The check above left exactly one source, so the last branch is reached only with a file in
    // the list and first() is valid.
    const int read = bySeries     ? readSeriesData(parser, data)
                     : byRecorder ? readRecorderData(parser, data)
                                  : readFileData(parser, files.first(), data);
    if (read != kExitOk)
        return read;
    // Taken once data.whole has its final content. The profile choice, the calibration, the report
    // and the helper's data file all work from this one view.
    const DatasetView whole = viewOf(data.whole);
    // A recorder's range was already checked for this; a file or a series can still arrive here
    // empty.
    if (whole.SampleCount < 1)
        return reportFailure(QStringLiteral("the data holds no samples"));
    if (!checkChannels(parser.value(channelsOption), whole.ChannelCount))
        return reportUsage(
            QStringLiteral("--channels must list channels 1 to %1").arg(whole.ChannelCount));
    const ProfileChoice choice = chooseProfile(
        {parser.value(profileOption), parser.value(profilesOption), false}, {}, whole);
    if (!choice.error.isEmpty())
        return reportUsage(choice.error);

    // Two kinds of "nothing" differ here: no value means the request failed and calibrationExit
    // holds the code, while an empty calibration is a valid result that simply leaves
    // options.calibrations unset further down.
    int calibrationExit = kExitOk;
    const std::optional<RecorderCalibration> calibration =
        requestedCalibration(parser, whole, "report", calibrationExit, parser.value(archiveOption));
    if (!calibration)
        return calibrationExit;

    // Built in this process although the helper draws the pages, because its metadata, signatures
    // and notes are needed for the XMP packet, the signed entries file and the audit entry.
    const std::unique_ptr<report::ReleaseReport> made = report::makeReleaseReport(
        whole, choice.profile, data.bounds, data.source, report::printedAtNow(),
        analysis::kDefaultActivationEnergyKj, false, *calibration);
    if (!made->ok)
        return reportFailure(QStringLiteral("time texts not in YYYY-MM-DD HH:MM:SS form, "
                                            "--from/--to cannot apply"));
    // Archived data may carry signatures and notes: the report prints them and names the
    // signatures' entries in its XMP packet.
    std::vector<AuditEntry> signedEntries;
    if (data.source.archived()) {
        // A series or recorder report reuses the archive it has open. For a file data.archive is
        // null, so the entries are read from the target chosen by the same --archive value.
        if (data.archive) {
            signedEntries = data.archive->auditEntries().value_or(std::vector<AuditEntry>{});
        } else if (const ArchiveTargetChoice target =
                       chooseArchiveTarget(parser.value(archiveOption));
                   target.target) {
            signedEntries = readAuditEntries(*target.target);
        }
        // Has to come before the signatures and notes of made->content are tested and the XMP
        // packet is written, or the helper would be given a report without them.
        report::addSignedRecords(*made, signedEntries);
    }
    const report::ReportMetadata& metadata = made->content.metadata;

    // The helper reads what was settled here from files of a folder of its own.
    QTemporaryDir folder;
    // The folder and its files are removed when folder goes out of scope, which is after runHelper
    // has returned with the helper's exit code.
    if (!folder.isValid())
        return reportFailure(QStringLiteral("no temporary folder: ") + folder.errorString());
    print_cli::ReleaseOptions options;
    options.data = folder.filePath(QStringLiteral("data.vrd"));
    options.profile = folder.filePath(QStringLiteral("profile.conf"));
    options.metadata = folder.filePath(QStringLiteral("report.xmp"));
    // Left empty when there is nothing signed or noted; the empty path then also skips the write
    // below.
    if (!made->content.signatures.empty() || !made->content.notes.empty())
        options.signedEntries = folder.filePath(QStringLiteral("signed.json"));
    options.description = data.source.description;
    // An unset bound is passed on as an empty text.
    options.from = data.bounds.from.value_or(QString());
    options.to = data.bounds.to.value_or(QString());
    options.channels = parser.value(channelsOption);
    if (!calibration->empty())
        options.calibrations = QString::fromUtf8(
            QJsonDocument(calibrationsJson(*calibration)).toJson(QJsonDocument::Compact));
    options.output = output;
    // The data is written whole, with the limits passed beside it as options. The chain stops at
    // the first write that fails, and the helper is not started on an incomplete set of files.
    if (!writeText(options.data, encodeDataFile(whole)) ||
        !writeText(options.profile, analysis::profileSectionText(choice.profile).toUtf8()) ||
        !writeText(options.metadata, report::reportXmpPacket(metadata)) ||
        (!options.signedEntries.isEmpty() &&
         !writeText(options.signedEntries,
                    report::signedEntriesJson(signedEntries, metadata.dataSha256))))
        return reportFailure(QStringLiteral("the report's files cannot be written to ") +
                             folder.path());
    const int exitCode =
        runHelper(QStringLiteral("korvalo-print"), print_cli::releaseArguments(options));
    // The helper's code is passed on unchanged, and a report that was not made leaves no audit
    // entry.
    if (exitCode != kExitOk)
        return exitCode;

    // A report of archived data is an entry of the archive's audit log.
    if (data.source.archived()) {
        // A relative name would mean nothing in the log later: "report.pdf" written from /data is
        // logged as /data/report.pdf. Standard output has no path, so its display name is logged.
        const QString printedTo =
            isStandardOutput(output) ? outputName(output) : QFileInfo(output).absoluteFilePath();
        const QJsonObject details = report::reportAuditDetails(metadata, printedTo);
        // Only a file's report gets here without an open archive. Its source came from a lookup in
        // the target that the same option value chose, which is why the target is used without
        // another test.
        if (!data.archive) {
            const ArchiveTargetChoice target = chooseArchiveTarget(parser.value(archiveOption));
            data.archive = std::make_unique<Archive>(*target.target);
            data.archive->open();
        }
        // The PDF exists by now, so a failed entry is reported on stderr and the command still
        // ends with success.
        if (!data.archive->appendAudit(audit::kReport, details))
            printLine(stderr, QStringLiteral("archive: %1 (the report was written)")
                                  .arg(data.archive->errorText()));
    }
    return kExitOk;
}

// Hands declareReport and runReport over together with the command's name and help texts; nothing
// else in these lines calls them.
const CliRegistration registration(
    {"report",
     "(FILE.vrd | --series ID | --recorder TITLE [--type NAME]) [--from T --to T] "
     "[--profile NAME] [--profiles FILE] [--channels 1,2,..] [--calibrated] -o report.pdf|-",
     "Print the release report (verdict, figures, chart, daily table, bands, excursions, "
     "signature lines) of a data file or of archived data to a PDF.",
     declareReport, runReport});

} // namespace

} // namespace korvalo::cli
