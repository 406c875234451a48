// korvalo-cli archive anchor, and the anchors that archive verify checks besides the archive
// itself (--anchor LINE, --anchors FILE).
#include "ArchiveCli.h"

#include <QFile>

namespace korvalo::cli::archive {

void declareAnchorOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("anchor"),
                      QStringLiteral("verify: also check this anchor (as archive anchor printed "
                                     "it); may be given several times."),
                      QStringLiteral("LINE")});
    parser.addOption({QStringLiteral("anchors"),
                      QStringLiteral("verify: also check the anchors of this file, one a line."),
                      QStringLiteral("FILE")});
}

// Takes the --anchor values first and then the files of --anchors, whatever their order on the
// command line. The first bad line or unreadable file ends the whole read with nullopt, so a
// caller never gets part of the list. With neither option given the result is an empty list, not
// nullopt.
std::optional<std::vector<ArchiveAnchor>> readAnchorOptions(const QCommandLineParser& parser,
                                                            int& exitCode) {
    std::vector<ArchiveAnchor> anchors;
    const auto take = [&](const QString& line, const QString& where) {
        const AnchorParse read = parseAnchorLine(line);
        if (!read.anchor) {
            // The three texts go in with one arg call, so a percent sign in the user's line is not
            // taken for a placeholder.
            exitCode = usageError(
                "archive", QStringLiteral("%1\"%2\": %3").arg(where, line.trimmed(), read.error));
            return false;
        }
        anchors.push_back(*read.anchor);
        return true;
    };
    for (const QString& line : parser.values(QStringLiteral("anchor"))) {
        if (!take(line, QStringLiteral("--anchor ")))
            return std::nullopt;
    }
    for (const QString& path : parser.values(QStringLiteral("anchors"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            exitCode = usageError("archive",
                                  QStringLiteral("--anchors %1: %2").arg(path, file.errorString()));
            return std::nullopt;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Taken anew for each file, because anchors may already hold others: with two from
        // --anchor, a file of blank lines leaves the size at 2 and is refused.
        const size_t before = anchors.size();
        for (int number = 0; number < lines.size(); ++number) {
            // Blank lines (a final line end, a gap between groups) are not anchors.
            if (lines[number].trimmed().isEmpty())
                continue;
            if (!take(lines[number], QStringLiteral("%1 line %2: ").arg(path).arg(number + 1)))
                return std::nullopt;
        }
        // An empty file would let a verify pass that was meant to check something.
        if (anchors.size() == before) {
            exitCode = usageError(
                "archive", QStringLiteral("--anchors %1: the file holds no anchor").arg(path));
            return std::nullopt;
        }
    }
    return anchors;
}

// Standard output gets nothing but the anchor line, so it can be stored and handed back to verify
// through --anchor or --anchors. No head counts as a failure, and then standard output stays
// empty.
int runAnchor(Archive& archive) {
    const std::optional<ArchiveAnchor> head = archive.headAnchor();
    if (!head) {
        printLine(stderr, QStringLiteral("korvalo-cli archive: ") + archive.errorText());
        return kExitFailure;
    }
    printLine(stdout, anchorLine(*head));
    return kExitOk;
}

} // namespace korvalo::cli::archive
