// An online recording's way into a real SQLite archive, without a window or a timer: one series
// per chunk, the newest values at once, and nothing lost when the process dies between chunks.
#include "core/realtime/OnlineArchive.h"
#include "core/archive/Archive.h"
#include "core/archive/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace korvalo {
namespace {

using namespace std::chrono_literals;

const QString kStart = QStringLiteral("2027-01-04 00:00:00");

OnlineRecordHeader twoChannels() {
    OnlineRecordHeader header;
    header.title = QStringLiteral("Cold room 3");
    header.recorderName = QStringLiteral("TH-42");
    header.channels = 2;
    header.channelInfo[0] = {
        QStringLiteral("1"), QStringLiteral("Temperature"), QStringLiteral("C"), {}};
    header.channelInfo[1] = {
        QStringLiteral("2"), QStringLiteral("Humidity"), QStringLiteral("%RH"), {}};
    return header;
}

// Poll i, 5 s after the one before, from 2027-01-04 00:00:00 (a multiple of any chunk).
QString pollTime(int i) {
    return QDateTime(QDate(2027, 1, 4), QTime(0, 0), Qt::UTC)
        .addSecs(5LL * i)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

LiveValues pollValues(int i) {
    return LiveValues{static_cast<float>(i % 400) / 10.0F, 40.0F + static_cast<float>(i % 7)};
}

OnlineArchiveSink sinkOf(ArchiveWriter& writer) {
    return {[&writer](ArchiveSeries series) -> std::optional<quint64> {
                return writer.submit(std::move(series));
            },
            [&writer](LatestPoll poll) { writer.submitLatest(std::move(poll)); }};
}

// What the writer wrote comes back to the recording on this thread.
void connectWritten(ArchiveWriter& writer, OnlineArchive& online) {
    QObject::connect(&writer, &ArchiveWriter::seriesWritten, &writer,
                     [&online](quint64 ticket) { online.written(ticket); });
}

void settle(ArchiveWriter& writer) {
    writer.waitUntilTried();
    QCoreApplication::processEvents();
}

qint64 scalar(Archive& archive, const char* statement) {
    QSqlQuery query(archive.database());
    EXPECT_TRUE(query.exec(QString::fromLatin1(statement)) && query.next()) << statement;
    return query.value(0).toLongLong();
}

class OnlineArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_target.path = m_dir.filePath(QStringLiteral("archive.sqlite"));
        m_journal = onlineArchiveJournalPath(m_dir.path(), kStart);
    }

    std::unique_ptr<OnlineArchive> recording(ArchiveWriter& writer) {
        auto online = std::make_unique<OnlineArchive>(
            m_journal, kStart, onlineRecordingKey(kStart, twoChannels().title), 10, sinkOf(writer));
        online->setJournalSyncToDisk(false); // tens of thousands of polls
        connectWritten(writer, *online);
        return online;
    }

    QTemporaryDir m_dir;
    ArchiveTarget m_target;
    QString m_journal;
};

TEST_F(OnlineArchiveTest, AWeekOfFiveSecondPollsIsOneSeriesPerTenMinutes) {
    constexpr int kWeekOfPolls = 7 * 24 * 60 * 60 / 5; // 120 960
    {
        ArchiveWriter writer(m_target);
        auto online = recording(writer);
        for (int i = 0; i < kWeekOfPolls; ++i)
            online->add(twoChannels(), pollTime(i), pollValues(i));
        online->finish();
        settle(writer);
        EXPECT_TRUE(online->done());
    }
    EXPECT_FALSE(QFile::exists(m_journal)); // the archive holds every chunk

    Archive archive(m_target);
    ASSERT_TRUE(archive.open()) << archive.errorText().toStdString();
    EXPECT_EQ(scalar(archive, "SELECT COUNT(*) FROM series"), 1008);
    EXPECT_EQ(scalar(archive, "SELECT COUNT(*) FROM series WHERE source = 'online'"), 1008);
    EXPECT_EQ(scalar(archive, "SELECT COUNT(*) FROM samples"), 2LL * kWeekOfPolls);
    EXPECT_EQ(scalar(archive, "SELECT MIN(sample_count) FROM series"), 2 * 120);
    const auto recorders = archive.recorders();
    ASSERT_EQ(recorders.size(), 1U);
    EXPECT_EQ(archive.series(recorders[0].id).size(), 1U); // listed as one recording

    // The newest poll, one row per channel.
    const auto latest = archive.latestValues(recorders[0].id);
    ASSERT_TRUE(latest);
    ASSERT_EQ(latest->size(), 2U);
    const int last = kWeekOfPolls - 1;
    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ((*latest)[static_cast<size_t>(slot)].channel, slot + 1);
        EXPECT_EQ((*latest)[static_cast<size_t>(slot)].time, pollTime(last));
        EXPECT_EQ((*latest)[static_cast<size_t>(slot)].value,
                  pollValues(last)[static_cast<size_t>(slot)]);
    }
    const VerifyReport verified = archive.verify();
    EXPECT_TRUE(verified.ok) << verified.firstProblem.toStdString();
}

// The process dies 25 minutes into a recording (three chunks begun); the next start archives
// what the journal holds, whether the archive took the first chunks or was away.
TEST_F(OnlineArchiveTest, ACrashBetweenChunksLosesNoPoll) {
    constexpr int kPolls = 25 * 60 / 5;
    struct Case {
        const char* name;
        bool archiveAway;
        int journalPolls; // what the journal holds at the crash
    };
    const Case cases[] = {
        {"the archive took the chunks before", false, 60},
        {"the archive was away", true, kPolls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_target.path);
        {
            ArchiveWriter writer(m_target);
            writer.setRetryInterval(1h);
            if (c.archiveAway) {
                writer.setOpenHook([](Archive& archive) {
                    QSqlQuery(archive.database()).exec(QStringLiteral("PRAGMA query_only = ON"));
                });
            }
            auto online = recording(writer);
            for (int i = 0; i < kPolls; ++i) {
                online->add(twoChannels(), pollTime(i), pollValues(i));
                if (i % 100 == 0)
                    settle(writer); // as a window's event loop takes the writer's answers
            }
            settle(writer);
            // The crash: neither the recording nor the writer ends as it should.
            const auto held = LiveJournal::read(m_journal);
            ASSERT_TRUE(held);
            EXPECT_EQ(held->samples.count(), c.journalPolls);
            EXPECT_EQ(held->recordingStart, kStart);
            writer.setOpenHook([](Archive& archive) {
                QSqlQuery(archive.database()).exec(QStringLiteral("PRAGMA query_only = ON"));
            });
        }
        ASSERT_TRUE(QFile::exists(m_journal));

        ArchiveWriter writer(m_target);
        auto recovered = OnlineArchive::recover(m_journal, 10, sinkOf(writer));
        ASSERT_NE(recovered, nullptr);
        connectWritten(writer, *recovered);
        settle(writer);
        EXPECT_TRUE(recovered->done());
        EXPECT_FALSE(QFile::exists(m_journal));

        Archive archive(m_target);
        ASSERT_TRUE(archive.open()) << archive.errorText().toStdString();
        EXPECT_EQ(scalar(archive, "SELECT COUNT(*) FROM samples"), 2LL * kPolls);
        EXPECT_EQ(scalar(archive, "SELECT COUNT(*) FROM series"), 3); // no chunk twice
        EXPECT_EQ(scalar(archive, "SELECT COUNT(DISTINCT recording) FROM series"), 1);
    }
}

// A second program that starts while the first records leaves the first one's journal alone.
TEST_F(OnlineArchiveTest, AJournalThatARunningRecordingHoldsIsNotRecovered) {
    ArchiveWriter writer(m_target);
    auto online = recording(writer);
    online->add(twoChannels(), pollTime(0), pollValues(0));
    OnlineArchive::NotRecovered why = OnlineArchive::NotRecovered::Unreadable;
    EXPECT_EQ(OnlineArchive::recover(m_journal, 10, sinkOf(writer), &why), nullptr);
    EXPECT_EQ(why, OnlineArchive::NotRecovered::InUse);
    online->finish();
    settle(writer);
    EXPECT_TRUE(online->done());
    EXPECT_FALSE(QFile::exists(m_journal));
}

} // namespace
} // namespace korvalo
