/*
 * Runs the configured recorders: tick() or pollAllOnce() sends polls through post() to each
 * recorder's link thread, and the result comes back to polled(). That stores the values through
 * the recorder's OnlineArchive and lets the alarm engine judge them. All online archives hand
 * their chunks to one ArchiveWriter, whose tickets come back through chunkWritten(). start() has
 * to succeed before anything is polled, and after stop() the monitor polls no more.
 */
#include "monitor/Monitor.h"

#include "core/archive/Archive.h"
#include "core/archive/ArchiveLocations.h"
#include "core/archive/ArchiveWriter.h"
#include "core/archive/RecordingChunkSetting.h"
#include "core/link/LinkThread.h"
#include "core/link/PortMap.h"
#include "core/monitor/ArchiveAlarmStore.h"
#include "core/monitor/MonitorLogging.h"
#include "core/realtime/LiveLimits.h"
#include "core/realtime/OnlineArchive.h"
#include "core/state/DateTimeText.h"
#include "monitor/RecorderPoll.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <algorithm>

namespace korvalo::monitor {

// With "/var/lib/a:/var/lib/b" in the variable, the folder is "/var/lib/a".
QString monitorStateFolder() {
    const QString state = qEnvironmentVariable("STATE_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    QString folder = state.isEmpty() ? archiveDataFolder() : state;
    QDir().mkpath(folder);
    return folder;
}

ArchiveTargetChoice monitorArchiveTarget(const MonitorConfig& config) {
    // A STATE_DIRECTORY that is set but empty counts as not set, as in monitorStateFolder().
    if (config.archive.isEmpty() && !qEnvironmentVariableIsEmpty("STATE_DIRECTORY")) {
        ArchiveTarget target;
        target.path = QDir(monitorStateFolder()).filePath(QStringLiteral("korvalo-archive.sqlite"));
        return {target, {}};
    }
    return chooseArchiveTarget(config.archive);
}

// What one recorder keeps between polls. m_recorders holds it by pointer, so the address that
// post() captures stays the same while the vector grows.
struct Monitor::Recorder {
    RecorderConfig config;
    RecorderType type;
    QString devicePath;
    int channels = 0;
    // Filled once in start() and passed along with every stored poll.
    OnlineRecordHeader header;
    std::unique_ptr<LinkThread> link;
    std::unique_ptr<OnlineArchive> online;
    QDateTime nextPoll;
    // Set once the limits come from a profile or from the recorder itself; until then each poll
    // asks for them too.
    bool limitsKnown = false;
    bool waiting = false; // a poll is on its link thread
};

namespace {

// The name becomes part of a file name, where a slash would mean a folder: "Hall/2" gives
// "Hall-2".
QString journalStem(const QString& name) {
    QString stem = name;
    stem.replace(QLatin1Char('/'), QLatin1Char('-'));
    return stem;
}

} // namespace

// The clock is kept by reference, so it has to outlive the monitor. Nothing is opened before
// start().
Monitor::Monitor(Setup setup, MonitorClock& clock) : m_setup(std::move(setup)), m_clock(clock) {}

Monitor::~Monitor() {
    stop();
}

// Builds the parts in the order they need each other: archive, alarm store, engine, delivery,
// writer, then the recovered journals and the recorders. When the archive fails, m_engine stays
// null, which is what tick() and pollAllOnce() check before they do anything.
bool Monitor::start(QString* error) {
    m_alarmArchive = std::make_unique<Archive>(m_setup.archive);
    if (!m_alarmArchive->open() || m_alarmArchive->state() != ArchiveState::Ready) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_setup.archive.describe(),
                                                  m_alarmArchive->errorText());
        return false;
    }
    m_store = std::make_unique<ArchiveAlarmStore>(*m_alarmArchive);
    m_engine = std::make_unique<AlarmEngine>(m_clock, *m_store, m_setup.config.silentAfterPolls);
    // The delivery takes the engine as its acknowledger, so the engine is made first and learns of
    // the delivery afterwards through setDelivery().
    m_delivery = m_setup.makeDelivery(m_setup.config.notify, m_clock, *m_store, m_engine.get());
    m_engine->setDelivery(*m_delivery);

    const RecordingChunkSetting chunks = recordingChunkSetting(m_setup.archive);
    // Needed before the journals are recovered, because they and the new recordings use the same
    // chunk length. An error in the setting is only logged; the start goes on with the minutes
    // returned.
    m_chunkMinutes = chunks.minutes;
    if (!chunks.error.isEmpty())
        qCWarning(monitorLog, "%s", qUtf8Printable(chunks.error));
    m_writer = std::make_unique<ArchiveWriter>(m_setup.archive);
    if (m_setup.archiveOpenHook)
        m_writer->setOpenHook(m_setup.archiveOpenHook);
    m_writer->setRetryInterval(m_setup.archiveRetry);
    // The writer's signals arrive as queued calls on this object. waitUntilArchived() and stop()
    // therefore have to deliver them by hand.
    connect(m_writer.get(), &ArchiveWriter::seriesWritten, this,
            [this](quint64 ticket) { chunkWritten(ticket); });
    connect(m_writer.get(), &ArchiveWriter::failed, this,
            [this](const QString& message, int unwritten) {
                // Stays set until the writer reports that it recovered; polled() passes it on to
                // the engine.
                m_archiveFailing = true;
                qCWarning(monitorLog,
                          "archive not written (%d waiting, tried again every "
                          "minute): %s",
                          unwritten, qUtf8Printable(message));
            });
    connect(m_writer.get(), &ArchiveWriter::recovered, this, [this] { m_archiveFailing = false; });
    // The sink captures the monitor and looks at m_writer on each call, because stop() drops the
    // writer while online archives still exist. After that, submit gives no ticket and latest does
    // nothing.
    const auto sink = [this] {
        OnlineArchiveSink made;
        made.submit = [this](ArchiveSeries series) -> std::optional<quint64> {
            if (!m_writer)
                return std::nullopt;
            return m_writer->submit(std::move(series));
        };
        made.latest = [this](LatestPoll poll) {
            if (m_writer)
                m_writer->submitLatest(std::move(poll));
        };
        return made;
    };

    // What a run killed before it could archive its polls left in its journals.
    for (const QString& path : onlineArchiveJournals(m_setup.stateFolder)) {
        OnlineArchive::NotRecovered why = OnlineArchive::NotRecovered::Unreadable;
        auto recovered = OnlineArchive::recover(path, m_chunkMinutes, sink(), &why);
        if (!recovered) {
            // Any other reason is passed over without a message.
            if (why == OnlineArchive::NotRecovered::Unreadable)
                qCWarning(monitorLog, "the journal %s cannot be read; it is kept",
                          qUtf8Printable(path));
            continue;
        }
        m_recoveredPolls += recovered->handedPolls();
        qCInfo(monitorLog, "journal %s: %d polls handed to the archive", qUtf8Printable(path),
               recovered->handedPolls());
        // A recovery that is not done yet is kept, so that chunkWritten() can give it the tickets
        // it waits for.
        if (!recovered->done())
            m_recovered.push_back(std::move(recovered));
    }

    // Read once, so that all recorders of this run share one start time. Together with the
    // recorder's name it makes the journal's file name and the recording key.
    const QString recordingStart = dateTimeText(m_clock.now());
    const PortMap ports = PortMap::load(QCoreApplication::applicationDirPath());
    for (const RecorderConfig& config : m_setup.config.recorders) {
        auto recorder = std::make_unique<Recorder>();
        recorder->config = config;
        recorder->type = recorderType(recorderTypeRow(config.type));
        recorder->devicePath = ports.resolve(config.port);
        // Keeps the count within the slots that carry channels: a type with 6 channels gives 4, a
        // negative count 0.
        recorder->channels = std::clamp(recorder->type.channelCount, 0, kUsedChannels);
        OnlineRecordHeader& header = recorder->header;
        header.title = config.name;
        header.recorderName = recorder->type.name;
        header.channels = recorder->channels;
        RecorderAlarmSetup alarms;
        alarms.name = config.name;
        alarms.groups = config.notify;
        for (int slot = 0; slot < recorder->channels; ++slot) {
            const auto at = static_cast<size_t>(slot);
            header.channelInfo[at].Number = QString::number(slot + 1);
            header.channelInfo[at].Name = recorder->type.channelNames[at];
            header.channelInfo[at].Unit = recorder->type.channelUnits[at];
            alarms.units.push_back(recorder->type.channelUnits[at]);
        }
        // Without a matching profile limitsKnown stays false, and the limits are read from the
        // recorder by the polls.
        if (const analysis::AlarmProfile* profile = m_setup.profiles.find(config.profile)) {
            alarms.profile = *profile;
            recorder->limitsKnown = true;
        }
        // The engine is told the configured name, and polled() reports under that same name.
        m_engine->addRecorder(alarms);
        recorder->online = std::make_unique<OnlineArchive>(
            onlineArchiveJournalPath(m_setup.stateFolder,
                                     recordingStart + QLatin1Char(' ') + journalStem(config.name)),
            recordingStart, onlineRecordingKey(recordingStart, config.name), m_chunkMinutes,
            sink());
        LinkClock* linkClock =
            m_setup.linkClock ? m_setup.linkClock(recorder->devicePath) : nullptr;
        recorder->link = std::make_unique<LinkThread>(m_setup.lineFactory,
                                                      linkClock ? *linkClock : steadyLinkClock());
        // Due at once, so the first tick() does not wait a whole interval.
        recorder->nextPoll = m_clock.now();
        m_recorders.push_back(std::move(recorder));
    }
    // Comes after the loop, when each recorder has been added to the engine.
    m_engine->resumeOpenAlarms();
    return true;
}

// The job runs on the link thread, so it gets copies of what it needs and never touches the
// Recorder. Only the callback, which calls polled(), uses the captured pointer.
void Monitor::post(Recorder& recorder) {
    const QString devicePath = recorder.devicePath;
    const QString countText = recorder.type.channelCountText;
    const int channels = recorder.channels;
    const bool readLimits = !recorder.limitsKnown;
    Recorder* target = &recorder;
    const bool posted = recorder.link->postIfIdle<RecorderPollResult>(
        this,
        [devicePath, countText, channels, readLimits](LinkSession& session, LinkJobContext&) {
            return pollRecorder(session, devicePath, countText, channels, readLimits);
        },
        [this, target](const RecorderPollResult& result) { polled(*target, result); });
    // If the link thread did not take the job, nothing is counted: m_inFlight holds only polls
    // that polled() will count down again.
    if (posted) {
        recorder.waiting = true;
        ++m_inFlight;
    }
}

void Monitor::tick() {
    if (m_stopped || !m_engine)
        return;
    const QDateTime now = m_clock.now();
    const qint64 pollMs = qint64(m_setup.config.pollSeconds) * 1000;
    for (const auto& recorder : m_recorders) {
        if (recorder->waiting || now < recorder->nextPoll)
            continue;
        // A poll that came late moves the schedule on instead of catching up.
        recorder->nextPoll = recorder->nextPoll.addMSecs(pollMs);
        // With an interval of 60 s, a poll due at 12:00:00 and sent at 12:00:02 is next due at
        // 12:01:00. Sent only at 12:02:30, it is next due at 12:03:30, and the missed ones are
        // left out.
        if (recorder->nextPoll <= now)
            recorder->nextPoll = now.addMSecs(pollMs);
        post(*recorder);
    }
    // Runs even when no recorder was due, since reminders and retries have their own times.
    m_delivery->tick();
}

// Leaves nextPoll alone, so the regular schedule is not moved. A poll already on its way is not
// sent twice, but its answer is waited for and counts. Without recorders the result is true.
bool Monitor::pollAllOnce() {
    if (m_stopped || !m_engine)
        return false;
    const int answeredBefore = m_answered;
    for (const auto& recorder : m_recorders)
        if (!recorder->waiting)
            post(*recorder);
    QEventLoop loop;
    // polled() is called from this loop and lowers m_inFlight; between events the loop sleeps.
    while (m_inFlight > 0)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    m_delivery->tick();
    return m_answered - answeredBefore == static_cast<int>(m_recorders.size());
}

void Monitor::polled(Recorder& recorder, const RecorderPollResult& result) {
    // Counted down before the check for m_stopped, so that the count is right even for an answer
    // that is then dropped.
    recorder.waiting = false;
    --m_inFlight;
    if (m_stopped)
        return;
    const QString& name = recorder.config.name;
    // The time of the answer's arrival, not of the request.
    const QString time = dateTimeText(m_clock.now());
    if (!result.answered) {
        qCDebug(monitorLog, "%s: no answer%s%s", qUtf8Printable(name),
                result.openError.isEmpty() ? "" : ": ", qUtf8Printable(result.openError));
        m_engine->pollFailed(name);
        // Without an answer there is no add(), so the recording is given the time here to cut a
        // chunk that is over.
        recorder.online->cutIfOver(time);
        m_engine->readAcknowledgements();
        return;
    }
    ++m_answered;
    // Has to come before pollAnswered(), so that this very poll is already judged by the limits it
    // brought.
    if (result.limits && !recorder.limitsKnown) {
        recorder.limitsKnown = true;
        m_engine->setProfile(name, analysis::customProfile(*result.limits));
    }
    std::vector<float> stored;
    LiveValues values{};
    // The archive takes the fixed array, with 0 in the slots that were not read; the engine takes
    // only the channels read. Both get the figure from liveStoredValue(), so alarms are judged on
    // what is stored.
    for (size_t slot = 0; slot < result.values.size() && slot < values.size(); ++slot) {
        values[slot] = liveStoredValue(result.values[slot]);
        stored.push_back(values[slot]);
    }
    qCDebug(monitorLog, "%s: polled at %s", qUtf8Printable(name), qUtf8Printable(time));
    recorder.online->add(recorder.header, time, values);
    m_engine->readAcknowledgements();
    m_engine->pollAnswered(name, stored, result.supplyCounts);
    // Asked after add(), so that this poll's own journal entry is included. The archive state
    // below is shared by all recorders, because they share the writer.
    m_engine->journalWritten(name, !recorder.online->journalFailing());
    m_engine->archiveWritten(name, !m_archiveFailing);
}

// A ticket does not tell whose chunk was written, so it is offered to every online archive,
// current and recovered.
void Monitor::chunkWritten(quint64 ticket) {
    for (const auto& recorder : m_recorders)
        recorder->online->written(ticket);
    for (const auto& recovered : m_recovered)
        recovered->written(ticket);
    std::erase_if(m_recovered, [](const auto& online) { return online->done(); });
}

void Monitor::waitUntilArchived() {
    if (!m_writer)
        return;
    m_writer->waitUntilTried();
    // Delivers the writer's queued signals, so that chunkWritten() has run before the caller goes
    // on.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// The order matters. m_stopped is set first, so that late answers are not stored; the link threads
// end next; finish() needs the writer still there to take the last chunks. A second call returns
// at once, and so the destructor may follow an explicit stop().
void Monitor::stop() {
    if (m_stopped)
        return;
    m_stopped = true;
    for (const auto& recorder : m_recorders)
        recorder->link->shutdown();
    for (const auto& recorder : m_recorders)
        recorder->online->finish();
    // The writer's last try; its answers come back as queued calls, taken here so that the
    // journals of what it wrote go. The journals of the rest stay for the next start.
    m_writer.reset();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Only now, because the queued calls delivered above still use the recorders and the recovered
    // journals.
    m_recorders.clear();
    m_recovered.clear();
}

} // namespace korvalo::monitor
