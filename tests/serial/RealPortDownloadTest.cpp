/*
 * Starts the simulated recorder on a pseudo-terminal, opens a real serial session on it and runs
 * the whole download: read the status, plan the segments from it, then fetch them. SetUp has to
 * succeed before a test may use m_request, which forwards to m_session. One test checks the times
 * and values of a complete download, the other that a line lost midway leaves no records behind.
 */
#include "support/serial/SimProcess.h"

#include "core/link/DownloadClock.h"
#include "core/link/DownloadRun.h"
#include "recorder/SimRecorder.h"

#include <gtest/gtest.h>

namespace korvalo {
namespace {

// Through a pseudo-terminal and QSerialPort, at the pace of a 9600-baud line.
class RealPortDownload : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_sim.start({"--pace", "--words", "640", "--start", "2006-05-07 08:00:00"}))
            GTEST_SKIP() << "korvalo-sim is not built";
        m_session = testing::SimProcess::realPortSession();
        ASSERT_TRUE(m_session->open(m_sim.path()));
        m_request = [this](const RequestBuilder& build) { return m_session->request(build); };
    }

    // Declared before the session, so the session is destroyed first, while the simulator still
    // exists.
    testing::SimProcess m_sim;
    std::unique_ptr<LinkSession> m_session;
    DownloadRequest m_request;
};

TEST_F(RealPortDownload, WholeMemoryArrivesIntact) {
    const auto status = readRecorderStatus(m_request);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->storedWords, 640);
    const DownloadPlan plan = planDownload(*status, 2, recorderClockNow());
    const SegmentDownload result = downloadSegments(m_request, plan, 0, plan.segmentCount() - 1);
    ASSERT_EQ(result.outcome, SegmentDownload::Outcome::Done);
    // 640 words over 2 channels make 320 records; at one a minute the last comes 319 minutes after
    // 08:00, at 13:19.
    ASSERT_EQ(result.records.count(), 320);
    EXPECT_EQ(result.records.times.front(), "2006-05-07 08:00:00");
    EXPECT_EQ(result.records.times.back(), "2006-05-07 13:19:00");
    for (int r = 0; r < 320; ++r) {
        ASSERT_FLOAT_EQ(result.records.values[r][1],
                        roundToHundredths(storedWordValue(sim::SimRecorder::sampleWord(r, 1))))
            << r;
    }
}

TEST_F(RealPortDownload, PulledCableEndsTheDownloadWithoutData) {
    const auto status = readRecorderStatus(m_request);
    ASSERT_TRUE(status.has_value());
    const DownloadPlan plan = planDownload(*status, 2, recorderClockNow());
    const SegmentDownload result =
        downloadSegments(m_request, plan, 0, plan.segmentCount() - 1, [this](int step, int) {
            // Blocks fetched before this step must not survive as a partial result: count() is 0
            // below.
            if (step == 2)
                m_sim.kill();
        });
    EXPECT_EQ(result.outcome, SegmentDownload::Outcome::LinkTimeout);
    EXPECT_EQ(result.failedBlock, 2);
    EXPECT_EQ(result.records.count(), 0);
}

} // namespace
} // namespace korvalo
