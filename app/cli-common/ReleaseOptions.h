#pragma once

// What korvalo-cli report hands its korvalo-print helper: the files it prepared (the whole
// dataset, the chosen profile, the XMP metadata) and the choices the helper applies.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace korvalo::print_cli {

struct ReleaseOptions {
    QString data;          // a data file with the whole dataset
    QString profile;       // a profiles.conf with the one profile to judge by
    QString metadata;      // the XMP packet the report carries
    QString signedEntries; // the signature and note entries of the data (JSON); empty: none
    QString description;   // the recorder's, when known
    QString from, to;      // the analysed range; empty: open
    QString channels;      // "1,3": the chart's curves; empty: all
    QString activationEnergy;
    QString calibrations; // the calibrations to apply as a JSON array; empty: raw values
    QString output;
};

// "--release" starts the helper's release job.
inline constexpr char kReleaseFlag[] = "--release";

QStringList releaseArguments(const ReleaseOptions& options);
void declareReleaseOptions(QCommandLineParser& parser);
ReleaseOptions readReleaseOptions(const QCommandLineParser& parser);

} // namespace korvalo::print_cli
