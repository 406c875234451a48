// korvalo-cli info FILE.vrd: the historical window's list of facts and statistics for a data
// file (InfoReport.h does the work).
#include "CliCommand.h"
#include "InfoReport.h"

namespace korvalo::cli {

namespace {

void declareInfo(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("FILE.vrd"), QStringLiteral("The data file."));
    parser.addOption({QStringLiteral("fahrenheit"),
                      QStringLiteral("Statistics of temperature channels in \u00B0F.")});
}

int runInfo(const QCommandLineParser& parser) {
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return usageError("info", QStringLiteral("one data file is needed"));
    return printDataFileInfo(args.first(), parser.isSet(QStringLiteral("fahrenheit")));
}

const CliRegistration registration({"info", "FILE.vrd [--fahrenheit]",
                                    "Print the facts and statistics of a data file, as the "
                                    "historical window lists them.",
                                    declareInfo, runInfo});

} // namespace

} // namespace korvalo::cli
