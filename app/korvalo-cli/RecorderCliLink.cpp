#include "RecorderCliLink.h"

#include "CliCommand.h"
#include "core/link/DeviceTable.h"
#include "core/link/LinkSearch.h"
#include "core/link/Packet.h"
#include "core/link/PortMap.h"
#include "core/state/User.h"
#include "serial/RealLineFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace korvalo::cli {

std::optional<NamedOptions> parseNamedOptions(const QStringList& args, const QStringList& known,
                                              QString& error) {
    NamedOptions options;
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
        if (!known.contains(name)) {
            error = QStringLiteral("unknown option %1").arg(name);
            return std::nullopt;
        }
        options.values[name] = value;
    }
    return options;
}

std::optional<LinkedRecorder> linkRecorder(const QString& command, const QString& port,
                                           const QString& type, const QString& deviceTableArg,
                                           int& exitCode) {
    const QString deviceTable =
        deviceTableArg.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("device.txt"))
            : deviceTableArg;
    const auto usage = [&](const QString& text) {
        std::fprintf(stderr, "korvalo-cli %s: %s\n", qPrintable(command), qPrintable(text));
        printUsage();
        exitCode = kExitUsage;
        return std::nullopt;
    };
    if (port.isEmpty() || type.isEmpty())
        return usage(QStringLiteral("--port and --type are required"));
    if (!QFileInfo::exists(deviceTable))
        return usage(QStringLiteral("no recorder type table at %1").arg(deviceTable));
    LoadDeviceTableFile(deviceTable);
    const UserRecord& u = user();
    LinkedRecorder linked;
    for (int r = 0; r < u.DeviceTypeCount && r < kDeviceRows; ++r) {
        if (u.DeviceTable[0][r] == type)
            linked.typeRow = r; // the last matching row wins, as in the port dialog
    }
    if (linked.typeRow < 0)
        return usage(QStringLiteral("no recorder type \"%1\" in %2").arg(type, deviceTable));
    linked.countText = u.DeviceTable[2][linked.typeRow];
    linked.channels = qBound(0, deviceChannelCount(linked.typeRow), 4);

    const PortMap ports = PortMap::load(QCoreApplication::applicationDirPath());
    const QString devicePath = ports.resolve(port);
    static const QRegularExpression comName(QStringLiteral("^COM([1-8])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = comName.match(port);
    const int portChoice = match.hasMatch() ? match.captured(1).toInt() - 1 : -1;

    linked.session = std::make_unique<LinkSession>(realLineFactory());
    const QString countText = linked.countText;
    const RequestBuilder probe = [countText](QByteArray& buf) {
        return BuildReadLiveValues(buf, countText);
    };
    const LinkOutcome outcome = searchPorts(*linked.session, {{portChoice, devicePath}}, probe);
    if (!outcome.answered) {
        std::fprintf(stderr, "%s\n", qPrintable(linkTimeoutMessage(outcome.openFailures)));
        exitCode = kExitFailure;
        return std::nullopt;
    }
    return linked;
}

} // namespace korvalo::cli
