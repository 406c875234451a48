// korvalo-cli download: Read Data without the dialog, into a data file.
#include "CliCommand.h"
#include "CliOutput.h"
#include "RecorderCliLink.h"

#include "core/archive/Archive.h"
#include "core/archive/ArchiveTarget.h"
#include "core/files/DataFile.h"
#include "core/link/DeviceTable.h"
#include "core/link/DownloadArchive.h"
#include "core/link/DownloadClock.h"
#include "core/link/DownloadDataset.h"
#include "core/link/DownloadRun.h"
#include "core/link/ReadData.h"
#include "core/realtime/RecorderInfo.h"

#include <cstdio>

namespace korvalo::cli {

namespace {

// Prints the text on standard error and hands back kExitFailure, so a caller can end with a single
// return statement.
int fail(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return kExitFailure;
}

void declareDownload(QCommandLineParser& parser) {
    addLinkOptions(parser);
    parser.addOption({QStringLiteral("from"),
                      QStringLiteral("The first segment to read, counted from 0 (default 0)."),
                      QStringLiteral("S")});
    parser.addOption({QStringLiteral("to"),
                      QStringLiteral("The last segment to read (default the last one)."),
                      QStringLiteral("T")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The data file to write, or - for standard output."),
                      QStringLiteral("OUT.vrd")});
    parser.addOption(
        {QStringLiteral("no-archive"), QStringLiteral("Do not keep the download in the archive.")});
}

// Keeps the download in the archive as the window does, whether or not the data file was
// written, and says what it stored; false when the archive failed.
bool keepInArchive(const DownloadedDataset& dataset, const DownloadPort& port) {
    // Prints the reason and yields false in one step, so every early exit below both reports
    // itself and gives the caller the failure result.
    const auto failed = [](const QString& reason) {
        printLine(stderr, QStringLiteral("korvalo-cli download: archive: ") + reason);
        return false;
    };
    // No archive is named here, so the choice is left to the configuration. Without a target,
    // choice.error holds the reason and nothing may dereference the target.
    const ArchiveTargetChoice choice = chooseArchiveTarget(QString());
    if (!choice.target)
        return failed(choice.error);
    Archive archive(*choice.target);
    if (!archive.open())
        return failed(archive.errorText());
    // An empty report means the archive refused the download. The reason is then read from the
    // same Archive object, as it was after a failed open.
    const std::optional<ImportReport> report = archiveDownload(archive, dataset, port);
    if (!report)
        return failed(archive.errorText());
    // Standard error, because with -o - the data file itself goes to standard output and this line
    // would end up inside it.
    printLine(stderr, QStringLiteral("archived in %1: series %2, %3 records, %4 new, %5 already "
                                     "stored, %6 conflicts")
                          .arg(choice.target->describe())
                          .arg(report->seriesId)
                          .arg(report->samples)
                          .arg(report->stored)
                          .arg(report->duplicates)
                          .arg(report->conflicts));
    return true;
}

// Works in a fixed order: options and output target are checked first, then the recorder is
// linked, the read is planned, the segment range is checked against the plan, the blocks are read
// and the link is closed. Only then are the file and the archive written. A failure before that
// point leaves both untouched. The exit status is kExitFailure when the file was not written and
// kExitPartial when only the archive step failed.
int runDownload(const QCommandLineParser& parser) {
    const auto usage = [](const QString& text) { return usageError("download", text); };
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("takes no arguments besides its options"));
    const QString output = parser.value(QStringLiteral("output"));
    // An option that was not given reads as an empty string, so this catches both a missing -o and
    // an empty value.
    if (output.isEmpty())
        return usage(QStringLiteral("-o OUT.vrd is required"));
    // Both flags start true because toInt runs only for an option that was given; an absent one
    // must pass the check below.
    bool fromOk = true;
    bool toOk = true;
    const bool hasFrom = parser.isSet(QStringLiteral("from"));
    const bool hasTo = parser.isSet(QStringLiteral("to"));
    const int from = hasFrom ? parser.value(QStringLiteral("from")).toInt(&fromOk) : 0;
    // The -1 only fills the variable when --to is absent. It is not used as a position, since
    // hasTo is tested wherever the value matters.
    const int to = hasTo ? parser.value(QStringLiteral("to")).toInt(&toOk) : -1;
    // toInt gives 0 for text that is not a number, so without the flags "--from abc" would quietly
    // read from segment 0. Whether from lies after to is left for later, when the number of
    // segments is known.
    if (!fromOk || !toOk || from < 0 || (hasTo && to < 0))
        return usage(QStringLiteral("--from and --to take segment positions from 0"));
    // Before the recorder is linked: a download that could not be written would be read again.
    if (!outputTargetAllowed("download", output))
        return kExitFailure;

    // linkRecorder receives this by reference, and its value is what the command returns when no
    // link comes back.
    int exitCode = kExitOk;
    auto linked = linkRecorder("download", parser, exitCode);
    if (!linked)
        return exitCode;
    LinkSession& session = *linked->session;
    // Wraps the session for the planning and reading functions. It holds the session by reference,
    // so linked must stay alive, and the session open, until the last read is over.
    const DownloadRequest request = [&](const RequestBuilder& build) {
        return session.request(build);
    };

    const ReadDataPlanning planning = planReadData(request, switchedOnChannels, recorderClockNow);
    if (planning.outcome == ReadDataPlanning::Outcome::LinkTimeout)
        return fail(QStringLiteral("Link Timeout!"));
    if (planning.outcome == ReadDataPlanning::Outcome::NoData)
        return fail(QStringLiteral("No Data"));
    const DownloadPlan& plan = planning.plan;
    // With 5 segments and no --to, last is 4, so "--from 2" reads segments 2, 3 and 4.
    const int last = hasTo ? to : plan.segmentCount() - 1;
    // from is already known to be 0 or more, so these two tests bound both ends. They refuse
    // "--from 3 --to 1", a --to past the end, and a plan without segments, where last becomes -1
    // and lies below from.
    if (from > last || last >= plan.segmentCount())
        return fail(QStringLiteral("segments %1 .. %2 are outside 0 .. %3")
                        .arg(from)
                        .arg(last)
                        .arg(plan.segmentCount() - 1));

    DownloadSource source;
    source.type = linked->type;
    source.channels = planning.channels;
    // The title, as the real-time window's title box would show it.
    const auto textReply = session.request([](QByteArray& buf) { return BuildReadTextBlock(buf); });
    // The title is optional: without a reply it keeps its initial value and the download goes on.
    if (textReply)
        source.title = decodeTextBlockReply(*textReply).title;
    const DownloadPort port{parser.value(QStringLiteral("port")), session.devicePath()};

    // The prompt and the progress both go to standard error, which keeps standard output free for
    // the data file.
    std::fprintf(stderr, "%s\n", qPrintable(segmentPromptText(plan)));
    const ReadDataResult result = readChosenSegments(
        request, plan, source, from, last,
        [](int step, int steps) {
            // step counts from 0, so the first of 8 blocks shows as "block 1 of 8". The carriage
            // return makes each report overwrite the one before it.
            std::fprintf(stderr, "\rblock %d of %d  %d%%", step + 1, steps,
                         blockProgressPercent(step, steps));
            std::fflush(stderr);
        },
        {}, [&](std::chrono::milliseconds pause) { session.packets().clock().pause(pause); });
    // Ends the progress line, which has no line feed of its own, so the next message does not run
    // into it.
    std::fprintf(stderr, "\n");
    // Nothing below needs the recorder, so the link ends before the file and archive work. The
    // request wrapper must not be called after this.
    session.close();
    if (result.outcome == ReadDataResult::Outcome::NoData)
        return fail(QStringLiteral("No Data"));
    // Any outcome other than Done ends here, so a read that broke off neither writes a file nor
    // reaches the archive.
    if (result.outcome != ReadDataResult::Outcome::Done)
        return fail(QStringLiteral("Link Timeout!"));

    const DownloadedDataset& dataset = result.dataset;
    // The records are archived even when the file cannot be written: nothing read is lost.
    const FileWriteResult written = writeOutput(output, encodeDataFile(viewOf(dataset.content)));
    if (written)
        std::fprintf(stderr, "%d records written to %s\n", dataset.content.SampleCount,
                     qPrintable(outputName(output)));
    else
        printLine(
            stderr,
            QStringLiteral("korvalo-cli download: %1: %2").arg(outputName(output), written.error));
    if (dataset.skipped > 0)
        std::fprintf(stderr,
                     "korvalo-cli download: %d records skipped (overwritten by the recorder)\n",
                     dataset.skipped);
    // With --no-archive the step counts as done and keepInArchive is not called. The value of
    // written plays no part here, which is why the file's failure is returned only afterwards.
    const bool archived =
        parser.isSet(QStringLiteral("no-archive")) || keepInArchive(dataset, port);
    // A missing file outranks an archive problem: when both failed, the status is kExitFailure,
    // not kExitPartial.
    if (!written)
        return kExitFailure;
    return archived ? kExitOk : kExitPartial;
}

const CliRegistration registration({"download",
                                    "--port DEVICE|COM1..COM8 --type NAME [--device-table FILE] "
                                    "[--from S --to T] -o OUT.vrd|- [--no-archive]",
                                    "Read the recorder's stored samples into a data file, as Read "
                                    "Data does.",
                                    declareDownload, runDownload});

} // namespace

} // namespace korvalo::cli
