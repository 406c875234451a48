// The window's release report names where its data stands in the archive, asked through the
// services the main window hands its windows: the series of a file just opened (the writer
// finishes first), the recorder's range of data read out of the archive, nothing otherwise.
#include "core/archive/Archive.h"
#include "core/archive/AuditChain.h"
#include "core/archive/DatasetDigest.h"
#include "core/state/User.h"
#include "support/core/ExportDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/shell/frmmdi.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvalo::test {
namespace {

class ReleaseSourceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        fillDataset(2, 20);
        AppServices services = m_dialogs.services();
        services.archiveTarget = [this] { return ArchiveTargetChoice{target(), {}}; };
        m_main = std::make_unique<frmmdi>(m_folder.path(), services);
    }
    ArchiveTarget target() const {
        ArchiveTarget chosen;
        chosen.path = QDir(m_folder.path()).filePath(QStringLiteral("archive.sqlite"));
        return chosen;
    }

    QTemporaryDir m_folder;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_main;
};

TEST_F(ReleaseSourceWindow, AFileJustOpenedIsItsSeriesAndARangeReadBackIsTheRecorders) {
    EXPECT_FALSE(m_main->services().reportSource().archived());
    // Handed to the writer just before: the look-up lets the writer finish first.
    m_main->archive().archiveFile(viewOf(user()), QStringLiteral("cold.vrd"), audit::kOpened);
    const report::ReportSource file = m_main->services().reportSource();
    EXPECT_EQ(file.dataSource, QStringLiteral("series"));
    EXPECT_EQ(file.seriesIds, std::vector<qint64>{1});
    EXPECT_FALSE(file.anchor.isEmpty());

    // Part of the samples read out of the archive: no series holds them, the recorder does.
    Archive archive(target());
    ASSERT_TRUE(archive.open());
    const qint64 recorder = archive.recorders().front().id;
    const auto range = archive.loadRange(recorder, user().SampleTime[5], user().SampleTime[14]);
    ASSERT_TRUE(range && range->content.SampleCount == 10);
    copyIntoRecord(range->content, user());
    EXPECT_FALSE(m_main->services().reportSource().archived());
    m_main->archive().noteOpenedFromArchive(viewOf(user()));
    const report::ReportSource read = m_main->services().reportSource();
    EXPECT_EQ(read.dataSource, QStringLiteral("recorder"));
    EXPECT_EQ(read.seriesIds, std::vector<qint64>{1});
}

} // namespace
} // namespace korvalo::test
