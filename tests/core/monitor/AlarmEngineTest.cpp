// The alarm engine: allowances, hysteresis, the recorder-wide alarms, and alarms carried over a
// restart, each on a clock the test moves a poll at a time.
#include "AlarmEngineFixture.h"

using namespace korvalo;
using namespace korvalo::monitor;
using namespace korvalo::monitor::testing;
using analysis::AlarmLevel;
using analysis::Allowance;

namespace {

TEST_F(AlarmEngineTest, SingleAllowanceRaisesOnceItIsExceededAndClearsTwoPollsBackInside) {
    // The allowance is in seconds: 5 * 60.0 is five minutes, counted from the first poll beyond
    // 8.0.
    watch(profileWith(0, AlarmLevel::High1, 8.0, {Allowance::Kind::Single, 5 * 60.0}));
    pollAfterMinute(9.25F); // 02:00, the excursion begins
    // Polls at 02:01 to 02:05. At the last one the excursion has lasted exactly five minutes,
    // which is not yet more than the allowance.
    for (int minute = 1; minute <= 5; ++minute)
        pollAfterMinute(9.25F);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0) << "5 minutes beyond are allowed";
    pollAfterMinute(9.25F); // 02:06
    ASSERT_EQ(delivery.count(QStringLiteral("raised")), 1);
    const AlarmNotice raised = delivery.calls.back().notice; // a copy: the calls go on
    EXPECT_EQ(raised.recorder, kRoom);
    EXPECT_EQ(raised.channel, 1);
    EXPECT_EQ(raised.level, QStringLiteral("high1"));
    EXPECT_EQ(raised.levelTitle, QStringLiteral("High 1"));
    EXPECT_EQ(raised.limit, 8.0);
    EXPECT_DOUBLE_EQ(*raised.value, 9.25);
    EXPECT_EQ(raised.unit, QStringLiteral("°C"));
    // The alarm bears the time of the poll that exceeded the allowance, not 02:00, when the
    // excursion began.
    EXPECT_EQ(raised.raisedAt.time(), QTime(2, 6));
    EXPECT_EQ(raised.groups, QStringList{QStringLiteral("kitchen")});
    EXPECT_EQ(store.rows.at(raised.id).kind, QStringLiteral("level"));

    pollAfterMinute(9.5F);
    pollAfterMinute(7.8F); // inside the limit, not by the hysteresis (0.5 °C)
    // 02:09, the first poll at or under 8.0 - 0.5 = 7.5. One alone must not clear the alarm.
    pollAfterMinute(7.4F);
    pollAfterMinute(7.9F); // back into the band: the two polls start again
    // 02:11 and exactly 7.5, which counts as back inside: it is the first of the two polls, and
    // 7.2 at 02:12 is the second.
    pollAfterMinute(7.5F);
    EXPECT_EQ(delivery.count(QStringLiteral("cleared")), 0);
    pollAfterMinute(7.2F);
    // Still one: the 9.5 at 02:07 and the swings inside the band belong to the alarm already open.
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 1);
    ASSERT_EQ(delivery.count(QStringLiteral("cleared")), 1);
    EXPECT_EQ(store.rows.at(raised.id).clearedAt.time(), QTime(2, 12));
    EXPECT_TRUE(engine->openAlarms().empty());

    // A new excursion has its own allowance.
    pollAfterMinute(9.0F);
    // 02:14, one minute into the new excursion. Had the six minutes of the first one been carried
    // over, this would raise a second alarm.
    pollAfterMinute(9.0F);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 1);
}

// Time beyond the limit is summed over separate excursions, and the sum belongs to the calendar
// day on the monitor's clock.
TEST_F(AlarmEngineTest, CumulativeAllowanceAddsTheDaysExcursionsAndStartsAgainAtMidnight) {
    // Set before the first poll, so that the first excursion ends before midnight and the second
    // starts on the new day.
    clock.set(QDateTime(QDate(2027, 1, 4), QTime(23, 30)));
    watch(profileWith(0, AlarmLevel::High1, 8.0, {Allowance::Kind::Cumulative, 30 * 60.0}));
    const auto excursion = [&](int minutes) {
        // With 20 the polls beyond run from 23:30 to 23:49, 19 minutes apart; the poll back inside
        // at 23:50 completes the 20 minutes.
        for (int m = 0; m < minutes; ++m)
            pollAfterMinute(9.0F);
        pollAfterMinute(5.0F); // the minute up to this poll still counts as beyond
    };
    excursion(20); // 23:30 .. 23:50: 20 minutes of the 30
    for (int m = 0; m < 9; ++m)
        pollAfterMinute(5.0F); // 23:59
    // Without the fresh start at midnight the sum would be 20 + 20 = 40 minutes, over the 30
    // allowed, and the check below would fail.
    excursion(20);             // 00:00 .. 00:20: a new day, 20 again
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    excursion(5); // 00:21 .. 00:26: 25 of the 30
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    // Seven polls span six minutes: 25 + 6 = 31. At 00:32 the sum is exactly 30, which is still
    // allowed.
    for (int m = 0; m < 7; ++m)
        pollAfterMinute(9.0F); // 00:27 .. 00:33: 31 minutes beyond on this day
    ASSERT_EQ(delivery.count(QStringLiteral("raised")), 1);
    EXPECT_EQ(delivery.calls.back().notice.raisedAt.date(), QDate(2027, 1, 5));
}

TEST_F(AlarmEngineTest, ZeroAllowanceRaisesAtTheFirstPollBeyondButNotOnTheLimit) {
    // No allowance is given, so the default one applies, which tolerates no time beyond the limit.
    watch(profileWith(1, AlarmLevel::Low1, 30.0));
    pollAfterMinute(20.0F, 30.0F); // on the limit is inside
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    // The temperature stays at 20.0, for which this profile has no limit, so the alarm can only
    // come from the humidity.
    pollAfterMinute(20.0F, 29.5F);
    ASSERT_EQ(delivery.count(QStringLiteral("raised")), 1);
    EXPECT_EQ(delivery.calls.back().notice.channel, 2);
    EXPECT_EQ(delivery.calls.back().notice.level, QStringLiteral("low1"));
}

// One limit with three readings around it: one that raises, one that must hold the alarm open and
// one that may clear it.
struct HysteresisCase {
    // Becomes part of the test's name, for which GoogleTest takes only letters, digits and
    // underscores, and no two cases alike.
    const char* what;
    int slot;
    AlarmLevel level;
    double limit;
    // Empty for the engine's default, which the cases put at 0.5 for °C and 2.0 for %RH.
    std::optional<double> hysteresis;
    float beyond;
    float inBand;  // inside the limit, not yet by the hysteresis
    float cleared; // back inside by the hysteresis
};

class AlarmHysteresis : public AlarmEngineTest,
                        public ::testing::WithParamInterface<HysteresisCase> {};

TEST_P(AlarmHysteresis, ClearsOnlyTwoPollsBeyondTheBand) {
    const HysteresisCase& c = GetParam();
    watch(profileWith(c.slot, c.level, c.limit, {}, c.hysteresis));
    const auto poll = [&](float value) {
        // The value goes to the channel under test; the other gets a steady reading and has no
        // limit in the profile.
        pollAfterMinute(c.slot == 0 ? value : 20.0F, c.slot == 1 ? value : 50.0F);
    };
    poll(c.beyond);
    ASSERT_EQ(delivery.count(QStringLiteral("raised")), 1);
    // Three polls, one more than a clearing takes, so that a band ignored by the engine would show
    // as a cleared alarm.
    for (int n = 0; n < 3; ++n)
        poll(c.inBand);
    EXPECT_EQ(delivery.count(QStringLiteral("cleared")), 0);
    poll(c.cleared);
    EXPECT_EQ(delivery.count(QStringLiteral("cleared")), 0) << "one poll is not enough";
    poll(c.cleared);
    EXPECT_EQ(delivery.count(QStringLiteral("cleared")), 1);
}

// Each clearing value lies exactly on the edge of the band: 8.0 - 0.5 = 7.5, 80.0 - 2.0 = 78.0,
// and for the low limit upwards, 2.0 + 0.25 = 2.25. All are exact in binary, so a float reading
// compares equal to the edge computed in double.
INSTANTIATE_TEST_SUITE_P(Cases, AlarmHysteresis,
                         ::testing::Values(HysteresisCase{"celsius_default", 0, AlarmLevel::High1,
                                                          8.0, std::nullopt, 8.5F, 7.6F, 7.5F},
                                           HysteresisCase{"humidity_default", 1, AlarmLevel::High2,
                                                          80.0, std::nullopt, 81.0F, 78.5F, 78.0F},
                                           HysteresisCase{"low_from_profile", 0, AlarmLevel::Low1,
                                                          2.0, 0.25, 1.5F, 2.2F, 2.25F}),
                         [](const auto& testCase) { return std::string(testCase.param.what); });

TEST_F(AlarmEngineTest, SilentAfterTheFailedPollsAndClearedWhenTheRecorderAnswers) {
    // The empty profile sets no limits, so no level alarm can mix into the counts.
    watch({}, 3);
    engine->pollFailed(kRoom);
    engine->pollFailed(kRoom);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    // The third failure in a row reaches the limit given to watch(). The clock has not moved:
    // failures are counted, not timed.
    engine->pollFailed(kRoom);
    ASSERT_EQ(delivery.count(QStringLiteral("raised")), 1);
    EXPECT_EQ(delivery.calls.back().notice.kind, AlarmKind::Silent);
    // Channels count from 1; 0 marks an alarm of the recorder as a whole.
    EXPECT_EQ(delivery.calls.back().notice.channel, 0);
    engine->pollFailed(kRoom);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 1);
    // A single answer clears it, unlike level and battery alarms, which need two good polls.
    pollAfterMinute(20.0F);
    EXPECT_EQ(delivery.count(QStringLiteral("cleared")), 1);
    EXPECT_TRUE(engine->openAlarms().empty());
}

TEST_F(AlarmEngineTest, BatteryLowAfterTwoLowPollsInARow) {
    watch({});
    pollAfterMinute(20.0F, 50.0F, kLowSupplyCounts - 1);
    pollAfterMinute(20.0F, 50.0F, kLowSupplyCounts); // 2.5 V is still good
    // Low again, but the good poll before it broke the run, so this is the first of a new one and
    // the 2400 below is the second.
    pollAfterMinute(20.0F, 50.0F, kLowSupplyCounts - 1);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    pollAfterMinute(20.0F, 50.0F, 2400);
    ASSERT_EQ(delivery.count(QStringLiteral("raised")), 1);
    EXPECT_EQ(delivery.calls.back().notice.kind, AlarmKind::BatteryLow);
    EXPECT_EQ(store.rows.begin()->second.kind, QStringLiteral("battery"));
    // Uses the default supply, kGoodSupply. Clearing takes two good polls, as raising takes two
    // low ones.
    pollAfterMinute(20.0F);
    EXPECT_EQ(delivery.count(QStringLiteral("cleared")), 0);
    pollAfterMinute(20.0F);
    EXPECT_EQ(delivery.count(QStringLiteral("cleared")), 1);
}

TEST_F(AlarmEngineTest, ArchiveAfterThreeFailedWritesJournalAtTheFirst) {
    watch({});
    engine->archiveWritten(kRoom, false);
    engine->archiveWritten(kRoom, false);
    // One written archive starts the count again. Otherwise the next failure would be the third
    // and raise the alarm too early.
    engine->archiveWritten(kRoom, true);
    engine->archiveWritten(kRoom, false);
    engine->archiveWritten(kRoom, false);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    engine->archiveWritten(kRoom, false);
    ASSERT_EQ(delivery.count(QStringLiteral("raised")), 1);
    EXPECT_EQ(delivery.calls.back().notice.kind, AlarmKind::ArchiveNotWritten);

    // A journal alarm needs no run of failures, and it opens beside the archive alarm that is
    // still open.
    engine->journalWritten(kRoom, false);
    ASSERT_EQ(delivery.count(QStringLiteral("raised")), 2);
    EXPECT_EQ(delivery.calls.back().notice.kind, AlarmKind::JournalNotWritten);
    // The alarm is open already, so a further failure must not raise another; one success then
    // clears each of the two.
    engine->journalWritten(kRoom, false);
    engine->journalWritten(kRoom, true);
    engine->archiveWritten(kRoom, true);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 2);
    EXPECT_EQ(delivery.count(QStringLiteral("cleared")), 2);
}

TEST_F(AlarmEngineTest, AnAlarmLeftOpenIsResumedNotRaisedAgain) {
    AlarmRow left;
    left.recorder = kRoom;
    left.channel = 1;
    left.level = QStringLiteral("high1");
    left.kind = QStringLiteral("level");
    left.value = 9.25;
    left.raisedAt = clock.now().addSecs(-3600);
    // Goes into the store before the engine exists, as a row that an earlier run left behind.
    const qint64 id = *store.raise(left);
    store.acknowledge(id, QStringLiteral("cook"), QStringLiteral("door shut"),
                      clock.now().addSecs(-600));
    // Written to the stored row directly, as acknowledge() leaves this time alone. It must come
    // back unchanged in the resume call.
    store.rows[id].lastNotified = clock.now().addSecs(-1200);

    watch(profileWith(0, AlarmLevel::High1, 8.0));
    // Called after watch(), since the engine has to know the recorder and its limits to take the
    // alarm over.
    engine->resumeOpenAlarms();
    ASSERT_EQ(delivery.calls.size(), 1u);
    EXPECT_EQ(delivery.calls[0].what, QStringLiteral("resume"));
    EXPECT_EQ(delivery.calls[0].notice.id, id);
    EXPECT_TRUE(delivery.calls[0].acknowledged);
    EXPECT_EQ(delivery.calls[0].lastNotified, clock.now().addSecs(-1200));

    // The profile has no allowance, so an engine that had not taken over the open alarm would
    // raise a new one at this very poll.
    pollAfterMinute(9.5F);
    pollAfterMinute(9.5F);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    // Both polls are under 7.5, so the resumed alarm clears by the usual rule, and it is the old
    // row that gets closed.
    pollAfterMinute(7.0F);
    pollAfterMinute(7.0F);
    EXPECT_EQ(delivery.count(QStringLiteral("cleared")), 1);
    EXPECT_FALSE(store.rows.at(id).open());
}

TEST_F(AlarmEngineTest, ALevelAlarmOfARecorderWithoutProfileWaitsForItsLimits) {
    AlarmRow left;
    left.recorder = kRoom;
    left.channel = 1;
    left.level = QStringLiteral("high1");
    left.kind = QStringLiteral("level");
    left.raisedAt = clock.now().addSecs(-60);
    const qint64 id = *store.raise(left);
    watch({});
    engine->resumeOpenAlarms();
    // With no limits for the channel the alarm can't be judged, so it is neither resumed nor
    // cleared yet.
    EXPECT_TRUE(delivery.calls.empty());
    analysis::LimitSet limits{};
    limits[0] = {8.0, 2.0};
    // Setting the limits resumes the waiting alarm by itself, with no second call of
    // resumeOpenAlarms.
    engine->setProfile(kRoom, analysis::customProfile(limits));
    ASSERT_EQ(delivery.count(QStringLiteral("resume")), 1);
    pollAfterMinute(9.0F);
    EXPECT_EQ(delivery.count(QStringLiteral("raised")), 0);
    // The alarm stays open under its old id, and the poll beyond 8.0 has opened no second one.
    EXPECT_EQ(engine->openAlarms().count(id), 1u);
}

TEST_F(AlarmEngineTest, AcknowledgementsMadeElsewhereAreToldOnce) {
    watch(profileWith(0, AlarmLevel::High1, 8.0));
    pollAfterMinute(9.0F);
    const qint64 id = delivery.calls.back().notice.id;
    engine->readAcknowledgements();
    EXPECT_EQ(delivery.count(QStringLiteral("acknowledged")), 0);
    // Goes straight to the store, past the engine, which learns of it only when it next reads the
    // acknowledgements.
    store.acknowledge(id, QStringLiteral("cook"), QStringLiteral("door shut"), clock.now());
    engine->readAcknowledgements();
    // Reads the same acknowledgement again; the delivery must not hear of it twice.
    engine->readAcknowledgements();
    EXPECT_EQ(delivery.count(QStringLiteral("acknowledged")), 1);
    EXPECT_TRUE(engine->openAlarms().at(id).acknowledged);

    // The desktop's action acknowledges through the engine itself; a closed id is refused.
    pollAfterMinute(7.0F);
    // The second poll inside the band clears the alarm, so its id is no longer open when the
    // engine is asked to acknowledge it.
    pollAfterMinute(7.0F);
    EXPECT_FALSE(engine->acknowledge(id, QStringLiteral("cook"), QStringLiteral("late")));
    engine->pollFailed(kRoom);
    engine->pollFailed(kRoom);
    // The third failure, the default of watch(), opens a new alarm for the engine to acknowledge.
    engine->pollFailed(kRoom);
    const qint64 silent = delivery.calls.back().notice.id;
    ASSERT_EQ(delivery.calls.back().notice.kind, AlarmKind::Silent);
    EXPECT_TRUE(engine->acknowledge(silent, QStringLiteral("cook"),
                                    QStringLiteral("(desktop notification)")));
    EXPECT_EQ(store.rows.at(silent).note, QStringLiteral("(desktop notification)"));
    EXPECT_EQ(store.rows.at(silent).acknowledgedBy, QStringLiteral("cook"));
    // The running total: one told after the reading, one by the engine's own acknowledge(). The
    // refused attempt added none.
    EXPECT_EQ(delivery.count(QStringLiteral("acknowledged")), 2);
    EXPECT_TRUE(store.rows.at(silent).open()) << "acknowledged, not cleared";
}

} // namespace
