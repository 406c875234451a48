/*
 * Carries one answered poll through the limit check, the live sheet, the warn list and the
 * recorder, in that order. The sheet appends to the shared buffer itself, so the buffer is never
 * pushed to here. Failed polls only raise a counter, which the next answered one resets.
 */
#include "core/realtime/LiveMonitor.h"

namespace korvalo {

LiveMonitor::LiveMonitor(const QString& recordFolder)
    : m_sheet(m_buffer), m_recorder(recordFolder) {}

void LiveMonitor::setUpSheets(const QStringList& channelLabels, const QStringList& channelNames) {
    m_labels = channelLabels;
    m_names = channelNames;
    m_sheet.setUp(channelLabels);
    m_warn.setUp(channelLabels);
}

void LiveMonitor::showIn(const QStringList& channelLabels, const LiveUnits& units) {
    m_labels = channelLabels;
    // m_names stays as setUpSheets left it, so warn messages keep those names under new labels.
    m_sheet.showIn(channelLabels, units);
    m_warn.showIn(channelLabels, units);
}

QString LiveMonitor::linkStateText() const {
    return m_linkFailures < 2 ? QStringLiteral("Link Ok") : QStringLiteral("Link Error");
}

LiveMonitor::TickReport
LiveMonitor::pollSucceeded(const std::vector<float>& values, const QStringList& upTexts,
                           const QStringList& downTexts, const QString& timeText,
                           const OnlineRecordHeader& header, const QDateTime& localNow,
                           const LiveUnits& boxUnits) {
    TickReport report;
    std::vector<float> channelValues = values;
    // One value per channel name: missing ones become 0 and are checked as such, surplus ones are
    // dropped.
    channelValues.resize(m_names.size(), 0.0f);
    // Checked before rounding: 25.00390625 is above a limit of 25 although it is stored as 25.
    const LimitCheck check = checkLiveLimits(channelValues, upTexts, downTexts, m_names, boxUnits);
    report.out = check.out;
    report.warn = check.message;

    LiveValues stored{};
    for (size_t i = 0; i < channelValues.size() && i < stored.size(); ++i)
        stored[i] = liveStoredValue(channelValues[i]);
    m_sheet.append(timeText, stored);
    // Follows the sheet's append, so count() already includes this sample and is its number.
    if (check.out)
        m_warn.append(m_buffer.count(), timeText, stored, check.message);

    report.journal = m_recorder.add(header, timeText, stored);
    if (m_recorder.recordLen() >= kOnlineRecordBatch)
        report.files = m_recorder.writeFiles(header, localNow);
    m_linkFailures = 0;
    return report;
}

OnlineRecorder::WriteReport LiveMonitor::writePending(const OnlineRecordHeader& header,
                                                      const QDateTime& localNow) {
    return m_recorder.writeFiles(header, localNow);
}

OnlineRecorder::WriteReport LiveMonitor::restartLiveBuffer(const OnlineRecordHeader& header,
                                                           const QDateTime& localNow) {
    // The pending samples are written before the buffer is emptied.
    OnlineRecorder::WriteReport report = m_recorder.writeFiles(header, localNow);
    m_buffer.clearLogically();
    m_sheet.setUp(m_labels);
    return report;
}

} // namespace korvalo
