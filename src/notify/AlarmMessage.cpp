/*
 * Puts an alarm notice into words and data: a one-line description, a subject, a text body, a JSON
 * object and a list of environment variables. Subject and body both start from alarmDescription(),
 * so they describe an alarm alike. JSON and environment are for programs and carry keys instead of
 * sentences. Nothing is kept between calls; the current time is passed in where it is needed.
 */
#include "notify/AlarmMessage.h"

#include "core/state/DateTimeText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>

namespace korvalo::notify {

using monitor::AlarmKind;
using monitor::AlarmNotice;
using monitor::NoticeState;

namespace {

// Two decimals and a decimal point in every locale: 8 becomes "8.00".
QString figure(double value) {
    return QString::number(value, 'f', 2);
}

QString measured(double value, const QString& unit) {
    return unit.isEmpty() ? figure(value) : figure(value) + QLatin1Char(' ') + unit;
}

QString sinceText(const QDateTime& raisedAt, const QDateTime& now) {
    const QLocale c = QLocale::c();
    // The day decides, not the time passed: raised at 23:50 and described at 00:10, an alarm
    // already gets its date.
    if (raisedAt.date() == now.date()) {
        return c.toString(raisedAt, QStringLiteral("HH:mm"));
    }
    return c.toString(raisedAt, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// "9.25 °C above High 1 (8.00 °C)", or as much of it as the notice carries.
QString levelText(const AlarmNotice& notice) {
    const QString title = notice.levelTitle.isEmpty() ? notice.level : notice.levelTitle;
    // The side is taken from the level's key, not its title, because the title is text for
    // display. A key that does not begin with "low" counts as above.
    const QString side = notice.level.startsWith(QLatin1String("low")) ? QStringLiteral("below")
                                                                       : QStringLiteral("above");
    QString text;
    // Without a value the text starts with the side: "above High 1 (8.00 °C)".
    if (notice.value) {
        text = measured(*notice.value, notice.unit) + QLatin1Char(' ') + side + QLatin1Char(' ');
    } else {
        text = side + QLatin1Char(' ');
    }
    text += title;
    if (notice.limit) {
        text += QStringLiteral(" (%1)").arg(measured(*notice.limit, notice.unit));
    }
    return text;
}

// A level alarm has no text here, because levelText() describes it. The switch has no default, so
// a compiler can warn when a new kind is not handled.
QString kindText(AlarmKind kind) {
    switch (kind) {
    case AlarmKind::Level:
        return {};
    case AlarmKind::Silent:
        return QStringLiteral("recorder silent");
    case AlarmKind::BatteryLow:
        return QStringLiteral("battery low");
    case AlarmKind::ArchiveNotWritten:
        return QStringLiteral("archive not written");
    case AlarmKind::JournalNotWritten:
        return QStringLiteral("journal not written");
    }
    return {};
}

QString stateTag(NoticeState state) {
    switch (state) {
    case NoticeState::Raised:
        return QStringLiteral("ALARM");
    case NoticeState::Repeated:
        return QStringLiteral("ALARM (repeated)");
    case NoticeState::Escalated:
        return QStringLiteral("ALARM (escalated)");
    case NoticeState::Cleared:
        return QStringLiteral("CLEARED");
    }
    return {};
}

// With its offset from UTC, so that a receiver elsewhere reads the same instant.
QString isoTime(const QDateTime& time) {
    // Qt writes no offset for a plain local time in ISO format; converted first, the text ends in
    // one such as "+02:00".
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QString channelText(const AlarmNotice& notice) {
    // Channels count from 1. An alarm of the whole recorder gives empty text, and alarmBody() then
    // leaves the line out.
    return notice.channel > 0 ? QString::number(notice.channel) : QString();
}

} // namespace

QString alarmDescription(const AlarmNotice& notice, const QDateTime& now) {
    const QString since = sinceText(notice.raisedAt, now);
    switch (notice.kind) {
    case AlarmKind::Level:
        // A single arg() call fills all the places at once, so a "%2" in a recorder's name is not
        // taken for a place to fill.
        return QStringLiteral("%1 channel %2: %3 since %4")
            .arg(notice.recorder, channelText(notice), levelText(notice), since);
    case AlarmKind::Silent:
        return QStringLiteral("%1: %2 since %3").arg(notice.recorder, kindText(notice.kind), since);
    // These kinds are described without the time they began; the body still gives it under "Raised
    // at:".
    case AlarmKind::BatteryLow:
    case AlarmKind::ArchiveNotWritten:
    case AlarmKind::JournalNotWritten:
        break;
    }
    return QStringLiteral("%1: %2").arg(notice.recorder, kindText(notice.kind));
}

QString alarmSubject(const AlarmNotice& notice, NoticeState state, const QDateTime& now) {
    return QStringLiteral("[Korvalo] %1 %2").arg(stateTag(state), alarmDescription(notice, now));
}

QString alarmBody(const AlarmNotice& notice, NoticeState state, const QDateTime& now) {
    // The empty second entry makes the blank line below the description.
    QStringList lines{alarmDescription(notice, now), QString()};
    const auto line = [&lines](const char* label, const QString& value) {
        if (!value.isEmpty()) {
            // The label is padded on the right to 11 characters, the length of "Cleared at:", so
            // the values line up. The value goes in last, so that a percent sign in it is left as
            // it is.
            lines << QStringLiteral("%1 %2").arg(QLatin1String(label), -11).arg(value);
        }
    };
    line("Alarm:", QString::number(notice.id));
    line("State:", monitor::noticeStateKey(state));
    line("Recorder:", notice.recorder);
    line("Channel:", channelText(notice));
    if (notice.kind == AlarmKind::Level) {
        line("Level:", notice.levelTitle.isEmpty() ? notice.level : notice.levelTitle);
    } else {
        line("Kind:", kindText(notice.kind));
    }
    if (notice.limit) {
        line("Limit:", measured(*notice.limit, notice.unit));
    }
    if (notice.value) {
        line("Value:", measured(*notice.value, notice.unit));
    }
    line("Raised at:", dateTimeText(notice.raisedAt));
    // The clearing time is the time passed in, so the caller has to give the moment of clearing.
    // For the other states the body ends with how to acknowledge the alarm.
    if (state == NoticeState::Cleared) {
        line("Cleared at:", dateTimeText(now));
        lines << QString() << QStringLiteral("The alarm is closed: nothing more will be sent.");
    } else {
        lines << QString()
              << QStringLiteral("Acknowledge it to stop the reminders (the alarm stays open until "
                                "it clears):")
              << QStringLiteral("    korvalo-cli alarms ack %1 --note TEXT").arg(notice.id)
              << QStringLiteral("(with sudo where the system service keeps its archive in "
                                "SQLite).");
    }
    // join() puts line breaks only between the lines, so the last one is added here.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Each key is present in every object; what the notice lacks becomes null. Limit and value keep
// their full precision, and "time" is when the alarm was raised, also for a cleared one.
QByteArray alarmJson(const AlarmNotice& notice, NoticeState state) {
    const auto optionalNumber = [](const std::optional<double>& value) {
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject object{
        {QStringLiteral("id"), notice.id},
        {QStringLiteral("state"), monitor::noticeStateKey(state)},
        {QStringLiteral("recorder"), notice.recorder},
        {QStringLiteral("channel"),
         notice.channel > 0 ? QJsonValue(notice.channel) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("level"),
         notice.level.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(notice.level)},
        {QStringLiteral("limit"), optionalNumber(notice.limit)},
        {QStringLiteral("value"), optionalNumber(notice.value)},
        {QStringLiteral("time"), isoTime(notice.raisedAt)},
        {QStringLiteral("kind"), monitor::alarmKindKey(notice.kind)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An environment variable cannot be null, so what is missing becomes an empty string and every
// name is still listed. Limit and value have two decimals and no unit: 9.254 is given as "9.25".
QList<QPair<QString, QString>> alarmEnvironment(const AlarmNotice& notice, NoticeState state) {
    const auto optionalFigure = [](const std::optional<double>& value) {
        return value ? figure(*value) : QString();
    };
    return {
        {QStringLiteral("KORVALO_ALARM_ID"), QString::number(notice.id)},
        {QStringLiteral("KORVALO_ALARM_STATE"), monitor::noticeStateKey(state)},
        {QStringLiteral("KORVALO_ALARM_RECORDER"), notice.recorder},
        {QStringLiteral("KORVALO_ALARM_CHANNEL"), channelText(notice)},
        {QStringLiteral("KORVALO_ALARM_LEVEL"), notice.level},
        {QStringLiteral("KORVALO_ALARM_LIMIT"), optionalFigure(notice.limit)},
        {QStringLiteral("KORVALO_ALARM_VALUE"), optionalFigure(notice.value)},
        {QStringLiteral("KORVALO_ALARM_TIME"), isoTime(notice.raisedAt)},
        {QStringLiteral("KORVALO_ALARM_KIND"), monitor::alarmKindKey(notice.kind)},
    };
}

} // namespace korvalo::notify
