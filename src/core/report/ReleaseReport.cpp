/*
 * Puts one report together in a fixed order: the ranged samples, the review and its verdict, the
 * optional change to °F, then the metadata and the printed content. The review judges the stored
 * values first, so the unit shown can't affect the verdict. The metadata filled here is also what
 * reportAuditDetails turns into JSON for the audit entry.
 */
#include "core/report/ReleaseReport.h"

#include "core/analysis/Fahrenheit.h"
#include "core/analysis/SampleDurations.h"
#include "core/analysis/Verdict.h"
#include "core/archive/AuditChain.h"
#include "core/archive/DatasetDigest.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace korvalo::report {

QString printedAtText(const QDateTime& time) {
    // The quoted Z is literal text, so the time must be in UTC before it is formatted: 12:22:16 at
    // UTC+1 becomes 11:22:16Z.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

QString printedAtNow() {
    return printedAtText(QDateTime::currentDateTimeUtc());
}

std::unique_ptr<ReleaseReport>
makeReleaseReport(const DatasetView& whole, const analysis::AlarmProfile& profile,
                  const analysis::RangeBounds& bounds, const ReportSource& source,
                  const QString& printedAt, double activationEnergyKj, bool fahrenheit) {
    auto report = std::make_unique<ReleaseReport>();
    report->profile = profile;
    // Made before the review because the recorder case needs its view. Bounds that don't read skip
    // that case, and the report is still filled but ends with ok false.
    report->ranged = std::make_unique<analysis::RangedDataset>(whole, bounds);
    // A recorder's archived samples are named by their range: part of them is the archive's
    // samples of that part, and the report is of that part alone.
    if (source.dataSource == QLatin1String("recorder") && bounds.any() && report->ranged->ok())
        return makeReleaseReport(report->ranged->view(), profile, {}, source, printedAt,
                                 activationEnergyKj, fahrenheit);
    analysis::AnalysisOptions base;
    base.daily = true;
    base.activationEnergyKj = activationEnergyKj;
    report->review = analysis::reviewDataset(whole, profile, bounds, base);
    report->ok = report->review.ok && report->ranged->ok();
    report->fahrenheit = fahrenheit;
    // Runs after the review, so limits are compared in °C and only then rewritten: a limit of 8 °C
    // is shown as 46.4 °F. Reasons in other units keep their limit.
    if (fahrenheit) {
        analysis::toFahrenheit(report->review.analysis);
        if (report->review.verdict)
            for (analysis::VerdictReason& reason : report->review.verdict->reasons)
                if (analysis::isTemperatureUnit(reason.unit)) {
                    reason.limit = analysis::celsiusToFahrenheit(reason.limit);
                    reason.unit = analysis::fahrenheitUnit();
                }
    }

    ReportMetadata& m = report->content.metadata;
    m.version = QStringLiteral(KORVALO_VERSION_TEXT);
    m.printedAt = printedAt;
    m.login = archiveUserName();
    m.host = archiveHostName();
    m.recorderType = whole.RecorderName;
    m.recorderTitle = whole.DataTitle;
    m.rangeFrom = report->review.range.from.value_or(QString());
    m.rangeTo = report->review.range.to.value_or(QString());
    m.profile = profile.name;
    // Hashes the dataset passed in, not the reviewed range, because checkReport hashes the same
    // whole series or recorder range again.
    m.dataSha256 = datasetSha256(whole);
    // Otherwise these three stay empty, which resultWithoutArchive reads as not archived.
    if (source.archived()) {
        m.dataSource = source.dataSource;
        m.seriesIds = source.seriesIds;
        m.archiveAnchor = source.anchor;
    }
    report->content.description = source.description;
    // Points into the same heap object, so the content must not outlive the report.
    report->content.review = &report->review;
    if (report->ok) {
        const DatasetView& range = report->ranged->view();
        const analysis::SampleDurations durations =
            analysis::sampleDurations(range.SampleTime.first(size_t(range.SampleCount)));
        // The interval shown is the last duration in the range; with fewer than two samples it is
        // left unset.
        if (durations.known && range.SampleCount >= 2)
            report->content.interval = analysis::verdictDurationText(durations.seconds.back());
    }
    return report;
}

QJsonObject reportAuditDetails(const ReportMetadata& metadata, const QString& printedTo) {
    QJsonArray ids;
    for (qint64 id : metadata.seriesIds)
        ids.append(id);
    return {{QStringLiteral("data_sha256"), metadata.dataSha256},
            {QStringLiteral("recorder"), metadata.recorderTitle},
            {QStringLiteral("type"), metadata.recorderType},
            {QStringLiteral("from"), metadata.rangeFrom},
            {QStringLiteral("to"), metadata.rangeTo},
            {QStringLiteral("profile"), metadata.profile},
            {QStringLiteral("series"), ids},
            {QStringLiteral("file"), printedTo}};
}

} // namespace korvalo::report
