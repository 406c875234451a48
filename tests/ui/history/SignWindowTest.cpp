// "Sign…" in the Analysis tab as a signer uses it: consent to archive the dataset, a wrong
// password refused, the right one signs; the signature is listed and verifies. A note typed on
// an excursion shows as its icon and tooltip. PAM is pam_wrapper's, which must be preloaded when
// the program starts: the case runs itself again as a child under the test signer.
#include "WindowFixture.h"
#include "support/auth/TestSigner.h"

#include "core/archive/Archive.h"
#include "core/archive/DatasetDigest.h"
#include "core/archive/Signature.h"
#include "core/state/User.h"
#include "ui/history/AnalysisPanel.h"
#include "ui/history/SignDialog.h"
#include "ui/history/SignaturesBox.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace korvalo::test {
namespace {

using korvalo::testing::TestSigner;

// 20 °C with 30 °C for samples 10 .. 14; a high limit of 25 makes that one excursion.
float warmSpell(int sample, int slot) {
    if (slot == 1)
        return 50.0F;
    return sample >= 10 && sample < 15 ? 30.0F : 20.0F;
}

class SignWindow : public HistoryWindowTest {
protected:
    void SetUp() override {
        HistoryWindowTest::SetUp();
        m_archivePath = m_dir.filePath(QStringLiteral("window.sqlite"));
        m_services.archiveTarget = [path = m_archivePath] {
            ArchiveTarget target;
            target.path = path;
            return ArchiveTargetChoice{target, {}};
        };
    }

    // Fills the open Sign dialog, presses Sign once per password, and closes it if it is still
    // open, so a failing case never leaves a modal dialog waiting.
    void answerSignDialog(const QStringList& passwords) {
        QTimer::singleShot(0, [this, passwords] {
            auto* dialog = qobject_cast<SignDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->meaningBox()->setCurrentText(QStringLiteral("Approved"));
            dialog->commentBox()->setText(QStringLiteral("Excursion explained, product kept"));
            for (const QString& password : passwords) {
                dialog->passwordBox()->setText(password);
                dialog->cmdSign_Click();
                m_problems << dialog->problemLabel()->text();
                if (!dialog->isVisible())
                    return;
            }
            dialog->reject();
        });
    }

    AnalysisPanel* loadWarmSpell() {
        fillDataset(30, 2, 60, warmSpell);
        user().ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
        user().AnalysisLimits[0].high = 25.0;
        m_window = std::make_unique<frmdisplay>(m_services);
        m_window->show();
        AnalysisPanel* panel = m_window->analysis();
        EXPECT_TRUE(QTest::qWaitFor([panel] { return !panel->computing() && panel->shown(); }));
        return panel;
    }
    std::vector<AuditEntry> entries() const {
        ArchiveTarget target;
        target.path = m_archivePath;
        Archive archive(target);
        EXPECT_TRUE(archive.open());
        return archive.auditEntries().value_or(std::vector<AuditEntry>{});
    }

    QTemporaryDir m_dir;
    QString m_archivePath;
    QStringList m_problems;
};

TEST_F(SignWindow, SignsThroughSignDialog) {
    if (!TestSigner::available())
        GTEST_SKIP() << "pam_wrapper, nss_wrapper or pam_matrix was not found";
    if (qEnvironmentVariableIsEmpty("PAM_WRAPPER")) {
        const TestSigner signer;
        const testing::CliRun child =
            signer.run(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=SignWindow.SignsThroughSignDialog")});
        EXPECT_EQ(child.exitCode, 0) << child.out.toStdString() << child.err.toStdString();
        EXPECT_THAT(child.out.toStdString(), ::testing::HasSubstr("[  PASSED  ] 1 test"));
        return;
    }

    AnalysisPanel* panel = loadWarmSpell();
    auto* box = panel->findChild<SignaturesBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(panel->excursions()->topLevelItemCount(), 1);

    m_dialogs.answers = {true}; // archive it now
    answerSignDialog({QStringLiteral("not it"), QString::fromLatin1(TestSigner::kPassword)});
    box->signButton()->click();

    ASSERT_EQ(m_problems.size(), 2);
    EXPECT_EQ(m_problems[0], QStringLiteral("Authentication failed."));
    ASSERT_EQ(m_dialogs.shown.size(), 1U);
    EXPECT_TRUE(m_dialogs.shown[0].text.contains(
        QStringLiteral("only archived data can be signed or noted")));
    QTreeWidget* list = box->signatures();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = list->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("Approved"));
    EXPECT_EQ(row->text(1), QStringLiteral("Sam Signer"));
    EXPECT_EQ(row->text(2), QStringLiteral("signer"));
    EXPECT_TRUE(row->text(3).endsWith(QStringLiteral(" UTC")));
    EXPECT_EQ(row->text(4), QStringLiteral("Excursion explained, product kept"));

    ArchiveTarget target;
    target.path = m_archivePath;
    Archive archive(target);
    ASSERT_TRUE(archive.open());
    const VerifyReport report = archive.verify();
    EXPECT_TRUE(report.ok) << report.firstProblem.toStdString();
    const std::vector<AuditEntry> all = entries();
    const QString sha = datasetSha256(viewOf(user()));
    ASSERT_EQ(signaturesOf(all, sha).size(), 1U);
    const Signature signature = signaturesOf(all, sha).front();
    EXPECT_EQ(signature.profile, QStringLiteral("Custom"));
    EXPECT_EQ(signature.verdict, QStringLiteral("Alarm"));
    int refused = 0;
    for (const AuditEntry& entry : all)
        refused += entry.kind == audit::kSignatureRefused ? 1 : 0;
    EXPECT_EQ(refused, 1);

    // Three wrong passwords end the dialog; the archived data is not asked about again.
    m_problems.clear();
    answerSignDialog({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                      QString::fromLatin1(TestSigner::kPassword)});
    box->signButton()->click();
    EXPECT_EQ(m_problems.size(), 3);
    ASSERT_EQ(m_dialogs.shown.size(), 2U);
    EXPECT_EQ(m_dialogs.shown[1].text,
              QStringLiteral("Authentication failed 3 times: the signing ends."));
    EXPECT_EQ(box->signatures()->topLevelItemCount(), 1);
    refused = 0;
    for (const AuditEntry& entry : entries())
        refused += entry.kind == audit::kSignatureRefused ? 1 : 0;
    EXPECT_EQ(refused, 4);
}

TEST_F(SignWindow, ANoteOnAnExcursionIsKeptAndShownAsItsIconAndTooltip) {
    AnalysisPanel* panel = loadWarmSpell();
    auto* box = panel->findChild<SignaturesBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(panel->excursions()->topLevelItemCount(), 1);
    EXPECT_TRUE(panel->excursions()->topLevelItem(0)->icon(0).isNull());

    m_dialogs.answers = {true}; // archive it now
    QTimer::singleShot(0, [] {
        auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(ask, nullptr);
        EXPECT_TRUE(ask->labelText().contains(QStringLiteral("channel 1 at 2007-03-05 14:17:30")));
        ask->setTextValue(QStringLiteral("Door open during loading; closed at 14:23"));
        ask->accept();
    });
    box->noteExcursion(panel->excursions()->topLevelItem(0));

    const std::vector<ExcursionNote> notes = notesOf(entries(), datasetSha256(viewOf(user())));
    ASSERT_EQ(notes.size(), 1U);
    EXPECT_EQ(notes[0].channel, 1);
    EXPECT_EQ(notes[0].start, user().SampleTime[10]);
    EXPECT_EQ(notes[0].text, QStringLiteral("Door open during loading; closed at 14:23"));
    // The list is filled again by the next analysis too: the mark follows it.
    panel->recompute();
    EXPECT_TRUE(QTest::qWaitFor([panel] { return !panel->computing(); }));
    const QTreeWidgetItem* excursion = panel->excursions()->topLevelItem(0);
    EXPECT_FALSE(excursion->icon(0).isNull());
    EXPECT_TRUE(excursion->toolTip(2).startsWith(
        QStringLiteral("Door open during loading; closed at 14:23 (")));
}

} // namespace
} // namespace korvalo::test
