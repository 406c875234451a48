#pragma once

// The Analysis tab's review of a dataset: reviewDataset as korvalo-cli runs it, in the unit the
// tab shows, with the excursions counted in the dataset's own samples so that choosing one
// moves the chart to it whatever the range.

#include "core/analysis/DatasetReview.h"
#include "core/files/DataFile.h"

namespace korvalo {

struct UserRecord;

// What a worker thread reviews: copies, since the record may change while it runs.
struct TabReviewJob {
    DataFileContent dataset;
    analysis::AlarmProfile profile;
    analysis::RangeBounds bounds;
    analysis::AnalysisOptions options;
    bool fahrenheit = false;
    analysis::DatasetReview result;
};

// The dataset of the record as a file's content of its own.
DataFileContent snapshotOf(const UserRecord& u);

analysis::DatasetReview reviewForTab(const DatasetView& dataset,
                                     const analysis::AlarmProfile& profile,
                                     const analysis::RangeBounds& bounds,
                                     const analysis::AnalysisOptions& options, bool fahrenheit);

} // namespace korvalo
