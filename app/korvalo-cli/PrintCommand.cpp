// korvalo-cli print: the sheet report or the graph page of a data file as a PDF. The options are
// checked here; the pages are drawn by the korvalo-print helper, so that no other command loads
// the GUI library that drawing needs.
#include "CliCommand.h"
#include "HelperProgram.h"
#include "PrintOptions.h"

namespace korvalo::cli {

namespace {

int runPrint(const QCommandLineParser& parser) {
    print_cli::PrintOptions options;
    if (const QString error = print_cli::readPrintOptions(parser, options); !error.isEmpty())
        return usageError("print", error);
    return runHelper(QStringLiteral("korvalo-print"), print_cli::printArguments(options));
}

const CliRegistration registration({"print",
                                    "IN.vrd (--sheet | --graph [--channels 1,2,..] | "
                                    "--analysis [--channels 1,2,..] [--mkt-dh KJ_PER_MOL]) "
                                    "[--high CH=VALUE]... [--low CH=VALUE]... "
                                    "[--fahrenheit] [--landscape] -o OUT.pdf",
                                    "Print the sheet report, the graph page or the analysis "
                                    "report of a data file to a PDF.",
                                    print_cli::declarePrintOptions, runPrint});

} // namespace

} // namespace korvalo::cli
