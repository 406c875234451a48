// View > Apply Calibration: on for a dataset whose recorder the archive keeps a calibration of;
// the window, its Analysis tab and the exports show the corrected values, while Save and the
// archive keep the raw ones.
#include "core/archive/Archive.h"
#include "core/files/DataFile.h"
#include "core/state/User.h"
#include "support/core/ExportDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/files/ExportCommand.h"
#include "ui/files/FileCommands.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/CalibrationNotice.h"
#include "ui/history/frmdisplay.h"
#include "ui/print/ReleaseReportSource.h"
#include "ui/shell/frmmdi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// The humidity channel (recorder channel 2) read 1 %RH low, due three weeks after "today".
ChannelCalibration humidityOffset() {
    ChannelCalibration calibration;
    calibration.recorderType = QStringLiteral("Demo recorder");
    calibration.title = QStringLiteral("Cold room \u6E29\u5EA6");
    calibration.channel = 2;
    calibration.offset = 1.0;
    calibration.certificate = QStringLiteral("C-123");
    calibration.calibrated = QDate(2026, 6, 30);
    calibration.due = QDate(2027, 6, 30);
    return calibration;
}

class ApplyCalibration : public ::testing::Test {
protected:
    void SetUp() override {
        test::fillDataset(2, 20);
        m_target.path = path("archive.sqlite");
        Archive archive(m_target);
        ASSERT_TRUE(archive.open());
        ASSERT_TRUE(archive.setCalibration(humidityOffset()));
        AppServices services = m_dialogs.services();
        services.archiveTarget = [target = m_target] { return ArchiveTargetChoice{target, {}}; };
        services.localNow = [] { return QDateTime(QDate(2027, 6, 9), QTime(12, 0)); };
        m_window = std::make_unique<frmmdi>(m_folder.path(), services);
        m_item = m_window->findChild<QAction*>(QStringLiteral("applyCalibration"));
        ASSERT_NE(m_item, nullptr);
    }
    QString path(const char* name) const {
        return QDir(m_folder.path()).filePath(QLatin1String(name));
    }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString exported(const char* name) {
        m_dialogs.files.push_back({path(name), 4}); // *.csv
        outputsCommand(*m_window);
        return QString::fromUtf8(contents(path(name) + QStringLiteral(".csv")));
    }

    QTemporaryDir m_folder;
    ArchiveTarget m_target;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_window;
    QAction* m_item = nullptr;
};

TEST_F(ApplyCalibration, IsOnForACalibratedRecorderAndCorrectsWhatIsShownAndExported) {
    const QByteArray rawFile = encodeDataFile(viewOf(user()));
    frmdisplay* window = m_window->loadHistoryWindow();
    EXPECT_TRUE(m_item->isEnabled());
    EXPECT_TRUE(m_item->isChecked());
    const float raw = user().SampleValue[4][1];
    EXPECT_EQ(window->shown().SampleValue[4][1], raw + 1.0F);
    EXPECT_EQ(window->shown().SampleValue[4][0], user().SampleValue[4][0]);
    EXPECT_EQ(window->shown().ChannelStats[StatMax][1], user().ChannelStats[StatMax][1] + 1.0);

    // The analysis reads the corrected values, and the printouts' closing lines say so.
    ASSERT_TRUE(window->analysis()->shown());
    EXPECT_EQ(window->analysis()->shown()->channels[1].max, user().ChannelStats[StatMax][1] + 1.0);
    EXPECT_EQ(m_window->services().outputStamp().calibration,
              QStringLiteral("calibrated with certificate C-123, due 2027-06-30"));
    EXPECT_EQ(windowReleaseReport(m_window->services(), windowReleaseChoice(window))
                  ->content.calibration.size(),
              2); // the note and the due date's warning

    // Due within 30 days of the window's today: the Analysis tab warns.
    const CalibrationNotice& notice = window->calibrationNotice();
    EXPECT_FALSE(notice.isHidden());
    EXPECT_TRUE(notice.warns());
    EXPECT_EQ(notice.text(),
              QStringLiteral("calibrated with certificate C-123, due 2027-06-30\n"
                             "Calibration of channel 2 (certificate C-123) is due 2027-06-30"));

    const QString calibrated = exported("on");
    EXPECT_TRUE(calibrated.contains(QString::number(raw + 1.0F) + QStringLiteral("\r\n")))
        << calibrated.toStdString();
    EXPECT_TRUE(calibrated.endsWith(
        QStringLiteral("\"calibrated with certificate C-123, due 2027-06-30\"\r\n")));

    // Save writes the raw values, and so does the archive of the saved file.
    m_dialogs.files.push_back({path("saved"), 1});
    saveCommand(*m_window);
    EXPECT_EQ(contents(path("saved.vrd")), rawFile);
    m_window->archive().waitUntilTried();
    Archive archive(m_target);
    ASSERT_TRUE(archive.open());
    const std::vector<RecorderRow> recorders = archive.recorders();
    ASSERT_EQ(recorders.size(), 1U);
    const std::optional<ArchiveRange> range = archive.loadRange(recorders[0].id, {}, {});
    ASSERT_TRUE(range);
    EXPECT_EQ(range->content.SampleValue[4][1], raw);

    // Off: the raw values again, and no note.
    m_item->setChecked(false);
    EXPECT_EQ(window->shown().SampleValue[4][1], raw);
    EXPECT_TRUE(notice.isHidden());
    EXPECT_EQ(window->analysis()->shown()->channels[1].max, user().ChannelStats[StatMax][1]);
    EXPECT_TRUE(m_window->services().outputStamp().calibration.isEmpty());
    EXPECT_TRUE(windowReleaseReport(m_window->services(), windowReleaseChoice(window))
                    ->content.calibration.isEmpty());
    EXPECT_FALSE(exported("off").contains(QStringLiteral("calibrated")));
}

TEST_F(ApplyCalibration, IsOffAndUnavailableForARecorderWithout) {
    // Another recorder's dataset replaces the one shown, as an Open does.
    user().DataTitle = QStringLiteral("Freezer 1");
    m_window->unloadHistoryWindow();
    frmdisplay* window = m_window->loadHistoryWindow();
    EXPECT_FALSE(m_item->isEnabled());
    EXPECT_FALSE(m_item->isChecked());
    EXPECT_TRUE(user().Calibration.empty());
    EXPECT_TRUE(window->calibrationNotice().isHidden());
    EXPECT_EQ(window->shown().SampleValue[4][1], user().SampleValue[4][1]);
}

} // namespace
