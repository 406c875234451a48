// korvalo-cli calibration: set, list and clear the calibration of a recorder's channel in the
// archive; each change is a "calibration" audit entry.
#include "ArchiveCli.h"
#include "CliCommand.h"

#include "core/calibration/CalibrationJson.h"

#include <QDate>
#include <QJsonDocument>

namespace korvalo::cli {

namespace {

const char* const kName = "calibration";

// Prints the message and leaves the exit status to the caller: an ambiguous title ends in
// kExitUsage, an archive error in kExitFailure. Unlike usageError it does not repeat the command's
// usage.
void fail(const QString& text) {
    printLine(stderr, QStringLiteral("korvalo-cli calibration: ") + text);
}

// The options of all three actions go on one parser, because the action is itself an argument and
// is known only after parsing. runCalibration sorts out afterwards which options fit the action.
void declareCalibration(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("set, list or clear."));
    parser.addOption(archive::archiveLocationOption());
    parser.addOption({QStringLiteral("recorder"),
                      QStringLiteral("set, clear: the recorder's title."),
                      QStringLiteral("TITLE")});
    parser.addOption({QStringLiteral("type"),
                      QStringLiteral("set, clear: the recorder's type, when a title names several "
                                     "recorders."),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("channel"),
                      QStringLiteral("set, clear: the recorder's channel, 1 to 4."),
                      QStringLiteral("CH")});
    parser.addOption({QStringLiteral("offset"), QStringLiteral("set: one point, true = raw + V."),
                      QStringLiteral("V")});
    parser.addOption({QStringLiteral("points"),
                      QStringLiteral("set: two points, raw R1 reads true T1 and R2 reads T2; "
                                     "values between and beyond them on a straight line."),
                      QStringLiteral("R1=T1,R2=T2")});
    parser.addOption({QStringLiteral("certificate"),
                      QStringLiteral("set: the calibration certificate's number."),
                      QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("calibrated"), QStringLiteral("set: the date of calibration."),
                      QStringLiteral("YYYY-MM-DD")});
    parser.addOption({QStringLiteral("due"), QStringLiteral("set: the date the next is due."),
                      QStringLiteral("YYYY-MM-DD")});
    parser.addOption({QStringLiteral("json"), QStringLiteral("list: one JSON array.")});
}

// A missing option has an empty value, which toInt refuses, so no --channel, "2x", "0" and "5" all
// end as nullopt and the caller needs a single test. " 2 " is trimmed and gives 2.
std::optional<int> channelOption(const QCommandLineParser& parser) {
    bool ok = false;
    const int channel = parser.value(QStringLiteral("channel")).trimmed().toInt(&ok);
    if (!ok || channel < 1 || channel > 4)
        return std::nullopt;
    return channel;
}

// The recorder that --recorder and --type name among those of the archive.
std::optional<RecorderRow> chooseRecorder(Archive& archive, const QCommandLineParser& parser,
                                          int& exitCode) {
    const QString title = parser.value(QStringLiteral("recorder"));
    const QString type = parser.value(QStringLiteral("type"));
    std::vector<RecorderRow> matches;
    for (const RecorderRow& row : archive.recorders()) {
        // The title has to match exactly, case and spaces included. Without --type the type is not
        // compared, so recorders of different types can match together.
        if (row.title == title && (type.isEmpty() || row.typeName == type))
            matches.push_back(row);
    }
    // Only a single match is accepted; a shared title must not pick a recorder by its place in the
    // list, since the calibration would then be kept for the wrong one.
    if (matches.size() == 1)
        return matches.front();
    if (matches.empty()) {
        fail(QStringLiteral("%1 holds no recorder titled \"%2\"%3")
                 .arg(archive.target().describe(), title,
                      type.isEmpty() ? QString() : QStringLiteral(" of type ") + type));
        exitCode = kExitFailure;
        return std::nullopt;
    }
    fail(QStringLiteral("\"%1\" names %2 recorders; choose one with --type:")
             .arg(title)
             .arg(matches.size()));
    for (const RecorderRow& row : matches)
        printLine(stderr, QStringLiteral("  --type \"%1\"").arg(row.typeName));
    // Adding --type to the command line resolves this, hence the usage status, where a title that
    // is not found gives kExitFailure.
    exitCode = kExitUsage;
    return std::nullopt;
}

// The options of set as a calibration (recorder still to be found), or the usage error's text.
QString readSetOptions(const QCommandLineParser& parser, ChannelCalibration& calibration) {
    const bool offset = parser.isSet(QStringLiteral("offset"));
    const bool points = parser.isSet(QStringLiteral("points"));
    // The two flags are equal when both options were given and when neither was; both cases are
    // refused.
    if (offset == points)
        return QStringLiteral("set needs either --offset or --points");
    if (offset) {
        bool ok = false;
        const double value = parser.value(QStringLiteral("offset")).trimmed().toDouble(&ok);
        if (!ok || !qIsFinite(value))
            return QStringLiteral("--offset needs a number");
        calibration.offset = value;
    } else {
        // No value means unreadable text or two equal raw values, through which no correction line
        // can be drawn. Only the fields of the chosen form are filled; the other form's keep their
        // defaults.
        const auto pair = parseCalibrationPoints(parser.value(QStringLiteral("points")));
        if (!pair)
            return QStringLiteral("--points needs R1=T1,R2=T2 with two different raw values");
        calibration.first = pair->first;
        calibration.second = pair->second;
    }
    // Trimming comes before the test, so a certificate of nothing but spaces counts as missing.
    calibration.certificate = parser.value(QStringLiteral("certificate")).trimmed();
    if (calibration.certificate.isEmpty())
        return QStringLiteral("set needs --certificate");
    // A missing option and an impossible date such as 2025-02-30 both give an invalid QDate, so
    // the validity tests below also make the two dates mandatory.
    calibration.calibrated =
        QDate::fromString(parser.value(QStringLiteral("calibrated")).trimmed(), Qt::ISODate);
    calibration.due = QDate::fromString(parser.value(QStringLiteral("due")).trimmed(), Qt::ISODate);
    if (!calibration.calibrated.isValid())
        return QStringLiteral("--calibrated needs a date YYYY-MM-DD");
    if (!calibration.due.isValid())
        return QStringLiteral("--due needs a date YYYY-MM-DD");
    // Both dates are known to be valid by here, so the comparison means something. A due date
    // equal to the calibration date passes.
    if (calibration.due < calibration.calibrated)
        return QStringLiteral("--due is before --calibrated");
    return {};
}

QString calibrationName(const ChannelCalibration& calibration) {
    return QStringLiteral("%1 \"%2\" channel %3")
        .arg(calibration.recorderType, calibration.title)
        .arg(calibration.channel);
}

// The status word for a due date, used by both forms of list, so a changed word also changes the
// JSON. The caller passes today in, which judges all rows of one list against the same day even
// when midnight passes meanwhile.
QString dueText(const ChannelCalibration& calibration, const QDate& today) {
    switch (calibrationDue(calibration.due, today)) {
    case CalibrationDue::Overdue:
        return QStringLiteral("overdue");
    case CalibrationDue::DueSoon:
        return QStringLiteral("due soon");
    case CalibrationDue::Valid:
        break;
    }
    return QStringLiteral("valid");
}

// Expects a calibration that readSetOptions has filled and whose channel is set; only the
// recorder's identity is still open, because finding it needs the opened archive. Works on its own
// copy.
int runSet(Archive& archive, const QCommandLineParser& parser, ChannelCalibration calibration) {
    int exitCode = kExitOk;
    const std::optional<RecorderRow> recorder = chooseRecorder(archive, parser, exitCode);
    if (!recorder)
        return exitCode;
    // Type and title come from the archive's row and not from the options, so the type is stored
    // even when --type was left out.
    calibration.recorderType = recorder->typeName;
    calibration.title = recorder->title;
    if (!archive.setCalibration(calibration)) {
        fail(archive.errorText());
        return kExitFailure;
    }
    printLine(stdout, QStringLiteral("calibration of %1 set: %2, certificate %3, due %4")
                          .arg(calibrationName(calibration), calibrationCorrectionText(calibration),
                               calibration.certificate, calibration.due.toString(Qt::ISODate)));
    return kExitOk;
}

// An archive without calibrations is no error: the JSON form prints [] and the text form prints
// nothing, both with kExitOk. Only a missing value means that reading failed.
int runList(Archive& archive, const QCommandLineParser& parser) {
    const std::optional<std::vector<ChannelCalibration>> rows = archive.calibrations();
    if (!rows) {
        fail(archive.errorText());
        return kExitFailure;
    }
    const QDate today = QDate::currentDate();
    if (parser.isSet(QStringLiteral("json"))) {
        QJsonArray array;
        for (const ChannelCalibration& row : *rows) {
            QJsonObject object = calibrationJson(row);
            // The status depends on the day of the listing, so it is worked out here and added to
            // the row's JSON.
            object.insert(QStringLiteral("status"), dueText(row, today));
            array.append(object);
        }
        printLine(stdout, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
        return kExitOk;
    }
    for (const ChannelCalibration& row : *rows)
        printLine(stdout, QStringLiteral("%1: %2, certificate %3, calibrated %4, due %5 (%6)")
                              .arg(calibrationName(row), calibrationCorrectionText(row),
                                   row.certificate, row.calibrated.toString(Qt::ISODate),
                                   row.due.toString(Qt::ISODate), dueText(row, today)));
    return kExitOk;
}

// Searches the stored calibrations, where set searches the recorders. If two recorders share a
// title but only one has channel 2 calibrated, clearing channel 2 needs no --type, while setting
// it does.
int runClear(Archive& archive, const QCommandLineParser& parser, int channel) {
    const std::optional<std::vector<ChannelCalibration>> rows = archive.calibrations();
    if (!rows) {
        fail(archive.errorText());
        return kExitFailure;
    }
    const QString title = parser.value(QStringLiteral("recorder"));
    const QString type = parser.value(QStringLiteral("type"));
    // The pointers refer to elements of rows, which is const and lives until the function returns.
    std::vector<const ChannelCalibration*> matches;
    for (const ChannelCalibration& row : *rows) {
        if (row.title == title && row.channel == channel &&
            (type.isEmpty() || row.recorderType == type))
            matches.push_back(&row);
    }
    if (matches.empty()) {
        fail(QStringLiteral("no calibration of channel %1 of \"%2\"%3")
                 .arg(channel)
                 .arg(title, type.isEmpty() ? QString() : QStringLiteral(" of type ") + type));
        return kExitFailure;
    }
    // The channel is already part of the match, so the recorders counted and listed here are those
    // with a calibration of this very channel.
    if (matches.size() > 1) {
        fail(QStringLiteral("\"%1\" names %2 recorders; choose one with --type:")
                 .arg(title)
                 .arg(matches.size()));
        for (const ChannelCalibration* row : matches)
            printLine(stderr, QStringLiteral("  --type \"%1\"").arg(row->recorderType));
        return kExitUsage;
    }
    const ChannelCalibration& found = *matches.front();
    // The result has three outcomes: no value when the archive failed, false when there was
    // nothing to clear, true when the calibration was removed. The type comes from the row found,
    // so the call names one recorder even without --type.
    const std::optional<bool> cleared =
        archive.clearCalibration(found.recorderType, found.title, found.channel);
    if (!cleared) {
        fail(archive.errorText());
        return kExitFailure;
    }
    if (!*cleared) {
        // Another program cleared it meanwhile.
        fail(QStringLiteral("no calibration of %1").arg(calibrationName(found)));
        return kExitFailure;
    }
    printLine(stdout, QStringLiteral("calibration of %1 cleared").arg(calibrationName(found)));
    return kExitOk;
}

// Checks the whole command line before it opens the archive, so a usage error never depends on the
// archive or changes it. The order is action, recorder and channel, options of set, --json; the
// first problem found is the one reported. After that the action's own function does the work and
// gives the exit status.
int runCalibration(const QCommandLineParser& parser) {
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return usageError(kName, QStringLiteral("one action is needed: set, list or clear"));
    const QString& action = args.first();
    if (action != QLatin1String("set") && action != QLatin1String("list") &&
        action != QLatin1String("clear"))
        return usageError(kName, QStringLiteral("unknown action '%1'").arg(action));
    const bool list = action == QLatin1String("list");
    if (list &&
        (parser.isSet(QStringLiteral("recorder")) || parser.isSet(QStringLiteral("channel"))))
        return usageError(kName, QStringLiteral("list takes no --recorder or --channel"));
    // Filled for set and clear, and left empty for list. The two places that dereference it are
    // reached only by those actions.
    std::optional<int> channel;
    if (!list) {
        if (parser.value(QStringLiteral("recorder")).isEmpty())
            return usageError(kName, action + QStringLiteral(" needs --recorder"));
        channel = channelOption(parser);
        if (!channel)
            return usageError(kName, QStringLiteral("--channel needs a channel from 1 to 4"));
    }
    ChannelCalibration calibration;
    if (action == QLatin1String("set")) {
        calibration.channel = *channel;
        // The text that comes back is the error; an empty one means that calibration is complete
        // except for the recorder.
        if (const QString error = readSetOptions(parser, calibration); !error.isEmpty())
            return usageError(kName, error);
    } else {
        // Options of set given to another action are refused, not ignored: "clear --due
        // 2026-01-31" ends with "--due is for set" and status 2.
        for (const char* option : {"offset", "points", "certificate", "calibrated", "due"}) {
            if (parser.isSet(QLatin1String(option)))
                return usageError(kName,
                                  QStringLiteral("--%1 is for set").arg(QLatin1String(option)));
        }
    }
    if (!list && parser.isSet(QStringLiteral("json")))
        return usageError(kName, QStringLiteral("--json is for list"));

    int exitCode = kExitOk;
    // list asks for read access only; set and clear change the archive and ask for write access.
    // When no archive comes back, exitCode holds the status to return.
    const std::unique_ptr<Archive> opened = archive::openArchive(
        parser, list ? archive::ArchiveUse::Read : archive::ArchiveUse::Write, exitCode);
    if (!opened)
        return exitCode;
    if (list)
        return runList(*opened, parser);
    if (action == QLatin1String("set"))
        return runSet(*opened, parser, calibration);
    return runClear(*opened, parser, *channel);
}

// Constructing this object adds the command to the registry; nothing else refers to it. The three
// synopsis lines are alternative forms, which usageLines splits at the line breaks.
const CliRegistration registration(
    {"calibration",
     "set --recorder TITLE [--type NAME] --channel CH (--offset V | --points R1=T1,R2=T2) "
     "--certificate TEXT --calibrated DATE --due DATE [--archive PATH|NAME]\n"
     "list [--json] [--archive PATH|NAME]\n"
     "clear --recorder TITLE [--type NAME] --channel CH [--archive PATH|NAME]",
     "Keep a recorder channel's calibration in the archive, list the calibrations, clear one.",
     declareCalibration, runCalibration});

} // namespace

} // namespace korvalo::cli
