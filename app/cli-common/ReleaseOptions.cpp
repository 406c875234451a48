/*
 * Passes a ReleaseOptions through a command line by one table that pairs each option name with a
 * struct member. Writing, declaring and reading all loop over that table, so a new row reaches all
 * three together. Members skipped as empty when written come back empty when read.
 */
#include "ReleaseOptions.h"

namespace korvalo::print_cli {

namespace {

struct Field {
    const char* name;
    QString ReleaseOptions::*member;
};

// channels, mkt-dh and o are also declared by declarePrintOptions, and a QCommandLineParser
// refuses a name it already has, so the two sets need separate parsers.
const Field kFields[] = {
    {"release", &ReleaseOptions::data},
    {"release-profile", &ReleaseOptions::profile},
    {"release-xmp", &ReleaseOptions::metadata},
    {"release-signed", &ReleaseOptions::signedEntries},
    {"release-description", &ReleaseOptions::description},
    {"from", &ReleaseOptions::from},
    {"to", &ReleaseOptions::to},
    {"channels", &ReleaseOptions::channels},
    {"mkt-dh", &ReleaseOptions::activationEnergy},
    {"release-calibrations", &ReleaseOptions::calibrations},
    {"o", &ReleaseOptions::output},
};

} // namespace

QStringList releaseArguments(const ReleaseOptions& options) {
    QStringList args;
    // An empty data path still yields --release and an empty value; o, being one letter, gets a
    // single dash.
    for (const Field& field : kFields) {
        const QString& value = options.*field.member;
        // The data file and the output are always given; the rest only when set.
        if (!value.isEmpty() || field.member == &ReleaseOptions::data)
            args << (QLatin1String(field.name).size() == 1 ? QStringLiteral("-")
                                                           : QStringLiteral("--")) +
                        QLatin1String(field.name)
                 << value;
    }
    return args;
}

void declareReleaseOptions(QCommandLineParser& parser) {
    for (const Field& field : kFields)
        parser.addOption({QString::fromLatin1(field.name), QString(), QStringLiteral("VALUE")});
}

ReleaseOptions readReleaseOptions(const QCommandLineParser& parser) {
    ReleaseOptions options;
    for (const Field& field : kFields)
        options.*field.member = parser.value(QString::fromLatin1(field.name));
    return options;
}

} // namespace korvalo::print_cli
