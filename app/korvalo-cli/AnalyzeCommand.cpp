// korvalo-cli analyze FILE.vrd: time out of limits, excursions, degree-minutes, mean kinetic
// temperature and dew point of every sample of a data file (or of those from --from to --to),
// with --daily per calendar day and per band too, and the verdict of an alarm profile, as
// "key: value" lines or as JSON.
#include "AnalyzeProfile.h"
#include "CalibratedOption.h"
#include "CliCommand.h"

#include "core/analysis/AnalysedRange.h"
#include "core/analysis/AnalysisReport.h"
#include "core/analysis/DatasetAnalysis.h"
#include "core/analysis/DatasetReview.h"
#include "core/analysis/Fahrenheit.h"
#include "core/analysis/LimitArguments.h"
#include "core/analysis/Verdict.h"
#include "core/calibration/CalibratedDataset.h"
#include "core/files/DataFile.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstdio>

namespace korvalo::cli {

namespace {

void writeText(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// The cli:: qualifier is needed: unqualified, the name finds this one-argument function, which
// hides the two-argument one outside the unnamed namespace.
int usageError(const QString& text) {
    return cli::usageError("analyze", text);
}

// The report's JSON object with "calibration" as its first member.
QByteArray withCalibrationMember(QByteArray json, const QString& note) {
    // Wrapping the note in an array lets Qt quote and escape it; cutting the first and last byte
    // removes the brackets. A note x becomes ["x"], 5 bytes, of which the 3 bytes "x" are kept.
    const QByteArray array = QJsonDocument(QJsonArray{note}).toJson(QJsonDocument::Compact);
    const qsizetype open = json.indexOf('{');
    // Inserted as text after the first brace, which keeps the order of the other members; a
    // QJsonObject would sort them by name. The added comma needs at least one member to follow.
    // Without a brace the text is returned unchanged.
    if (open >= 0)
        json.insert(open + 1, "\"calibration\":" + array.mid(1, array.size() - 2) + ',');
    return json;
}

// These option objects serve both declareAnalyze and the look-ups in runAnalyze, so the two cannot
// differ in an option's name. They stand above registration because objects of one source file are
// built from top to bottom.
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

const QCommandLineOption fromOption(QStringLiteral("from"),
                                    QStringLiteral("First time of the range, inclusive."),
                                    QStringLiteral("YYYY-MM-DD HH:MM:SS"));
const QCommandLineOption toOption(QStringLiteral("to"),
                                  QStringLiteral("Last time of the range, inclusive."),
                                  QStringLiteral("YYYY-MM-DD HH:MM:SS"));
const QCommandLineOption dailyOption(QStringLiteral("daily"),
                                     QStringLiteral("Figures per calendar day and time in band."));

// Called during static initialisation, which works because these functions build their result from
// literals alone.
const QCommandLineOption profileOption = profileNameOption();
const QCommandLineOption profilesOption = profilesFileOption();
const QCommandLineOption failOnAlarmOption(QStringLiteral("fail-on-alarm"),
                                           QStringLiteral("Exit with 4 when the verdict is an "
                                                          "alarm."));

void declareAnalyze(QCommandLineParser& parser) {
    parser.addOptions({highOption, lowOption, dhOption, jsonOption, fahrenheitOption, fromOption,
                       toOption, dailyOption, profileOption, profilesOption, failOnAlarmOption});
    declareCalibratedOption(parser);
    parser.addPositionalArgument(QStringLiteral("FILE.vrd"), QStringLiteral("The data file."));
}

int runAnalyze(const QCommandLineParser& parser) {
    if (parser.positionalArguments().size() != 1)
        return usageError(QStringLiteral("one data file is needed"));

    analysis::AnalysisOptions options;
    // High and low limits go into the same set, and the first error stops the later steps because
    // each runs only while error is empty. checkLimitOrder comes last since it needs both sides.
    QString error = analysis::readLimitArguments(parser.values(highOption), true, options.limits);
    if (error.isEmpty())
        error = analysis::readLimitArguments(parser.values(lowOption), false, options.limits);
    if (error.isEmpty())
        error = analysis::checkLimitOrder(options.limits);
    if (!error.isEmpty())
        return usageError(error);
    if (parser.isSet(dhOption)) {
        bool ok = false;
        options.activationEnergyKj = parser.value(dhOption).toDouble(&ok);
        // !(x > 0.0) is also true for NaN, which a test for x <= 0.0 would let through; isfinite
        // then refuses infinity. Without --mkt-dh the default of AnalysisOptions stays.
        if (!ok || !(options.activationEnergyKj > 0.0) ||
            !std::isfinite(options.activationEnergyKj))
            return usageError(QStringLiteral("--mkt-dh needs a positive number of kJ/mol"));
    }
    analysis::RangeBounds bounds;
    if (parser.isSet(fromOption))
        bounds.from = parser.value(fromOption);
    if (parser.isSet(toOption))
        bounds.to = parser.value(toOption);
    // The bounds are checked before the file is opened, so a mistyped time is a usage error
    // whatever the file holds.
    if (const QString rangeError = analysis::checkRangeBounds(bounds); !rangeError.isEmpty())
        return usageError(rangeError);
    options.daily = parser.isSet(dailyOption);

    const QString path = parser.positionalArguments().first();
    if (const QFileInfo info(path); !info.isFile()) {
        const QString why =
            info.isDir() ? QStringLiteral("is a folder") : QStringLiteral("no such file");
        writeText(stderr, QStringLiteral("korvalo-cli analyze: %1: %2\n").arg(path, why).toUtf8());
        return kExitFailure;
    }
    const DataFileReadResult read = readDataFile(path);
    if (!read.ok()) {
        writeText(stderr, QStringLiteral("korvalo-cli analyze: %1: %2\n")
                              .arg(path, dataFileErrorText(read))
                              .toUtf8());
        return kExitFailure;
    }
    int calibrationExit = kExitOk;
    // An empty optional means stop, with the exit code left in calibrationExit. A calibration that
    // is present but empty means go on with the raw values.
    const std::optional<RecorderCalibration> calibration =
        requestedCalibration(parser, viewOf(read.content), "analyze", calibrationExit);
    if (!calibration)
        return calibrationExit;
    // The analysis reads the corrected values; the file keeps its raw ones.
    DataFileContent corrected;
    // Copies the content only when there is something to apply. corrected is declared outside this
    // block so that it outlives the view taken of it below.
    if (!calibration->empty()) {
        corrected = read.content;
        calibrateContent(corrected, *calibration);
    }
    const DatasetView dataset = viewOf(calibration->empty() ? read.content : corrected);
    // The channel numbers can be checked only now, as the count comes from the file. The check
    // comes before the calls below that use the limits and the dataset together.
    if (const QString channelError =
            analysis::checkLimitChannels(options.limits, dataset.ChannelCount, path);
        !channelError.isEmpty())
        return usageError(channelError);
    const bool fahrenheit = parser.isSet(fahrenheitOption);
    // Limits are brought to the stored unit before chooseProfile builds a custom profile from
    // them; in the other order that profile would hold °F. For a temperature channel, --high
    // 1=46.4 becomes 8 °C.
    if (fahrenheit)
        options.limits = analysis::limitsToCelsius(options.limits, dataset);
    const ProfileChoice choice =
        chooseProfile({parser.value(profileOption), parser.value(profilesOption),
                       parser.isSet(highOption) || parser.isSet(lowOption)},
                      options.limits, dataset);
    if (!choice.error.isEmpty())
        return usageError(choice.error);
    analysis::DatasetReview review =
        analysis::reviewDataset(dataset, choice.profile, bounds, options);
    if (!review.ok) {
        writeText(stderr, QStringLiteral("korvalo-cli analyze: %1: time texts not in "
                                         "YYYY-MM-DD HH:MM:SS form, --from/--to cannot apply\n")
                              .arg(path)
                              .toUtf8());
        return kExitFailure;
    }
    const std::optional<analysis::Verdict>& verdict = review.verdict;
    analysis::DatasetAnalysis& result = review.analysis;
    // Converted only after the review, so the verdict has been reached in the stored unit. result
    // refers into review, which is changed in place.
    if (fahrenheit)
        analysis::toFahrenheit(result);

    const QString note = calibrationNote(*calibration);
    // The JSON is given the verdict for plain limits too, while the text lines show it only for a
    // named profile.
    if (parser.isSet(jsonOption)) {
        const QByteArray json = analysis::analysisJson(result, verdict);
        writeText(stdout, note.isEmpty() ? json : withCalibrationMember(json, note));
    } else {
        QStringList lines = analysis::analysisLines(result);
        // Plain limits keep the lines they always gave; a named profile's verdict comes first.
        if (choice.named)
            lines = analysis::verdictLines(choice.profile.name, verdict) + lines;
        // Prepended last, so the calibration stands above the verdict.
        if (!note.isEmpty())
            lines.prepend(QStringLiteral("calibration: ") + note);
        for (const QString& line : lines)
            writeText(stdout, (line + QLatin1Char('\n')).toUtf8());
    }
    // Comes after the output, so an exit for an alarm still has its full report. An alarm from
    // plain limits counts here although the text lines leave that verdict out; without a verdict
    // the command ends with kExitOk.
    if (parser.isSet(failOnAlarmOption) && verdict && verdict->alarm)
        return kExitAlarm;
    return kExitOk;
}

const CliRegistration
    registration({"analyze",
                  "FILE.vrd [--high CH=VALUE]... [--low CH=VALUE]... "
                  "[--mkt-dh KJ_PER_MOL] [--json] [--fahrenheit] [--from T] [--to T] [--daily] "
                  "[--profile NAME] [--profiles FILE] [--fail-on-alarm] [--calibrated]",
                  "Report time out of limits, excursions, degree-minutes, mean "
                  "kinetic temperature and dew point of a data file, per day "
                  "with --daily, and the verdict of an alarm profile.",
                  declareAnalyze, runAnalyze});

} // namespace

} // namespace korvalo::cli
