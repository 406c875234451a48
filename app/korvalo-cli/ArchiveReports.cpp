// korvalo-cli archive list, verify, audit and migrate.
#include "ArchiveCli.h"

#include "core/archive/ArchiveSchema.h"
#include "core/archive/AuditChain.h"

namespace korvalo::cli::archive {

namespace {

// Channels 1, 2 and 4 become "1,2,4"; a series without channels gives an empty last column in
// runList.
QString channelList(const std::vector<ArchiveChannel>& channels) {
    QStringList numbers;
    for (const ArchiveChannel& channel : channels)
        numbers << QString::number(channel.number);
    return numbers.join(QLatin1Char(','));
}

} // namespace

// Two tables share this action: without --recorder one row per recorder, with it one row per
// series of the recorder that findRecorder settles on. Columns are separated by tabs, so the
// header texts and the field lists must keep the same order.
int runList(Archive& archive, const QCommandLineParser& parser) {
    const QString title = parser.value(QStringLiteral("recorder"));
    if (title.isEmpty()) {
        printLine(stdout, QStringLiteral("title\ttype\tlast download (UTC)\tfirst seen (UTC)\t"
                                         "last seen (UTC)"));
        for (const RecorderRow& row : archive.recorders()) {
            printLine(stdout, QStringList{row.title, row.typeName, row.lastDownload, row.firstSeen,
                                          row.lastSeen}
                                  .join(QLatin1Char('\t')));
        }
        return kExitOk;
    }
    int exitCode = kExitOk;
    const std::optional<RecorderRow> recorder =
        findRecorder(archive, title, parser.value(QStringLiteral("type")), exitCode);
    if (!recorder)
        return exitCode;
    printLine(stdout, QStringLiteral("series\tsource\tname\timported (UTC)\thost\tuser\tfirst\t"
                                     "last\trecords\tchannels"));
    for (const SeriesRow& row : archive.series(recorder->id)) {
        printLine(stdout,
                  QStringList{QString::number(row.id), row.source, row.sourceName, row.importedAt,
                              row.host, row.user, row.firstTime, row.lastTime,
                              QString::number(row.sampleCount), channelList(row.channels)}
                      .join(QLatin1Char('\t')));
    }
    return kExitOk;
}

// verifyAnchors gets the report that verify made, so both calls have to come before the test of
// report.ok. Conflicts are printed whatever the outcome, and their number is not looked at for the
// exit status, which follows report.ok and the kinds of problem.
int runVerify(Archive& archive, const std::vector<ArchiveAnchor>& anchors) {
    VerifyReport report = archive.verify();
    archive.verifyAnchors(report, anchors);
    for (const ConflictRow& conflict : report.conflicts) {
        printLine(stdout, QStringLiteral("conflict: series %1, channel %2 at %3: %4 (stored %5)")
                              .arg(conflict.seriesId)
                              .arg(conflict.channel)
                              .arg(conflict.time)
                              .arg(static_cast<double>(conflict.value))
                              .arg(static_cast<double>(conflict.storedValue)));
    }
    if (!report.ok) {
        bool damaged = false;
        for (const VerifyProblem& problem : report.problems) {
            // One damaged entry among several changed ones is enough for kExitDamaged. The flag is
            // never cleared, so the order of the problems does not matter. With changed ones alone
            // the status is kExitFailure.
            damaged = damaged || problem.kind == VerifyProblemKind::Damaged;
            printLine(stdout,
                      (problem.kind == VerifyProblemKind::Damaged ? QStringLiteral("damaged: ")
                                                                  : QStringLiteral("changed: ")) +
                          problem.text);
        }
        printLine(stdout, report.problems.size() == 1
                              ? QStringLiteral("1 problem")
                              : QStringLiteral("%1 problems").arg(report.problems.size()));
        return damaged ? kExitDamaged : kExitFailure;
    }
    // Entries of an older form are checked as far as they go: said, so that nobody takes them
    // for covered as fully as the rest.
    const QString older = report.olderFormEntries > 0
                              ? QStringLiteral(", %1 older form").arg(report.olderFormEntries)
                              : QString();
    // Lets a check with anchors be told from one without: no anchors add nothing to the line, two
    // add ", 2 anchors" at its end.
    const QString anchorCount = anchors.empty() ? QString()
                                : anchors.size() == 1
                                    ? QStringLiteral(", 1 anchor")
                                    : QStringLiteral(", %1 anchors").arg(anchors.size());
    printLine(stdout,
              QStringLiteral("ok: %1 series, %2 samples, %3 audit entries, %4 conflicts%5%6")
                  .arg(report.seriesChecked)
                  .arg(report.samplesChecked)
                  .arg(report.auditEntriesChecked)
                  .arg(report.conflicts.size())
                  .arg(older, anchorCount));
    return kExitOk;
}

int runAudit(Archive& archive, const QCommandLineParser& parser) {
    const std::optional<QString> since =
        archiveTimeOption(parser.value(QStringLiteral("since")), false);
    if (!since)
        return usageError("archive", QStringLiteral("--since takes \"YYYY-MM-DD[ HH:MM:SS]\""));
    // The log keeps UTC in ISO form: "2026-03-01T08:00:00.000Z".
    QString sinceUtc = *since;
    // Turns 2026-03-01 08:00:00 into 2026-03-01T08:00:00, the log's own form up to the seconds. A
    // date alone has already been given 00:00:00, so --since 2026-03-01 asks from
    // 2026-03-01T00:00:00. No time zone is converted: the user's text is taken as UTC. An option
    // not given has no blank to replace and stays empty.
    sinceUtc.replace(QLatin1Char(' '), QLatin1Char('T'));
    const auto entries = archive.auditEntries(sinceUtc);
    if (!entries) {
        printLine(stderr, archive.errorText());
        return kExitFailure;
    }
    for (const AuditEntry& entry : *entries) {
        printLine(stdout, QStringList{entry.time, entry.host, entry.user, entry.kind,
                                      auditDetailsText(entry.details)}
                              .join(QLatin1Char('\t')));
    }
    return kExitOk;
}

int runMigrate(Archive& archive) {
    // Read before migrate runs, because the message needs the version the archive had until then.
    // An archive already at kArchiveSchemaVersion goes through migrate as well; only the message
    // differs.
    const int before = archive.schemaVersion();
    if (!archive.migrate()) {
        printLine(stderr, QStringLiteral("korvalo-cli archive: ") + archive.errorText());
        return kExitFailure;
    }
    printLine(
        stdout,
        before == kArchiveSchemaVersion
            ? QStringLiteral("schema version %1: up to date").arg(before)
            : QStringLiteral("schema version %1 -> %2").arg(before).arg(kArchiveSchemaVersion));
    return kExitOk;
}

} // namespace korvalo::cli::archive
