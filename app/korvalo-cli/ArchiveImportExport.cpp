// korvalo-cli archive import and export: data files in, a recorder's time range out.
#include "ArchiveCli.h"

#include "core/archive/ArchiveStamp.h"
#include "core/archive/AuditChain.h"
#include "core/files/DataFile.h"
#include "core/files/export/ExportFormat.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <QFileInfo>

namespace korvalo::cli::archive {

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
        if (series.samples.empty()) {
            printLine(stderr, QStringLiteral("%1: holds no samples").arg(file));
            continue;
        }
        const std::optional<ImportReport> report = archive.importSeries(series);
        if (!report) {
            printLine(stderr, QStringLiteral("%1: %2").arg(file, archive.errorText()));
            exitCode = kExitFailure;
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

int runExport(Archive& archive, const QCommandLineParser& parser) {
    const QString title = parser.value(QStringLiteral("recorder"));
    const QString output = parser.value(QStringLiteral("output"));
    if (title.isEmpty() || output.isEmpty())
        return usageError("archive", QStringLiteral("export needs --recorder TITLE and -o OUT"));
    const bool toDataFile = output.endsWith(QStringLiteral(".vrd"), Qt::CaseInsensitive);
    const std::optional<ExportFormat> format = exportFormatForPath(output);
    if (!toDataFile && !format)
        return usageError("archive", QStringLiteral("%1: the output must end in .vrd, .txt, "
                                                    ".doc, .xls or .csv")
                                         .arg(output));
    const std::optional<QString> from =
        archiveTimeOption(parser.value(QStringLiteral("from")), false);
    const std::optional<QString> to = archiveTimeOption(parser.value(QStringLiteral("to")), true);
    if (!from || !to)
        return usageError("archive",
                          QStringLiteral("--from and --to take \"YYYY-MM-DD[ HH:MM:SS]\""));

    int exitCode = kExitOk;
    const std::optional<RecorderRow> recorder =
        findRecorder(archive, title, parser.value(QStringLiteral("type")), exitCode);
    if (!recorder)
        return exitCode;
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
    if (range->incompleteTimes > 0) {
        printLine(stderr, QStringLiteral("%1 sample times without a value on every channel were "
                                         "left out")
                              .arg(range->incompleteTimes));
    }

    UserRecord& data = user();
    copyIntoRecord(range->content, data);
    ComputeStatistics();
    // The range was read out of this archive: it is archived data, stamped as such.
    OutputStamp stamp;
    if (!toDataFile) {
        const StampLookup found =
            lookUpOutputStamp(archive, datasetRecordsSha256(viewOf(data)), true);
        if (!found.problem.isEmpty())
            printLine(stderr, QStringLiteral("korvalo-cli archive: %1; the export is not stamped")
                                  .arg(found.problem));
        stamp = found.stamp;
    }
    const FileWriteResult saved = toDataFile ? writeDataFile(output, viewOf(data))
                                             : exportDataset(*format, data, output, {}, stamp);
    if (!saved) {
        printLine(stderr, QStringLiteral("Save File Error"));
        printLine(stderr, QStringLiteral("korvalo-cli archive: %1: %2").arg(output, saved.error));
        return kExitFailure;
    }
    const QString form = toDataFile ? QStringLiteral("vrd") : QFileInfo(output).suffix().toLower();
    if (!archive.appendAudit(audit::kExport,
                             {{QStringLiteral("file"), output},
                              {QStringLiteral("form"), form},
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
    printLine(
        stdout,
        QStringLiteral("%1 samples written to %2").arg(range->content.SampleCount).arg(output));
    return kExitOk;
}

} // namespace korvalo::cli::archive
