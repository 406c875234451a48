/*
 * Turns a port option into candidate ports, probes them in order through one shared LinkSession
 * and words the failure for the operator. searchPorts leaves the session open on the first port
 * that answers and otherwise closes it. Open errors gathered on the way travel in LinkOutcome to
 * linkFailureMessage, which picks the wording.
 */
#include "core/link/LinkSearch.h"

#include "core/link/LinkLogging.h"
#include "core/link/PortMap.h"

namespace korvalo {

namespace {
// As an option 4 means Auto, but as a candidate's portChoice it means COM5, so a candidate's
// number must not be passed back to linkCandidates.
constexpr int kAutoChoice = 4;
constexpr int kFixedPortCount = 4;
} // namespace

QList<PortCandidate> linkCandidates(int portChoice, const PortMap& ports) {
    QList<PortCandidate> candidates;
    if (portChoice == kAutoChoice) {
        // Numbers without a device stay in the list with an empty path; searchPorts uses that
        // emptiness to leave them out of the failures.
        for (int p = 0; p < kComPortCount; ++p)
            candidates.append({p, ports.devicePath(p + 1)});
    } else if (portChoice >= 0 && portChoice < kFixedPortCount) {
        candidates.append({portChoice, ports.devicePath(portChoice + 1)});
    }
    return candidates;
}

bool tryPort(LinkSession& session, const QString& devicePath, const RequestBuilder& probe,
             LineOpenError* openError) {
    LineOpenError error;
    const bool opened = session.open(devicePath, &error);
    if (!opened && openError)
        *openError = error;
    // A port that failed to open still takes its three tries, each failing at once.
    const bool answered = session.request(probe, kRetryPause).has_value();
    qCDebug(linkLog, "port \"%s\" %s%s%s, %s", qUtf8Printable(devicePath),
            opened ? "opened" : "not opened (", qUtf8Printable(opened ? QString() : error.message),
            opened ? "" : ")", answered ? "the recorder answers" : "no answer");
    return answered;
}

LinkOutcome searchPorts(LinkSession& session, const QList<PortCandidate>& candidates,
                        const RequestBuilder& probe, const std::function<void(int)>& beforeTry,
                        const std::function<bool()>& stop) {
    LinkOutcome outcome;
    for (const PortCandidate& candidate : candidates) {
        // Asked before the port is counted, so portsTried excludes the port at which the search
        // stopped.
        if (stop && stop())
            break;
        if (beforeTry)
            beforeTry(candidate.portChoice);
        ++outcome.portsTried;
        LineOpenError error;
        if (tryPort(session, candidate.devicePath, probe, &error)) {
            outcome.answered = candidate.portChoice;
            outcome.devicePath = candidate.devicePath;
            return outcome;
        }
        // A search over eight numbers would list every number without a device; a single
        // chosen port is worth naming even then.
        const bool worthNaming = !candidate.devicePath.isEmpty() || candidates.size() == 1;
        if (!error.message.isEmpty() && worthNaming)
            outcome.openFailures.append({candidate.portChoice, candidate.devicePath, error});
    }
    // The last port tried may have opened without answering, and its line would otherwise stay
    // open.
    session.close();
    return outcome;
}

namespace {
// The reason names the device; a port given by its path has no COM number to add.
QString failureLine(const PortOpenFailure& failure) {
    return failure.portChoice >= 0
               ? QStringLiteral("COM%1: %2").arg(failure.portChoice + 1).arg(failure.error.message)
               : failure.error.message;
}
} // namespace

QString linkTimeoutMessage(const QList<PortOpenFailure>& failures) {
    QString text = QStringLiteral("Link Timeout!");
    // This newline and the one before each failure leave a blank line under the heading.
    if (!failures.isEmpty())
        text += QLatin1Char('\n');
    for (const PortOpenFailure& failure : failures)
        text += QLatin1Char('\n') + failureLine(failure);
    return text;
}

QString linkFailureMessage(const LinkOutcome& outcome) {
    // Testing portsTried as well keeps the short form from hiding other ports that opened but
    // stayed silent.
    if (outcome.portsTried == 1 && outcome.openFailures.size() == 1 &&
        outcome.openFailures.front().error.heldByMonitor)
        return failureLine(outcome.openFailures.front());
    return linkTimeoutMessage(outcome.openFailures);
}

} // namespace korvalo
