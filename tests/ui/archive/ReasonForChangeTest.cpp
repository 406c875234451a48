// require_reason=true in the archive's section: Properties Set asks "Reason for change:"
// before it writes, keeps the answer in the "properties" entry, and the audit view shows it.
#include "support/ui/LinkFixture.h"

#include "core/archive/Archive.h"
#include "ui/archive/ArchiveService.h"
#include "ui/archive/frmaudit.h"
#include "ui/realtime/frmrealtime.h"

#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

#include <optional>

namespace korvalo::test {
namespace {

// Each test links to a recorder with these same settings, so outcomes differ only by the archive's
// settings and the scripted answers.
sim::SimRecorderConfig recorder() {
    sim::SimRecorderConfig config;
    config.storedWords = 64;
    config.intervalSeconds = 60;
    config.startClock = QDateTime(QDate(2006, 5, 7), QTime(8, 0, 0));
    return config;
}

// requireReason() replaces the main window, so a test that needs the setting calls it before
// linked() opens a window.
class ReasonForChange : public LinkFixture {
protected:
    // The archive of an archive.conf whose [archive] section requires a reason.
    void requireReason() {
        m_conf = m_appDir.filePath(QStringLiteral("archive.conf"));
        QFile file(m_conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[archive]\ndriver=sqlite\npath=reasons.sqlite\nrequire_reason=true\n");
        // Closing flushes the text to the file, so the settings are complete before the new main
        // window asks for its archive.
        file.close();
        m_main->services().archiveTarget = [conf = m_conf] {
            return chooseArchiveTarget(QString(), conf);
        };
        // The new window is built from the old one's services, including the archive choice just
        // set; the assignment destroys the old window only afterwards. Resetting m_main first
        // would leave no services to pass.
        m_main = std::make_unique<frmmdi>(m_appDir.path(), m_main->services());
    }
    frmrealtime* linked() {
        m_ports.add(simPath(1), recorder());
        return linkedWindow(0, 0);
    }
    // Reads the entries through an Archive of its own, once the writer has tried what it was
    // handed. An archive that does not open, or a failed read, also gives an empty list.
    std::vector<AuditEntry> propertiesEntries() {
        m_main->archive().waitUntilTried();
        std::vector<AuditEntry> found;
        Archive archive(*m_main->archive().target().target);
        if (!archive.open())
            return found;
        for (const AuditEntry& e : archive.auditEntries().value_or(std::vector<AuditEntry>{}))
            if (e.kind == QStringLiteral("properties"))
                found.push_back(e);
        return found;
    }
    QString m_conf;
};

TEST_F(ReasonForChange, IsAskedUntilGivenAndKeptInTheEntryTheAuditViewShows) {
    requireReason();
    frmrealtime* window = linked();
    ASSERT_NE(window, nullptr);
    window->Text6()->setText(QStringLiteral("Room 12"));
    m_dialogs.answers.push_back(true);
    // An empty line is not a reason: the question comes again.
    m_dialogs.lines = {QStringLiteral("  "), QStringLiteral("  probe  replaced ")};
    bool written = false;
    ASSERT_TRUE(clickPropertiesSet(*window, &written));
    ASSERT_TRUE(written);
    int asked = 0;
    for (const ScriptedDialogs::Shown& shown : m_dialogs.shown)
        if (shown.kind == QStringLiteral("line")) {
            EXPECT_EQ(shown.text, QStringLiteral("Reason for change:"));
            ++asked;
        }
    // The blank line is turned down and the second accepted, which makes two questions.
    EXPECT_EQ(asked, 2);

    const std::vector<AuditEntry> entries = propertiesEntries();
    ASSERT_EQ(entries.size(), 1U);
    // "  probe  replaced " is stored as "probe replaced": the outer spaces go and the inner two
    // become one.
    EXPECT_EQ(entries[0].details.value("reason").toString(), QStringLiteral("probe replaced"));

    Archive archive(*m_main->archive().target().target);
    ASSERT_TRUE(archive.open());
    frmaudit view(archive, nullptr);
    // Stays -1 when no row has the kind "properties" in column 3, so the check after the loop must
    // come before row is used to fetch an item.
    int row = -1;
    for (int r = 0; r < view.entryList()->rowCount(); ++r)
        if (view.entryList()->item(r, 3)->text() == QStringLiteral("properties"))
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_TRUE(
        view.entryList()->item(row, 4)->text().contains(QStringLiteral("reason: probe replaced")))
        << view.entryList()->item(row, 4)->text().toStdString();
    // The field text is read for the selected entry, so the row is selected first.
    view.entryList()->selectRow(row);
    EXPECT_EQ(view.fieldText(QStringLiteral("reason")), QStringLiteral("probe replaced"));
    EXPECT_TRUE(archive.verify().ok);
}

TEST_F(ReasonForChange, CancelWritesNothing) {
    requireReason();
    frmrealtime* window = linked();
    ASSERT_NE(window, nullptr);
    const QString before = window->Text6()->text();
    window->Text6()->setText(QStringLiteral("Room 12"));
    m_dialogs.answers.push_back(true);
    // nullopt stands for a cancelled question, unlike a blank line, which is asked again.
    m_dialogs.lines = {std::nullopt};
    window->Command4_Click();
    // The scripted cancel was used up, so the question did come.
    EXPECT_TRUE(m_dialogs.lines.empty());
    EXPECT_TRUE(propertiesEntries().empty());
    EXPECT_TRUE(window->pollTimerActive());
    // The recorder still has its title: a fresh read shows it.
    window->ReadRecorderInfo();
    ASSERT_TRUE(waitInfoRead(*window));
    EXPECT_EQ(window->Text6()->text(), before);
}

TEST_F(ReasonForChange, WithoutTheSettingNothingIsAskedAndNoneStored) {
    frmrealtime* window = linked();
    ASSERT_NE(window, nullptr);
    m_dialogs.answers.push_back(true);
    bool written = false;
    ASSERT_TRUE(clickPropertiesSet(*window, &written));
    ASSERT_TRUE(written);
    for (const ScriptedDialogs::Shown& shown : m_dialogs.shown)
        EXPECT_NE(shown.kind, QStringLiteral("line"));
    const std::vector<AuditEntry> entries = propertiesEntries();
    ASSERT_EQ(entries.size(), 1U);
    // The entry itself is still written; the key is absent, not stored with an empty value.
    EXPECT_FALSE(entries[0].details.contains("reason"));
}

} // namespace
} // namespace korvalo::test
