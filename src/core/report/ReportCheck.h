#pragma once

// Whether the archive still holds what a release report was made from: its chain up to the
// report's anchor, the report's series, its data (the whole series, or the recorder's archived
// range, hashed again as it is stored now) and the audit entries of its signatures.

#include "core/report/ReportMetadata.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvalo {
class Archive;
}

namespace korvalo::report {

enum class ReportCheckOutcome {
    Ok,
    Changed,     // changes says what no longer matches
    NotArchived, // the report names no archived data: nothing to check
    Failed,      // the archive could not be read (error says why)
};

struct ReportCheckResult {
    ReportCheckOutcome outcome = ReportCheckOutcome::Ok;
    std::vector<QString> changes; // each what no longer matches, in the order checked
    QString error;
};

// The outcome NotArchived when the report's data came from no archive (its data source is
// neither "series" nor "recorder"): nothing to open an archive for. Empty otherwise.
std::optional<ReportCheckResult> resultWithoutArchive(const ReportMetadata& metadata);

ReportCheckResult checkReport(Archive& archive, const ReportMetadata& metadata);

} // namespace korvalo::report
