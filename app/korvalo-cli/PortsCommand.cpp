// korvalo-cli ports: COM1 .. COM8, the device paths they stand for, and what the system knows
// of each device (adapter maker, product, serial number; its stable /dev/serial/by-id name).
#include "CliCommand.h"

#include "core/link/PortMap.h"
#include "serial/PortFactsLookup.h"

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
        printLine(stdout, QStringLiteral("COM%1: %2")
                              .arg(n)
                              .arg(path.isEmpty() ? QStringLiteral("(none)") : path));
        if (path.isEmpty())
            continue;
        const PortFacts facts = lookUpPortFacts(path);
        if (const QString summary = portFactsSummary(facts); !summary.isEmpty())
            printLine(stdout, QStringLiteral("      ") + summary);
        if (!facts.stableName.isEmpty() && facts.stableName != path)
            printLine(stdout, QStringLiteral("      stable name: ") + facts.stableName);
    }
    return kExitOk;
}

const CliRegistration registration(
    {"ports", "",
     "List COM1 .. COM8, the serial devices they stand for and what the system knows of them.",
     nullptr, runPorts});

} // namespace

} // namespace korvalo::cli
