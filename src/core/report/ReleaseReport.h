#pragma once

// Everything a release report is drawn from, made once for the window and korvalo-cli: the
// review of the analysed range under the profile, the chart's samples and the values the
// footer and the XMP metadata carry.

#include "core/analysis/AlarmProfile.h"
#include "core/analysis/AnalysedRange.h"
#include "core/analysis/DatasetReview.h"
#include "core/print/ReleaseReportLayout.h"
#include "core/report/ReportMetadata.h"
#include "core/report/ReportSource.h"

#include <QDateTime>

#include <memory>

namespace korvalo::report {

struct ReleaseReport {
    bool ok = true; // false: the bounds are set and a time text is not in the range's form
    analysis::AlarmProfile profile;
    analysis::DatasetReview review;
    std::unique_ptr<analysis::RangedDataset> ranged; // the analysed range, for the chart
    bool fahrenheit = false;             // temperatures shown in °F (computed and stored in °C)
    print::ReleaseReportContent content; // points into review
    ReleaseReport() = default;
    ReleaseReport(const ReleaseReport&) = delete;
    ReleaseReport& operator=(const ReleaseReport&) = delete;
};

// A time of printing as the metadata writes it, in UTC ("yyyy-MM-ddTHH:mm:ssZ"); and now.
QString printedAtText(const QDateTime& time);
QString printedAtNow();

// The report of `whole` (the whole dataset it is made from: the file, the series or the
// recorder's archived range) over the range `bounds`, judged by `profile`, named in the
// archive as `source` says. printedAt as printedAtNow() gives it. For a recorder's range the
// samples within bounds are the whole dataset. With fahrenheit the temperatures are shown in
// °F, as the window shows them; the data's SHA-256 stays that of the stored values.
std::unique_ptr<ReleaseReport>
makeReleaseReport(const DatasetView& whole, const analysis::AlarmProfile& profile,
                  const analysis::RangeBounds& bounds, const ReportSource& source,
                  const QString& printedAt, double activationEnergyKj, bool fahrenheit = false);

// The details of the "report" audit entry of a printed report of archived data.
QJsonObject reportAuditDetails(const ReportMetadata& metadata, const QString& printedTo);

} // namespace korvalo::report
