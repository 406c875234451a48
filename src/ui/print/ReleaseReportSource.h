#pragma once

// The release report of the window's dataset: judged by the profile and over the range the
// window has chosen, named in the archive when the archive holds the data.

#include "core/report/ReleaseReport.h"

#include <memory>

namespace korvalo {

struct AppServices;
class frmdisplay;

// The profile and range the window's report covers.
struct ReleaseChoice {
    analysis::AlarmProfile profile;
    analysis::RangeBounds bounds;
};

// What the historical window's Analysis tab has chosen; without the window, the Custom profile
// of the dataset's limits over the whole dataset.
ReleaseChoice windowReleaseChoice(const frmdisplay* window);

// The report of the state record's dataset under choice, printed now.
std::unique_ptr<report::ReleaseReport> windowReleaseReport(const AppServices& services,
                                                           const ReleaseChoice& choice);

} // namespace korvalo
