#pragma once

// Whether the archive still holds what a release report was made from: its chain up to the
// report's anchor, the report's series, its data (the whole series, or the recorder's archived
// range, hashed again as it is stored now) and the audit entries of its signatures.

#include "core/report/ReportMetadata.h"

#include <QString>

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

ReportCheckResult checkReport(Archive& archive, const ReportMetadata& metadata);

} // namespace korvalo::report
