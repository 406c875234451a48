/*
 * Declares the print command's options, reads them back from a parsed command line and turns them
 * into an argument list again. declarePrintOptions() has to run on the parser before it parses,
 * and readPrintOptions() after. printArguments() writes the same option names that the other two
 * use, so a renamed or added option has to be changed in all three.
 */
#include "PrintOptions.h"

namespace korvalo::print_cli {

void declarePrintOptions(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("IN.vrd"), QStringLiteral("The data file."));
    parser.addOption({QStringLiteral("sheet"), QStringLiteral("Print the sheet report.")});
    parser.addOption({QStringLiteral("graph"), QStringLiteral("Print the graph page.")});
    parser.addOption({QStringLiteral("channels"),
                      QStringLiteral("The graph's channels, counted from 1 (default: all)."),
                      QStringLiteral("1,2,..")});
    parser.addOption(
        {QStringLiteral("landscape"), QStringLiteral("Lay the graph page out in landscape.")});
    parser.addOption(
        {QStringLiteral("o"), QStringLiteral("The PDF file to write."), QStringLiteral("OUT.pdf")});
}

// Returns an empty text when the options can be used, otherwise the message to show. The fields
// are filled before they are checked, so after an error options may be half filled.
QString readPrintOptions(const QCommandLineParser& parser, PrintOptions& options) {
    const QStringList inputs = parser.positionalArguments();
    options.sheet = parser.isSet(QStringLiteral("sheet"));
    options.graph = parser.isSet(QStringLiteral("graph"));
    options.landscape = parser.isSet(QStringLiteral("landscape"));
    options.channels = parser.value(QStringLiteral("channels"));
    options.output = parser.value(QStringLiteral("o"));
    if (inputs.size() > 1)
        return QStringLiteral("only one input file");
    // value(0) gives an empty text when no file was named, which the next check catches.
    options.input = inputs.value(0);
    if (options.input.isEmpty() || options.output.isEmpty())
        return QStringLiteral("an input file and -o OUT.pdf are needed");
    // Equal flags mean both or neither were given. Past this point exactly one is true, which lets
    // printArguments() decide by sheet alone.
    if (options.sheet == options.graph)
        return QStringLiteral("choose one of --sheet and --graph");
    if (parser.isSet(QStringLiteral("channels")) && !options.graph)
        return QStringLiteral("--channels applies to --graph only");
    return {};
}

// Expects options that readPrintOptions() accepted. An empty channel list is left out, which again
// means all channels.
QStringList printArguments(const PrintOptions& options) {
    QStringList args{options.input,
                     options.sheet ? QStringLiteral("--sheet") : QStringLiteral("--graph")};
    if (!options.channels.isEmpty())
        args << QStringLiteral("--channels") << options.channels;
    if (options.landscape)
        args << QStringLiteral("--landscape");
    args << QStringLiteral("-o") << options.output;
    return args;
}

} // namespace korvalo::print_cli
