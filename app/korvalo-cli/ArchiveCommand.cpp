// korvalo-cli archive: import data files into the archive, list, export and verify what it
// holds, show its audit log, and migrate its schema.
#include "ArchiveCli.h"
#include "OutputForm.h"

#include "core/archive/ArchiveTarget.h"
#include "core/state/DateTimeText.h"

#include <QRegularExpression>

namespace korvalo::cli::archive {

QCommandLineOption archiveLocationOption() {
    return {QStringLiteral("archive"),
            QStringLiteral("The archive: a .sqlite file or a section of archive.conf (default: "
                           "KORVALO_ARCHIVE, then archive.conf's [archive], then the file in the "
                           "data folder)."),
            QStringLiteral("PATH|NAME")};
}

// Picks the target, opens it in the mode that use asks for, then judges the result by state() and
// damaged() after the call to open. Each failure prints one message and sets kExitFailure, so
// callers only pass exitCode on. On success exitCode is left alone.
std::unique_ptr<Archive> openArchive(const QCommandLineParser& parser, ArchiveUse use,
                                     int& exitCode) {
    const ArchiveTargetChoice choice = chooseArchiveTarget(parser.value(QStringLiteral("archive")));
    if (!choice.target) {
        printLine(stderr, QStringLiteral("korvalo-cli archive: ") + choice.error);
        exitCode = kExitFailure;
        return nullptr;
    }
    auto opened = std::make_unique<Archive>(*choice.target);
    const bool reads = use == ArchiveUse::Read || use == ArchiveUse::Verify;
    opened->open(reads ? ArchiveAccess::ReadOnly : ArchiveAccess::ReadWrite);
    // Ready is good for each use. An archive in NeedsMigration is let through for migrate alone,
    // so list or import on it stop here with errorText. A Ready one passes for migrate as well,
    // which is how runMigrate gets to report a schema that is up to date. Verify goes on with a
    // damaged archive because its report is what describes the damage.
    const bool usable =
        opened->state() == ArchiveState::Ready ||
        (use == ArchiveUse::Migrate && opened->state() == ArchiveState::NeedsMigration) ||
        (use == ArchiveUse::Verify && opened->damaged());
    if (!usable) {
        printLine(stderr, QStringLiteral("korvalo-cli archive: ") + opened->errorText());
        exitCode = kExitFailure;
        return nullptr;
    }
    return opened;
}

// Callers must keep three outcomes apart: an optional holding an empty text for an option not
// given, one holding a full time text, and nullopt for input to refuse. Testing the optional alone
// does not tell whether a time was given.
std::optional<QString> archiveTimeOption(const QString& text, bool endOfDay) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    QString full = trimmed;
    // 2026-03-01 becomes 2026-03-01 00:00:00, or 2026-03-01 23:59:59 with endOfDay, so the same
    // date at both ends of a range spans that whole day. The pattern looks at the shape only:
    // 2026-13-40 matches and gets its time too, and the parse below has the last word.
    if (dateOnly.match(trimmed).hasMatch())
        full += endOfDay ? QStringLiteral(" 23:59:59") : QStringLiteral(" 00:00:00");
    if (!parseDateTimeText(full))
        return std::nullopt;
    return full;
}

// Title and type are compared exactly, case included. The matches are gathered before anything is
// decided, because a second one must turn the answer from a row into a refusal.
std::optional<RecorderRow> findRecorder(Archive& archive, const QString& title, const QString& type,
                                        int& exitCode) {
    std::vector<RecorderRow> matches;
    for (const RecorderRow& row : archive.recorders()) {
        if (row.title == title && (type.isEmpty() || row.typeName == type))
            matches.push_back(row);
    }
    if (matches.size() == 1)
        return matches.front();
    if (matches.empty()) {
        printLine(stderr,
                  QStringLiteral("korvalo-cli archive: no recorder titled \"%1\"%2")
                      .arg(title, type.isEmpty() ? QString() : QStringLiteral(" of type ") + type));
        exitCode = kExitFailure;
        return std::nullopt;
    }
    printLine(stderr, QStringLiteral("korvalo-cli archive: \"%1\" names %2 recorders; choose "
                                     "one with --type:")
                          .arg(title)
                          .arg(matches.size()));
    for (const RecorderRow& row : matches)
        printLine(stderr, QStringLiteral("  --type \"%1\"").arg(row.typeName));
    exitCode = kExitUsage;
    return std::nullopt;
}

namespace {

// The option names are plain strings that runArchive, runExport, runList, runAudit and openArchive
// look up again by the same text, so a renamed option has to change in both places.
void declareArchive(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("ACTION"),
                                 QStringLiteral("import, list, export, verify, audit, anchor or "
                                                "migrate."));
    parser.addPositionalArgument(QStringLiteral("FILE.vrd"),
                                 QStringLiteral("import: the data files to take in."),
                                 QStringLiteral("[FILE.vrd...]"));
    parser.addOption(archive::archiveLocationOption());
    parser.addOption({QStringLiteral("recorder"),
                      QStringLiteral("list, export: the recorder's title."),
                      QStringLiteral("TITLE")});
    parser.addOption({QStringLiteral("type"),
                      QStringLiteral("list, export: the recorder's type, when a title names "
                                     "several recorders."),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("from"),
                      QStringLiteral("export: the first sample time, in the samples' clock."),
                      QStringLiteral("YYYY-MM-DD[ HH:MM:SS]")});
    parser.addOption({QStringLiteral("to"),
                      QStringLiteral("export: the last sample time, in the samples' clock."),
                      QStringLiteral("YYYY-MM-DD[ HH:MM:SS]")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("export: the file to write (.vrd, .txt, .doc, .xls or .csv), "
                                     "or - for standard output."),
                      QStringLiteral("OUT")});
    declareFormatOption(parser);
    parser.addOption({QStringLiteral("since"),
                      QStringLiteral("audit: entries from this time on, in UTC."),
                      QStringLiteral("YYYY-MM-DD[ HH:MM:SS]")});
    declareAnchorOptions(parser);
}

// Usage is checked before the archive is touched: the action and its file arguments, then export's
// output, then the anchors. A mistyped command of these kinds ends without opening a database.
// After that the archive is opened once, in the mode that fits the action, and lent by reference
// to one run function; this function keeps the ownership.
int runArchive(const QCommandLineParser& parser) {
    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usageError("archive", QStringLiteral("an action is needed"));
    const QString action = args.takeFirst();
    static const QStringList kActions = {QStringLiteral("import"), QStringLiteral("list"),
                                         QStringLiteral("export"), QStringLiteral("verify"),
                                         QStringLiteral("audit"),  QStringLiteral("anchor"),
                                         QStringLiteral("migrate")};
    if (!kActions.contains(action))
        return usageError("archive", QStringLiteral("unknown action '%1'").arg(action));
    if (action == QLatin1String("import") && args.isEmpty())
        return usageError("archive", QStringLiteral("import needs at least one data file"));
    if (action != QLatin1String("import") && !args.isEmpty())
        return usageError("archive",
                          QStringLiteral("%1 takes no arguments besides its options").arg(action));

    if (action == QLatin1String("export"))
        if (const int refused = checkExportOutput(parser); refused != kExitOk)
            return refused;

    int exitCode = kExitOk;
    const bool anchorsGiven =
        parser.isSet(QStringLiteral("anchor")) || parser.isSet(QStringLiteral("anchors"));
    if (anchorsGiven && action != QLatin1String("verify"))
        return usageError("archive", QStringLiteral("--anchor and --anchors are for verify"));
    // Past the check above only verify can have anchors to read; the other actions get an empty
    // list and go on.
    const std::optional<std::vector<ArchiveAnchor>> anchors = readAnchorOptions(parser, exitCode);
    if (!anchors)
        return exitCode;
    // export reads read-only too: its audit entry makes the connection a writing one.
    const ArchiveUse use = action == QLatin1String("migrate")  ? ArchiveUse::Migrate
                           : action == QLatin1String("import") ? ArchiveUse::Write
                           : action == QLatin1String("verify") ? ArchiveUse::Verify
                                                               : ArchiveUse::Read;
    const std::unique_ptr<Archive> opened = openArchive(parser, use, exitCode);
    if (!opened)
        return exitCode;
    if (action == QLatin1String("import"))
        return runImport(*opened, args);
    if (action == QLatin1String("list"))
        return runList(*opened, parser);
    if (action == QLatin1String("export"))
        return runExport(*opened, parser);
    if (action == QLatin1String("verify"))
        return runVerify(*opened, *anchors);
    if (action == QLatin1String("audit"))
        return runAudit(*opened, parser);
    if (action == QLatin1String("anchor"))
        return runAnchor(*opened);
    // Just migrate is left, since kActions let nothing else through. A new name in kActions needs
    // its own branch above, or it would end up here; it also needs a look at the choice of
    // ArchiveUse, which falls back to Read.
    return runMigrate(*opened);
}

// Constructed during static initialisation, and the one place that hands declareArchive and
// runArchive over. The usage text is written by hand, so a new action or option has to be added to
// it as well as to kActions or declareArchive.
const CliRegistration registration(
    {"archive",
     "import FILE.vrd... [--archive PATH|NAME]\n"
     "list [--recorder TITLE [--type NAME]] [--archive PATH|NAME]\n"
     "export --recorder TITLE [--type NAME] [--from T] [--to T] -o OUT|- "
     "[--format vrd|txt|doc|xls|csv] [--archive PATH|NAME]\n"
     "verify [--anchor LINE]... [--anchors FILE] [--archive PATH|NAME]\n"
     "audit [--since T] [--archive PATH|NAME]\n"
     "anchor [--archive PATH|NAME]\n"
     "migrate [--archive PATH|NAME]",
     "Keep data files in the archive, find and export what it holds, check that nothing in it "
     "was changed.",
     declareArchive, runArchive});

} // namespace

} // namespace korvalo::cli::archive
