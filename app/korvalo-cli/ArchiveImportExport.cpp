// korvalo-cli archive import and export: data files in, a recorder's time range out.
#include "ArchiveCli.h"
#include "CliOutput.h"
#include "OutputForm.h"

#include "core/archive/ArchiveStamp.h"
#include "core/archive/AuditChain.h"
#include "core/archive/DatasetDigest.h"
#include "core/files/DataFile.h"
#include "core/files/export/ExportFormat.h"
#include "core/state/Statistics.h"
#include "core/state/UserTypes.h"

#include <QFileInfo>

namespace korvalo::cli::archive {

// Each file stands alone: one that cannot be read or stored is reported, sets the status to
// kExitFailure and lets the loop go on, so one bad file out of three does not keep the other two
// from being imported. The status is never set back, so a later success does not hide an earlier
// failure.
int runImport(Archive& archive, const QStringList& files) {
    int exitCode = kExitOk;
    for (const QString& file : files) {
        const DataFileReadResult read = readDataFile(file);
        if (!read.ok()) {
            printLine(stderr, QStringLiteral("%1: %2").arg(file, dataFileErrorText(read)));
            exitCode = kExitFailure;
            continue;
        }
        const ArchiveSeries series = seriesFromDataset(viewOf(read.content), QStringLiteral("file"),
                                                       QFileInfo(file).fileName());
        // A file without samples is reported but is no failure: the exit status stays as it was,
        // and nothing reaches importSeries.
        if (series.isEmpty()) {
            printLine(stderr, QStringLiteral("%1: holds no samples").arg(file));
            continue;
        }
        const std::optional<ImportReport> report = archive.importSeries(series);
        if (!report) {
            printLine(stderr, QStringLiteral("%1: %2").arg(file, archive.errorText()));
            exitCode = kExitFailure;
            continue;
        }
        if (report->repeated) {
            printLine(stdout, QStringLiteral("%1: imported again: series %2 holds its %3 records")
                                  .arg(file)
                                  .arg(report->seriesId)
                                  .arg(report->samples));
            continue;
        }
        printLine(stdout, QStringLiteral("%1: series %2, %3 records, %4 new, %5 already stored, "
                                         "%6 conflicts")
                              .arg(file)
                              .arg(report->seriesId)
                              .arg(report->samples)
                              .arg(report->stored)
                              .arg(report->duplicates)
                              .arg(report->conflicts));
    }
    return exitCode;
}

// runArchive calls this before the archive is opened, and runExport calls it again because it
// relies on a valid output form. A missing option or an unusable form is a usage error; a target
// that outputTargetAllowed refuses gives kExitFailure instead.
int checkExportOutput(const QCommandLineParser& parser) {
    const QString output = parser.value(QStringLiteral("output"));
    if (parser.value(QStringLiteral("recorder")).isEmpty() || output.isEmpty())
        return usageError("archive", QStringLiteral("export needs --recorder TITLE and -o OUT"));
    QString formError;
    if (!chooseOutputForm(parser, output, formError))
        return usageError("archive", formError);
    return outputTargetAllowed("archive", output) ? kExitOk : kExitFailure;
}

int runExport(Archive& archive, const QCommandLineParser& parser) {
    if (const int refused = checkExportOutput(parser); refused != kExitOk)
        return refused;
    const QString title = parser.value(QStringLiteral("recorder"));
    const QString output = parser.value(QStringLiteral("output"));
    QString formError;
    // The optional can be dereferenced because checkExportOutput made the same call with the same
    // parser and output, and the function has returned if it gave no form.
    const OutputForm form = *chooseOutputForm(parser, output, formError);
    const bool toDataFile = form.dataFile();
    const std::optional<QString> from =
        archiveTimeOption(parser.value(QStringLiteral("from")), false);
    // A bare date is widened outward: --from 2026-03-01 --to 2026-03-02 runs from 2026-03-01
    // 00:00:00 to 2026-03-02 23:59:59. An option not given stays an empty text and is passed on as
    // such.
    const std::optional<QString> to = archiveTimeOption(parser.value(QStringLiteral("to")), true);
    if (!from || !to)
        return usageError("archive",
                          QStringLiteral("--from and --to take \"YYYY-MM-DD[ HH:MM:SS]\""));

    int exitCode = kExitOk;
    const std::optional<RecorderRow> recorder =
        findRecorder(archive, title, parser.value(QStringLiteral("type")), exitCode);
    if (!recorder)
        return exitCode;
    // Counting comes before loading, so a range that is too large is refused without loading its
    // samples. Exactly kMaxSamples is still accepted.
    const std::optional<qint64> count = archive.countTimes(recorder->id, *from, *to);
    if (!count) {
        printLine(stderr, archive.errorText());
        return kExitFailure;
    }
    if (*count > kMaxSamples) {
        printLine(stderr, QStringLiteral("korvalo-cli archive: the range holds %1 samples; a "
                                         "dataset takes %2 at most: narrow it with --from and "
                                         "--to")
                              .arg(*count)
                              .arg(kMaxSamples));
        return kExitFailure;
    }
    const std::optional<ArchiveRange> range = archive.loadRange(recorder->id, *from, *to);
    if (!range) {
        printLine(stderr, archive.errorText());
        return kExitFailure;
    }
    // Only a warning: the export goes on, and the counts logged and printed at the end are those
    // of the loaded content, without the times left out.
    if (range->incompleteTimes > 0) {
        printLine(stderr, QStringLiteral("%1 sample times without a value on every channel were "
                                         "left out")
                              .arg(range->incompleteTimes));
    }

    // user() hands out a reference to a record that lives outside this function, and
    // ComputeStatistics takes no arguments, so copyIntoRecord must come first for the statistics
    // to belong to this range.
    UserRecord& data = user();
    copyIntoRecord(range->content, data);
    ComputeStatistics();
    // The range was read out of this archive: it is archived data, stamped as such.
    OutputStamp stamp;
    // A data file is encoded without a stamp, so the lookup is made for the other forms only. It
    // goes by the digest of the data, and a problem there is reported without stopping the export.
    if (!toDataFile) {
        const StampLookup found = lookUpOutputStamp(archive, datasetSha256(viewOf(data)), true);
        if (!found.problem.isEmpty())
            printLine(stderr, QStringLiteral("korvalo-cli archive: %1; the export is not stamped")
                                  .arg(found.problem));
        stamp = found.stamp;
    }
    const QByteArray bytes = toDataFile ? encodeDataFile(viewOf(data))
                                        : encodeExport(*form.exportFormat, data, {}, stamp);
    const FileWriteResult saved = writeOutput(output, bytes);
    if (!saved) {
        printLine(stderr, QStringLiteral("Save File Error"));
        printLine(
            stderr,
            QStringLiteral("korvalo-cli archive: %1: %2").arg(outputName(output), saved.error));
        return kExitFailure;
    }
    // Logged after the write, so a failed write leaves no export entry. When the entry itself
    // fails, the output stays written but the status is kExitFailure, so a script notices an
    // export that was not logged. The times are logged in their full form, or empty when not
    // given.
    if (!archive.appendAudit(audit::kExport,
                             {{QStringLiteral("file"), outputName(output)},
                              {QStringLiteral("form"), form.name()},
                              {QStringLiteral("recorder"), recorder->title},
                              {QStringLiteral("type"), recorder->typeName},
                              {QStringLiteral("from"), *from},
                              {QStringLiteral("to"), *to},
                              {QStringLiteral("samples"), range->content.SampleCount}})) {
        printLine(stderr, QStringLiteral("korvalo-cli archive: the export was written but not "
                                         "logged: ") +
                              archive.errorText());
        return kExitFailure;
    }
    // Standard output holds the export itself; the report goes beside it.
    printLine(isStandardOutput(output) ? stderr : stdout, QStringLiteral("%1 samples written to %2")
                                                              .arg(range->content.SampleCount)
                                                              .arg(outputName(output)));
    return kExitOk;
}

} // namespace korvalo::cli::archive
