// korvalo-cli sign and note as a signer runs them: the password checked through PAM (under
// pam_wrapper), the signature and the note as audit entries, and archive verify on data that
// changed after it was signed.
#include "support/archive/ArchiveCliTarget.h"
#include "support/archive/ArchiveFixture.h"
#include "support/archive/ArchiveTestData.h"
#include "support/auth/TestSigner.h"
#include "support/core/CliRun.h"
#include "support/core/PdfText.h"

#include "core/analysis/ProfileDigest.h"
#include "core/analysis/ProfileFile.h"
#include "core/archive/DatasetDigest.h"
#include "core/archive/Signature.h"
#include "core/report/PdfXmp.h"
#include "core/report/ReportMetadata.h"

#include <gmock/gmock.h>

namespace korvalo::testing {
namespace {

using ::testing::HasSubstr;

// Channel 1 of memoryDownload passes 25.05 from sample 41 (00:41) on.
constexpr char kProfiles[] = "[profile Cold chain]\n"
                             "ch1_high1 = 25.05\n"
                             "ch1_high1_allowance = single 5\n";
// Runs sign and note under a test login and follows their effect through the audit log, archive
// verify, the printed report and verify-report. SetUp prepares an archive, a data file of 60
// one-minute samples and a profile file, but imports nothing, so a test that addresses series 1
// must import the file first. withArchive() adds the profile and archive arguments,
// signWithStdin() pipes in the password, and entriesOf() reads back what was logged. Later edits
// go straight into the database to make signed data differ from its digest.
const QString kExcursionStart = memoryTime(41);

// Names its archive on every command line instead of writing the default configuration file, so
// there is nothing to remove afterwards. Tests are skipped where the program or the PAM wrappers
// are not available.
class SignCli : public ArchiveOnBackend {
protected:
    void SetUp() override {
        ArchiveOnBackend::SetUp();
        if (IsSkipped())
            return;
        if (!cliBuilt())
            GTEST_SKIP() << "korvalo-cli is not built";
        if (!TestSigner::available())
            GTEST_SKIP() << "pam_wrapper, nss_wrapper or pam_matrix was not found";
        archive = archiveArgument(*backend);
        if (!sqlite()) {
            ASSERT_EQ(runCli({"archive", "migrate", "--archive", archive}).exitCode, 0);
        }
        dataFile = QDir(backend->folder()).filePath(QStringLiteral("cold.vrd"));
        ASSERT_TRUE(writeDataFile(dataFile, viewOf(memoryDownload(0, 59))));
        profiles = QDir(backend->folder()).filePath(QStringLiteral("profiles.conf"));
        // Local to SetUp, so it closes and flushes on return, before any program run reads the
        // profiles.
        QFile file(profiles);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kProfiles);
    }

    // Takes the arguments by value and appends to that copy, so a caller's list can be used again
    // for another run.
    QStringList withArchive(QStringList args) const {
        return args << QStringLiteral("--profiles") << profiles << QStringLiteral("--archive")
                    << archive;
    }
    // The line end completes the password as one line of standard input; the commands using this
    // pass --password-stdin themselves.
    CliRun signWithStdin(const QStringList& args, const QByteArray& password) const {
        return signer.run(cliProgram(), withArchive(args), password + '\n');
    }

    // Opens the archive on each call to see entries written by the program since the last one, and
    // keeps the log's order, which the tests use to match entries to runs. A log that cannot be
    // read gives an empty list, the same as no entry of that kind.
    std::vector<AuditEntry> entriesOf(const QString& kind) {
        std::vector<AuditEntry> found;
        const std::unique_ptr<Archive> opened = openMigrated();
        for (const AuditEntry& entry : opened->auditEntries().value_or(std::vector<AuditEntry>{}))
            if (entry.kind == kind)
                found.push_back(entry);
        return found;
    }

    TestSigner signer;
    QString archive;
    QString dataFile;
    QString profiles;
};

// The file is deliberately not imported first: signing has to archive it, and the signature must
// then name the new series 1 and not the file.
TEST_P(SignCli, TheRightPasswordSignsAnUnarchivedFileAndTheEntryVerifies) {
    const CliRun signed_ =
        signWithStdin({"sign", dataFile, "--meaning", "Approved", "--comment",
                       "Reviewed against SOP-12", "--profile", "Cold chain", "--password-stdin"},
                      TestSigner::kPassword);
    ASSERT_EQ(signed_.exitCode, 0) << signed_.err.toStdString();
    EXPECT_THAT(signed_.out.toStdString(), HasSubstr("cold.vrd: archived as series 1"));
    // The text stops after the first two digits of the year, because the time of signing differs
    // from run to run.
    EXPECT_THAT(signed_.out.toStdString(), HasSubstr("Approved by Sam Signer (signer) on 20"));
    EXPECT_THAT(signed_.out.toStdString(), HasSubstr(": Reviewed against SOP-12"));

    const std::vector<AuditEntry> signatures = entriesOf(audit::kSignature);
    ASSERT_EQ(signatures.size(), 1U);
    const Signature signature = signatureFromEntry(signatures.front());
    EXPECT_EQ(signature.data.sha256, datasetSha256(viewOf(memoryDownload(0, 59))));
    EXPECT_EQ(signature.data.source, kSignedSeries);
    EXPECT_EQ(signature.data.seriesIds, std::vector<qint64>{1});
    EXPECT_EQ(signature.login, QStringLiteral("signer"));
    EXPECT_EQ(signature.fullName, QStringLiteral("Sam Signer"));
    EXPECT_EQ(signature.meaning, QStringLiteral("Approved"));
    EXPECT_EQ(signature.profile, QStringLiteral("Cold chain"));
    // The expected digest is computed from the same text SetUp wrote, so a change to kProfiles
    // carries through to this check.
    EXPECT_EQ(signature.profileSha256,
              analysis::profileSha256(
                  analysis::parseProfileText(QString::fromUtf8(kProfiles), "p").profiles.at(0)));
    EXPECT_EQ(signature.verdict, QStringLiteral("Alarm")); // 19 minutes beyond, 5 allowed

    const CliRun verified = runCli({"archive", "verify", "--archive", archive});
    EXPECT_EQ(verified.exitCode, 0) << verified.out.toStdString();
    // Signing it again names the same series without a second import.
    const CliRun again = signWithStdin(
        {"sign", dataFile, "--meaning", "Released", "--password-stdin"}, TestSigner::kPassword);
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_THAT(again.out.toStdString(), ::testing::Not(HasSubstr("archived as")));
    // Still the one import from the first signing, although the file was signed twice.
    EXPECT_EQ(entriesOf(audit::kImport).size(), 1U);
}

// One attempt to sign. The two counts are what this attempt adds to the log, not totals, because
// the cases run one after another on the same archive. Without a terminal only the first typed
// password is used.
struct PasswordCase {
    const char* name;
    bool terminal;
    QList<QByteArray> typed;
    int exitCode;
    size_t refused;
    size_t signatures;
};

const std::vector<PasswordCase>& passwordCases() {
    static const std::vector<PasswordCase> cases = {
        // The right password typed fourth is never read: three failures end the attempt.
        {"WrongThriceAtTheTerminal",
         true,
         {"guess1", "guess2", "guess3", TestSigner::kPassword},
         1,
         3,
         0},
        {"RightOnTheSecondPrompt", true, {"guess1", TestSigner::kPassword}, 0, 1, 1},
        {"WrongOnStandardInput", false, {"guess1"}, 1, 1, 0},
    };
    return cases;
}

TEST_P(SignCli, WrongPasswordsAreRefusedAndEachIsAudited) {
    for (const PasswordCase& test : passwordCases()) {
        SCOPED_TRACE(test.name);
        // Counted before the run so that entries from earlier cases can be subtracted. The second
        // case, for example, starts with the three refusals of the first.
        const size_t refusedBefore = entriesOf(audit::kSignatureRefused).size();
        const size_t signedBefore = entriesOf(audit::kSignature).size();
        QStringList args = {"sign", dataFile, "--meaning", "Reviewed"};
        CliRun run;
        if (test.terminal) {
            run = signer.runOnTerminal(withArchive(args), test.typed);
        } else {
            args << QStringLiteral("--password-stdin");
            run = signWithStdin(args, test.typed.front());
        }
        EXPECT_EQ(run.exitCode, test.exitCode) << run.err.toStdString();
        if (test.exitCode != 0) {
            EXPECT_THAT(run.err.toStdString(),
                        HasSubstr("korvalo-cli sign: authentication failed"));
        }
        // A prompt on the terminal for each attempt; none when the password is piped in.
        EXPECT_EQ(run.err.count(QStringLiteral("Password: ")),
                  test.terminal ? static_cast<qsizetype>(test.refused + test.signatures) : 0);
        const std::vector<AuditEntry> refused = entriesOf(audit::kSignatureRefused);
        // Must hold before the loop below, which walks from the old count to the new end and so
        // looks at this case's refusals only.
        ASSERT_EQ(refused.size() - refusedBefore, test.refused);
        for (size_t n = refusedBefore; n < refused.size(); ++n)
            EXPECT_EQ(refused[n].details.value("login").toString(), QStringLiteral("signer"));
        EXPECT_EQ(entriesOf(audit::kSignature).size() - signedBefore, test.signatures);
    }
}

TEST_P(SignCli, WithoutATerminalOrPasswordStdinNothingIsArchivedAndTheExitIs2) {
    // Neither a terminal nor piped input is given, so the program has no way to ask for the
    // password.
    const CliRun run =
        signer.run(cliProgram(), withArchive({"sign", dataFile, "--meaning", "Approved"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err.toStdString(), HasSubstr("--password-stdin"));
    // Signing an unarchived file normally imports it, so this shows that the password source is
    // settled before the archive is touched.
    EXPECT_TRUE(entriesOf(audit::kImport).empty());
}

TEST_P(SignCli, VerifyReportsSignedDataChangedAfterwards) {
    // The signature below names a recorder and a time range, which can only be resolved once the
    // data is archived.
    ASSERT_EQ(runCli({"archive", "import", dataFile, "--archive", archive}).exitCode, 0);
    const CliRun signed_ =
        signWithStdin({"sign", "--recorder", "Cold room 3", "--from", "2026-03-01 00:10:00", "--to",
                       "2026-03-01 00:30:00", "--meaning", "Released", "--password-stdin"},
                      TestSigner::kPassword);
    ASSERT_EQ(signed_.exitCode, 0) << signed_.err.toStdString();
    const qint64 entryId = entriesOf(audit::kSignature).at(0).id;
    // Establishes that verification passes before the edits, so that the later failure can be put
    // down to them.
    EXPECT_EQ(runCli({"archive", "verify", "--archive", archive}).exitCode, 0);

    // A sample outside the signed range changes nothing the signature names.
    const std::unique_ptr<Archive> opened = openMigrated();
    // Minute 45 is outside the signed 00:10 to 00:30. No channel is named, so the value changes
    // for each channel sampled at that time.
    execByHand(*opened, "UPDATE samples SET value = 30 WHERE time = '2026-03-01 00:45:00'");
    CliRun verified = runCli({"archive", "verify", "--archive", archive});
    // Only the signature is ruled out here; the exit code is left open, since archived data did
    // change.
    EXPECT_THAT(verified.out.toStdString(), ::testing::Not(HasSubstr("signature")));

    // Minute 20 is inside the signed range, so the digest recomputed for the signature no longer
    // agrees.
    execByHand(*opened, "UPDATE samples SET value = 4 WHERE time = '2026-03-01 00:20:00'");
    verified = runCli({"archive", "verify", "--archive", archive});
    EXPECT_EQ(verified.exitCode, 1);
    EXPECT_THAT(verified.out.toStdString(),
                HasSubstr(QStringLiteral("changed: signature %1 (Released by Sam Signer (signer)) "
                                         "names data that no longer matches")
                              .arg(entryId)
                              .toStdString()));
}

TEST_P(SignCli, ANoteNamesAnExcursionStartOfTheProfile) {
    ASSERT_EQ(runCli({"archive", "import", dataFile, "--archive", archive}).exitCode, 0);
    // Everything except the time, which each of the two runs adds for itself.
    const QStringList note = {"note",
                              "--series",
                              "1",
                              "--channel",
                              "1",
                              "--text",
                              "Door left open during loading; closed at 00:58",
                              "--profile",
                              "Cold chain"};
    // The level is 25.05: sample 40 is 25.0 and sample 41 is 25.1, so the excursion starts at
    // 00:41. At 00:42 the value is still above the level, but that is not the start, and the note
    // must be refused.
    const CliRun wrong =
        signer.run(cliProgram(), withArchive(note + QStringList{"--at", memoryTime(42)}));
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_THAT(wrong.err.toStdString(),
                HasSubstr(("no excursion of channel 1 starts at " + memoryTime(42)).toStdString()));
    EXPECT_TRUE(entriesOf(audit::kNote).empty());

    // No password is supplied: unlike signing, a note is accepted on the login alone, which is
    // checked in the entry below.
    const CliRun noted =
        signer.run(cliProgram(), withArchive(note + QStringList{"--at", kExcursionStart}));
    ASSERT_EQ(noted.exitCode, 0) << noted.err.toStdString();
    const std::vector<AuditEntry> notes = entriesOf(audit::kNote);
    ASSERT_EQ(notes.size(), 1U);
    const ExcursionNote read = noteFromEntry(notes.front());
    // The note is tied to the digest of the whole series, not just to the samples of the
    // excursion.
    EXPECT_EQ(read.dataSha256, datasetSha256(viewOf(memoryDownload(0, 59))));
    EXPECT_EQ(read.channel, 1);
    EXPECT_EQ(read.start, kExcursionStart);
    EXPECT_EQ(read.text, QStringLiteral("Door left open during loading; closed at 00:58"));
    EXPECT_EQ(read.login, QStringLiteral("signer"));
}

TEST_P(SignCli, TheReleaseReportPrintsItsSignaturesAndNotesAndVerifyReportChecksThem) {
    ASSERT_EQ(runCli({"archive", "import", dataFile, "--archive", archive}).exitCode, 0);
    // A comment longer than a row: it goes on below, never past the right margin.
    const QString comment = QStringLiteral(
        "Reviewed against SOP-12 rev. 4; the excursion of channel 1 was caused by the door of "
        "the cold room left open during loading, product assessed and kept");
    // Approved is signed before Released, and the checks at the end of the test rely on that
    // order.
    for (const QStringList& args :
         {QStringList{"sign", "--series", "1", "--meaning", "Approved", "--comment", comment,
                      "--password-stdin"},
          QStringList{"sign", "--series", "1", "--meaning", "Released", "--password-stdin"}}) {
        const CliRun signed_ = signWithStdin(args, TestSigner::kPassword);
        ASSERT_EQ(signed_.exitCode, 0) << signed_.err.toStdString();
    }
    const CliRun noted = signer.run(
        cliProgram(),
        withArchive({"note", "--series", "1", "--channel", "1", "--at", kExcursionStart, "--text",
                     "Door left open during loading", "--profile", "Cold chain"}));
    ASSERT_EQ(noted.exitCode, 0) << noted.err.toStdString();

    const QString pdf = QDir(backend->folder()).filePath(QStringLiteral("report.pdf"));
    // Printed after both signatures and the note are logged, since the report can only carry what
    // the archive holds at that moment.
    const CliRun printed =
        runCli(withArchive({"report", "--series", "1", "--profile", "Cold chain", "-o", pdf}));
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<report::ReportMetadata> metadata =
        report::parseReportXmp(report::xmpPacketOfPdf(file.readAll()));
    ASSERT_TRUE(metadata);
    std::vector<report::ReportSignatureRef> expected;
    // Pairs each entry's id with its hash in log order; the comparison below therefore also fixes
    // the order of the references in the PDF.
    for (const AuditEntry& entry : entriesOf(audit::kSignature))
        expected.push_back({entry.id, entry.hash});
    // Also protects the last loop, which uses the same index for the two meanings.
    ASSERT_EQ(expected.size(), 2U);
    EXPECT_EQ(metadata->signatures, expected);

    const test::PdfText text = test::readPdfText(pdf);
    QString all;
    for (const test::PdfWord& word : text.words) {
        // The reader returns single words, so they are joined with spaces to let whole phrases be
        // searched, including those that continue on another row.
        all += word.text + QLatin1Char(' ');
        // The right margin is 14 mm, and each word on each page has to end before it.
        EXPECT_LE(word.xMax, text.pageWidthMm - 14.0) << word.text.toStdString();
    }
    EXPECT_THAT(all.toStdString(), HasSubstr("Approved by Sam Signer (signer) on 20"));
    EXPECT_THAT(all.toStdString(), HasSubstr("Released by Sam Signer (signer) on 20"));
    // These are the last words of the long comment, so finding them shows that it was wrapped and
    // not cut off.
    EXPECT_THAT(all.toStdString(), HasSubstr("product assessed and kept"));
    EXPECT_THAT(all.toStdString(), HasSubstr("Note: Door left open during loading (signer,"));

    // A sample of the signed series edited afterwards: the printed report's check names each
    // signature it carries.
    EXPECT_EQ(runCli({"verify-report", pdf, "--archive", archive}).exitCode, 0);
    // Opened only after the report has passed its check once, which makes the edit below the one
    // difference between the two runs.
    const std::unique_ptr<Archive> opened = openMigrated();
    execByHand(*opened, "UPDATE samples SET value = 4 WHERE time = '2026-03-01 00:20:00'");
    const CliRun checked = runCli({"verify-report", pdf, "--archive", archive});
    EXPECT_EQ(checked.exitCode, 1);
    const char* meanings[] = {"Approved", "Released"};
    // Both signatures cover the whole of series 1, so one changed sample must invalidate each of
    // them. Entry k belongs to meaning k because of the signing order above.
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_THAT(checked.out.toStdString(),
                    HasSubstr(QStringLiteral("changed: signature %1 (%2 by Sam Signer (signer)) "
                                             "names data that no longer matches")
                                  .arg(expected[k].entryId)
                                  .arg(QLatin1String(meanings[k]))
                                  .toStdString()));
}

KORVALO_ON_EVERY_ARCHIVE_BACKEND(SignCli);

} // namespace
} // namespace korvalo::testing
