#include "ui/link/ReadDataCommand.h"

#include "core/analysis/RecorderLimits.h"
#include "ui/archive/ArchiveService.h"

#include "core/link/DeviceTable.h"
#include "core/link/DownloadArchive.h"
#include "core/link/DownloadClock.h"
#include "core/link/DownloadDataset.h"
#include "core/link/DownloadRun.h"
#include "core/link/LinkThread.h"
#include "core/link/ReadData.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/history/frmdisplay.h"
#include "ui/link/LinkService.h"
#include "ui/link/frmhistorytime.h"
#include "ui/realtime/frmrealtime.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/frmmdi.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

namespace korvalo {

namespace {

const QString kWarnTitle = QStringLiteral("Warnning");

// One Read Data from the status read to the filled dataset. The requests run as jobs on the
// link thread; the poll timer stays stopped from the first step to the last on every path.
class ReadDataRun : public QObject {
public:
    // The main window is the parent, so a run still waiting for a job is destroyed along with it.
    ReadDataRun(frmmdi& main, frmrealtime* window)
        : QObject(&main), m_main(main), m_window(window) {}

    void start() {
        linkService(m_main).setReadingData(true);
        m_main.setStatusPanel(1, QStringLiteral("Read Data"));
        if (m_window)
            m_window->stopPollTimer();
        // What the job needs from the window is read now, on the GUI thread.
        if (m_window) {
            m_source.title = m_window->Text6()->text();
            for (int c = 1; c <= 4; ++c) {
                if (m_window->Check1(c - 1) && m_window->Check1(c - 1)->isChecked())
                    m_source.channels.push_back(c);
            }
        }
        m_source.type = recorderType(user().DeviceType);
        const std::vector<int> channels = m_source.channels;
        linkThread(m_main).post<ReadDataPlanning>(
            this,
            [channels](LinkSession& session, LinkJobContext&) {
                return planReadData(
                    [&](const RequestBuilder& build) { return session.request(build); },
                    [&](const RecorderStatus&) {
                        // A copy: the job keeps its own channels for any later call.
                        return channels; // NOLINT(performance-no-automatic-move)
                    },
                    recorderClockNow);
            },
            [this](const ReadDataPlanning& planning) { planned(planning); });
    }

private:
    // Between the two link-thread jobs: the segment dialog, here on the GUI thread.
    void planned(const ReadDataPlanning& planning) {
        switch (planning.outcome) {
        case ReadDataPlanning::Outcome::LinkTimeout:
            dialogs().message(&m_main, QStringLiteral("Link Timeout!"), kWarnTitle);
            finish(false);
            return;
        case ReadDataPlanning::Outcome::NoData:
            dialogs().message(&m_main, QStringLiteral("No Data"), applicationTitle());
            finish(false);
            return;
        case ReadDataPlanning::Outcome::Planned:
            break;
        }
        m_plan = planning.plan;
        storeSegmentDirectory(m_plan, user());
        frmhistorytime dialog(m_main.services(), segmentPromptText(m_plan), &m_main);
        m_main.services().runSegmentDialog(dialog);
        const std::optional<SegmentChoice> choice = dialog.choice();
        if (!choice) {
            finish(false);
            return;
        }
        user().SegmentFrom = static_cast<int16_t>(choice->from);
        user().SegmentTo = static_cast<int16_t>(choice->to);
        readSegments(choice->from, choice->to);
    }

    // What the read job hands back: the download and the device it came from.
    struct SegmentsRead {
        ReadDataResult result;
        QString device;
    };

    void readSegments(int from, int to) {
        const DownloadPlan plan = m_plan;
        m_steps = to - from + 1;
        m_main.setProgress(blockProgressPercent(0, m_steps));
        linkThread(m_main).post<SegmentsRead>(
            this,
            [plan, source = m_source, from, to](LinkSession& session, LinkJobContext& context) {
                ReadDataResult result = readChosenSegments(
                    [&](const RequestBuilder& build) { return session.request(build); }, plan,
                    source, from, to, [&](int step, int) { context.progress(step); },
                    [&] { return context.cancelled(); },
                    [&](std::chrono::milliseconds pause) {
                        session.packets().clock().pause(pause);
                    });
                return SegmentsRead{std::move(result), session.devicePath()};
            },
            [this](const SegmentsRead& read) { segmentsRead(read.result, read.device); },
            [this](int step) { m_main.setProgress(blockProgressPercent(step, m_steps)); });
    }

    void segmentsRead(const ReadDataResult& result, const QString& device) {
        switch (result.outcome) {
        case ReadDataResult::Outcome::LinkTimeout:
            dialogs().message(&m_main, QStringLiteral("Link Timeout!"), kWarnTitle);
            finish(false);
            return;
        case ReadDataResult::Outcome::NoData:
            // The chosen segments held only words the recorder is overwriting.
            dialogs().message(&m_main, QStringLiteral("No Data"), applicationTitle());
            finish(false);
            return;
        case ReadDataResult::Outcome::Cancelled:
            finish(false);
            return;
        case ReadDataResult::Outcome::Done:
            break;
        }
        const DownloadedDataset& dataset = result.dataset;
        storeDownload(dataset, user());
        analysis::limitsAfterDownload(user());
        m_main.archive().archiveDownload(
            dataset, {QStringLiteral("COM%1").arg(user().PortChoice + 1), device});
        m_main.unloadHistoryWindow();
        m_main.loadHistoryWindow();
        m_main.applyCommandEvent(CommandEvent::ReadDataSucceeded);
        finish(true, dataset.skipped > 0 ? skippedRecordsText(dataset.skipped) : QString());
    }

    Dialogs& dialogs() { return *m_main.services().dialogs; }

    // note: what panel 1 shows once the last step has cleared it.
    void finish(bool succeeded, const QString& note = QString()) {
        // Common end of a run, reached from both result handlers, so whatever start() switched on
        // or off is put back here.
        m_main.clearProgress();
        if (m_window)
            m_window->startPollTimer();
        m_main.setStatusPanel(1, QString());
        if (!note.isEmpty())
            m_main.setStatusPanel(1, note);
        // The flag is cleared before the signal, so a slot may start the next Read Data at once.
        // deleteLater() only queues the deletion, so the run still exists while the slots are
        // called.
        LinkService& service = linkService(m_main);
        service.setReadingData(false);
        deleteLater();
        emit service.readDataFinished(succeeded);
    }

    frmmdi& m_main;
    // Becomes null if the live window is closed during the download, hence the test before each
    // use.
    QPointer<frmrealtime> m_window;
    DownloadSource m_source;
    DownloadPlan m_plan;
    int m_steps = 1;
};

} // namespace

void readCommand(frmmdi& main) {
    // One download at a time: a second Read Data while one runs is ignored.
    if (linkService(main).readingData())
        return;
    // The cast gives null when no live window is open, and the run then goes on without one.
    // Nobody keeps the pointer to the run, as it deletes itself in finish().
    auto* window = qobject_cast<frmrealtime*>(main.realtimeWindow());
    (new ReadDataRun(main, window))->start();
}

} // namespace korvalo
