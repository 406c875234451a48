// korvalo-cli ports: COM1 .. COM8 and the device paths they stand for.
#include "CliCommand.h"

#include "core/link/PortMap.h"

#include <QCoreApplication>

#include <cstdio>

namespace korvalo::cli {

namespace {

int runPorts(const QCommandLineParser& parser) {
    if (!parser.positionalArguments().isEmpty())
        return usageError("ports", QStringLiteral("takes no arguments"));
    const PortMap ports = PortMap::load(QCoreApplication::applicationDirPath());
    for (int n = 1; n <= kComPortCount; ++n) {
        const QString path = ports.devicePath(n);
        std::printf("COM%d: %s\n", n, path.isEmpty() ? "(none)" : qPrintable(path));
    }
    return kExitOk;
}

const CliRegistration registration({"ports", "",
                                    "List COM1 .. COM8 and the serial devices they stand for.",
                                    nullptr, runPorts});

} // namespace

} // namespace korvalo::cli
