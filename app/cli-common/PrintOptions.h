#pragma once

// The options of the print command, shared by korvalo-cli (which checks them and shows them in
// its help) and the korvalo-print helper (which draws the pages).

#include "core/archive/OutputStamp.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace korvalo::print_cli {

struct PrintOptions {
    QString input;
    QString output;
    bool sheet = false;
    bool graph = false;
    bool analysis = false;
    bool landscape = false;
    QString channels;         // "1,2" when given
    QStringList highLimits;   // "CH=VALUE" of each --high
    QStringList lowLimits;    // "CH=VALUE" of each --low
    QString activationEnergy; // --mkt-dh when given
    bool fahrenheit = false;  // --fahrenheit: temperatures in °F, --high / --low read in °F
    OutputStamp stamp;        // korvalo-cli's look-up in the archive, handed to the helper
    // --calibrated: the calibrations korvalo-cli read from the archive, as a JSON array
    // (CalibrationJson.h); empty for raw values.
    QString calibrations;
};

// IN.vrd, --sheet, --graph, --analysis, --channels LIST, --high/--low CH=VALUE, --mkt-dh,
// --fahrenheit, --landscape, -o OUT.pdf.
void declarePrintOptions(QCommandLineParser& parser);
// The options read back from a parsed parser; an error text when they do not fit the usage
// (the channel list is checked against the file later).
QString readPrintOptions(const QCommandLineParser& parser, PrintOptions& options);
// The arguments that give these options again, for the helper's command line.
QStringList printArguments(const PrintOptions& options);

// The helper's own options that carry the stamp and the calibrations (korvalo-cli print does
// not take them).
void declareStampOptions(QCommandLineParser& parser);
void readStampOptions(const QCommandLineParser& parser, PrintOptions& options);

} // namespace korvalo::print_cli
