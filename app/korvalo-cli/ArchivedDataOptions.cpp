/*
 * Lets a command name its data in one of three ways, as a data file, a series id or a recorder
 * with a time range, and turns that choice into one ArchivedDataset. checkArchivedDataForm has to
 * accept the options first, because readArchivedData converts the id and dereferences the times
 * without testing them again. openArchiveToWrite supplies a writable archive for it, as a file may
 * have to be archived on the way. Failures are printed under the calling command's name or by the
 * shared helpers, and the caller gets an exit status to return.
 */
#include "ArchivedDataOptions.h"
#include "ArchiveCli.h"

#include "core/archive/ArchiveTarget.h"

#include <QFileInfo>

namespace korvalo::cli {

namespace {

// An option that was not given reads as an empty text here, so code that must tell the two apart
// asks isSet.
QString option(const QCommandLineParser& parser, const char* name) {
    return parser.value(QLatin1String(name));
}

} // namespace

void commandError(const char* command, const QString& text) {
    printLine(stderr, QStringLiteral("korvalo-cli %1: %2").arg(QLatin1String(command), text));
}

void declareArchivedDataOptions(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("FILE.vrd"),
                                 QStringLiteral("A data file; archived first when it is not."),
                                 QStringLiteral("[FILE.vrd]"));
    parser.addOptions({
        {QStringLiteral("series"), QStringLiteral("The whole of this archived series."),
         QStringLiteral("ID")},
        {QStringLiteral("recorder"),
         QStringLiteral("The archived samples of the recorder with this title, from --from to "
                        "--to."),
         QStringLiteral("TITLE")},
        {QStringLiteral("type"),
         QStringLiteral("The recorder's type, when a title names several recorders."),
         QStringLiteral("NAME")},
        {QStringLiteral("from"), QStringLiteral("With --recorder: the first sample time."),
         QStringLiteral("YYYY-MM-DD[ HH:MM:SS]")},
        {QStringLiteral("to"), QStringLiteral("With --recorder: the last sample time."),
         QStringLiteral("YYYY-MM-DD[ HH:MM:SS]")},
        profileNameOption(),
        profilesFileOption(),
        archive::archiveLocationOption(),
    });
}

// Adds up which of the three forms are present: a file together with --series makes 2, no form at
// all makes 0, and both are refused. Two files still count as one form, hence the separate test of
// the argument count. Nothing is opened or read here.
int checkArchivedDataForm(const char* command, const QCommandLineParser& parser) {
    const int forms = static_cast<int>(!parser.positionalArguments().isEmpty()) +
                      static_cast<int>(parser.isSet(QStringLiteral("series"))) +
                      static_cast<int>(parser.isSet(QStringLiteral("recorder")));
    if (forms != 1 || parser.positionalArguments().size() > 1)
        return usageError(command, QStringLiteral("name the data with one FILE.vrd, --series ID "
                                                  "or --recorder TITLE --from T --to T"));
    if (parser.isSet(QStringLiteral("recorder")) &&
        (!parser.isSet(QStringLiteral("from")) || !parser.isSet(QStringLiteral("to"))))
        return usageError(command, QStringLiteral("--recorder needs --from and --to"));
    if (!parser.isSet(QStringLiteral("recorder")) &&
        (parser.isSet(QStringLiteral("from")) || parser.isSet(QStringLiteral("to")) ||
         parser.isSet(QStringLiteral("type"))))
        return usageError(command, QStringLiteral("--type, --from and --to go with --recorder"));
    if (parser.isSet(QStringLiteral("series"))) {
        bool ok = false;
        // 12a fails through ok, while 0 and -3 convert but are refused as ids. readArchivedData
        // converts the same text again and relies on this test.
        const qint64 id = option(parser, "series").toLongLong(&ok);
        if (!ok || id <= 0)
            return usageError(command, QStringLiteral("--series takes a series id"));
    }
    // Parsed only to see that both texts fit; the results are dropped, and readArchivedData parses
    // them again with the same endOfDay values.
    if (parser.isSet(QStringLiteral("recorder")) &&
        (!archive::archiveTimeOption(option(parser, "from"), false) ||
         !archive::archiveTimeOption(option(parser, "to"), true)))
        return usageError(command,
                          QStringLiteral("--from and --to take \"YYYY-MM-DD[ HH:MM:SS]\""));
    return kExitOk;
}

// Takes nothing but a Ready archive: one in NeedsMigration is refused here, where openArchive
// would let it pass for migrate. The caller owns the archive it gets.
std::unique_ptr<Archive> openArchiveToWrite(const char* command, const QCommandLineParser& parser,
                                            int& exitCode) {
    const ArchiveTargetChoice choice = chooseArchiveTarget(option(parser, "archive"));
    if (!choice.target) {
        commandError(command, choice.error);
        exitCode = kExitFailure;
        return nullptr;
    }
    auto opened = std::make_unique<Archive>(*choice.target);
    opened->open(ArchiveAccess::ReadWrite);
    if (opened->state() != ArchiveState::Ready) {
        commandError(command, opened->errorText());
        exitCode = kExitFailure;
        return nullptr;
    }
    return opened;
}

std::optional<ArchivedDataset> readArchivedData(const char* command,
                                                const QCommandLineParser& parser, Archive& archive,
                                                int& exitCode) {
    ArchivedDataset dataset;
    // Labels the messages after the branches: the path as given, "series 12" for id 12, or the
    // recorder's title in quotes. Each branch sets it before the shared check of dataset.ok.
    QString name;
    if (!parser.positionalArguments().isEmpty()) {
        name = parser.positionalArguments().first();
        // A folder or a missing file is told apart before reading, so each gets its own message
        // instead of a read error.
        if (const QFileInfo info(name); !info.isFile()) {
            commandError(command, QStringLiteral("%1: %2").arg(
                                      name, info.isDir() ? QStringLiteral("is a folder")
                                                         : QStringLiteral("no such file")));
            exitCode = kExitFailure;
            return std::nullopt;
        }
        const DataFileReadResult read = readDataFile(name);
        if (!read.ok()) {
            commandError(command, QStringLiteral("%1: %2").arg(name, dataFileErrorText(read)));
            exitCode = kExitFailure;
            return std::nullopt;
        }
        dataset = archiveDataset(archive, read.content, QFileInfo(name).fileName());
    } else if (parser.isSet(QStringLiteral("series"))) {
        name = QStringLiteral("series ") + option(parser, "series");
        dataset = loadArchivedSeries(archive, option(parser, "series").toLongLong());
    } else {
        // With no match or several, findRecorder has printed the reason and set exitCode, so the
        // branch returns without a message of its own.
        const std::optional<RecorderRow> recorder = archive::findRecorder(
            archive, option(parser, "recorder"), option(parser, "type"), exitCode);
        if (!recorder)
            return std::nullopt;
        name = QStringLiteral("\"%1\"").arg(recorder->title);
        dataset = loadArchivedRange(archive, *recorder,
                                    *archive::archiveTimeOption(option(parser, "from"), false),
                                    *archive::archiveTimeOption(option(parser, "to"), true));
    }
    if (!dataset.ok) {
        commandError(command, QStringLiteral("%1: %2").arg(name, dataset.error));
        exitCode = kExitFailure;
        return std::nullopt;
    }
    // With an empty archivedAs nothing is printed. Otherwise the line goes to standard output,
    // ahead of what the caller prints there after this call.
    if (!dataset.archivedAs.isEmpty())
        printLine(stdout, QStringLiteral("%1: %2").arg(name, dataset.archivedAs));
    return dataset;
}

// The two names must match what profileNameOption and profilesFileOption declare; each reads as an
// empty text when its option is not given.
ProfileChoice chooseDataProfile(const QCommandLineParser& parser, const DatasetView& dataset) {
    return chooseProfile({option(parser, "profile"), option(parser, "profiles"), false}, {},
                         dataset);
}

} // namespace korvalo::cli
