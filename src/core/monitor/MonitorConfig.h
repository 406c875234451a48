#pragma once

// monitor.conf: what korvalo-monitor polls, how often, where it archives and whom it tells.
//
//   [monitor]
//   poll_seconds = 60
//   silent_after_polls = 3
//   archive = site
//
//   [recorder Cold room 3]
//   port = /dev/serial/by-id/usb-FTDI_FT232R-if00-port0
//   type = KV-TH2 Temp/Humidity
//   profile = Vaccine 2-8
//   notify = kitchen, night
//
//   [notify kitchen]
//   email = cook@example.org
//   repeat_minutes = 30
//
//   [smtp]
//   url = smtp://mail.example.org:587
//   from = korvalo@example.org

#include "core/monitor/NotifySettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace korvalo::monitor {

inline constexpr int kDefaultPollSeconds = 60;
inline constexpr int kShortestPollSeconds = 5;
inline constexpr int kLongestPollSeconds = 3600;
inline constexpr int kDefaultSilentAfterPolls = 3;

struct RecorderConfig {
    QString name;       // the section's title, "Cold room 3"
    QString port;       // a device path or COM1 .. COM8
    QString type;       // a name of the recorder type table
    QString profile;    // empty: the recorder's own limits as high1/low1, single 0
    QStringList notify; // group names
};

struct MonitorConfig {
    QString path;
    int pollSeconds = kDefaultPollSeconds;
    int silentAfterPolls = kDefaultSilentAfterPolls;
    QString archive; // an archive section name or path; empty: the usual archive
    std::vector<RecorderConfig> recorders;
    NotifySettings notify;
};

// What the reader cannot know by itself: which recorder types and profiles exist. A check
// left empty accepts every name.
struct MonitorConfigChecks {
    std::function<bool(const QString& type)> knownType;
    std::function<bool(const QString& profile)> knownProfile;
};

struct MonitorConfigRead {
    MonitorConfig config;
    // Empty when the file was read; else one line naming the file, line, section and key.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

MonitorConfigRead parseMonitorConfig(const QString& text, const QString& path,
                                     const MonitorConfigChecks& checks = {});
MonitorConfigRead readMonitorConfig(const QString& path, const MonitorConfigChecks& checks = {});

// The first monitor.conf of the configuration search path; empty when there is none.
QString monitorConfigFile();

// Why a password file may not be used (missing, not a regular file, readable or writable by
// others than its owner); empty when it may.
QString passwordFileProblem(const QString& path);

} // namespace korvalo::monitor
