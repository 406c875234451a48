#pragma once

// What the recorder subcommands (status, live, download) share: their link options and the
// link to the recorder; and the recorder type table the types command lists too.

#include "core/link/DeviceTable.h"
#include "core/link/LinkSession.h"

#include <QCommandLineParser>
#include <QString>

#include <memory>
#include <optional>

namespace korvalo::cli {

// --device-table FILE, which every command that reads the recorder type table takes.
void addDeviceTableOption(QCommandLineParser& parser);
// --port DEVICE|COM1..COM8, --type NAME and --device-table FILE.
void addLinkOptions(QCommandLineParser& parser);

// The recorder type table to read: --device-table when given, else the first device.txt of
// the configuration search; empty when there is none.
QString deviceTablePath(const QCommandLineParser& parser);

struct LinkedRecorder {
    std::unique_ptr<LinkSession> session;
    RecorderType type;
    QString countText; // channel count of the type, as the table holds it
    int channels = 0;
};

// Loads the type table, finds the type, opens the port and checks that a recorder of that
// type answers. On failure prints the message and sets exitCode (usage 2, failure 1).
std::optional<LinkedRecorder> linkRecorder(const char* command, const QCommandLineParser& parser,
                                           int& exitCode);

} // namespace korvalo::cli
