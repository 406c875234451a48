// korvalo-cli status: links as the application does and prints the recorder's status and
// properties, one "Caption: value" line per control of the real-time window.
#include "CliCommand.h"

#include "QtSerialLine.h"
#include "link/DeviceTable.h"
#include "link/LinkSearch.h"
#include "link/Packet.h"
#include "link/PortMap.h"
#include "realtime/RecorderInfo.h"
#include "state/User.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace korvalo::cli {

namespace {

std::unique_ptr<SerialLine> openRealPort(const QString& devicePath, LineOpenError& error) {
    auto line = std::make_unique<QtSerialLine>();
    const SerialOpenFailure failure = line->open(devicePath);
    if (failure.ok())
        return line;
    error.message = failure.message();
    error.permissionDenied = failure.kind == SerialOpenFailure::Kind::PermissionDenied;
    return nullptr;
}

struct StatusOptions {
    QString port;
    QString type;
    QString deviceTable;
};

// Parses --port, --type and --device-table (each as "--x VALUE" or "--x=VALUE").
std::optional<StatusOptions> parseOptions(const QStringList& args, QString& error) {
    StatusOptions options;
    options.deviceTable = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("device.txt"));
    for (int i = 0; i < args.size(); ++i) {
        QString name = args[i];
        QString value;
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = QStringLiteral("%1 needs a value").arg(name);
            return std::nullopt;
        }
        if (name == QLatin1String("--port"))
            options.port = value;
        else if (name == QLatin1String("--type"))
            options.type = value;
        else if (name == QLatin1String("--device-table"))
            options.deviceTable = value;
        else {
            error = QStringLiteral("unknown option %1").arg(name);
            return std::nullopt;
        }
    }
    if (options.port.isEmpty() || options.type.isEmpty()) {
        error = QStringLiteral("--port and --type are required");
        return std::nullopt;
    }
    return options;
}

int usageError(const QString& error) {
    std::fprintf(stderr, "korvalo-cli status: %s\n", qPrintable(error));
    printUsage();
    return kExitUsage;
}

int runStatus(const QStringList& args) {
    QString error;
    const auto options = parseOptions(args, error);
    if (!options)
        return usageError(error);

    if (!QFileInfo::exists(options->deviceTable))
        return usageError(QStringLiteral("no recorder type table at %1").arg(options->deviceTable));
    LoadDeviceTableFile(options->deviceTable);
    const UserRecord& u = user();
    int row = -1;
    for (int r = 0; r < u.DeviceTypeCount && r < kDeviceRows; ++r) {
        if (u.DeviceTable[0][r] == options->type)
            row = r; // the last matching row wins, as in the port dialog
    }
    if (row < 0)
        return usageError(QStringLiteral("no recorder type \"%1\" in %2")
                              .arg(options->type, options->deviceTable));

    const PortMap ports = PortMap::load(QCoreApplication::applicationDirPath());
    const QString devicePath = ports.resolve(options->port);
    static const QRegularExpression comName(QStringLiteral("^COM([1-8])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = comName.match(options->port);
    const int portChoice = match.hasMatch() ? match.captured(1).toInt() - 1 : 0;

    LinkSession session(openRealPort);
    const QString countText = u.DeviceTable[2][row];
    const RequestBuilder probe = [countText](QByteArray& buf) {
        return BuildReadLiveValues(buf, countText);
    };
    const LinkOutcome outcome = searchPorts(session, {{portChoice, devicePath}}, probe);
    if (!outcome.answered) {
        // The operator named the port: the system's reason says which device it was.
        QString message = QStringLiteral("Link Timeout!");
        for (const PortOpenFailure& failure : outcome.openFailures)
            message += QLatin1Char('\n') + failure.error.message;
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return kExitFailure;
    }

    const RecorderInfoView view = decodeRecorderInfo(readRecorderInfo(session, countText));
    QStringList labels;
    const int channels = qBound(0, deviceChannelCount(row), 4);
    for (int i = 0; i < channels; ++i)
        labels << deviceChannelLabel(row, i);
    for (const QString& line : recorderInfoLines(view, deviceTypeName(row), labels))
        std::printf("%s\n", qPrintable(line));
    session.close();
    return kExitOk;
}

const CliRegistration registration(
    {"status", "status --port DEVICE|COM1..COM8 --type NAME [--device-table FILE]", runStatus});

} // namespace

} // namespace korvalo::cli
