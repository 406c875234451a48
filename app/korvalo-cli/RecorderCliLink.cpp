/*
 * Turns the link options of a command line into an open session with one recorder. The port and
 * type texts are checked first, then the type table is loaded, the type's row is looked up in it,
 * the port name is mapped to a device path, and a probe request decides whether a recorder
 * answers. The table goes into shared state that the row lookup reads, so loading has to come
 * before the lookup. Failures up to the probe are usage errors; a port that gives no answer is a
 * run failure.
 */
#include "RecorderCliLink.h"

#include "CliCommand.h"
#include "core/link/DeviceTable.h"
#include "core/link/LinkSearch.h"
#include "core/link/Packet.h"
#include "core/link/PortMap.h"
#include "core/shell/ConfigLocations.h"
#include "serial/RealLineFactory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace korvalo::cli {

void addDeviceTableOption(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("device-table"),
                      QStringLiteral("The recorder type table to read instead of the first "
                                     "device.txt found (see korvalo-cli(1), FILES)."),
                      QStringLiteral("FILE")});
}

void addLinkOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("The serial port: a device path, or COM1 .. COM8 as "
                                     "ports.txt and the system's ports map them."),
                      QStringLiteral("DEVICE|COMn")});
    parser.addOption({QStringLiteral("type"),
                      QStringLiteral("The recorder type, a name of the recorder type table "
                                     "(korvalo-cli types lists them)."),
                      QStringLiteral("NAME")});
    addDeviceTableOption(parser);
}

QString deviceTablePath(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("device-table")))
        return parser.value(QStringLiteral("device-table"));
    return findConfigFile(QStringLiteral("device.txt"));
}

std::optional<LinkedRecorder> linkRecorder(const char* command, const QCommandLineParser& parser,
                                           int& exitCode) {
    const QString port = parser.value(QStringLiteral("port"));
    const QString type = parser.value(QStringLiteral("type"));
    const QString deviceTable = deviceTablePath(parser);
    // Sets the caller's exit code and yields the empty optional in one expression, so each check
    // below can simply return it.
    const auto usage = [&](const QString& text) {
        exitCode = usageError(command, text);
        return std::nullopt;
    };
    if (port.isEmpty() || type.isEmpty())
        return usage(QStringLiteral("--port and --type are required"));
    if (deviceTable.isEmpty())
        return usage(QStringLiteral("no recorder type table (device.txt) was found"));
    if (!QFileInfo::exists(deviceTable))
        return usage(QStringLiteral("no recorder type table at %1").arg(deviceTable));
    // Must run before recorderTypeRow() and recorderType(): neither is given a path, they search
    // whatever table was loaded last.
    LoadDeviceTableFile(deviceTable);
    LinkedRecorder linked;
    const int typeRow = recorderTypeRow(type);
    if (typeRow < 0)
        return usage(QStringLiteral("no recorder type \"%1\" in %2").arg(type, deviceTable));
    linked.type = recorderType(typeRow);
    linked.countText = linked.type.channelCountText;
    // Clamped to 0..4 so that loops over the channels stay in range: a row with 6 gives 4, one
    // with -1 gives 0. countText above keeps the table's own text, which the requests are built
    // from.
    linked.channels = qBound(0, linked.type.channelCount, 4);

    const PortMap ports = PortMap::load(QCoreApplication::applicationDirPath());
    const QString devicePath = ports.resolve(port);
    static const QRegularExpression comName(QStringLiteral("^COM([1-8])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // "com3" gives choice 2; "COM12" or a device path does not match the anchored pattern and
    // gives -1. The device path is resolved separately and goes along in both cases.
    const auto match = comName.match(port);
    const int portChoice = match.hasMatch() ? match.captured(1).toInt() - 1 : -1;

    linked.session = std::make_unique<LinkSession>(realLineFactory());
    const QString countText = linked.countText;
    // The text is captured by value, so the request builder does not refer to linked, which is
    // handed to the caller on success.
    const RequestBuilder probe = [countText](QByteArray& buf) {
        return BuildReadLiveValues(buf, countText);
    };
    const LinkOutcome outcome = searchPorts(*linked.session, {{portChoice, devicePath}}, probe);
    if (!outcome.answered) {
        std::fprintf(stderr, "%s\n", qPrintable(linkFailureMessage(outcome)));
        exitCode = kExitFailure;
        return std::nullopt;
    }
    return linked;
}

} // namespace korvalo::cli
