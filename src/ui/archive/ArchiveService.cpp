#include "ui/archive/ArchiveService.h"

#include "core/archive/ArchiveEvents.h"
#include "core/archive/ArchiveStamp.h"
#include "core/archive/ArchiveWriter.h"
#include "core/archive/AuditChain.h"
#include "ui/shell/frmmdi.h"

#include <QFileInfo>
#include <QTimer>

namespace korvalo {

ArchiveService::ArchiveService(frmmdi& main, std::function<ArchiveTargetChoice()> chooseTarget)
    : QObject(&main), m_main(main), m_chooseTarget(std::move(chooseTarget)) {}

ArchiveService::~ArchiveService() = default;

void ArchiveService::setEnabled(bool enabled) {
    m_enabled = enabled;
}

ArchiveTargetChoice ArchiveService::target() const {
    return m_chooseTarget();
}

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
    connect(m_writer.get(), &ArchiveWriter::failed, this,
            [this](const QString& message, int unwritten) {
                report(QStringLiteral("Archive not written (%1 waiting, tried again every "
                                      "minute): %2")
                           .arg(unwritten)
                           .arg(message));
            });
    connect(m_writer.get(), &ArchiveWriter::recovered, this, [this] {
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
    m_problem = text;
    m_main.setStatusPanel(1, text);
    emit failed(text);
}

void ArchiveService::submit(ArchiveSeries series) {
    if (!m_enabled || series.samples.empty())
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
    QTimer::singleShot(0, this, [this] {
        if (!m_problem.isEmpty())
            m_main.setStatusPanel(1, m_problem);
    });
}

void ArchiveService::archiveDownload(const DatasetView& dataset, const QString& port,
                                     int segmentFrom, int segmentTo) {
    submit(downloadedSeries(dataset, port));
    audit(QStringLiteral("download"), downloadAuditDetails(dataset, port, segmentFrom, segmentTo));
}

void ArchiveService::archiveFile(const DatasetView& dataset, const QString& path) {
    submit(seriesFromDataset(dataset, QStringLiteral("file"), QFileInfo(path).fileName()));
}

void ArchiveService::archiveOnlineSample(const OnlineRecordHeader& header,
                                         const QString& recordingStart, const QString& time,
                                         const LiveValues& values) {
    DatasetView view;
    view.DataTitle = header.title;
    view.RecorderName = header.recorderName;
    view.ChannelCount = std::min(header.channels, kUsedChannels);
    view.ChannelInfo = header.channelInfo;
    view.SampleCount = 1;
    const QString times[1] = {time};
    std::array<float, kChannelSlots> row{};
    for (int slot = 0; slot < view.ChannelCount; ++slot)
        row[static_cast<size_t>(slot)] = values[static_cast<size_t>(slot)];
    const std::array<float, kChannelSlots> rows[1] = {row};
    view.SampleTime = times;
    view.SampleValue = rows;
    ArchiveSeries series = seriesFromDataset(view, QStringLiteral("online"), recordingStart);
    series.recording =
        QStringLiteral("online %1 %2 %3").arg(recordingStart, archiveHostName(), header.title);
    submit(std::move(series));
}

void ArchiveService::noteOpenedFromArchive(const DatasetView& dataset) {
    m_openedFromArchive = datasetRecordsSha256(dataset);
}

OutputStamp ArchiveService::outputStamp(const DatasetView& dataset) {
    const ArchiveTargetChoice choice = m_chooseTarget();
    if (!choice.target || !choice.target->stampOutputs || dataset.SampleCount < 1)
        return {};
    if (m_writer)
        m_writer->waitUntilTried();
    const bool fromArchive =
        !m_openedFromArchive.isEmpty() && datasetRecordsSha256(dataset) == m_openedFromArchive;
    const StampLookup found = lookUpOutputStamp(*choice.target, dataset, fromArchive);
    if (!found.problem.isEmpty())
        m_main.setStatusPanel(1, QStringLiteral("Output not stamped: %1").arg(found.problem));
    return found.stamp;
}

void ArchiveService::audit(const QString& kind, const QJsonObject& details) {
    if (!m_enabled)
        return;
    if (ArchiveWriter* w = writer())
        w->submitAudit(kind, details);
    showProblemAgain();
}

} // namespace korvalo
