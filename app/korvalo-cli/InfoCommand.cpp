// korvalo-cli info FILE.vrd: the historical window's list of facts and statistics for a data
// file, one "Label: value" line per row in the window's order.
#include "CliCommand.h"

#include "core/files/DataFile.h"
#include "core/history/FactList.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"

#include <QFileInfo>

#include <cstdio>

namespace korvalo::cli {

namespace {

void declareInfo(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("FILE.vrd"), QStringLiteral("The data file."));
}

int runInfo(const QCommandLineParser& parser) {
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return usageError("info", QStringLiteral("one data file is needed"));
    const QString& path = args.first();
    if (!QFileInfo::exists(path)) {
        printLine(stderr, QStringLiteral("File Lose"));
        return kExitFailure;
    }
    const DataFileReadResult read = readDataFile(path);
    if (!read.ok()) {
        printLine(stderr, QStringLiteral("File Read Error"));
        printLine(stderr, path + QStringLiteral(": ") + dataFileErrorText(read));
        return kExitFailure;
    }
    // The list reads the dataset and its statistics as the window would after an Open.
    copyIntoRecord(read.content, user());
    ComputeStatistics();
    for (const history::FactRow& row : history::buildFactRows(user()))
        printLine(stdout, row.label + QStringLiteral(": ") + row.value);
    return kExitOk;
}

const CliRegistration registration({"info", "FILE.vrd",
                                    "Print the facts and statistics of a data file, as the "
                                    "historical window lists them.",
                                    declareInfo, runInfo});

} // namespace

} // namespace korvalo::cli
