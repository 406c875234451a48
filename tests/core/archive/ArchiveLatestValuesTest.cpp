// latest_values: each channel's newest poll, overwritten in place and outside the chain.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

namespace korvalo::testing {
namespace {

LatestPoll pollOf(const QString& time, float first, float second) {
    return {
        QStringLiteral("TH-42"), QStringLiteral("Cold room 3"), time, {{1, first}, {2, second}}};
}

class ArchiveLatestValues : public ArchiveOnBackend {};

TEST_P(ArchiveLatestValues, EachChannelKeepsItsNewestPollOnly) {
    auto archive = openMigrated();
    // A recorder the archive does not know yet gets its row with its first series.
    ASSERT_TRUE(archive->storeLatestPoll(pollOf(QStringLiteral("2026-03-01 00:00:05"), 1, 2)))
        << archive->errorText().toStdString();
    EXPECT_EQ(scalar(*archive, QStringLiteral("SELECT COUNT(*) FROM latest_values")), 0);
    EXPECT_EQ(scalar(*archive, QStringLiteral("SELECT COUNT(*) FROM recorders")), 0);

    ASSERT_TRUE(archive->importSeries(downloadSeries(0, 9)));
    const qint64 recorder = archive->recorders().at(0).id;
    for (const auto& [time, first] :
         {std::pair{"2026-03-01 00:10:05", 21.5F}, std::pair{"2026-03-01 00:10:10", -3.25F}}) {
        ASSERT_TRUE(archive->storeLatestPoll(pollOf(QString::fromLatin1(time), first, 55.0F)))
            << archive->errorText().toStdString();
    }
    const auto latest = archive->latestValues(recorder);
    ASSERT_TRUE(latest);
    ASSERT_EQ(latest->size(), 2U);
    EXPECT_EQ((*latest)[0].channel, 1);
    EXPECT_EQ((*latest)[0].time, QStringLiteral("2026-03-01 00:10:10"));
    EXPECT_EQ((*latest)[0].value, -3.25F);
    EXPECT_EQ((*latest)[1].channel, 2);
    EXPECT_EQ((*latest)[1].value, 55.0F);
    // Outside the chain: neither a sample nor an audit entry, and verify is unmoved.
    EXPECT_EQ(scalar(*archive, QStringLiteral("SELECT COUNT(*) FROM samples")), 20);
    EXPECT_EQ(scalar(*archive, QStringLiteral("SELECT COUNT(*) FROM audit_log")), 1);
    const VerifyReport verified = archive->verify();
    EXPECT_TRUE(verified.ok) << verified.firstProblem.toStdString();
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveLatestValues);

} // namespace
} // namespace korvalo::testing
