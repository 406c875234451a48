#pragma once

// The words of an alarm message, one definition for every channel: the e-mail's subject and
// body, the desktop notification, the command's environment and the webhook's JSON.

#include "core/monitor/AlarmNotice.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace korvalo::notify {

// "Cold room 3 channel 1: 9.25 °C above High 1 (8.00 °C) since 02:14", "Cold room 3: recorder
// silent since 02:14", "Cold room 3: battery low". The time of day alone while the alarm was
// raised today (by `now`), else with its date.
QString alarmDescription(const monitor::AlarmNotice& notice, const QDateTime& now);

// "[Korvalo] ALARM …" when raised; repeats, escalations and clearing say so after ALARM.
QString alarmSubject(const monitor::AlarmNotice& notice, monitor::NoticeState state,
                     const QDateTime& now);

// The figures, one a line, and the command that acknowledges the alarm.
QString alarmBody(const monitor::AlarmNotice& notice, monitor::NoticeState state,
                  const QDateTime& now);

// {"id", "state", "recorder", "channel", "level", "limit", "value", "time", "kind"}: null where
// the alarm has no such field (channel, level, limit and value of a silent recorder).
QByteArray alarmJson(const monitor::AlarmNotice& notice, monitor::NoticeState state);

// KORVALO_ALARM_ID, _STATE, _RECORDER, _CHANNEL, _LEVEL, _LIMIT, _VALUE, _TIME and _KIND; empty
// where the alarm has no such field.
QList<QPair<QString, QString>> alarmEnvironment(const monitor::AlarmNotice& notice,
                                                monitor::NoticeState state);

} // namespace korvalo::notify
