// The subject each kind of alarm mails with, the time of day today and the date before, and the
// body's acknowledge command.
#include "support/notify/NotifyFixture.h"

#include "notify/AlarmMessage.h"

namespace korvalo::testing {
namespace {

using monitor::AlarmKind;
using monitor::NoticeState;

// Checks the text of alarm mails without sending them, by calling the subject and body functions
// on a notice with fixed times. Each row of the table turns the fixture's cold room alarm into one
// kind of alarm and gives the whole subject expected for it. The body test looks for single
// phrases instead, once for a raised notice and once for a cleared one.
struct SubjectCase {
    const char* name;
    AlarmKind kind;
    const char* level; // empty: a recorder-wide kind
    NoticeState state;
    int daysLater; // the day the message goes out, after the raise
    const char* subject;
};

class AlarmSubjectTest : public ::testing::TestWithParam<SubjectCase> {};

TEST_P(AlarmSubjectTest, NamesTheRecorderTheFiguresAndTheTime) {
    const SubjectCase& c = GetParam();
    // The fixture's notice is already a high1 alarm at 9.25 °C with a limit of 8.00 °C, so the
    // high1 rows pass both branches below unchanged.
    monitor::AlarmNotice notice = coldRoomAlarm();
    notice.kind = c.kind;
    notice.level = QString::fromLatin1(c.level);
    if (notice.level == QLatin1String("low1")) {
        notice.levelTitle = QStringLiteral("Low 1");
        // 2.0 and 1.5 must come out as "2.00" and "1.50", which shows that two decimals are always
        // written for these figures.
        notice.limit = 2.0;
        notice.value = 1.5;
    } else if (notice.level.isEmpty()) {
        // A recorder-wide alarm has no channel, limit or value. Left in place, the fixture's
        // figures would describe a different alarm.
        notice.channel = 0;
        notice.levelTitle.clear();
        notice.limit.reset();
        notice.value.reset();
        notice.unit.clear();
    }
    // Ten minutes after the raise. With daysLater = 0 that is 02:24 on the same day, so "02:14" is
    // enough; with 1 it is 2027-01-04, and the subject must carry the date 2027-01-03.
    const QDateTime now = alarmStart().addDays(c.daysLater).addSecs(600);
    // The expected text holds a degree sign, which takes two bytes in UTF-8; read as Latin-1 it
    // would become two characters and not match.
    EXPECT_EQ(notify::alarmSubject(notice, c.state, now), QString::fromUtf8(c.subject));
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AlarmSubjectTest,
    ::testing::Values(
        SubjectCase{"High", AlarmKind::Level, "high1", NoticeState::Raised, 0,
                    "[Korvalo] ALARM Cold room 3 channel 1: 9.25 °C above High 1 (8.00 °C) since "
                    "02:14"},
        SubjectCase{"Low", AlarmKind::Level, "low1", NoticeState::Raised, 0,
                    "[Korvalo] ALARM Cold room 3 channel 1: 1.50 °C below Low 1 (2.00 °C) since "
                    "02:14"},
        SubjectCase{"YesterdaysRepeated", AlarmKind::Level, "high1", NoticeState::Repeated, 1,
                    "[Korvalo] ALARM (repeated) Cold room 3 channel 1: 9.25 °C above High 1 "
                    "(8.00 °C) since 2027-01-03 02:14"},
        SubjectCase{"Silent", AlarmKind::Silent, "", NoticeState::Raised, 0,
                    "[Korvalo] ALARM Cold room 3: recorder silent since 02:14"},
        SubjectCase{"Battery", AlarmKind::BatteryLow, "", NoticeState::Raised, 0,
                    "[Korvalo] ALARM Cold room 3: battery low"},
        SubjectCase{"Archive", AlarmKind::ArchiveNotWritten, "", NoticeState::Escalated, 0,
                    "[Korvalo] ALARM (escalated) Cold room 3: archive not written"},
        SubjectCase{"Journal", AlarmKind::JournalNotWritten, "", NoticeState::Cleared, 0,
                    "[Korvalo] CLEARED Cold room 3: journal not written"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AlarmBodyTest, OpenAlarmsTellHowToAcknowledgeClearedOnesWhen) {
    const monitor::AlarmNotice notice = coldRoomAlarm();
    // An hour after the raise, so that the clearing time 03:14:00 cannot be mistaken for the raise
    // at 02:14:00.
    const QDateTime later = alarmStart().addSecs(3600);
    const QString raised = notify::alarmBody(notice, NoticeState::Raised, later);
    EXPECT_TRUE(raised.contains("korvalo-cli alarms ack 17 --note TEXT")) << raised.toStdString();
    EXPECT_TRUE(raised.contains("2027-01-03 02:14:00")) << raised.toStdString();
    const QString cleared = notify::alarmBody(notice, NoticeState::Cleared, later);
    // A cleared alarm needs no acknowledgement, so its body must not offer the command.
    EXPECT_FALSE(cleared.contains("alarms ack")) << cleared.toStdString();
    EXPECT_TRUE(cleared.contains("2027-01-03 03:14:00")) << cleared.toStdString();
}

} // namespace
} // namespace korvalo::testing
