// korvalo-cli sign: an electronic signature on archived data, made by the OS account running
// the program after it re-enters its password (PAM service "korvalo"), written as an audit
// entry that names the data by its SHA-256.
#include "ArchivedDataOptions.h"
#include "CliCommand.h"
#include "PasswordInput.h"

#include "auth/PasswordCheck.h"
#include "auth/SignerAccount.h"
#include "core/analysis/DatasetReview.h"
#include "core/analysis/ProfileDigest.h"
#include "core/archive/Signature.h"

namespace korvalo::cli {

namespace {

constexpr char kCommand[] = "sign";
// Attempts at the terminal before the signing ends.
constexpr int kTerminalAttempts = 3;

const QCommandLineOption meaningOption(QStringLiteral("meaning"),
                                       QStringLiteral("What the signature means: Reviewed, "
                                                      "Approved, Released or Rejected."),
                                       QStringLiteral("M"));
const QCommandLineOption commentOption(QStringLiteral("comment"),
                                       QStringLiteral("A comment kept with the signature."),
                                       QStringLiteral("TEXT"));
const QCommandLineOption passwordStdinOption(QStringLiteral("password-stdin"),
                                             QStringLiteral("Read the password as one line from "
                                                            "standard input."));

void declareSign(QCommandLineParser& parser) {
    declareArchivedDataOptions(parser);
    parser.addOptions({meaningOption, commentOption, passwordStdinOption});
}

// Settles all that needs no password first: options, account, archive, data, profile and verdict.
// The password loop comes last, so nobody is asked for a password for data that cannot be signed.
// An accepted password writes the signature and ends the command; any other result is logged as a
// refused attempt.
int runSign(const QCommandLineParser& parser) {
    if (const int usage = checkArchivedDataForm(kCommand, parser); usage != kExitOk)
        return usage;
    const QString meaning = parser.value(meaningOption);
    // The match is exact and case-sensitive: "approved" is not taken for "Approved".
    if (!signatureMeanings().contains(meaning))
        return usageError(kCommand, QStringLiteral("--meaning is one of %1")
                                        .arg(signatureMeanings().join(QStringLiteral(", "))));
    const bool fromStdin = parser.isSet(passwordStdinOption);
    // Piped input is taken as a password only when --password-stdin says so.
    if (!fromStdin && !inputIsTerminal())
        return usageError(kCommand, QStringLiteral("no terminal to ask the password on; give "
                                                   "it with --password-stdin"));
    // The signer comes from the system's account data, not from an option, so the command line
    // cannot name someone else.
    const std::optional<auth::SignerAccount> account = auth::currentSignerAccount();
    if (!account) {
        commandError(kCommand, QStringLiteral("the account running korvalo-cli is unknown to "
                                              "the system"));
        return kExitFailure;
    }

    int exitCode = kExitOk;
    // Opened for writing before the password is asked, because refused attempts are appended to
    // the log as well as signatures.
    const std::unique_ptr<Archive> archive = openArchiveToWrite(kCommand, parser, exitCode);
    if (!archive)
        return exitCode;
    std::optional<ArchivedDataset> dataset = readArchivedData(kCommand, parser, *archive, exitCode);
    if (!dataset)
        return exitCode;
    const DatasetView view = viewOf(dataset->content);
    const ProfileChoice choice = chooseDataProfile(parser, view);
    if (!choice.error.isEmpty())
        return usageError(kCommand, choice.error);
    // Only the verdict is used. It is worked out once outside the loop, so a second or third
    // attempt signs the same result.
    const analysis::DatasetReview review =
        analysis::reviewDataset(view, choice.profile, {}, analysis::AnalysisOptions{});

    // --password-stdin promises a single line, so a retry would have nothing new to read.
    const int attempts = fromStdin ? 1 : kTerminalAttempts;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::optional<QByteArray> password = readPassword("Password: ");
        // No line at all is a wrong use of --password-stdin, but at the terminal it means the user
        // gave up. Neither case is logged as a refused attempt, as no password was checked.
        if (!password) {
            if (fromStdin)
                return usageError(kCommand, QStringLiteral("--password-stdin: no line on "
                                                           "standard input"));
            commandError(kCommand, QStringLiteral("no password given"));
            return kExitFailure;
        }
        auth::PasswordCheck check = auth::checkPassword(account->login, *password);
        // Wiped before the result is looked at, so every way out of the loop below comes after it.
        auth::wipePassword(*password);
        if (check.result == auth::PasswordResult::Accepted) {
            Signature signature;
            signature.data = dataset->data;
            signature.profile = choice.profile.name;
            // The digest is kept beside the name because a profile can be edited under the same
            // name; comparing digests shows whether it is still the one signed with.
            signature.profileSha256 = analysis::profileSha256(choice.profile);
            // A review without a verdict is signed with an empty text here.
            signature.verdict =
                review.verdict ? analysis::verdictResultText(review.verdict->alarm) : QString();
            signature.meaning = meaning;
            signature.comment = parser.value(commentOption);
            signature.login = account->login;
            signature.fullName = account->fullName;
            // Entry id and time are still unset at this point; they belong to the log entry that
            // this call creates.
            if (!archive->appendAudit(audit::kSignature, signatureDetails(signature))) {
                commandError(kCommand, QStringLiteral("the signature was not written: ") +
                                           archive->errorText());
                return kExitFailure;
            }
            // After the append the log's head stands for the new entry, and its id and time
            // complete the printed line. If the head cannot be read, the signature is already
            // written and the command still succeeds.
            if (const std::optional<ArchiveAnchor> head = archive->headAnchor()) {
                signature.entryId = head->entryId;
                signature.time = head->time;
            }
            printLine(stdout, QStringLiteral("signature %1: %2")
                                  .arg(signature.entryId)
                                  .arg(signatureLine(signature)));
            return kExitOk;
        }
        // Reached for each result but Accepted, so a check that could not be carried out is logged
        // too.
        if (!archive->appendAudit(audit::kSignatureRefused,
                                  refusedSignatureDetails(account->login, meaning, dataset->data)))
            commandError(kCommand, QStringLiteral("the refused attempt was not logged: ") +
                                       archive->errorText());
        // Asking again would not help when the check itself cannot run, so the remaining attempts
        // are dropped.
        if (check.result == auth::PasswordResult::Unavailable) {
            commandError(kCommand,
                         QStringLiteral("the password cannot be checked: ") + check.detail);
            return kExitFailure;
        }
        commandError(kCommand, QStringLiteral("authentication failed"));
    }
    // Reached when the last attempt was refused: the third at the terminal, or the only one from
    // standard input.
    return kExitFailure;
}

const CliRegistration
    registration({"sign",
                  "(FILE.vrd | --series ID | --recorder TITLE [--type NAME] --from T --to T) "
                  "--meaning M [--comment TEXT] [--password-stdin] [--profile NAME] "
                  "[--profiles FILE] [--archive PATH|NAME]",
                  "Sign archived data (Reviewed, Approved, Released or Rejected) as the account "
                  "running the program, after its password.",
                  declareSign, runSign});

} // namespace

} // namespace korvalo::cli
