/*
 * Passes downloads, files, online samples and audit entries from the windows to an ArchiveWriter,
 * and shows what goes wrong on status panel 1. The writer is made on first need by writer(), which
 * also fixes the chunk length that recordings use. Each online recording lives in m_online and
 * submits its chunks through a sink; the tickets of written chunks come back to chunkWritten(),
 * which drops recordings that are done. Stamps and report sources are looked up in the archive
 * directly, after the writer has tried what it holds.
 */
#include "ui/archive/ArchiveService.h"

#include "core/archive/ArchiveStamp.h"
#include "core/archive/ArchiveWriter.h"
#include "core/archive/AuditChain.h"
#include "core/archive/DatasetDigest.h"
#include "core/archive/RecordingChunkSetting.h"
#include "core/link/DownloadArchive.h"
#include "core/realtime/OnlineArchive.h"
#include "ui/shell/frmmdi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace korvalo {

ArchiveService::ArchiveService(frmmdi& main, std::function<ArchiveTargetChoice()> chooseTarget)
    : QObject(&main), m_main(main), m_chooseTarget(std::move(chooseTarget)) {}

ArchiveService::~ArchiveService() {
    // The main window is going away: what the writer says now is no longer shown.
    m_closing = true;
    // The sinks submit through m_writer, so recordings have to finish while it still exists.
    for (const auto& online : m_online) {
        if (!online->finished())
            online->finish();
    }
    // The writer's last try; what it wrote comes back as queued calls, taken here so that
    // the journals of written chunks go. The journals of the rest stay for the next start.
    m_writer.reset();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Only now, as the calls just delivered run chunkWritten(), which walks this list.
    m_online.clear();
}

void ArchiveService::setEnabled(bool enabled) {
    m_enabled = enabled;
}

ArchiveTargetChoice ArchiveService::target() const {
    return m_chooseTarget();
}

// Gives null when no archive is usable, so callers check it. The refusal is remembered, and the
// target is not asked for again here.
ArchiveWriter* ArchiveService::writer() {
    if (m_writer || m_targetRefused)
        return m_writer.get();
    const ArchiveTargetChoice choice = m_chooseTarget();
    if (!choice.target) {
        // A configuration that names no usable archive is said once; it does not change
        // within the session.
        m_targetRefused = true;
        report(QStringLiteral("Archive not used: %1").arg(choice.error));
        return nullptr;
    }
    m_writer = std::make_unique<ArchiveWriter>(*choice.target);
    const RecordingChunkSetting chunks = recordingChunkSetting(*choice.target);
    // Recordings take their chunk length from here, so writer() has to run before one is made.
    m_chunkMinutes = chunks.minutes;
    connect(m_writer.get(), &ArchiveWriter::seriesWritten, this,
            [this](quint64 ticket) { chunkWritten(ticket); });
    // Put off to the event loop, as the command that led here may clear panel 1 when it ends.
    if (!chunks.error.isEmpty())
        QTimer::singleShot(0, this, [this, text = chunks.error] { report(text); });
    connect(m_writer.get(), &ArchiveWriter::failed, this,
            [this](const QString& message, int unwritten) {
                report(QStringLiteral("Archive not written (%1 waiting, tried again every "
                                      "minute): %2")
                           .arg(unwritten)
                           .arg(message));
            });
    connect(m_writer.get(), &ArchiveWriter::recovered, this, [this] {
        if (m_closing)
            return;
        // Another message may stand on the panel by now; only our own is wiped. The comparison
        // needs m_problem, so that is cleared after it.
        if (m_main.statusPanel(1) == m_problem)
            m_main.setStatusPanel(1, QString());
        m_problem.clear();
    });
    return m_writer.get();
}

void ArchiveService::waitUntilTried() {
    if (m_writer)
        m_writer->waitUntilTried();
}

void ArchiveService::report(const QString& text) {
    if (m_closing)
        return;
    m_problem = text;
    m_main.setStatusPanel(1, text);
    emit failed(text);
}

// When the target was refused nothing is handed on, but the kept reason is shown again.
void ArchiveService::submit(ArchiveSeries series) {
    if (!m_enabled || series.isEmpty())
        return;
    if (ArchiveWriter* w = writer())
        w->submit(std::move(series));
    showProblemAgain();
}

void ArchiveService::showProblemAgain() {
    // While the archive fails, what is handed to it waits; the command that handed it clears
    // panel 1 as it ends, so the problem is shown again right after.
    if (m_problem.isEmpty())
        return;
    // Both conditions are tested again when the timer fires, since the writer may have recovered
    // in between.
    QTimer::singleShot(0, this, [this] {
        if (!m_problem.isEmpty() && !m_closing)
            m_main.setStatusPanel(1, m_problem);
    });
}

void ArchiveService::archiveDownload(const DownloadedDataset& dataset, const DownloadPort& port) {
    DownloadArchiveEntry entry = downloadArchiveEntry(dataset, port);
    submit(std::move(entry.series));
    // Sent after the series, and also when the series is empty and submit() dropped it.
    audit(entry.auditKind, entry.auditDetails);
}

void ArchiveService::archiveFile(const DatasetView& dataset, const QString& path,
                                 const QString& kind) {
    // Older archives hold "file" for both; a new series says which of the two brought it in.
    const QString source = kind == audit::kOpened  ? QStringLiteral("file opened")
                           : kind == audit::kSaved ? QStringLiteral("file saved")
                                                   : QStringLiteral("file");
    ArchiveSeries series = seriesFromDataset(dataset, source, QFileInfo(path).fileName());
    series.repeatKind = kind;
    submit(std::move(series));
}

// A finished recording can still be in the list, waiting for the writer; it is passed over so that
// no more samples are added to it.
OnlineArchive* ArchiveService::recording(const QString& recordingStart) {
    for (const auto& online : m_online) {
        if (!online->finished() && online->recordingStart() == recordingStart)
            return online.get();
    }
    return nullptr;
}

void ArchiveService::archiveOnlineSample(const QString& folder, const OnlineRecordHeader& header,
                                         const QString& recordingStart, const QString& time,
                                         const LiveValues& values) {
    if (!m_enabled)
        return;
    ArchiveWriter* w = writer();
    if (!w)
        return;
    OnlineArchive* online = recording(recordingStart);
    if (!online) {
        OnlineArchiveSink sink;
        // m_writer is looked up at each call and not captured, because the destructor resets it
        // while recordings still exist. An empty result tells the recording that nothing was
        // handed over.
        sink.submit = [this](ArchiveSeries series) -> std::optional<quint64> {
            if (!m_writer)
                return std::nullopt;
            return m_writer->submit(std::move(series));
        };
        sink.latest = [this](LatestPoll poll) {
            if (m_writer)
                m_writer->submitLatest(std::move(poll));
        };
        m_online.push_back(std::make_unique<OnlineArchive>(
            onlineArchiveJournalPath(folder, recordingStart), recordingStart,
            onlineRecordingKey(recordingStart, header.title), m_chunkMinutes, std::move(sink)));
        online = m_online.back().get();
        online->setJournalSyncToDisk(m_journalSyncToDisk);
    }
    online->add(header, time, values);
    showProblemAgain();
}

// Never creates a recording: a poll that fails before any sample has no chunk to end.
void ArchiveService::onlinePollFailed(const QString& recordingStart, const QString& now) {
    if (OnlineArchive* online = recording(recordingStart))
        online->cutIfOver(now);
}

void ArchiveService::endOnlineRecording(const QString& recordingStart) {
    if (OnlineArchive* online = recording(recordingStart))
        online->finish();
    chunkWritten(0); // a recording without a chunk waiting is done at once
}

// Tells each recording about the ticket, as the list does not say whose it is. Recordings that are
// done are destroyed afterwards, so a pointer from recording() must not be kept across this call.
void ArchiveService::chunkWritten(quint64 ticket) {
    for (const auto& online : m_online)
        online->written(ticket);
    std::erase_if(m_online, [](const auto& online) { return online->done(); });
}

int ArchiveService::recoverOnlineRecordings(const QString& folder) {
    // The test below asks writer() last: without journals no writer is made and no missing archive
    // is reported.
    const QStringList journals = onlineArchiveJournals(folder);
    // Without an archive the journals wait for a start that has one.
    if (journals.isEmpty() || !m_enabled || !writer())
        return 0;
    int samples = 0;
    for (const QString& path : journals) {
        OnlineArchiveSink sink;
        sink.submit = [this](ArchiveSeries series) -> std::optional<quint64> {
            if (!m_writer)
                return std::nullopt;
            return m_writer->submit(std::move(series));
        };
        OnlineArchive::NotRecovered why = OnlineArchive::NotRecovered::Unreadable;
        auto recovered = OnlineArchive::recover(path, m_chunkMinutes, std::move(sink), &why);
        if (!recovered && why == OnlineArchive::NotRecovered::InUse)
            continue; // another running program records into it
        if (!recovered) {
            report(QStringLiteral("The archive journal %1 could not be read; it is kept.")
                       .arg(QDir::toNativeSeparators(path)));
            continue;
        }
        // Counts polls handed over, not polls written. A recording still waiting joins m_online so
        // that chunkWritten() can finish it; one that is done is freed here.
        samples += recovered->handedPolls();
        if (!recovered->done())
            m_online.push_back(std::move(recovered));
    }
    return samples;
}

// Keeps a digest, not the data: once the dataset changes, its SHA-256 differs and it no longer
// counts as opened from the archive. A later range replaces the earlier one.
void ArchiveService::noteOpenedFromArchive(const DatasetView& dataset) {
    m_openedFromArchive = datasetSha256(dataset);
}

OutputStamp ArchiveService::outputStamp(const DatasetView& dataset) {
    const ArchiveTargetChoice choice = m_chooseTarget();
    if (!choice.target || !choice.target->stampOutputs || dataset.SampleCount < 1)
        return {};
    if (m_writer)
        m_writer->waitUntilTried();
    // The data's SHA-256 once: it tells a range opened from the archive and is the stamp's.
    const QString digest = datasetSha256(dataset);
    const bool fromArchive = !m_openedFromArchive.isEmpty() && digest == m_openedFromArchive;
    const StampLookup found = lookUpOutputStamp(*choice.target, digest, fromArchive);
    // Set directly and not through report(): a failed look-up is not a writing problem, so it must
    // not be kept and shown again.
    if (!found.problem.isEmpty())
        m_main.setStatusPanel(1, QStringLiteral("Output not stamped: %1").arg(found.problem));
    return found.stamp;
}

report::ReportSource ArchiveService::reportSource(const DatasetView& dataset) {
    const ArchiveTargetChoice choice = m_chooseTarget();
    if (!choice.target || dataset.SampleCount < 1)
        return {};
    if (m_writer)
        m_writer->waitUntilTried();
    const QString digest = datasetSha256(dataset);
    // A range from the archive is found by recorder, title and its first and last sample times;
    // with a SampleCount of 5 the last is index 4, hence the check for at least one sample above.
    // Other data is found by its digest.
    const report::ReportSourceLookup found =
        !m_openedFromArchive.isEmpty() && digest == m_openedFromArchive
            ? report::lookUpReportRange(*choice.target, dataset.RecorderName, dataset.DataTitle,
                                        dataset.SampleTime.front(),
                                        dataset.SampleTime[size_t(dataset.SampleCount - 1)])
            : report::lookUpReportSeries(*choice.target, digest, dataset.RecorderName,
                                         dataset.DataTitle);
    if (!found.problem.isEmpty())
        m_main.setStatusPanel(
            1, QStringLiteral("Report not named in the archive: %1").arg(found.problem));
    return found.source;
}

void ArchiveService::audit(const QString& kind, const QJsonObject& details) {
    if (!m_enabled)
        return;
    if (ArchiveWriter* w = writer())
        w->submitAudit(kind, details);
    showProblemAgain();
}

} // namespace korvalo
