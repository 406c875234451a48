#pragma once

// What the download and live subcommands share: their options and the link to the recorder.

#include "core/link/LinkSession.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace korvalo::cli {

// The options given to a subcommand, by name (with "--").
struct NamedOptions {
    std::map<QString, QString> values;
    bool has(const char* name) const { return values.count(QString::fromLatin1(name)) > 0; }
    QString value(const char* name, const QString& fallback = {}) const {
        const auto it = values.find(QString::fromLatin1(name));
        return it == values.end() ? fallback : it->second;
    }
};

// "--name VALUE" and "--name=VALUE" options; `known` lists the accepted names (with "--"),
// plus "-o" when the command takes an output file.
std::optional<NamedOptions> parseNamedOptions(const QStringList& args, const QStringList& known,
                                              QString& error);

struct LinkedRecorder {
    std::unique_ptr<LinkSession> session;
    int typeRow = -1;
    QString countText; // channel count of the type, as the table holds it
    int channels = 0;
};

// Loads the type table, finds the type, opens the port and checks that a recorder of that
// type answers. On failure prints the message and sets exitCode (usage 2, failure 1).
std::optional<LinkedRecorder> linkRecorder(const QString& command, const QString& port,
                                           const QString& type, const QString& deviceTable,
                                           int& exitCode);

} // namespace korvalo::cli
