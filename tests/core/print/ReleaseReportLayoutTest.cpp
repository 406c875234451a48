// The release report's pages: the header, verdict and figures on page 1 above the chart, the
// tables that follow, and the footer on every page with the values of the metadata.
#include "core/print/ReleaseReportLayout.h"
#include "core/archive/DatasetDigest.h"
#include "core/print/ReleaseChart.h"
#include "core/report/ReleaseReport.h"
#include "core/report/ReportSignatures.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace korvalo;
using namespace korvalo::print;

namespace {

// `samples` samples one minute apart from 2026-12-01 00:00:00, channel units by position.
DataFileContent dataset(int samples, const QStringList& units,
                        const std::function<float(int, int)>& value) {
    DataFileContent content;
    content.DataTitle = QStringLiteral("Cold room 3");
    content.RecorderName = QStringLiteral("KV-TH2 Temp/Humidity");
    // The number of units sets the number of channels; it must not exceed kChannelSlots, the size
    // of the value array below.
    content.ChannelCount = static_cast<int16_t>(units.size());
    for (int c = 0; c < units.size(); ++c)
        content.ChannelInfo[size_t(c)] = {
            QString::number(c + 1), QStringLiteral("Probe %1").arg(c + 1), units[c], {}};
    // UTC has no clock changes, so consecutive samples stay one minute apart in their printed
    // times too.
    const QDateTime first(QDate(2026, 12, 1), QTime(0, 0), Qt::UTC);
    for (int j = 0; j < samples; ++j) {
        // The 64-bit factor matches what addSecs() takes. With 5000 samples the last is 4999
        // minutes after the first, at 2026-12-04 11:19:00.
        content.SampleTime.push_back(first.addSecs(60LL * j).toString("yyyy-MM-dd HH:mm:ss"));
        // Slots without a channel stay zero, so the digest of a dataset is the same on each run.
        std::array<float, kChannelSlots> values{};
        for (int c = 0; c < units.size(); ++c)
            values[size_t(c)] = value(j, c);
        content.SampleValue.push_back(values);
    }
    content.SampleCount = samples;
    return content;
}

analysis::AlarmProfile highOnly(double limit) {
    analysis::AlarmProfile profile;
    profile.name = QStringLiteral("Vaccine 2-8");
    // No allowed time is given with the limit. The report prints that as "allowed 0:00:00 single",
    // so one sample above the limit is already an alarm.
    profile.level(0, analysis::AlarmLevel::High1) = analysis::AlarmLimit{limit, {}};
    return profile;
}

// The fields are the source, the series numbers, the archive anchor and the description. The
// anchor must come back unchanged in the footer, the other two in the header of page 1.
const report::ReportSource kArchived{
    QStringLiteral("series"),
    {7},
    QStringLiteral("41 %1 2027-01-03T09:00:00.000Z").arg(QString(64, QLatin1Char('e'))),
    QStringLiteral("North wall, by the door")};

// The order of placing is kept, because the footer test reads the lines by index.
std::vector<QString> texts(const std::vector<PlacedText>& placed) {
    std::vector<QString> all;
    for (const PlacedText& text : placed)
        all.push_back(text.text);
    return all;
}

bool has(const std::vector<PlacedText>& placed, const QString& text) {
    // The whole text has to match; a longer text that merely contains the words doesn't count.
    for (const PlacedText& p : placed)
        if (p.text == text)
            return true;
    return false;
}

// The text right of a header label on the same row.
QString valueOf(const std::vector<PlacedText>& placed, const QString& label) {
    // Rows are matched by an exactly equal y. The first text to the right in placing order wins,
    // so for a figure with several channels this gives the value of channel 1.
    for (const PlacedText& p : placed)
        if (p.text == label)
            for (const PlacedText& q : placed)
                if (q.yMm == p.yMm && q.xMm > p.xMm)
                    return q.text;
    return QStringLiteral("<none>");
}

std::unique_ptr<report::ReleaseReport> reportOf(const DataFileContent& content,
                                                const analysis::AlarmProfile& profile,
                                                const report::ReportSource& source = {}) {
    // No bounds are passed, so the whole dataset is judged, and the fixed print time makes the
    // footer predictable. 83.144 kJ/mol divided by the gas constant 0.0083144 is the 10000 K in
    // the MKT working below.
    return report::makeReleaseReport(viewOf(content), profile, {}, source,
                                     QStringLiteral("2027-01-03T11:22:16Z"), 83.144);
}

} // namespace

TEST(ReleaseReportLayout, PageOneSaysWhatWasJudgedAndTheVerdictAboveTheChart) {
    // 60 minutes at 5 °C with 9 °C from minute 10 to 14: one excursion of 5 minutes.
    const DataFileContent content = dataset(60, {"\u00B0C", "%RH"}, [](int j, int c) {
        return c == 1 ? 50.0f : (j >= 10 && j < 15 ? 9.0f : 5.0f);
    });
    const auto made = reportOf(content, highOnly(8.0), kArchived);
    ASSERT_TRUE(made->ok);
    const std::vector<ReleasePage> pages = releaseReportPages(made->content);
    // Page 1 holds the header, verdict, figures and chart; the tables and signature lines need at
    // least one more page.
    ASSERT_GE(pages.size(), 2u);
    const std::vector<PlacedText>& body = pages[0].body;
    EXPECT_EQ(valueOf(body, "Recorder type"), "KV-TH2 Temp/Humidity");
    EXPECT_EQ(valueOf(body, "Title"), "Cold room 3");
    // The description comes from the report's source, not from the dataset, which has none set.
    EXPECT_EQ(valueOf(body, "Description"), "North wall, by the door");
    EXPECT_EQ(valueOf(body, "Archive series"), "7 (the whole series)");
    // The range ends at the time of the last sample: 60 samples a minute apart run from 00:00 to
    // 00:59.
    EXPECT_EQ(valueOf(body, "Range"), "2026-12-01 00:00:00 to 2026-12-01 00:59:00");
    EXPECT_EQ(valueOf(body, "Samples"), "60");
    EXPECT_EQ(valueOf(body, "Interval"), "0:01:00");
    EXPECT_EQ(valueOf(body, "Profile"), "Vaccine 2-8");
    EXPECT_TRUE(has(body, "Verdict: Alarm"));
    // Each sample counts for the interval that follows it. Samples 10 to 14 are five samples, so
    // the excursion lasts 5 minutes and not the 4 between its first and last time.
    EXPECT_TRUE(has(body, "Channel 1 \u2013 High 1 (8.00 \u00B0C): one excursion of 0:05:00, "
                          "allowed 0:00:00 single"));
    // Figures: a unit the channels share goes into the label; others follow each value.
    EXPECT_TRUE(has(body, "Time above (h:mm:ss)"));
    EXPECT_TRUE(has(body, "Share above"));
    // valueOf() takes the first value of the row, that of channel 1; the humidity's own maximum is
    // looked up by its text in the next line.
    EXPECT_EQ(valueOf(body, "Max."), "9.00 \u00B0C");
    EXPECT_TRUE(has(body, "50.00 %RH"));
    // 10000 K / -ln((55 e^(-10000/278.15) + 5 e^(-10000/282.15)) / 60) = 278.57 K.
    EXPECT_EQ(valueOf(body, "MKT (\u00B0C)"), "5.42"); // the %RH channel has none
    EXPECT_TRUE(has(body, "\u2014"));

    ASSERT_TRUE(pages[0].chart);
    const ReleaseChartBox& box = *pages[0].chart;
    EXPECT_GE(box.plotHeightMm, kReleaseMinPlotHeight);
    EXPECT_EQ(box.captionRows, 2);
    // No row of text may reach into the chart's caption. The tiny allowance is for rounding, since
    // a row may end exactly where the caption starts.
    for (const PlacedText& text : body)
        EXPECT_LT(text.yMm + kReleaseRowStep, box.captionTopMm + 1e-9) << text.text.toStdString();
    EXPECT_LE(box.timeLabelsTopMm() + kReleaseTimeLabelsHeight - 1.0, kReleaseBodyBottomY + 1e-9);
}

TEST(ReleaseReportLayout, BandsAreNamedByTheLevelsTheChannelHas) {
    // The first 10 minutes at 13 lie above both 8 and 12, the others at 5 lie within, and no
    // sample falls between the two limits.
    const DataFileContent content =
        dataset(60, {"\u00B0C"}, [](int j, int) { return j < 10 ? 13.0f : 5.0f; });
    // A copy of the one-level profile with High 2 added, so the level is the only difference
    // between the two cases.
    analysis::AlarmProfile twoLevels = highOnly(8.0);
    twoLevels.level(0, analysis::AlarmLevel::High2) = analysis::AlarmLimit{12.0, {}};
    const struct {
        // The expected bands run from the lowest upwards. "High 1 to High 2" must be listed
        // although no time was spent in it: the levels that are set decide the bands, not the
        // values.
        analysis::AlarmProfile profile;
        std::vector<QString> bands;
    } cases[] = {
        {highOnly(8.0), {"within", "above High 1"}},
        {twoLevels, {"within", "High 1 to High 2", "above High 2"}},
    };
    for (const auto& c : cases) {
        const std::vector<ReleasePage> pages =
            releaseReportPages(reportOf(content, c.profile)->content);
        std::vector<QString> bands;
        // The band table is expected on page 2. Its column is recognised by its x alone, so moving
        // the column in the layout means changing 70.0 here.
        for (const PlacedText& text : pages[1].body)
            if (text.xMm == 70.0 && text.text != "Band") // the band column
                bands.push_back(text.text);
        EXPECT_EQ(bands, c.bands);
    }
}

TEST(ReleaseReportLayout, EveryPageClosesWithTheFooterOfTheMetadata) {
    const DataFileContent content =
        dataset(5000, {"\u00B0C"}, [](int j, int) { return j % 40 < 3 ? 9.0f : 5.0f; });
    // The same data is reported with and without an archive source, since the anchor line and the
    // "Archive series" row depend on it.
    for (const bool archived : {true, false}) {
        SCOPED_TRACE(archived ? "archived" : "not archived");
        const auto made =
            reportOf(content, highOnly(8.0), archived ? kArchived : report::ReportSource{});
        const std::vector<ReleasePage> pages = releaseReportPages(made->content);
        ASSERT_GT(pages.size(), 3u); // 125 excursions and 4 days run over several pages
        const int count = int(pages.size());
        // The digest is computed here from the dataset itself, so the metadata and the footer are
        // both compared with an independent value.
        const QString digest = datasetSha256(viewOf(content));
        EXPECT_EQ(made->content.metadata.dataSha256, digest);
        for (int p = 0; p < count; ++p) {
            SCOPED_TRACE(p + 1);
            const std::vector<QString> foot = texts(pages[size_t(p)].foot);
            // Fatal, because the lines are read by index below. The third line, the anchor, exists
            // only for archived data.
            ASSERT_EQ(foot.size(), archived ? 3u : 2u);
            // Login and host differ between machines, so they are taken from the metadata. The
            // first arg() fills the first three places together; the next two fill page number and
            // page count in turn.
            EXPECT_EQ(foot[0], QStringLiteral("Korvalo %1 \u00B7 printed 2027-01-03T11:22:16Z by "
                                              "%2 on %3 \u00B7 page %4 of %5")
                                   .arg(QStringLiteral(KORVALO_VERSION_TEXT),
                                        made->content.metadata.login, made->content.metadata.host)
                                   .arg(p + 1)
                                   .arg(count));
            EXPECT_EQ(foot[1], "Data SHA-256: " + digest);
            if (archived) {
                EXPECT_EQ(foot[2], "Archive anchor: " + kArchived.anchor);
            }
            // The body ends above the footer.
            for (const PlacedText& text : pages[size_t(p)].body)
                EXPECT_LE(text.yMm + kReleaseRowStep, kReleaseFootY + 1e-9);
        }
        // Without an archive source the row is left out altogether and not printed empty.
        EXPECT_EQ(has(pages[0].body, "Archive series"), archived);
        // The last page ends with the three signature lines.
        EXPECT_TRUE(has(pages.back().body, "Released by"));
        EXPECT_EQ(pages.back().rules.size(), 6u);
    }
}

TEST(ReleaseReportLayout, TablesFollowPageOneWithoutAHeadingAloneAtAPageFoot) {
    // 5000 minutes are 3 days and 680 minutes, so the samples fall on 4 dates.
    const DataFileContent content =
        dataset(5000, {"\u00B0C"}, [](int j, int) { return j % 40 < 3 ? 9.0f : 5.0f; });
    const auto made = reportOf(content, highOnly(8.0));
    const std::vector<ReleasePage> pages = releaseReportPages(made->content);
    int dayRows = 0;
    int excursionRows = 0;
    // Starts at the second page, because the first holds the figures and the chart and not these
    // tables.
    for (size_t p = 1; p < pages.size(); ++p) {
        const std::vector<PlacedText>& body = pages[p].body;
        ASSERT_FALSE(body.empty());
        // The texts of a page are placed from top to bottom, so the last one is also the lowest.
        const double lastY = body.back().yMm;
        for (const PlacedText& text : body) {
            // The start of an excursion begins with the same date, so the left column is needed to
            // count the rows of the daily table alone.
            if (text.xMm == kReleaseLeftX && text.text.startsWith("2026-12-0"))
                ++dayRows;
            // The word stands in one cell of each excursion row, so counting it counts the
            // excursions over all pages.
            if (text.text == "above")
                ++excursionRows;
            const bool heading =
                text.text.startsWith("Daily figures") || text.text == "Time in band" ||
                text.text.startsWith("Excursions beyond") || text.text == "Signatures";
            if (heading) {
                // Strictly smaller: a heading level with the last row would itself be that row,
                // cut off from its table.
                EXPECT_LT(text.yMm, lastY) << text.text.toStdString() << " ends page " << p + 1;
            }
        }
    }
    EXPECT_EQ(dayRows, 4);         // 2026-12-01 .. 2026-12-04, one channel
    EXPECT_EQ(excursionRows, 125); // 3 minutes of every 40
}

TEST(ReleaseReportLayout, ManyReasonsLeaveTheChartItsHeightAndGoOnToPageTwo) {
    // Every level of four channels exceeded: sixteen reasons.
    const DataFileContent content = dataset(120, {"\u00B0C", "\u00B0C", "\u00B0C", "\u00B0C"},
                                            [](int j, int) { return j % 2 ? 30.0f : -30.0f; });
    analysis::AlarmProfile profile;
    profile.name = QStringLiteral("Strict");
    for (int slot = 0; slot < 4; ++slot) {
        // 30 is above both 10 and 20, and -30 is below both 0 and -10, so each channel breaks its
        // four levels and four channels give 16 reasons.
        profile.level(slot, analysis::AlarmLevel::High2) = analysis::AlarmLimit{20.0, {}};
        profile.level(slot, analysis::AlarmLevel::High1) = analysis::AlarmLimit{10.0, {}};
        profile.level(slot, analysis::AlarmLevel::Low1) = analysis::AlarmLimit{0.0, {}};
        profile.level(slot, analysis::AlarmLevel::Low2) = analysis::AlarmLimit{-10.0, {}};
    }
    const auto made = reportOf(content, profile);
    ASSERT_EQ(made->review.verdict->reasons.size(), 16u);
    const std::vector<ReleasePage> pages = releaseReportPages(made->content);
    ASSERT_TRUE(pages[0].chart);
    // The reasons take room on page 1, and the chart must not pay for it below its minimum height;
    // figure rows move to page 2 instead.
    EXPECT_GE(pages[0].chart->plotHeightMm, kReleaseMinPlotHeight);
    // Nothing is lost: every figure row is on page 1 or at the top of page 2.
    int mktRows = 0;
    // Only a text at the left edge is a row's label. The comparison and the prefix test bind
    // tighter than the ?:, so each match adds one.
    for (size_t p = 0; p < 2; ++p)
        for (const PlacedText& text : pages[p].body)
            mktRows += text.xMm == kReleaseLeftX && text.text.startsWith("MKT") ? 1 : 0;
    // Exactly one: the row may be neither dropped nor printed again at the page break. The next
    // check shows that it went to page 2.
    EXPECT_EQ(mktRows, 1);
    EXPECT_FALSE(has(pages[0].body, "MKT (\u00B0C)"));
}

TEST(ReleaseReportLayout, SignaturesTakeTheBlockAndANoteFollowsItsExcursion) {
    // 60 minutes at 5 °C with 9 °C from minute 10 to 14: one excursion, from 00:10:00.
    const DataFileContent content =
        dataset(60, {"\u00B0C"}, [](int j, int) { return j >= 10 && j < 15 ? 9.0f : 5.0f; });
    const auto made = reportOf(content, highOnly(8.0), kArchived);
    Signature signature;
    // The signature carries the digest of the data it was given for, here the digest of this
    // report's data.
    signature.data.sha256 = datasetSha256(viewOf(content));
    signature.meaning = QStringLiteral("Approved");
    signature.login = QStringLiteral("yamada");
    signature.fullName = QStringLiteral("\u5C71\u7530 \u592A\u90CE");
    // Longer than a row in CJK characters, which print twice as wide: three rows.
    signature.comment = QString(70, QChar(0x78BA)) + QStringLiteral(" checked");
    ExcursionNote note;
    note.dataSha256 = signature.data.sha256;
    // A note names its excursion by the data's digest, the channel and the start time; the next
    // three lines have to agree with the report for it to be printed.
    note.channel = 1;
    note.start = content.SampleTime[10];
    note.text = QStringLiteral("Door left open during loading");
    note.login = QStringLiteral("yamada");
    ExcursionNote elsewhere = note; // another start: not this excursion's
    // Minute 11 lies inside the excursion but isn't its start, so this note must not appear.
    elsewhere.start = content.SampleTime[11];
    const QString hash(64, QLatin1Char('a'));
    // One signature and two notes as audit entries. signatureDetails() and noteDetails() turn the
    // records into the entry's text, from which the report has to read them back. The number 12
    // and the hash of the first entry are printed under the signature.
    const std::vector<AuditEntry> entries = {
        {12,
         "2027-01-03T09:00:00.000Z",
         {},
         {},
         audit::kSignature,
         signatureDetails(signature),
         {},
         hash,
         {},
         {}},
        {13, "2027-01-03T09:05:00.000Z", {}, {}, audit::kNote, noteDetails(note), {}, {}, {}, {}},
        {14,
         "2027-01-03T09:06:00.000Z",
         {},
         {},
         audit::kNote,
         noteDetails(elsewhere),
         {},
         {},
         {},
         {}},
    };
    // Changes the report in place, so it has to run before the pages are laid out.
    report::addSignedRecords(*made, entries);
    // The metadata lists the signature by entry number and hash; the two notes don't count as
    // signatures.
    EXPECT_EQ(made->content.metadata.signatures,
              (std::vector<report::ReportSignatureRef>{{12, hash}}));

    // The pages are joined in order, so one index covers the whole report and the tests below need
    // not know on which page a text falls.
    std::vector<PlacedText> body;
    for (const ReleasePage& page : releaseReportPages(made->content))
        body.insert(body.end(), page.body.begin(), page.body.end());
    // Finds the first text with this beginning; the size of the list means that there is none.
    const auto at = [&body](const QString& start) {
        for (size_t k = 0; k < body.size(); ++k)
            if (body[k].text.startsWith(start))
                return k;
        return body.size();
    };
    const size_t signed_ = at(QStringLiteral("Approved by \u5C71\u7530 \u592A\u90CE (yamada) on "
                                             "2027-01-03 09:00:00 UTC:"));
    ASSERT_LT(signed_, body.size());
    // The signature takes four texts in a row: its heading, two lines of comment and the audit
    // entry. This keeps the three indexes below in range.
    ASSERT_LT(signed_ + 3, body.size());
    // The comment's one long word is broken at 45 of its characters, the rest goes on with
    // the next word.
    EXPECT_EQ(body[signed_ + 1].text, QString(45, QChar(0x78BA)));
    // 45 of the 70 characters stand on the row before, which leaves 25, and the next word still
    // fits behind them.
    EXPECT_EQ(body[signed_ + 2].text, QString(25, QChar(0x78BA)) + QStringLiteral(" checked"));
    EXPECT_EQ(body[signed_ + 3].text, QStringLiteral("Audit entry 12, SHA-256 ") + hash);
    EXPECT_EQ(at(QStringLiteral("Approved by")), signed_); // no line to sign on instead
    // One signature replaces the whole block of blank lines, including those for other meanings.
    EXPECT_EQ(at(QStringLiteral("Reviewed by")), body.size());

    const size_t excursion = at(content.SampleTime[10]);
    const size_t noted = at(QStringLiteral("Note: Door left open during loading (yamada, "
                                           "2027-01-03 09:05:00 UTC)"));
    ASSERT_LT(noted, body.size());
    EXPECT_GT(noted, excursion);
    EXPECT_EQ(body[noted].xMm, body[excursion].xMm); // under the excursion's start
    // One row step apart: the note comes directly below its excursion, with no other row between.
    EXPECT_NEAR(body[noted].yMm - body[excursion].yMm, kReleaseRowStep, 1e-9);
    // 09:06 is the time of the entry for the other start, so its note was left out.
    EXPECT_EQ(at(QStringLiteral("Note: Door left open during loading (yamada, 2027-01-03 09:06")),
              body.size());
}

TEST(ReleaseChart, DrawsTheChosenCurvesWithEveryLimitAndShadesTheExcursions) {
    // Channel 1 above 8 from sample 10 to 14; channel 2 not drawn.
    const DataFileContent content = dataset(21, {"\u00B0C", "\u00B0C"}, [](int j, int c) {
        return c == 1 ? 3.0f : (j >= 10 && j < 15 ? 9.0f : 5.0f);
    });
    analysis::AlarmProfile profile = highOnly(8.0);
    profile.level(0, analysis::AlarmLevel::High2) = analysis::AlarmLimit{12.0, {}};
    // Channel 2 gets a limit as well, to show that the limit of a channel that isn't drawn is left
    // out.
    profile.level(1, analysis::AlarmLevel::High1) = analysis::AlarmLimit{8.0, {}};
    const auto made = reportOf(content, profile);
    const double w = 2000, h = 1000;
    // {0} chooses the slots to draw. The positions checked below are in the units of the width and
    // height given here.
    const ReleaseChart chart =
        releaseChart(made->ranged->view(), profile, made->review.analysis, {0}, w, h);
    ASSERT_EQ(chart.points.count, 21);
    // A channel that isn't drawn has NaN for its points, so it can't be mistaken for a curve at
    // height 0.
    EXPECT_TRUE(std::isnan(chart.points.y(0, 1)));
    EXPECT_FALSE(std::isnan(chart.points.y(0, 0)));
    // The scale holds the values and the limits: 12 lies inside the plot, below its top.
    ASSERT_EQ(chart.limits.size(), 2u);
    for (const history::LimitLine& line : chart.limits) {
        EXPECT_EQ(line.slot, 0);
        EXPECT_GT(line.y, 0.0);
        EXPECT_LT(line.y, h);
    }
    EXPECT_LT(chart.scales[0].lo, 5.0f);
    EXPECT_GT(chart.scales[0].hi, 12.0f);
    ASSERT_EQ(chart.shades.size(), 1u);
    // 21 samples span 20 steps over a width of 2000. The shade starts at sample 10, at 1000, and
    // ends at 1500 with sample 15, the first one back within the limit, not with sample 14.
    EXPECT_DOUBLE_EQ(chart.shades[0].x0, 10.0 / 20.0 * w);
    EXPECT_DOUBLE_EQ(chart.shades[0].x1, 15.0 / 20.0 * w);
    EXPECT_EQ(chart.firstTime, "2026-12-01 00:00:00");
    EXPECT_EQ(chart.lastTime, "2026-12-01 00:20:00");
}

TEST(ReleaseReport, PartOfARecordersRangeIsTheWholeDatasetOfItsReport) {
    // The value rises with each sample, so a range cut one sample off would give another digest.
    const DataFileContent content = dataset(60, {"\u00B0C"}, [](int j, int) { return 5.0f + j; });
    const report::ReportSource recorder{QStringLiteral("recorder"), {3, 4}, kArchived.anchor, {}};
    // Both ends belong to the range: samples 10 to 19 are ten samples.
    const analysis::RangeBounds bounds{content.SampleTime[10], content.SampleTime[19]};
    DataFileContent part = content;
    // The end iterator is exclusive, so + 20 stops after sample 19, as the bounds do. The count
    // has to be set to match.
    part.SampleTime = {content.SampleTime.begin() + 10, content.SampleTime.begin() + 20};
    part.SampleValue = {content.SampleValue.begin() + 10, content.SampleValue.begin() + 20};
    part.SampleCount = 10;
    // The bounds are the same, but the digest depends on the source: a recorder's report names
    // just the ten samples of the range, while a report on an archived series names the whole
    // series as stored.
    for (const auto& [source, digest] : {std::pair{recorder, datasetSha256(viewOf(part))},
                                         std::pair{kArchived, datasetSha256(viewOf(content))}}) {
        SCOPED_TRACE(source.dataSource.toStdString());
        const auto made = report::makeReleaseReport(viewOf(content), highOnly(8.0), bounds, source,
                                                    QStringLiteral("2027-01-03T11:22:16Z"), 83.144);
        EXPECT_EQ(made->content.metadata.dataSha256, digest);
        EXPECT_EQ(made->content.metadata.rangeFrom, content.SampleTime[10]);
        EXPECT_EQ(made->content.metadata.rangeTo, content.SampleTime[19]);
        // The source changes the digest and not the judging: ten samples are analysed in both
        // cases.
        EXPECT_EQ(made->review.analysis.sampleCount, 10);
    }
}

TEST(ReleaseReport, InFahrenheitTheTemperaturesAreShownInFahrenheitAndTheDigestStays) {
    const DataFileContent content = dataset(60, {"\u00B0C", "%RH"}, [](int j, int c) {
        return c == 1 ? 50.0f : (j >= 10 && j < 15 ? 9.0f : 5.0f);
    });
    // The same report in Celsius, against which the digest and the humidity scale are compared.
    const auto celsius = reportOf(content, highOnly(8.0));
    const auto made =
        report::makeReleaseReport(viewOf(content), highOnly(8.0), {}, {},
                                  QStringLiteral("2027-01-03T11:22:16Z"), 83.144, true);
    // The unit is a matter of display, so the data must keep its digest.
    EXPECT_EQ(made->content.metadata.dataSha256, celsius->content.metadata.dataSha256);
    const std::vector<ReleasePage> pages = releaseReportPages(made->content);
    const std::vector<PlacedText>& body = pages[0].body;
    // 9 °C times 1.8 plus 32 is 48.20 °F. The limit follows in the same way, 8 °C becoming 46.40
    // °F, while the humidity stays as it is.
    EXPECT_EQ(valueOf(body, "Max."), "48.20 \u00B0F");
    EXPECT_TRUE(has(body, "50.00 %RH"));
    EXPECT_TRUE(has(body, "Channel 1 \u2013 High 1 (46.40 \u00B0F): one excursion of 0:05:00, "
                          "allowed 0:00:00 single"));

    // The chart: 9 °C is 48.2 °F, the limit 46.4 °F, both inside the °F scale.
    const ReleaseChart chart = releaseChart(made->ranged->view(), made->profile,
                                            made->review.analysis, {0, 1}, 2000, 1000, true);
    // Both channels are drawn, but only the temperature has a limit in the profile.
    ASSERT_EQ(chart.limits.size(), 1u);
    EXPECT_GT(chart.scales[0].hi, 48.2f);
    EXPECT_LT(chart.scales[0].lo, 41.0f); // 5 °C
    EXPECT_EQ(chart.scales[1].hi, releaseChart(celsius->ranged->view(), celsius->profile,
                                               celsius->review.analysis, {0, 1}, 2000, 1000)
                                      .scales[1]
                                      .hi); // humidity stays
    // Widened to double before subtracting, so the expected position isn't rounded to float first.
    const double span = double(chart.scales[0].hi) - chart.scales[0].lo;
    // y is measured from the top, so the share of the scale below 46.4 is taken off the height of
    // 1000.
    EXPECT_NEAR(chart.limits[0].y, 1000 - (46.4 - chart.scales[0].lo) / span * 1000, 1e-3);
}
