// korvalo-cli alarms: the monitor's alarms in the archive, and their acknowledgement. The
// monitor reads acknowledgements at every poll, so an acknowledged alarm stops repeating.
#include "ArchiveCli.h"
#include "CliCommand.h"

#include "core/archive/Archive.h"
#include "core/archive/AuditChain.h"
#include "core/state/DateTimeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace korvalo::cli {

namespace {

void declareAlarms(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("action"),
                                 QStringLiteral("list (the default) or ack ID."));
    parser.addOption({QStringLiteral("open"), QStringLiteral("list: only alarms not cleared.")});
    parser.addOption(
        {QStringLiteral("json"), QStringLiteral("list: as JSON, {\"alarms\": [...]}.")});
    parser.addOption({QStringLiteral("note"),
                      QStringLiteral("ack: what was done about it (required)."),
                      QStringLiteral("TEXT")});
    parser.addOption(archive::archiveLocationOption());
}

// Returns null after printing the reason, so callers only have to turn null into an exit code.
// Listing asks for read-only access; only ack opens for writing. Success is judged by state()
// after open(), and errorText() is read before the archive is destroyed on return.
std::unique_ptr<Archive> openAlarmArchive(const QCommandLineParser& parser, bool write) {
    const ArchiveTargetChoice choice = chooseArchiveTarget(parser.value(QStringLiteral("archive")));
    if (!choice.target) {
        printLine(stderr, QStringLiteral("korvalo-cli alarms: ") + choice.error);
        return nullptr;
    }
    auto archive = std::make_unique<Archive>(*choice.target);
    archive->open(write ? ArchiveAccess::ReadWrite : ArchiveAccess::ReadOnly);
    if (archive->state() != ArchiveState::Ready) {
        printLine(stderr, QStringLiteral("korvalo-cli alarms: ") + archive->errorText());
        return nullptr;
    }
    return archive;
}

// An invalid time becomes an empty cell, so the tab-separated columns of listAlarms keep their
// places.
QString timeText(const QDateTime& time) {
    return time.isValid() ? dateTimeText(time) : QString();
}

// Channel and level are shown only for the kind "level"; any other kind stands by itself as its
// own text.
QString whatText(const AlarmRow& row) {
    if (row.kind != QStringLiteral("level"))
        return row.kind;
    return QStringLiteral("channel %1 %2").arg(row.channel).arg(row.level);
}

int listAlarms(Archive& archive, const QCommandLineParser& parser) {
    // No rows object means the archive could not be read, which fails the command. An empty list
    // is a success and prints the bare heading, or an empty array with --json.
    const auto rows = archive.alarms(parser.isSet(QStringLiteral("open")));
    if (!rows) {
        printLine(stderr, QStringLiteral("korvalo-cli alarms: ") + archive.errorText());
        return kExitFailure;
    }
    if (parser.isSet(QStringLiteral("json"))) {
        QJsonArray alarms;
        for (const AlarmRow& row : *rows)
            alarms.append(alarmRowJson(row));
        // The indented JSON ends in a newline, which trimmed() takes off before printLine gets it.
        printLine(stdout,
                  QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("alarms"), alarms}})
                                        .toJson(QJsonDocument::Indented))
                      .trimmed());
        return kExitOk;
    }
    printLine(stdout, QStringLiteral("ID\tState\tRaised\tRecorder\tAlarm\tValue\tAcknowledged "
                                     "by\tNote\tCleared"));
    // Nine cells in the order of the heading above; a new column has to be added in both places. A
    // missing value leaves its cell empty, and 8.456 prints as 8.46.
    for (const AlarmRow& row : *rows)
        printLine(stdout, QStringList{QString::number(row.id), alarmStateKey(row),
                                      timeText(row.raisedAt), row.recorder, whatText(row),
                                      row.value ? QString::number(*row.value, 'f', 2) : QString(),
                                      row.acknowledgedBy, row.note, timeText(row.clearedAt)}
                              .join(QLatin1Char('\t')));
    return kExitOk;
}

// Checks the whole usage before openAlarmArchive, so a mistyped command never opens the archive.
// Options that belong to the other action are refused, not ignored.
int runAlarms(const QCommandLineParser& parser) {
    QStringList args = parser.positionalArguments();
    // Takes the action off the list, so what stays is its arguments: ack 12 leaves 12, and no
    // arguments at all mean list.
    const QString action = args.isEmpty() ? QStringLiteral("list") : args.takeFirst();
    if (action == QStringLiteral("list")) {
        if (!args.isEmpty())
            return usageError("alarms", QStringLiteral("list takes no arguments besides its "
                                                       "options"));
        if (parser.isSet(QStringLiteral("note")))
            return usageError("alarms", QStringLiteral("--note is for ack"));
        const auto archive = openAlarmArchive(parser, false);
        return archive ? listAlarms(*archive, parser) : kExitFailure;
    }
    if (action != QStringLiteral("ack"))
        return usageError("alarms", QStringLiteral("unknown action '%1'").arg(action));
    bool numeric = false;
    // value(0) is an empty string when the ID is missing; that fails the conversion, as does
    // 12abc, so numeric covers both.
    const qint64 id = args.value(0).toLongLong(&numeric);
    if (args.size() != 1 || !numeric || id <= 0)
        return usageError("alarms", QStringLiteral("ack needs one alarm ID"));
    // Trimmed first, so a note of blanks counts as missing.
    const QString note = parser.value(QStringLiteral("note")).trimmed();
    if (note.isEmpty())
        return usageError("alarms", QStringLiteral("ack needs --note TEXT: what was done"));
    if (parser.isSet(QStringLiteral("open")) || parser.isSet(QStringLiteral("json")))
        return usageError("alarms", QStringLiteral("--open and --json are for list"));
    const auto archive = openAlarmArchive(parser, true);
    if (!archive)
        return kExitFailure;
    // NotOpen is an answer about the alarm and gets its own message; Failed leaves the switch for
    // the archive's error text. Both return kExitFailure, so kExitOk is returned only after Done.
    switch (archive->acknowledgeAlarm(id, archiveUserName(), note, QDateTime::currentDateTime())) {
    case AlarmAcknowledgement::Done:
        printLine(stdout, QStringLiteral("alarm %1 acknowledged").arg(id));
        return kExitOk;
    case AlarmAcknowledgement::NotOpen:
        printLine(stderr, QStringLiteral("korvalo-cli alarms: no open alarm %1").arg(id));
        return kExitFailure;
    case AlarmAcknowledgement::Failed:
        break;
    }
    printLine(stderr, QStringLiteral("korvalo-cli alarms: ") + archive->errorText());
    return kExitFailure;
}

// The only use here of declareAlarms and runAlarms: this object, built during static
// initialisation, hands them over with the command's name, usage and summary.
const CliRegistration registration({"alarms",
                                    "[list [--open] [--json]] [--archive PATH|NAME]\n"
                                    "ack ID --note TEXT [--archive PATH|NAME]",
                                    "List korvalo-monitor's alarms, or acknowledge an open one.",
                                    declareAlarms, runAlarms});

} // namespace

} // namespace korvalo::cli
