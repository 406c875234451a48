/*
 * Declares the --no-archive option and writes one audit entry for an output file that already
 * exists. Callers must declare the option on the same parser they later pass to auditOutput, which
 * checks it before looking for an archive.
 */
#include "OutputAudit.h"

#include "CliCommand.h"

#include "core/archive/Archive.h"
#include "core/archive/ArchiveTarget.h"

namespace korvalo::cli {

void declareNoArchiveOption(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("no-archive"),
                      QStringLiteral("Do not write the audit entry into the archive.")});
}

void auditOutput(const QCommandLineParser& parser, const QString& kind,
                 const QJsonObject& details) {
    if (parser.isSet(QStringLiteral("no-archive")))
        return;
    const ArchiveTargetChoice choice = chooseArchiveTarget(QString());
    if (!choice.target) {
        printLine(stderr, QStringLiteral("archive: ") + choice.error);
        return;
    }
    Archive archive(*choice.target);
    // No entry is attempted if the archive does not open. The message takes the output's name from
    // the "file" key of details.
    if (!archive.open() || !archive.appendAudit(kind, details))
        printLine(stderr, QStringLiteral("archive: %1 (the %2 was written)")
                              .arg(archive.errorText(), details.value("file").toString()));
}

} // namespace korvalo::cli
