#pragma once

// The release report of the window's dataset: judged by the profile and over the range the
// window has chosen, named in the archive when the archive holds the data.

#include "core/report/ReleaseReport.h"

#include <memory>

namespace korvalo {

struct AppServices;

// The profile and range the window's report covers.
struct ReleaseChoice {
    analysis::AlarmProfile profile;
    analysis::RangeBounds bounds;
};

// For now: the Custom profile of the dataset's limits, over the whole dataset.
ReleaseChoice windowReleaseChoice();

// The report of the state record's dataset, printed now.
std::unique_ptr<report::ReleaseReport> windowReleaseReport(const AppServices& services);

} // namespace korvalo
