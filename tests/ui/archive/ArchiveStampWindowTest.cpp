// The window's side of anchors: the audit view's head and "Copy anchor", and the stamp that
// closes an export of archived data when the archive's section says stamp_outputs=true.
#include "core/archive/Archive.h"
#include "core/archive/ArchiveStamp.h"
#include "core/archive/AuditChain.h"
#include "core/archive/DatasetDigest.h"
#include "support/core/ExportDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/archive/ArchiveService.h"
#include "ui/archive/frmaudit.h"
#include "ui/files/ExportCommand.h"
#include "ui/shell/frmmdi.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

namespace korvalo::test {
namespace {

using ::testing::HasSubstr;

// Checks the stamp that ends an export and the anchor the audit view shows, by comparing both with
// an archive the test opens itself. SetUp fills the dataset and builds a main window whose archive
// target comes from target(), so m_stamp switches stamping while the window lives. Tests hand the
// dataset to the archive's writer, export it through exportedLines() and read the head with
// headLine(). The writer works behind the window, so waitUntilTried() has to come before a test
// opens the archive to read what was handed over.
void screenshot(QWidget& widget, const QString& name) {
    // For a look: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_ui_archive
    if (const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.grab().save(QDir(folder).filePath(name));
    }
}

class ArchiveStampWindow : public ::testing::Test {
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
        chosen.stampOutputs = m_stamp;
        return chosen;
    }
    // The dataset exported through Save As as a CSV table, its lines.
    QStringList exportedLines() {
        // The counter gives a new name on each call, out-1.csv then out-2.csv, so a test that
        // exports twice cannot read its earlier file.
        const QString path =
            QDir(m_folder.path()).filePath(QStringLiteral("out-%1.csv").arg(++m_exports));
        m_dialogs.files.push_back({path, 4});
        outputsCommand(*m_main);
        QFile file(path);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning lines cannot do.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QString headLine() {
        Archive archive(target());
        EXPECT_TRUE(archive.open());
        const std::optional<ArchiveAnchor> head = archive.headAnchor();
        // An empty log has no head; the answer is then an empty text.
        return head ? anchorLine(*head) : QString();
    }

    // Members go in reverse order, so the main window is gone before the dialogs it was given and
    // before the folder with its database is removed.
    QTemporaryDir m_folder;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_main;
    bool m_stamp = true;
    int m_exports = 0;
};

TEST_F(ArchiveStampWindow, AnExportOfAnArchivedFileEndsWithTheStamp) {
    // Handed to the writer just before: the look-up lets the writer finish first.
    m_main->archive().archiveFile(viewOf(user()), QStringLiteral("cold.vrd"), audit::kOpened);
    const QStringList lines = exportedLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[lines.size() - 2],
              QStringLiteral("Data SHA-256: ") + datasetSha256(viewOf(user())));
    // The export's own audit entry comes after the anchor it carries.
    m_main->archive().waitUntilTried();
    Archive archive(target());
    ASSERT_TRUE(archive.open());
    const auto entries = archive.auditEntries();
    ASSERT_TRUE(entries && entries->size() == 2U);
    const AuditEntry& import = entries->front();
    // The stamp is taken before the export is logged, so it names entry 1, the import; asked again
    // afterwards, the head is entry 2, the export.
    EXPECT_EQ(lines.back(), QStringLiteral("Archive anchor: ") +
                                anchorLine({import.id, import.hash, import.time}));
    EXPECT_EQ(entries->back().kind, QStringLiteral("export"));
    // The printouts ask the same through the services the main window hands its windows.
    const OutputStamp forPrint = m_main->services().outputStamp();
    EXPECT_EQ(forPrint.dataSha256, datasetSha256(viewOf(user())));
    EXPECT_EQ(forPrint.anchor,
              anchorLine({entries->back().id, entries->back().hash, entries->back().time}));
}

TEST_F(ArchiveStampWindow, DataTheArchiveDoesNotHoldOrStampingOffLeavesTheExportAsItWas) {
    m_main->archive().archiveFile(viewOf(user()), QStringLiteral("cold.vrd"), audit::kOpened);
    // target() is asked again for the export, so the flag takes effect without a new window. The
    // archive holds this data, which leaves the flag as the reason for no stamp.
    m_stamp = false;
    EXPECT_THAT(exportedLines().join('\n').toStdString(), ::testing::Not(HasSubstr("SHA-256")));
    m_stamp = true;
    // With stamping on again, the changed dataset no longer matches the archived series, so the
    // stamp is left out although the flag asks for one.
    fillDataset(2, 21); // other data
    EXPECT_THAT(exportedLines().join('\n').toStdString(), ::testing::Not(HasSubstr("SHA-256")));
    EXPECT_TRUE(m_main->services().outputStamp().isEmpty());
}

TEST_F(ArchiveStampWindow, TheAuditViewShowsTheHeadAndCopiesItsAnchor) {
    {
        Archive empty(target());
        ASSERT_TRUE(empty.open());
        frmaudit view(empty, nullptr);
        EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("copyAnchor"))->isEnabled());
        EXPECT_THAT(view.findChild<QLabel*>(QStringLiteral("chainHead"))->text().toStdString(),
                    HasSubstr("none (the audit log is empty"));
    }
    m_main->archive().archiveFile(viewOf(user()), QStringLiteral("cold.vrd"), audit::kOpened);
    m_main->archive().audit(QStringLiteral("link"), {{QStringLiteral("port"), "COM1"}});
    m_main->archive().waitUntilTried();
    // Two entries by now, the import and the link, and an anchor line starts with its entry's
    // number.
    const QString head = headLine();
    ASSERT_THAT(head.toStdString(), ::testing::StartsWith("2 "));

    Archive archive(target());
    ASSERT_TRUE(archive.open());
    frmaudit view(archive, nullptr);
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("chainHead"))->text(),
              QStringLiteral("Chain head: ") + head);
    QPushButton* copy = view.findChild<QPushButton*>(QStringLiteral("copyAnchor"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy anchor"));
    // Emptied first, so the text compared below can come from the click alone.
    QGuiApplication::clipboard()->clear();
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), head);
    view.verify_Click();
    screenshot(view, QStringLiteral("audit-head.png"));
}

} // namespace
} // namespace korvalo::test
