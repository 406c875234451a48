// The Alarms window over an archive korvalo-monitor wrote: open alarms first, Acknowledge only
// with an open alarm chosen and a note typed, and the status bar's count of open alarms.
#include "core/archive/Archive.h"
#include "ui/archive/frmalarms.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvalo {
namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with its own archive
// file in its own temporary folder.
class AlarmsWindowTest : public ::testing::Test {
protected:
    AlarmsWindowTest() {
        target.path = folder.filePath(QStringLiteral("archive.sqlite"));
        archive = std::make_unique<Archive>(target);
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(archive->open());
    }

    // Stores an alarm raised at 02:minute on a fixed day and returns its id, or 0 if the archive
    // gave none. Only the kind "level" gets a channel and a level; other kinds are stored with
    // channel 0 and an empty level.
    qint64 raise(const QString& recorder, const QString& kind, int minute) {
        AlarmRow row;
        row.recorder = recorder;
        row.kind = kind;
        row.channel = kind == QStringLiteral("level") ? 1 : 0;
        row.level = kind == QStringLiteral("level") ? QStringLiteral("high1") : QString();
        row.raisedAt = QDateTime(QDate(2027, 1, 4), QTime(2, minute));
        return archive->raiseAlarm(row).value_or(0);
    }

    // Members are destroyed in reverse order, so the archive goes before the folder that holds its
    // file is removed. Keep the folder declared first.
    QTemporaryDir folder;
    ArchiveTarget target;
    std::unique_ptr<Archive> archive;
};

TEST_F(AlarmsWindowTest, ListsOpenAlarmsFirstAndAcknowledgesOnlyWithANote) {
    const qint64 cleared = raise(QStringLiteral("Freezer"), QStringLiteral("silent"), 1);
    ASSERT_TRUE(archive->clearAlarm(cleared, QDateTime(QDate(2027, 1, 4), QTime(2, 5))));
    const qint64 open = raise(QStringLiteral("Cold room 3"), QStringLiteral("level"), 2);

    // The window gets a clock fixed at 02:40, which makes the acknowledgement time predictable for
    // the check below.
    frmalarms window(
        *archive, [] { return QDateTime(QDate(2027, 1, 4), QTime(2, 40)); }, nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Alarms"));
    QTableWidget* list = window.alarmList();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 0)->text(), QString::number(open));
    EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("open"));
    EXPECT_EQ(list->item(0, 4)->text(), QStringLiteral("Channel 1 High 1"));
    EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("cleared"));
    EXPECT_EQ(window.statusText(), QStringLiteral("Open alarms: 1"));

    // Each condition is tested with the other one met: first a note with a cleared alarm, then an
    // open alarm without a note. So a disabled button can be put down to one cause.
    list->selectRow(1);
    window.noteBox()->setText(QStringLiteral("door shut"));
    EXPECT_FALSE(window.acknowledgeButton()->isEnabled()) << "a cleared alarm";
    list->selectRow(0);
    window.noteBox()->clear();
    EXPECT_FALSE(window.acknowledgeButton()->isEnabled()) << "no note";
    window.noteBox()->setText(QStringLiteral("door shut"));
    // An ASSERT, since click() does nothing on a disabled button and the checks after it would
    // fail for a misleading reason.
    ASSERT_TRUE(window.acknowledgeButton()->isEnabled());
    window.acknowledgeButton()->click();

    // Two alarms were raised and one row comes back: the cleared one is left out, while the
    // acknowledged one is still listed.
    const auto rows = archive->alarms(true);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().note, QStringLiteral("door shut"));
    EXPECT_EQ(rows->front().acknowledgedAt.time(), QTime(2, 40));
    EXPECT_EQ(window.statusText(), QStringLiteral("Alarm %1 acknowledged").arg(open));
    EXPECT_EQ(window.alarmList()->item(0, 1)->text(), QStringLiteral("acknowledged"));
    // Selects the alarm and types a note again, so that only its being acknowledged can keep the
    // button disabled.
    window.alarmList()->selectRow(0);
    window.noteBox()->setText(QStringLiteral("again"));
    EXPECT_FALSE(window.acknowledgeButton()->isEnabled()) << "acknowledged once";
}

TEST_F(AlarmsWindowTest, PictureForALook) {
    // For a look at the window: KORVALO_SCREENSHOT_DIR=/tmp/shots
    // build/bin/test_ui_archive --gtest_filter='Alarms*PictureForALook'
    const QString shots = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    // Reported as skipped rather than passed when no folder is given.
    if (shots.isEmpty())
        GTEST_SKIP() << "no KORVALO_SCREENSHOT_DIR";
    // The three alarms put one row of each state in the picture: cleared, open and acknowledged.
    const qint64 cleared = raise(QStringLiteral("Freezer"), QStringLiteral("silent"), 1);
    archive->clearAlarm(cleared, QDateTime(QDate(2027, 1, 4), QTime(2, 5)));
    raise(QStringLiteral("Cold room 3"), QStringLiteral("level"), 14);
    archive->acknowledgeAlarm(raise(QStringLiteral("Cold room 4"), QStringLiteral("battery"), 20),
                              QStringLiteral("cook"), QStringLiteral("battery ordered"),
                              QDateTime(QDate(2027, 1, 4), QTime(2, 30)));
    frmalarms window(
        *archive, [] { return QDateTime(QDate(2027, 1, 4), QTime(2, 40)); }, nullptr);
    window.show();
    window.alarmList()->selectRow(0);
    window.noteBox()->setText(QStringLiteral("door shut, product checked"));
    // Lets pending show and layout events run before the window is grabbed.
    QCoreApplication::processEvents();
    // save() returns false if the file cannot be written, so the folder must already exist.
    EXPECT_TRUE(window.grab().save(QDir(shots).filePath(QStringLiteral("alarms.png"))));
}

TEST_F(AlarmsWindowTest, TheStatusBarCountShowsOnlyWhileAlarmsAreOpen) {
    // The panel is given the archive's target through a callback, not the fixture's open Archive
    // object. The test calls refresh() after changing the alarms and before reading the count.
    AlarmCountPanel count([this] { return ArchiveTargetChoice{target, {}}; }, nullptr);
    count.refresh();
    EXPECT_TRUE(count.isHidden());
    const qint64 id = raise(QStringLiteral("Cold room 3"), QStringLiteral("battery"), 3);
    raise(QStringLiteral("Freezer"), QStringLiteral("silent"), 4);
    count.refresh();
    EXPECT_FALSE(count.isHidden());
    EXPECT_EQ(count.text(), QStringLiteral("Open alarms: 2"));
    // Clearing one of the two leaves 2 - 1 = 1, so the count is checked when it falls as well as
    // when it rises.
    ASSERT_TRUE(archive->clearAlarm(id, QDateTime(QDate(2027, 1, 4), QTime(3, 0))));
    count.refresh();
    EXPECT_EQ(count.text(), QStringLiteral("Open alarms: 1"));
}

} // namespace
} // namespace korvalo
