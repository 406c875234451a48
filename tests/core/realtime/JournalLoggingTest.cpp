// The journal's debug log: each sample it fails to append, with the reason, when the rules turn
// korvalo.realtime on; nothing under the default rules.
#include "core/realtime/LiveJournal.h"
#include "support/core/FileSizeLimit.h"
#include "support/core/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace korvalo {
namespace {

using korvalo::testing::FileSizeLimit;
using korvalo::testing::LogCapture;

OnlineRecordHeader header() {
    OnlineRecordHeader h;
    h.title = QStringLiteral("Cellar");
    h.channels = 1;
    h.channelInfo[0] = {QStringLiteral("1"), QStringLiteral("Temp"), QStringLiteral("C"), {}};
    return h;
}

// Both failing appends carry this time, one second after the good sample's 14:00:02, so an
// expected line that names it cannot be about the good one.
const QString kTime = QStringLiteral("2007-03-05 14:00:03");

TEST(JournalLogging, EachFailedAppendIsLoggedWithItsSampleAndReason) {
    QTemporaryDir dir;
    LiveJournal journal(LiveJournal::pathIn(dir.path()));
    journal.setSyncToDisk(false);
    ASSERT_TRUE(journal.restart(header(), {}));
    // Capturing starts only after restart(), so nothing logged while the journal is set up can
    // count towards the two lines expected below.
    LogCapture capture("korvalo.realtime", QStringLiteral("korvalo.realtime.debug=true"));
    ASSERT_TRUE(journal.append(QStringLiteral("2007-03-05 14:00:02"), LiveValues{1.0F}));
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.text(); // a good append says nothing

    // Under this limit the append fails with EFBIG, whose strerror text ends the first expected
    // line. The optional lets reset() lift the limit early, so the second append fails because the
    // journal is closed and not because of its size.
    std::optional<FileSizeLimit> fullDisk(std::in_place, 0);
    EXPECT_FALSE(journal.append(kTime, LiveValues{2.0F}));
    fullDisk.reset();
    journal.close();
    EXPECT_FALSE(journal.append(kTime, LiveValues{2.0F}));

    // Fatal on a wrong count, since the checks below index both entries.
    ASSERT_EQ(capture.lines().size(), 2) << capture.text();
    EXPECT_EQ(capture.lines()[0],
              QStringLiteral("debug journal %1: the sample of %2 was not appended: %3")
                  .arg(journal.path(), kTime, QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(capture.lines()[1],
              QStringLiteral("debug journal %1 is not open: the sample of %2 is not in it")
                  .arg(journal.path(), kTime));
}

TEST(JournalLogging, DefaultRulesLogNoFailure) {
    // Rules from the environment could switch the category on, and the silence expected here would
    // no longer be that of the defaults.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES is set";
    QTemporaryDir dir;
    LiveJournal journal(LiveJournal::pathIn(dir.path()));
    LogCapture capture("korvalo.realtime", QString());
    EXPECT_FALSE(journal.append(kTime, LiveValues{2.0F}));
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.text();
}

} // namespace
} // namespace korvalo
