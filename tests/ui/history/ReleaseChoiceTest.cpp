// The release report covers what the Analysis tab has chosen: its profile (here the one bound
// to the recorder) and its range (a marked span).
#include "WindowFixture.h"

#include "core/state/User.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/print/ReleaseReportSource.h"

#include <QFile>
#include <QTemporaryDir>

namespace korvalo::test {
namespace {

class ReleaseChoiceTest : public HistoryWindowTest {};

TEST_F(ReleaseChoiceTest, TheReportJudgesByTheTabsProfileOverItsRange) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("profiles.conf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[profile Warm]\nch1_high1 = 25.00\nch1_high1_allowance = single 5\n"
               "[binding 1]\ntype = TH-4\ntitle = Cold store 3\nprofile = Warm\n");
    file.close();
    m_services.profilesFile = [path] { return path; };
    // 30 °C from sample 30 to 39: ten minutes above 25, five allowed.
    frmdisplay& window = load(100, 1, [](int j, int) { return j >= 30 && j < 40 ? 30.0f : 20.0f; });
    EXPECT_EQ(windowReleaseChoice(nullptr).profile.name, "Custom");

    const auto whole = windowReleaseReport(m_services, windowReleaseChoice(&window));
    EXPECT_EQ(whole->content.metadata.profile, "Warm");
    ASSERT_TRUE(whole->review.verdict);
    EXPECT_TRUE(whole->review.verdict->alarm);

    // A span that ends before the warm spell: accepted.
    window.analysis()->setSpan(user().SampleTime[0], user().SampleTime[29]);
    const auto early = windowReleaseReport(m_services, windowReleaseChoice(&window));
    EXPECT_EQ(early->content.metadata.rangeFrom, user().SampleTime[0]);
    EXPECT_EQ(early->content.metadata.rangeTo, user().SampleTime[29]);
    EXPECT_EQ(early->review.analysis.sampleCount, 30);
    ASSERT_TRUE(early->review.verdict);
    EXPECT_FALSE(early->review.verdict->alarm);
}

} // namespace
} // namespace korvalo::test
