#pragma once

#include "core/realtime/LiveBuffer.h"
#include "core/realtime/LiveLimits.h"
#include "core/realtime/LiveSheets.h"
#include "core/realtime/OnlineRecorder.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace korvalo {

// The work of a poll tick once the exchange is done: limit check, live buffer, live sheet, warn
// list, online recording and link state. Lives on the GUI thread with the window that shows it.
class LiveMonitor {
public:
    // recordFolder is where online-record files and the journal go.
    explicit LiveMonitor(const QString& recordFolder);

    // Columns of both sheets for the recorder type; empties them (the buffer keeps its samples).
    void setUpSheets(const QStringList& channelLabels, const QStringList& channelNames);
    // Both sheets' channel columns under these labels and their values in these units; the rows
    // stay (the buffer holds °C whatever they show).
    void showIn(const QStringList& channelLabels, const LiveUnits& units);

    LiveBuffer& buffer() { return m_buffer; }
    const LiveBuffer& buffer() const { return m_buffer; }
    LiveSheetModel& sheet() { return m_sheet; }
    LiveWarnModel& warnList() { return m_warn; }
    OnlineRecorder& recorder() { return m_recorder; }
    int channels() const { return static_cast<int>(m_names.size()); }

    // "Link Ok" below two failed ticks in a row, else "Link Error".
    QString linkStateText() const;

    struct TickReport {
        bool out = false;
        QString warn;
        OnlineRecorder::WriteReport files; // the online-record files this tick wrote
        OnlineRecorder::JournalState journal = OnlineRecorder::JournalState::Holds;
    };
    // A tick whose poll answered: values are the channel values of the reply (unrounded);
    // boxUnits are the units the limit texts were typed in.
    TickReport pollSucceeded(const std::vector<float>& values, const QStringList& upTexts,
                             const QStringList& downTexts, const QString& timeText,
                             const OnlineRecordHeader& header, const QDateTime& localNow,
                             const LiveUnits& boxUnits = {});
    // A tick whose poll failed three times.
    void pollFailed() { ++m_linkFailures; }

    // Writes the samples polled since the last file (the window unloads, or the online-record
    // dialog is about to empty the buffer).
    OnlineRecorder::WriteReport writePending(const OnlineRecordHeader& header,
                                             const QDateTime& localNow);
    // The online-record dialog's "Ok": pending samples to a file first, then the buffer is
    // emptied logically and the live sheet set up again.
    OnlineRecorder::WriteReport restartLiveBuffer(const OnlineRecordHeader& header,
                                                  const QDateTime& localNow);

private:
    LiveBuffer m_buffer;
    LiveSheetModel m_sheet;
    LiveWarnModel m_warn;
    OnlineRecorder m_recorder;
    QStringList m_labels;
    QStringList m_names;
    int m_linkFailures = 0;
};

} // namespace korvalo
