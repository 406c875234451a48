// korvalo-cli note: a note (cause, corrective action) on one excursion of archived data, kept
// as an audit entry that names the data by its SHA-256 and the excursion by channel and start.
#include "ArchivedDataOptions.h"
#include "CliCommand.h"

#include "auth/SignerAccount.h"
#include "core/analysis/DatasetReview.h"
#include "core/archive/Signature.h"

namespace korvalo::cli {

namespace {

constexpr char kCommand[] = "note";

// The three option objects are shared by declareNote and runNote, so an option is declared and
// looked up through the same names.
const QCommandLineOption channelOption(QStringLiteral("channel"),
                                       QStringLiteral("The excursion's channel, 1 .. 4."),
                                       QStringLiteral("CH"));
const QCommandLineOption atOption(QStringLiteral("at"),
                                  QStringLiteral("The time of the excursion's first sample."),
                                  QStringLiteral("START"));
const QCommandLineOption textOption(QStringLiteral("text"), QStringLiteral("The note."),
                                    QStringLiteral("TEXT"));

void declareNote(QCommandLineParser& parser) {
    declareArchivedDataOptions(parser);
    parser.addOptions({channelOption, atOption, textOption});
}

// Checks the options, opens the archive, reads the data through it and reviews that data to
// confirm the excursion exists. Only then is the note appended, so every earlier exit leaves the
// audit trail without a new entry.
int runNote(const QCommandLineParser& parser) {
    if (const int usage = checkArchivedDataForm(kCommand, parser); usage != kExitOk)
        return usage;
    bool numeric = false;
    const int channel = parser.value(channelOption).toInt(&numeric);
    if (!numeric || channel < 1 || channel > kUsedChannels)
        return usageError(kCommand, QStringLiteral("--channel takes a channel 1 .. 4"));
    // Trimmed before the test, so a start or a note made of blanks alone is refused.
    const QString start = parser.value(atOption).trimmed();
    const QString text = parser.value(textOption).trimmed();
    if (start.isEmpty() || text.isEmpty())
        return usageError(kCommand, QStringLiteral("--at START and --text TEXT are needed"));

    int exitCode = kExitOk;
    const std::unique_ptr<Archive> archive = openArchiveToWrite(kCommand, parser, exitCode);
    if (!archive)
        return exitCode;
    const std::optional<ArchivedDataset> dataset =
        readArchivedData(kCommand, parser, *archive, exitCode);
    if (!dataset)
        return exitCode;
    const DatasetView view = viewOf(dataset->content);
    // An empty error text is the sign of success. A bad choice counts as a usage error because the
    // profile is picked through the options.
    const ProfileChoice choice = chooseDataProfile(parser, view);
    if (!choice.error.isEmpty())
        return usageError(kCommand, choice.error);
    // The excursions come from a review run here with the chosen profile, so the start given with
    // --at has to match one found under that profile.
    const analysis::DatasetReview review =
        analysis::reviewDataset(view, choice.profile, {}, analysis::AnalysisOptions{});

    bool found = false;
    // The option check allows channels up to kUsedChannels, but the data may hold fewer. With 2
    // channels in the review, "--channel 3" skips the loop and is reported as not found, instead
    // of indexing past the end. Channel 2 is index 1. The start is compared as exact text, so it
    // must be written just as the review writes it.
    if (channel <= static_cast<int>(review.analysis.channels.size()))
        for (const analysis::Excursion& excursion :
             review.analysis.channels[static_cast<size_t>(channel - 1)].excursions)
            found = found || excursion.start == start;
    if (!found) {
        commandError(
            kCommand,
            QStringLiteral("no excursion of channel %1 starts at %2").arg(channel).arg(start));
        return kExitFailure;
    }

    ExcursionNote note;
    // The hash ties the note to this very data; channel and start then pick out the excursion
    // within it.
    note.dataSha256 = dataset->data.sha256;
    note.channel = channel;
    note.start = start;
    note.text = text;
    const std::optional<auth::SignerAccount> account = auth::currentSignerAccount();
    // Without a signer account the note carries the archive's user name instead.
    note.login = account ? account->login : archiveUserName();
    if (!archive->appendAudit(audit::kNote, noteDetails(note))) {
        commandError(kCommand, QStringLiteral("the note was not written: ") + archive->errorText());
        return kExitFailure;
    }
    // Read after the append to obtain the entry's number. If the head cannot be read, the line
    // shows 0, but the note is already written and the command still succeeds.
    const std::optional<ArchiveAnchor> head = archive->headAnchor();
    printLine(stdout, QStringLiteral("note %1: channel %2, excursion at %3")
                          .arg(head ? head->entryId : 0)
                          .arg(channel)
                          .arg(start));
    return kExitOk;
}

const CliRegistration
    registration({"note",
                  "(FILE.vrd | --series ID | --recorder TITLE [--type NAME] --from T --to T) "
                  "--channel CH --at START --text TEXT [--profile NAME] [--profiles FILE] "
                  "[--archive PATH|NAME]",
                  "Keep a note (cause, corrective action) on an excursion of archived data.",
                  declareNote, runNote});

} // namespace

} // namespace korvalo::cli
