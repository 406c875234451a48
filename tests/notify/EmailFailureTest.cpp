// E-mail that does not go through: a refused login is retried 1, 2, 4, 8, 15, 15 minutes apart,
// each attempt recorded and the password nowhere in them; plain SMTP only with tls=off; a server
// that never answers keeps nobody waiting.
#include "support/notify/NotifyFixture.h"

#include "notify/AlarmDispatcher.h"
#include "support/core/LogCapture.h"
#include "support/core/Watchdog.h"

#include <QFile>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvalo::testing {
namespace {

using monitor::NoticeState;
using namespace std::chrono_literals;

// Drives the mail delivery against servers that refuse or ignore it, with a clock that moves only
// when the test moves it. The mail itself travels on a thread of its own in real time, so a test
// advances the clock, ticks, and then waits until the log has the attempt. The log is the main
// witness, and what the sink received is compared with it. Watchdogs put a real time limit on the
// calls the monitor's loop would make.
constexpr qint64 kMinuteMs = 60 * 1000;

monitor::NotifySettings mailSettings(int port) {
    monitor::NotifyGroup night;
    night.name = QStringLiteral("night");
    night.emails = QStringList{QStringLiteral("duty@site.test")};
    // With no repeat and no escalation, each attempt after the first for the same notice can only
    // be a retry.
    night.repeatMinutes = 0;
    monitor::NotifySettings settings;
    settings.groups = {night};
    settings.smtp.url = QUrl(QStringLiteral("smtp://127.0.0.1:%1").arg(port));
    settings.smtp.from = QStringLiteral("monitor@site.test");
    settings.smtp.tlsOff = true;
    return settings;
}

TEST(EmailFailureTest, RefusedLoginIsRetriedWithBackoffAndRecordedWithoutThePassword) {
    // The sink asks for a login and knows a password other than the one written to the file below,
    // so each attempt is refused until the file changes.
    LineSink sink(QStringLiteral("smtp_sink.py"),
                  {"--user", "monitor", "--password", "the-right-one"});
    ASSERT_NE(sink.port(), 0);
    QTemporaryDir folder;
    const QString passwordFile = folder.filePath(QStringLiteral("smtp-password"));
    {
        // The inner block closes the file, so its content is on disk before the delivery is made.
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("wrong-secret\n");
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    monitor::NotifySettings settings = mailSettings(sink.port());
    settings.smtp.user = QStringLiteral("monitor");
    settings.smtp.passwordFile = passwordFile;
    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    // In place before the delivery exists and with debug output on, so that the search for the
    // password covers the most detailed log.
    const LogCapture capture("korvalo.notify", QStringLiteral("korvalo.notify.debug=true"));
    auto delivery = makeAlarmDelivery(settings, clock, log, nullptr);
    {
        const Watchdog watchdog("raising an alarm", 1s);
        delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    }

    // Minutes after the raise at which an attempt is due: 0, then 1, 2, 4, 8, 15, 15 later.
    const std::vector<int> due{0, 1, 3, 7, 15, 30, 45};
    std::size_t expected = 1;
    ASSERT_TRUE(
        waitUntil([&] { return log.attempts.size() == expected; }, [&] { delivery->tick(); }));
    // The due minutes are running sums of the waits: 1, 1+2=3, 3+4=7, 7+8=15, 15+15=30, 30+15=45.
    // Going minute by minute gives an early retry the chance to show itself.
    for (int minute = 1; minute <= due.back(); ++minute) {
        clock.advanceMs(kMinuteMs);
        {
            const Watchdog watchdog("a tick while the server refuses", 1s);
            delivery->tick();
        }
        if (std::find(due.begin(), due.end(), minute) != due.end()) {
            ++expected;
            // The tick only sets the attempt going; its outcome comes later from the mail thread.
            // The clock stands still while waiting, so the attempt is stamped with the minute it
            // was due.
            ASSERT_TRUE(waitUntil([&] { return log.attempts.size() >= expected; },
                                  [&] { delivery->tick(); }))
                << "no attempt at minute " << minute;
            // The wait accepts more attempts than expected, so the exact count is checked
            // afterwards; one made in an earlier minute would leave one too many here.
            ASSERT_EQ(log.attempts.size(), expected) << "an attempt before minute " << minute;
        }
    }
    std::vector<int> minutes;
    for (const auto& attempt : log.attempts) {
        // Whole minutes from the raise: an attempt 420 seconds after it counts as 7.
        minutes.push_back(static_cast<int>(alarmStart().secsTo(attempt.time) / 60));
        EXPECT_EQ(attempt.channel, "email");
        EXPECT_EQ(attempt.target, "duty@site.test");
        EXPECT_NE(attempt.outcome, "sent");
        EXPECT_FALSE(attempt.outcome.contains(QStringLiteral("wrong-secret")));
    }
    EXPECT_EQ(minutes, due);
    // The sink's own count shows that the recorded attempts really reached the server and were
    // turned down there.
    EXPECT_EQ(sink.events().size(), log.attempts.size()) << "each attempt a refused login";
    EXPECT_TRUE(sink.events().front().contains("refused_login"));
    EXPECT_FALSE(QString::fromStdString(capture.text()).contains(QStringLiteral("wrong-secret")));
    EXPECT_FALSE(capture.lines().isEmpty()) << "the failures are logged";

    // Put right, the next retry goes through and the retries stop.
    {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The same delivery object goes on, so success at the next retry shows that the file is
        // read again and not just once at the start.
        file.write("the-right-one\n");
    }
    // The wait stays at 15 minutes after the last refusal, so the next attempt falls at minute 60.
    clock.advanceMs(15 * kMinuteMs);
    ASSERT_TRUE(waitUntil([&] { return log.attempts.size() == due.size() + 1; },
                          [&] { delivery->tick(); }));
    EXPECT_EQ(log.attempts.back().outcome, "sent");
    // An hour is longer than any retry wait. With 7 refusals, 1 success and the clearing, the log
    // must end at 9; a needless retry would take the clearing's place.
    clock.advanceMs(60 * kMinuteMs);
    delivery->tick();
    delivery->deliver(coldRoomAlarm(), NoticeState::Cleared);
    ASSERT_TRUE(waitUntil([&] { return log.attempts.size() == due.size() + 2; },
                          [&] { delivery->tick(); }));
    EXPECT_EQ(log.attempts.back().outcome, "sent") << "the clearing, and no retry before it";
}

struct TlsCase {
    bool tlsOff;
    bool delivered;
};

class EmailTlsTest : public ::testing::TestWithParam<TlsCase> {};

// The sink speaks plain SMTP: smtp:// reaches it only where tls=off allows it.
TEST_P(EmailTlsTest, PlainSmtpOnlyWithTlsOff) {
    LineSink sink(QStringLiteral("smtp_sink.py"), {});
    ASSERT_NE(sink.port(), 0);
    monitor::NotifySettings settings = mailSettings(sink.port());
    // mailSettings() allows plain SMTP, so the case has to overrule it.
    settings.smtp.tlsOff = GetParam().tlsOff;
    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    auto delivery = makeAlarmDelivery(settings, clock, log, nullptr);
    delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
    ASSERT_TRUE(waitUntil([&] { return !log.attempts.empty(); }, [&] { delivery->tick(); }));
    EXPECT_EQ(log.attempts[0].outcome == "sent", GetParam().delivered)
        << log.attempts[0].outcome.toStdString();
    // Checked at the server too: with tlsOff false it must have received nothing, whatever the
    // outcome says.
    EXPECT_EQ(sink.events().size(), GetParam().delivered ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(Tls, EmailTlsTest,
                         ::testing::Values(TlsCase{false, false}, TlsCase{true, true}));

// A server that takes the connection and never greets: raising, ticking and shutting down all
// return at once while the mail waits on its own thread.
TEST(EmailFailureTest, ServerThatNeverAnswersBlocksNobody) {
    // The kernel completes connections to a listening socket by itself. As accept() is not called,
    // the client gets its connection and then waits for a greeting that does not come.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed structure, so bind() picks a free one and getsockname()
    // below reads back which.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    monitor::ManualMonitorClock clock(alarmStart());
    RecordingLog log;
    auto delivery = makeAlarmDelivery(mailSettings(ntohs(address.sin_port)), clock, log, nullptr);
    {
        const Watchdog watchdog("raising an alarm towards a silent server", 1s);
        delivery->deliver(coldRoomAlarm(), NoticeState::Raised);
        // Twenty seconds on the test's clock, which must pass in less than one real second while
        // the mail is still stuck.
        for (int i = 0; i < 20; ++i) {
            clock.advanceMs(1000);
            delivery->tick();
        }
    }
    EXPECT_TRUE(log.attempts.empty()) << "still waiting for the greeting";
    {
        // The listener is closed only after this block, so it is not the server hanging up that
        // lets the waiting mail thread end.
        const Watchdog watchdog("stopping the delivery", 3s);
        delivery.reset();
    }
    ::close(listener);
}

} // namespace
} // namespace korvalo::testing
