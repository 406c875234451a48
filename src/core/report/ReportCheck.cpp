/*
 * Compares a report's metadata with the archive in four steps: the audit chain, the series ids,
 * the data's hash and the signatures. A mismatch is added as a text and the check goes on, so one
 * run can list several; an archive that can't be read ends it at once. The outcome becomes Changed
 * only at the end, and only if nothing failed.
 */
#include "core/report/ReportCheck.h"

#include "core/archive/Archive.h"
#include "core/archive/ArchiveAnchors.h"
#include "core/archive/DatasetDigest.h"
#include "core/archive/Signature.h"

#include <algorithm>
#include <map>
#include <set>

namespace korvalo::report {

namespace {

const QString kSeries = QStringLiteral("series");
const QString kRecorder = QStringLiteral("recorder");

// Holds the state of one check. The steps share m_result and m_missingSeries, and a step returns
// false only when the check can't go on, not when it finds a mismatch.
class Checker {
public:
    Checker(Archive& archive, const ReportMetadata& metadata)
        : m_archive(archive), m_metadata(metadata) {}

    ReportCheckResult run() {
        if (auto outside = resultWithoutArchive(m_metadata))
            return *outside;
        // resultWithoutArchive has let only the two known sources through, so whatever is not a
        // series here is a recorder.
        const bool series = m_metadata.dataSource == kSeries;
        // The order matters: checkSeriesIds fills the set that checkSeries reads, and a false from
        // one step skips those after it.
        if (checkChain() && checkSeriesIds() && (series ? checkSeries() : checkRecorder()))
            checkSignatures();
        // A Failed outcome is kept, along with the changes found before the failure.
        if (m_result.outcome == ReportCheckOutcome::Ok && !m_result.changes.empty())
            m_result.outcome = ReportCheckOutcome::Changed;
        return m_result;
    }

private:
    void changed(const QString& text) { m_result.changes.push_back(text); }

    // Hashes the samples as loaded now. Case and surrounding spaces in the report's digest don't
    // count as a change.
    bool sameDigest(const ArchiveRange& range) const {
        return datasetSha256(viewOf(range.content))
                   .compare(m_metadata.dataSha256.trimmed(), Qt::CaseInsensitive) == 0;
    }

    // Returns false so that a step can end with "return failed()". The error text is taken at
    // once, before another archive call is made.
    bool failed() {
        m_result.outcome = ReportCheckOutcome::Failed;
        m_result.error = m_archive.errorText();
        return false;
    }

    // The chain from its start to the anchor (and to the newest signature, which may come
    // after it) holds together, and the anchored entry is the report's.
    bool checkChain() {
        qint64 last = 0;
        std::vector<ArchiveAnchor> anchors;
        if (!m_metadata.archiveAnchor.trimmed().isEmpty()) {
            // An anchor that doesn't read counts as a change, not a failure; the chain is then
            // walked only as far as the signatures need.
            const AnchorParse read = parseAnchorLine(m_metadata.archiveAnchor);
            if (!read.anchor) {
                changed(QStringLiteral("the report's archive anchor does not read: %1")
                            .arg(read.error));
            } else {
                anchors.push_back(*read.anchor);
                last = read.anchor->entryId;
            }
        }
        // With the anchor at entry 40 and signatures at 42 and 45, the walk goes up to 45.
        for (const ReportSignatureRef& signature : m_metadata.signatures)
            last = std::max(last, signature.entryId);
        // Neither an anchor nor a signature names an entry, so there is no part of the chain to
        // walk.
        if (last <= 0)
            return true;
        VerifyReport walked;
        m_archive.verifyAuditChainUpTo(walked, last);
        for (const VerifyProblem& problem : walked.problems)
            changed(QStringLiteral("the archive's chain up to the report's entries was "
                                   "changed: %1")
                        .arg(problem.text));
        // A second report keeps the walk's problems from being listed again as anchor problems.
        VerifyReport anchored;
        m_archive.verifyAnchors(anchored, anchors);
        for (const VerifyProblem& problem : anchored.problems) {
            // Damage ends the check with the problem's own text, so failed(), which takes the
            // archive's error text, is not used here.
            if (problem.kind == VerifyProblemKind::Damaged) {
                m_result.outcome = ReportCheckOutcome::Failed;
                m_result.error = problem.text;
                return false;
            }
            changed(QStringLiteral("the archive's chain does not hold the report's anchor (%1)")
                        .arg(problem.text));
        }
        return true;
    }

    bool checkSeriesIds() {
        for (qint64 id : m_metadata.seriesIds) {
            // Three answers: no value means the archive could not be read, false means the series
            // is gone, true means it is held.
            const std::optional<bool> held = m_archive.holdsSeries(id);
            if (!held)
                return failed();
            if (!*held) {
                changed(QStringLiteral("series %1 is no longer in the archive").arg(id));
                // Remembered so that checkSeries neither loads this series nor reports it twice.
                m_missingSeries.insert(id);
            }
        }
        return true;
    }

    bool checkSeries() {
        if (m_metadata.seriesIds.empty()) {
            changed(QStringLiteral("the report's data is a series, but it names none"));
            return true;
        }
        // Only the first id names the data that was hashed; any further ids have just been checked
        // for presence.
        const qint64 id = m_metadata.seriesIds.front();
        if (m_missingSeries.count(id) > 0)
            return true; // said above
        const std::optional<ArchiveRange> range = m_archive.loadSeriesSamples(id);
        if (!range)
            return failed();
        if (!sameDigest(*range)) {
            // A sample deleted leaves its time without a value on that channel.
            const QString lost =
                range->incompleteTimes == 1 ? QStringLiteral(" (1 sample time lost a value)")
                : range->incompleteTimes > 1
                    ? QStringLiteral(" (%1 sample times lost a value)").arg(range->incompleteTimes)
                    : QString();
            changed(QStringLiteral("series %1's samples no longer hash to the report's data "
                                   "SHA-256%2")
                        .arg(id)
                        .arg(lost));
        }
        return true;
    }

    bool checkRecorder() {
        // The metadata carries no recorder id, so the recorder is found by type and title
        // together. A renamed recorder therefore counts as missing.
        const std::vector<RecorderRow> recorders = m_archive.recorders();
        const auto found =
            std::find_if(recorders.begin(), recorders.end(), [this](const RecorderRow& row) {
                return row.typeName == m_metadata.recorderType &&
                       row.title == m_metadata.recorderTitle;
            });
        if (found == recorders.end()) {
            // An empty list alone may be an archive without recorders; only together with an error
            // text is it taken as a failed read.
            if (!m_archive.errorText().isEmpty() && recorders.empty())
                return failed();
            changed(QStringLiteral("the archive holds no recorder \"%1\" of type %2")
                        .arg(m_metadata.recorderTitle, m_metadata.recorderType));
            return true;
        }
        // The range texts go to the archive as the report wrote them, and the samples now stored
        // between them are hashed.
        const std::optional<ArchiveRange> range =
            m_archive.loadRange(found->id, m_metadata.rangeFrom, m_metadata.rangeTo);
        if (!range)
            return failed();
        if (!sameDigest(*range))
            changed(QStringLiteral("the samples of \"%1\" from %2 to %3 no longer hash to the "
                                   "report's data SHA-256")
                        .arg(m_metadata.recorderTitle, m_metadata.rangeFrom, m_metadata.rangeTo));
        return true;
    }

    // The last step, so it returns nothing: a failed read is left in m_result, where run() finds
    // it.
    void checkSignatures() {
        if (m_metadata.signatures.empty())
            return;
        const std::optional<std::vector<AuditEntry>> entries = m_archive.auditEntries();
        if (!entries) {
            failed();
            return;
        }
        // The map points into entries, which must stay alive and unchanged while it is used.
        std::map<qint64, const AuditEntry*> byId;
        for (const AuditEntry& entry : *entries)
            byId[entry.id] = &entry;
        // Each signature gives at most one change: the entry is missing, its hash differs, or,
        // only when the hash matches, the signed data has a problem.
        for (const ReportSignatureRef& signature : m_metadata.signatures) {
            const auto found = byId.find(signature.entryId);
            if (found == byId.end())
                changed(QStringLiteral("the signature of audit entry %1 is missing from the "
                                       "chain")
                            .arg(signature.entryId));
            else if (found->second->hash != signature.hash.toLower())
                changed(QStringLiteral("the signature of audit entry %1: the entry's hash is now "
                                       "%2, not %3")
                            .arg(signature.entryId)
                            .arg(found->second->hash, signature.hash));
            else if (const QString problem = signedDataProblem(m_archive, *found->second);
                     !problem.isEmpty())
                changed(problem);
        }
    }

    Archive& m_archive;
    // Both references are borrowed from the caller and must outlive the checker.
    const ReportMetadata& m_metadata;
    ReportCheckResult m_result;
    std::set<qint64> m_missingSeries;
};

} // namespace

std::optional<ReportCheckResult> resultWithoutArchive(const ReportMetadata& metadata) {
    // Needs no archive, so a caller can ask this before opening one; run() asks it again for
    // callers that did not.
    if (metadata.dataSource == kSeries || metadata.dataSource == kRecorder)
        return std::nullopt;
    ReportCheckResult result;
    result.outcome = ReportCheckOutcome::NotArchived;
    result.error = metadata.dataSource.isEmpty()
                       ? QStringLiteral("the report names no archived data")
                       : QStringLiteral("the report names no archived data (its data source is "
                                        "\"%1\")")
                             .arg(metadata.dataSource);
    return result;
}

ReportCheckResult checkReport(Archive& archive, const ReportMetadata& metadata) {
    // A new Checker for each call keeps changes and missing series from carrying over between
    // reports.
    return Checker(archive, metadata).run();
}

} // namespace korvalo::report
