/*
 * Drives a LiveMonitor through successful and failed polls and checks what they leave in the
 * buffer, sheet, warn list, journal and record files. The fixture sets up the sheets before the
 * first poll, and poll() derives the time, the clock and the default values from one sample
 * number, so a test can tell from a time text which sample it is looking at. Long runs go past the
 * capacity of 15000 to show what is dropped and when files are written. The closing tests use
 * LiveBuffer and the number formatting without a monitor.
 */
#include "core/files/DataFile.h"
#include "core/realtime/LiveJournal.h"
#include "core/realtime/LiveMonitor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace korvalo {
namespace {

const QStringList kLabels{QStringLiteral("Temp \u2103"), QStringLiteral("Humi %RH")};
const QStringList kNames{QStringLiteral("Temp"), QStringLiteral("Humi")};

OnlineRecordHeader header() {
    OnlineRecordHeader h;
    h.title = QStringLiteral("Cellar");
    h.recorderName = QStringLiteral("KV-2");
    h.channels = 2;
    h.channelInfo[0] = {QStringLiteral("1"), kNames[0], QStringLiteral("\u2103"), {}};
    h.channelInfo[1] = {QStringLiteral("2"), kNames[1], QStringLiteral("%RH"), {}};
    return h;
}

// One sample is one second after midnight, so each sample number has its own time text: sample
// 14999 reads 04:09:59 and sample 15000 reads 04:10:00.
QString timeOf(int sample) {
    return QDateTime(QDate(2006, 11, 8), QTime(0, 0))
        .addSecs(sample)
        .toString("yyyy-MM-dd HH:mm:ss");
}

class LiveTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_monitor = std::make_unique<LiveMonitor>(m_dir.path());
        // Tens of thousands of samples; the sync itself is not tested.
        m_monitor->recorder().setJournalSyncToDisk(false);
        m_monitor->setUpSheets(kLabels, kNames);
    }
    // One successful tick at sample clock `sample`; values derived from the sample number.
    LiveMonitor::TickReport poll(int sample, std::vector<float> values = {}) {
        // By default channel 0 runs through 0 to 49 and channel 1 stays at 20. With the limits 10
        // to 30 below, 29 of every 50 such samples are out (0 to 9 and 31 to 49), so long runs
        // fill the warn list as well.
        if (values.empty())
            values = {static_cast<float>(sample % 50), 20.0f};
        const QDateTime now = QDateTime(QDate(2006, 11, 8), QTime(0, 0)).addSecs(sample);
        return m_monitor->pollSucceeded(values, m_up, m_down, timeOf(sample), header(), now);
    }
    QStringList vrdFiles() const {
        return QDir(m_dir.path()).entryList({QStringLiteral("*.vrd")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
    // Declared after m_dir, so the monitor is destroyed first and its folder still exists while it
    // goes.
    std::unique_ptr<LiveMonitor> m_monitor;
    // Limits are kept as text, the form pollSucceeded() takes, so a test can also pass something
    // that is no number.
    QStringList m_up{QStringLiteral("30"), QStringLiteral("80")};
    QStringList m_down{QStringLiteral("10"), QStringLiteral("-20")};
};

TEST_F(LiveTickTest, LimitsAreInclusiveAndTheWarnRowNamesTheChannels) {
    struct Case {
        // A word is a signed 16-bit count of 1/256 units: 7680 / 256 is 30, and 0xEC00 is -5120,
        // which gives -20. One step lower, 0xEBFF, is -20.0039 and therefore just outside the
        // lower limit.
        unsigned word0, word1;
        bool out;
        const char* warn;
        const char* shown;
    } cases[] = {
        {7680, 5120, false, "", "30"},                    // exactly 30.00: inside
        {7681, 5120, true, "TempOut Of Range    ", "30"}, // 30.0039: out, shown rounded
        {2560, 5120, false, "", "10"},                    // exactly the down limit
        {2559, 5120, true, "TempOut Of Range    ", "10"},
        {7681, 0xEC00, true, "TempOut Of Range    ", "30"}, // -20 is inside
        {1536, 0xEBFF, true, "TempOut Of Range    HumiOut Of Range    ", "6"},
    };
    m_up[1] = QStringLiteral("80");
    m_down[1] = QStringLiteral("-20");
    int warnRows = 0;
    for (const Case& c : cases) {
        // The two words start at byte 5 with the low byte first. For 0xEBFF, byte 7 holds 0xFF and
        // byte 8 holds 0xEB.
        QByteArray reply(10, '\0');
        reply[5] = static_cast<char>(c.word0 & 0xFF);
        reply[6] = static_cast<char>(c.word0 >> 8);
        reply[7] = static_cast<char>(c.word1 & 0xFF);
        reply[8] = static_cast<char>(c.word1 >> 8);
        // The buffer count serves as the next sample number, so the cases get consecutive times.
        const auto report = poll(m_monitor->buffer().count(), liveReplyValues(reply, 2));
        EXPECT_EQ(report.out, c.out) << c.word0;
        EXPECT_EQ(report.warn, QString::fromLatin1(c.warn)) << c.word0;
        const int row = m_monitor->sheet().rowCount() - 1;
        // The check uses the unrounded value and the cell the rounded one: 2559 / 256 is 9.996,
        // which is below 10 but reads "10".
        EXPECT_EQ(m_monitor->sheet().cell(row, 2), c.shown);
        if (c.out) {
            ++warnRows;
            const auto& warn = m_monitor->warnList();
            ASSERT_EQ(warn.rowCount(), warnRows);
            // The warn row carries the number of its sheet row, not a count of its own: the second
            // case is the first one out, so warn row 0 shows "2".
            EXPECT_EQ(warn.cell(warnRows - 1, 0), QString::number(row + 1));
            EXPECT_EQ(warn.cell(warnRows - 1, 4), QString::fromLatin1(c.warn));
        }
    }
    EXPECT_EQ(m_monitor->warnList().headers(),
              (QStringList{"Number", "Time", kLabels[0], kLabels[1], "Warn"}));
    EXPECT_EQ(m_monitor->sheet().headers(),
              (QStringList{"Number", "Time", kLabels[0], kLabels[1]}));
}

TEST_F(LiveTickTest, LimitTextThatIsNoNumberPutsTheChannelOut) {
    // The value 20 would be inside any sensible pair of limits here, so only the unreadable text
    // can put the channel out. Channel 0 is within 10 to 30 and stays out of the message.
    m_up[1] = QStringLiteral("abc");
    const auto report = poll(0, {20.0f, 20.0f});
    EXPECT_TRUE(report.out);
    EXPECT_EQ(report.warn, "HumiOut Of Range    ");
}

TEST_F(LiveTickTest, LinkStateAfterFailedTicks) {
    EXPECT_EQ(m_monitor->linkStateText(), "Link Ok");
    // A single failure is tolerated and the second in a row turns the state to error. One good
    // poll is enough to bring it back.
    m_monitor->pollFailed();
    EXPECT_EQ(m_monitor->linkStateText(), "Link Ok");
    m_monitor->pollFailed();
    EXPECT_EQ(m_monitor->linkStateText(), "Link Error");
    EXPECT_EQ(m_monitor->sheet().rowCount(), 0); // a failed poll adds nothing
    poll(0);
    EXPECT_EQ(m_monitor->linkStateText(), "Link Ok");
}

TEST_F(LiveTickTest, FullBufferDropsTheOldestAndKeepsNumbers) {
    // The loop makes 15001 polls, so the last one pushes out sample 0. Row numbers are positions,
    // not sample numbers: row 0 still reads "1" although it now holds sample 1.
    for (int s = 0; s < kLiveCapacity + 1; ++s)
        poll(s);
    const LiveSheetModel& sheet = m_monitor->sheet();
    EXPECT_EQ(m_monitor->buffer().count(), 15000);
    ASSERT_EQ(sheet.rowCount(), 15000);
    EXPECT_EQ(sheet.cell(0, 0), "1");
    EXPECT_EQ(sheet.cell(0, 1), timeOf(1)); // sample 0 is gone
    EXPECT_EQ(sheet.cell(14999, 0), "15000");
    EXPECT_EQ(sheet.cell(14999, 1), timeOf(15000));
    EXPECT_EQ(m_monitor->buffer().timeAt(0), timeOf(1));
}

TEST_F(LiveTickTest, EveryPollLandsInExactlyOneFile) {
    QStringList written;
    // The 30000 samples end up in three files. The first 15000 are written by the full batch,
    // samples 15000 to 20000 (5001 of them) by the restart, and the remaining 9999 stay below a
    // batch until writePending().
    for (int s = 0; s < 2 * kOnlineRecordBatch; ++s) {
        const auto report = poll(s);
        EXPECT_TRUE(report.files.ok());
        if (s == kOnlineRecordBatch - 1) {
            // The 15000th poll writes the file named from the clock.
            ASSERT_EQ(report.files.written.size(), 1);
            EXPECT_TRUE(report.files.written[0].endsWith("2006-11-08 04-09-59.vrd"));
        }
        written += report.files.written;
        if (s == 20000) {
            // The dialog's "Ok": pending samples first, then a logically empty buffer.
            const auto reset = m_monitor->restartLiveBuffer(
                header(), QDateTime(QDate(2006, 11, 8), QTime(5, 33, 21)));
            ASSERT_EQ(reset.written.size(), 1);
            written.push_back(reset.written[0]);
            EXPECT_EQ(m_monitor->buffer().count(), 0);
            EXPECT_EQ(m_monitor->sheet().rowCount(), 0);
            EXPECT_EQ(m_monitor->recorder().recordLen(), 0);
        }
    }
    // Unloading the window writes what is left.
    const auto last = m_monitor->writePending(header(), QDateTime(QDate(2006, 11, 9), QTime(0, 0)));
    written += last.written;
    // With nothing pending any more the journal must be gone, or the next start would recover
    // samples that are already in a file.
    EXPECT_FALSE(QFile::exists(LiveJournal::pathIn(m_dir.path())));
    EXPECT_EQ(m_monitor->sheet().cell(0, 0), "1");

    std::set<QString> times;
    int total = 0;
    for (const QString& path : written) {
        const auto file = readDataFile(path);
        ASSERT_TRUE(file.ok()) << path.toStdString();
        EXPECT_EQ(file.content.DataTitle, "Cellar");
        EXPECT_EQ(file.content.ChannelCount, 2);
        total += file.content.SampleCount;
        // insert() reports false for a time seen before. The total alone could hide one lost
        // sample behind one written twice, so both the sum and the number of distinct times are
        // checked.
        for (const QString& time : file.content.SampleTime)
            EXPECT_TRUE(times.insert(time).second) << time.toStdString();
    }
    EXPECT_EQ(total, 2 * kOnlineRecordBatch);
    EXPECT_EQ(static_cast<int>(times.size()), 2 * kOnlineRecordBatch);
}

TEST_F(LiveTickTest, FileThatCannotBeWrittenWaitsForTheNextTry) {
    for (int s = 0; s < 10; ++s)
        poll(s);
    // The folder vanishes and a plain file takes its name: nothing can be created there.
    const QString folder = m_dir.path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const auto failed =
        m_monitor->writePending(header(), QDateTime(QDate(2006, 11, 8), QTime(1, 0)));
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.written.isEmpty());
    // The failed batch is kept apart as waiting instead of being thrown away. The next poll starts
    // a new batch, which is why the retry gives two files with 10 and 1 samples.
    EXPECT_EQ(m_monitor->recorder().waitingSamples(), 10);
    const auto during = poll(10); // polling goes on
    EXPECT_EQ(during.journal, OnlineRecorder::JournalState::Failing);
    EXPECT_EQ(m_monitor->sheet().rowCount(), 11);

    // The plain file has to go first, since mkpath() cannot make a folder under a name that is
    // taken.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto retried =
        m_monitor->writePending(header(), QDateTime(QDate(2006, 11, 8), QTime(1, 0)));
    ASSERT_TRUE(retried.ok());
    ASSERT_EQ(retried.written.size(), 2); // the waiting batch and the new sample
    EXPECT_EQ(readDataFile(retried.written[0]).content.SampleCount, 10);
    EXPECT_EQ(readDataFile(retried.written[1]).content.SampleCount, 1);
    EXPECT_EQ(m_monitor->recorder().waitingSamples(), 0);
}

TEST_F(LiveTickTest, WarnListFullRenumbersAllButTheNewest) {
    m_up[0] = QStringLiteral("-100"); // every sample out
    // That is two more than the list holds, so samples 0 and 1 fall out, row 0 shows sample 2 and
    // the remaining rows are numbered from 1 again.
    for (int s = 0; s < kLiveSheetRows + 2; ++s)
        poll(s);
    const LiveWarnModel& warn = m_monitor->warnList();
    ASSERT_EQ(warn.rowCount(), 15000);
    EXPECT_EQ(warn.cell(0, 0), "1");
    EXPECT_EQ(warn.cell(0, 1), timeOf(2));
    EXPECT_EQ(warn.cell(14998, 0), "14999");
    EXPECT_EQ(warn.cell(14999, 0), "15000");
}

TEST(LiveBufferTest, LogicalClearKeepsOlderEntriesBehindTheCount) {
    LiveBuffer buffer;
    for (int s = 0; s < 5; ++s)
        buffer.push(timeOf(s), LiveValues{static_cast<float>(s)});
    // Only the count goes back to 0; the entries stay. The next push overwrites slot 0, while
    // slots 1 to 4 still return their old values, so a reader that wants current samples must stay
    // below count().
    buffer.clearLogically();
    buffer.push(timeOf(9), LiveValues{9.0f});
    EXPECT_EQ(buffer.count(), 1);
    EXPECT_EQ(buffer.valuesAt(0)[0], 9.0f);
    EXPECT_EQ(buffer.valuesAt(1)[0], 1.0f);
    EXPECT_EQ(buffer.valuesAt(4)[0], 4.0f);
    EXPECT_EQ(buffer.valuesAt(20000)[0], 0.0f); // past the capacity: blank
    EXPECT_TRUE(buffer.timeAt(20000).isEmpty());
}

TEST(ShortestFloatTextTest, Forms) {
    EXPECT_EQ(shortestFloatText(23.5f), "23.5");
    EXPECT_EQ(shortestFloatText(-1.0f), "-1");
    EXPECT_EQ(shortestFloatText(18.25f), "18.25");
    // liveStoredValue() rounds to two decimals, and the text is the shortest one for that float,
    // so 23.45 shows no trailing digits. -0.001 rounds to zero and must not appear as "-0".
    EXPECT_EQ(shortestFloatText(liveStoredValue(23.45f)), "23.45");
    EXPECT_EQ(shortestFloatText(liveStoredValue(-0.001f)), "0");
}

} // namespace
} // namespace korvalo
