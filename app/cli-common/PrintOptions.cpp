/*
 * Carries one set of print choices into a command line and back. The declare functions teach a
 * parser the options, the read functions copy parsed values into a PrintOptions, and
 * printArguments turns that struct into arguments the same declarations accept. The stamp and
 * calibration options have their own declare and read pair, so a parser given only
 * declarePrintOptions does not know them. An option name must match in three places: where it is
 * declared, read and written.
 */
#include "PrintOptions.h"

namespace korvalo::print_cli {

// Values are declared as plain text: nothing here checks that CH=VALUE or a number is well formed.
// --high and --low may be repeated, since readPrintOptions collects them with values().
void declarePrintOptions(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("IN.vrd"), QStringLiteral("The data file."));
    parser.addOption({QStringLiteral("sheet"), QStringLiteral("Print the sheet report.")});
    parser.addOption({QStringLiteral("graph"), QStringLiteral("Print the graph page.")});
    parser.addOption({QStringLiteral("analysis"),
                      QStringLiteral("Print the analysis report (limits, excursions, MKT).")});
    parser.addOption({QStringLiteral("channels"),
                      QStringLiteral("The channels of the graph or the analysis, counted from 1 "
                                     "(default: all)."),
                      QStringLiteral("1,2,..")});
    parser.addOption({QStringLiteral("high"),
                      QStringLiteral("High limit of channel CH, for --graph and --analysis."),
                      QStringLiteral("CH=VALUE")});
    parser.addOption({QStringLiteral("low"),
                      QStringLiteral("Low limit of channel CH, for --graph and --analysis."),
                      QStringLiteral("CH=VALUE")});
    parser.addOption({QStringLiteral("fahrenheit"),
                      QStringLiteral("Temperatures in \u00B0F; --high and --low in \u00B0F.")});
    parser.addOption({QStringLiteral("mkt-dh"),
                      QStringLiteral("Activation energy of the MKT in kJ/mol, for --analysis."),
                      QStringLiteral("KJ_PER_MOL")});
    parser.addOption(
        {QStringLiteral("landscape"), QStringLiteral("Lay the graph page out in landscape.")});
    parser.addOption({QStringLiteral("o"),
                      QStringLiteral("The PDF file to write, or - for standard output."),
                      QStringLiteral("OUT.pdf")});
}

// Fills options before checking them, so after an error text the struct holds a partial or refused
// set and must not be used. Only the combination of options is judged; limits, channels and the
// activation energy stay unparsed text. If a single-valued option is repeated, value() gives the
// last one.
QString readPrintOptions(const QCommandLineParser& parser, PrintOptions& options) {
    const QStringList inputs = parser.positionalArguments();
    options.sheet = parser.isSet(QStringLiteral("sheet"));
    options.graph = parser.isSet(QStringLiteral("graph"));
    options.analysis = parser.isSet(QStringLiteral("analysis"));
    options.highLimits = parser.values(QStringLiteral("high"));
    options.lowLimits = parser.values(QStringLiteral("low"));
    options.activationEnergy = parser.value(QStringLiteral("mkt-dh"));
    options.fahrenheit = parser.isSet(QStringLiteral("fahrenheit"));
    options.landscape = parser.isSet(QStringLiteral("landscape"));
    options.channels = parser.value(QStringLiteral("channels"));
    options.output = parser.value(QStringLiteral("o"));
    if (inputs.size() > 1)
        return QStringLiteral("only one input file");
    // value(0) gives an empty string when no file was named, so the next test covers that case
    // too.
    options.input = inputs.value(0);
    if (options.input.isEmpty() || options.output.isEmpty())
        return QStringLiteral("an input file and -o OUT.pdf are needed");
    // Each flag counts as 0 or 1: none gives 0, --sheet with --graph gives 2, and both are
    // refused. printArguments relies on exactly one being set.
    if (int(options.sheet) + int(options.graph) + int(options.analysis) != 1)
        return QStringLiteral("choose one of --sheet, --graph and --analysis");
    if (parser.isSet(QStringLiteral("channels")) && options.sheet)
        return QStringLiteral("--channels applies to --graph and --analysis only");
    if ((parser.isSet(QStringLiteral("high")) || parser.isSet(QStringLiteral("low"))) &&
        options.sheet)
        return QStringLiteral("--high and --low apply to --graph and --analysis only");
    if (parser.isSet(QStringLiteral("mkt-dh")) && !options.analysis)
        return QStringLiteral("--mkt-dh applies to --analysis only");
    return {};
}

// Expects options that passed readPrintOptions: with neither sheet nor graph set it writes
// --analysis without looking at that flag. For input a.vrd, graph, one high limit 1=8 and output
// out.pdf the result is a.vrd --graph --high 1=8 -o out.pdf.
QStringList printArguments(const PrintOptions& options) {
    QStringList args{options.input, options.sheet   ? QStringLiteral("--sheet")
                                    : options.graph ? QStringLiteral("--graph")
                                                    : QStringLiteral("--analysis")};
    if (!options.channels.isEmpty())
        args << QStringLiteral("--channels") << options.channels;
    for (const QString& limit : options.highLimits)
        args << QStringLiteral("--high") << limit;
    for (const QString& limit : options.lowLimits)
        args << QStringLiteral("--low") << limit;
    if (!options.activationEnergy.isEmpty())
        args << QStringLiteral("--mkt-dh") << options.activationEnergy;
    if (options.fahrenheit)
        args << QStringLiteral("--fahrenheit");
    if (options.landscape)
        args << QStringLiteral("--landscape");
    // The stamp and calibration arguments need a parser that went through declareStampOptions as
    // well; with these fields empty, declarePrintOptions alone is enough.
    if (!options.stamp.dataSha256.isEmpty())
        args << QStringLiteral("--stamp-data-sha256") << options.stamp.dataSha256;
    if (!options.stamp.anchor.isEmpty())
        args << QStringLiteral("--stamp-anchor") << options.stamp.anchor;
    if (!options.calibrations.isEmpty())
        args << QStringLiteral("--calibrations") << options.calibrations;
    args << QStringLiteral("-o") << options.output;
    return args;
}

void declareStampOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("stamp-data-sha256"),
                      QStringLiteral("The data's SHA-256 to print below the page number."),
                      QStringLiteral("HEX")});
    parser.addOption({QStringLiteral("stamp-anchor"),
                      QStringLiteral("The archive's anchor to print below it."),
                      QStringLiteral("LINE")});
    parser.addOption({QStringLiteral("calibrations"),
                      QStringLiteral("The calibrations to apply, as a JSON array."),
                      QStringLiteral("JSON")});
}

// Leaves the other fields alone, so it can run before or after readPrintOptions on the same
// struct. An option not given reads as empty, which printArguments leaves out.
void readStampOptions(const QCommandLineParser& parser, PrintOptions& options) {
    options.stamp.dataSha256 = parser.value(QStringLiteral("stamp-data-sha256"));
    options.stamp.anchor = parser.value(QStringLiteral("stamp-anchor"));
    options.calibrations = parser.value(QStringLiteral("calibrations"));
}

} // namespace korvalo::print_cli
