/*
 * Gathers what a release report needs and has report::makeReleaseReport build it from the state
 * record. windowReleaseChoice supplies the profile and the range; windowReleaseReport adds the
 * dataset's source in the archive, the print time and the signed records. With neither a
 * reportSource service nor an archive target, the report is still made, from a default source.
 */
#include "ui/print/ReleaseReportSource.h"

#include "core/archive/DatasetDigest.h"
#include "core/archive/Signature.h"
#include "core/report/ReportSignatures.h"
#include "core/state/User.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/AppServices.h"

namespace korvalo {

ReleaseChoice windowReleaseChoice(const frmdisplay* window) {
    if (window && window->analysis())
        return {window->analysis()->chosenProfile(), window->analysis()->chosenRange()};
    return {analysis::customProfile(user().AnalysisLimits), {}};
}

std::unique_ptr<report::ReleaseReport> windowReleaseReport(const AppServices& services,
                                                           const ReleaseChoice& choice) {
    const UserRecord& data = user();
    const DatasetView whole = viewOf(data);
    report::ReportSource source;
    // A reportSource service takes precedence over the archive. Otherwise the series is looked up
    // by the dataset's digest, recorder name and title; an empty dataset skips the lookup.
    if (services.reportSource) {
        source = services.reportSource();
    } else if (services.archiveTarget && whole.SampleCount > 0) {
        const ArchiveTargetChoice target = services.archiveTarget();
        if (target.target)
            source = report::lookUpReportSeries(*target.target, datasetSha256(whole),
                                                whole.RecorderName, whole.DataTitle)
                         .source;
    }
    std::unique_ptr<report::ReleaseReport> made = report::makeReleaseReport(
        whole, choice.profile, choice.bounds, source,
        services.localNow ? report::printedAtText(services.localNow()) : report::printedAtNow(),
        data.AnalysisActivationEnergy, data.Fahrenheit != kFalse, data.Calibration);
    made->content.printChannel = data.PrintChannel;
    // Signatures and notes of the data, wherever the archive holds it.
    if (services.archiveTarget && whole.SampleCount > 0) {
        // The target is asked for here as well, because the branch above does not run when
        // reportSource has named the series.
        const ArchiveTargetChoice target = services.archiveTarget();
        if (target.target)
            report::addSignedRecords(*made, readAuditEntries(*target.target));
    }
    return made;
}

} // namespace korvalo
