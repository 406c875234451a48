// korvalo-cli analyze FILE.vrd: time out of limits, excursions, degree-minutes, mean kinetic
// temperature and dew point of every sample of a data file, as "key: value" lines or as JSON.
#include "CliCommand.h"

#include "core/analysis/AnalysisReport.h"
#include "core/analysis/DatasetAnalysis.h"
#include "core/analysis/Fahrenheit.h"
#include "core/files/DataFile.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace korvalo::cli {

namespace {

void writeText(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

int usageError(const QString& text) {
    return cli::usageError("analyze", text);
}

const QCommandLineOption highOption(QStringLiteral("high"),
                                    QStringLiteral("High limit of channel CH."),
                                    QStringLiteral("CH=VALUE"));
const QCommandLineOption lowOption(QStringLiteral("low"),
                                   QStringLiteral("Low limit of channel CH."),
                                   QStringLiteral("CH=VALUE"));
const QCommandLineOption dhOption(QStringLiteral("mkt-dh"),
                                  QStringLiteral("Activation energy of the MKT, kJ/mol."),
                                  QStringLiteral("KJ_PER_MOL"));
const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("One JSON object."));
const QCommandLineOption
    fahrenheitOption(QStringLiteral("fahrenheit"),
                     QStringLiteral("Temperatures in °F; --high and --low are read in °F."));

// "CH=VALUE" with CH a channel position 1 .. 4; false when it is not of that form.
bool parseLimit(const QString& text, int& channel, double& value) {
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    bool channelOk = false, valueOk = false;
    channel = text.left(equals).trimmed().toInt(&channelOk);
    value = text.mid(equals + 1).trimmed().toDouble(&valueOk);
    return channelOk && valueOk && channel >= 1 && channel <= kUsedChannels && std::isfinite(value);
}

// Fills limits from every --high or --low value; an error text when one does not fit.
QString collectLimits(const QStringList& values, bool high, analysis::LimitSet& limits) {
    for (const QString& text : values) {
        int channel = 0;
        double value = 0.0;
        if (!parseLimit(text, channel, value))
            return QStringLiteral("%1 needs CH=VALUE with CH 1 to 4, not '%2'")
                .arg(high ? QStringLiteral("--high") : QStringLiteral("--low"), text);
        auto& slot = limits[static_cast<size_t>(channel - 1)];
        (high ? slot.high : slot.low) = value;
    }
    return QString();
}

void declareAnalyze(QCommandLineParser& parser) {
    parser.addOptions({highOption, lowOption, dhOption, jsonOption, fahrenheitOption});
    parser.addPositionalArgument(QStringLiteral("FILE.vrd"), QStringLiteral("The data file."));
}

int runAnalyze(const QCommandLineParser& parser) {
    if (parser.positionalArguments().size() != 1)
        return usageError(QStringLiteral("one data file is needed"));

    analysis::AnalysisOptions options;
    QString error = collectLimits(parser.values(highOption), true, options.limits);
    if (error.isEmpty())
        error = collectLimits(parser.values(lowOption), false, options.limits);
    if (!error.isEmpty())
        return usageError(error);
    if (parser.isSet(dhOption)) {
        bool ok = false;
        options.activationEnergyKj = parser.value(dhOption).toDouble(&ok);
        if (!ok || !(options.activationEnergyKj > 0.0) ||
            !std::isfinite(options.activationEnergyKj))
            return usageError(QStringLiteral("--mkt-dh needs a positive number of kJ/mol"));
    }

    const QString path = parser.positionalArguments().first();
    if (!QFileInfo(path).isFile()) {
        writeText(stderr,
                  QStringLiteral("korvalo-cli analyze: %1: no such file\n").arg(path).toUtf8());
        return kExitFailure;
    }
    const DataFileReadResult read = readDataFile(path);
    if (!read.ok()) {
        writeText(stderr, QStringLiteral("korvalo-cli analyze: %1: %2\n")
                              .arg(path, dataFileErrorText(read))
                              .toUtf8());
        return kExitFailure;
    }
    const DatasetView dataset = viewOf(read.content);
    for (int slot = dataset.ChannelCount; slot < kUsedChannels; ++slot) {
        if (options.limits[static_cast<size_t>(slot)].any())
            return usageError(QStringLiteral("channel %1 has a limit, but %2 has %3 channels")
                                  .arg(slot + 1)
                                  .arg(path)
                                  .arg(dataset.ChannelCount));
    }
    const bool fahrenheit = parser.isSet(fahrenheitOption);
    if (fahrenheit)
        options.limits = analysis::limitsToCelsius(options.limits, dataset);
    analysis::DatasetAnalysis result = analysis::analyzeDataset(dataset, options);
    if (fahrenheit)
        analysis::toFahrenheit(result);

    if (parser.isSet(jsonOption)) {
        writeText(stdout, analysis::analysisJson(result));
    } else {
        for (const QString& line : analysis::analysisLines(result))
            writeText(stdout, (line + QLatin1Char('\n')).toUtf8());
    }
    return kExitOk;
}

const CliRegistration registration({"analyze",
                                    "FILE.vrd [--high CH=VALUE]... [--low CH=VALUE]... "
                                    "[--mkt-dh KJ_PER_MOL] [--json] [--fahrenheit]",
                                    "Report time out of limits, excursions, degree-minutes, mean "
                                    "kinetic temperature and dew point of a data file.",
                                    declareAnalyze, runAnalyze});

} // namespace

} // namespace korvalo::cli
