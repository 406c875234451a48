// The calibrations table: each change is a "calibration" entry, and verify holds the table to
// what those entries leave.
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"

#include <gmock/gmock.h>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// Sets, replaces and clears channel calibrations through Archive, then compares three views of the
// result: the rows read back, the audit entries and the verdict of verify. The parameterised tests
// start from calibratedArchive, whose order of calls fixes the audit numbers quoted in the
// expected problems. Each TableChange pairs one SQL statement, run around the calibration methods,
// with a part of the text verify has to report for it. The last test needs PostgreSQL and opens
// one archive twice, first as its owner and then under a lesser role.
struct TableChange {
    const char* name;
    const char* statement;
    const char* expectedProblem;
};

// Type and title are those downloadSeries gives its recorder, so the calibration names the
// recorder that was imported. The dates are fixed because the tests compare the due date and edit
// it.
ChannelCalibration offsetOf(int channel, double offset, const QString& certificate) {
    ChannelCalibration calibration;
    calibration.recorderType = QStringLiteral("TH-42");
    calibration.title = QStringLiteral("Cold room 3");
    calibration.channel = channel;
    calibration.offset = offset;
    calibration.certificate = certificate;
    calibration.calibrated = QDate(2026, 6, 30);
    calibration.due = QDate(2027, 6, 30);
    return calibration;
}

ChannelCalibration pointsOf(int channel) {
    ChannelCalibration calibration = offsetOf(channel, 0, QStringLiteral("C-200"));
    // offsetOf leaves an offset of 0 here, which is a value and not the absence of one. Without
    // the reset the calibration would carry an offset as well as its two points.
    calibration.offset.reset();
    calibration.first = {0.0, 1.5};
    // The second number of a point is its reference, so the pair is logged as "100=98.25".
    calibration.second = {100.0, 98.25};
    return calibration;
}

class ArchiveCalibrations : public ArchiveOnBackend {
protected:
    // A download of the recorder (audit entry 1), channel 1 calibrated by an offset (entry 2),
    // channel 2 by two points (entry 3).
    std::unique_ptr<Archive> calibratedArchive() {
        auto archive = openMigrated();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return the archive.
        EXPECT_TRUE(archive->importSeries(downloadSeries(0, 9)));
        EXPECT_TRUE(archive->setCalibration(offsetOf(1, -0.3, QStringLiteral("C-123"))));
        EXPECT_TRUE(archive->setCalibration(pointsOf(2)));
        return archive;
    }
};

TEST_P(ArchiveCalibrations, SetReplaceAndClearAreReadBackAndAudited) {
    auto archive = calibratedArchive();
    // Setting a channel again replaces its calibration.
    ASSERT_TRUE(archive->setCalibration(offsetOf(1, 0.25, QStringLiteral("C-124"))));
    std::optional<std::vector<ChannelCalibration>> rows = archive->calibrations();
    ASSERT_TRUE(rows);
    // Three calls have set a calibration, yet there are two rows: the second one for channel 1
    // took the place of the first.
    ASSERT_EQ(rows->size(), 2U);
    EXPECT_EQ((*rows)[0].channel, 1);
    EXPECT_EQ((*rows)[0].offset, 0.25);
    EXPECT_EQ((*rows)[0].certificate, QStringLiteral("C-124"));
    EXPECT_EQ((*rows)[0].due, QDate(2027, 6, 30));
    EXPECT_FALSE((*rows)[1].offset);
    EXPECT_EQ((*rows)[1].second.reference, 98.25);

    // The optional separates three outcomes: true for a row removed, false for nothing to remove,
    // and empty, which equals neither and so fails both expectations.
    EXPECT_EQ(archive->clearCalibration(QStringLiteral("TH-42"), QStringLiteral("Cold room 3"), 2),
              std::optional<bool>(true));
    // A channel without one is reported and writes no entry.
    EXPECT_EQ(archive->clearCalibration(QStringLiteral("TH-42"), QStringLiteral("Cold room 3"), 2),
              std::optional<bool>(false));
    rows = archive->calibrations();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 1U);

    const auto entries = archive->auditEntries();
    ASSERT_TRUE(entries);
    QStringList actions;
    for (const AuditEntry& entry : *entries) {
        // The filter drops the import entry, which calibratedArchive writes first.
        if (entry.kind == audit::kCalibration)
            actions << entry.details.value(QStringLiteral("action")).toString() + QLatin1Char(' ') +
                           entry.details.value(QStringLiteral("correction")).toString();
    }
    // Five calls leave four entries, since the second clear found nothing. A clear has no
    // correction to show, hence the blank at the end of "clear ".
    EXPECT_EQ(actions, (QStringList{QStringLiteral("set offset -0.3"),
                                    QStringLiteral("set points 0=1.5,100=98.25"),
                                    QStringLiteral("set offset 0.25"), QStringLiteral("clear ")}));
    // Channel 1 has two set entries and only the later one describes its row, while channel 2 has
    // entries but no row. Verify must accept both.
    const VerifyReport report = archive->verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
}

TEST_P(ArchiveCalibrations, VerifyFindsTheTableChangedByHand) {
    // Between them the cases cover a changed column, a missing row and a row without an entry. The
    // number in each text follows from calibratedArchive: 2 for channel 1 and 3 for channel 2.
    const TableChange cases[] = {
        {"a certificate edited", "UPDATE calibrations SET certificate = 'C-999' WHERE channel = 1",
         "the calibration of TH-42 \"Cold room 3\" channel 1: its certificate differs from its "
         "calibration entry (audit entry 2): \"C-999\" instead of \"C-123\""},
        {"a correction edited", "UPDATE calibrations SET correction = 'offset 0' WHERE channel = 1",
         "channel 1: its correction differs from its calibration entry (audit entry 2): "
         "\"offset 0\" instead of \"offset -0.3\""},
        {"a due date moved", "UPDATE calibrations SET due = '2030-01-01' WHERE channel = 2",
         "channel 2: its due date differs from its calibration entry (audit entry 3)"},
        {"a row deleted", "DELETE FROM calibrations WHERE channel = 2",
         "the calibration of TH-42 \"Cold room 3\" channel 2 set by audit entry 3 is missing"},
        {"a row added",
         "INSERT INTO calibrations (recorder_type, title, channel, correction, certificate, "
         "calibrated, due) VALUES ('TH-42', 'Cold room 3', 3, 'offset 1', 'X', '2026-01-01', "
         "'2027-01-01')",
         "the calibration of TH-42 \"Cold room 3\" channel 3 has no calibration entry"},
    };
    for (const TableChange& tampering : cases) {
        SCOPED_TRACE(tampering.name);
        // Each case gets a new backend, so one change by hand cannot show up in the next case and
        // the audit numbers start again from 1.
        backend = std::make_unique<ArchiveBackend>(GetParam());
        auto archive = calibratedArchive();
        // The statement changes the table alone and leaves the audit entries as they were, which
        // is the disagreement verify has to find.
        execByHand(*archive, QString::fromUtf8(tampering.statement));
        const VerifyReport report = archive->verify();
        EXPECT_FALSE(report.ok);
        EXPECT_THAT(report.firstProblem.toStdString(), HasSubstr(tampering.expectedProblem));
    }
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(ArchiveCalibrations);

// On PostgreSQL the application's role reads the calibrations (its look-ups and verify need
// them) but sets none: that takes a grant of the owner's.
TEST(CalibrationGrants, TheApplicationsRoleReadsButCannotSet) {
    ArchiveBackend backend(ArchiveDriver::Postgresql);
    // Without a usable PostgreSQL the test is skipped with the backend's reason, not failed.
    if (!backend.ready())
        GTEST_SKIP() << backend.why().toStdString();
    {
        // The owner's archive lives in its own block, so it is destroyed before the role is
        // created and the second archive opens.
        Archive owner(backend.target());
        owner.open();
        ASSERT_TRUE(owner.migrate()) << owner.errorText().toStdString();
        ASSERT_TRUE(owner.importSeries(downloadSeries(0, 9)));
        ASSERT_TRUE(owner.setCalibration(offsetOf(1, -0.3, QStringLiteral("C-123"))));
    }
    QString error;
    const QString role = backend.createApplicationRole(&error);
    ASSERT_FALSE(role.isEmpty()) << error.toStdString();
    Archive app(backend.targetAs(role));
    ASSERT_TRUE(app.open(ArchiveAccess::ReadOnly)) << app.errorText().toStdString();
    const auto rows = app.calibrations();
    ASSERT_TRUE(rows) << app.errorText().toStdString();
    EXPECT_EQ(rows->size(), 1U);
    EXPECT_FALSE(app.setCalibration(offsetOf(1, 0.0, QStringLiteral("C-1"))));
    EXPECT_FALSE(app.clearCalibration(QStringLiteral("TH-42"), QStringLiteral("Cold room 3"), 1));
    const VerifyReport report = app.verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    // The certificate is still the owner's, so neither refused call left a change behind.
    EXPECT_EQ(app.calibrations()->front().certificate, QStringLiteral("C-123"));
}

} // namespace
} // namespace korvalo::testing
