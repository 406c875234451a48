/*
 * Maps COM port names to device paths. load() locates ports.txt, loadFile() reads its lines and
 * discovers the devices under devDir, and fromLists() merges the two: file lines take their
 * numbers first, discovered devices fill the gaps. resolve() and devicePath() then answer from
 * m_paths, where COM n sits at index n - 1.
 */
#include "core/link/PortMap.h"

#include "core/files/RegularFile.h"
#include "core/shell/ConfigLocations.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace korvalo {

namespace {

QStringList devicesMatching(const QDir& dir, const QString& pattern) {
    QStringList names = dir.entryList({pattern}, QDir::System | QDir::Files | QDir::Readable |
                                                     QDir::Writable | QDir::Hidden);
    // Devices without read and write access are listed only when the pattern has no accessible
    // one, so a single usable port hides the others of its kind.
    if (names.isEmpty())
        names = dir.entryList({pattern}, QDir::System | QDir::Files | QDir::Hidden);
    // ttyS2 before ttyS10: order by the number after the common prefix.
    auto number = [](const QString& name) {
        // Walks back over the trailing digits: "ttyS10" gives 10. A name without any leaves an
        // empty text, which converts to 0.
        qsizetype i = name.size();
        while (i > 0 && name[i - 1].isDigit())
            --i;
        return name.mid(i).toLongLong();
    };
    std::sort(names.begin(), names.end(), [&number](const QString& a, const QString& b) {
        // Equal numbers fall back to the name, which keeps the order strict, as std::sort
        // requires, and repeatable.
        return number(a) != number(b) ? number(a) < number(b) : a < b;
    });
    QStringList paths;
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    return paths;
}

} // namespace

QStringList discoverSerialDevices(const QString& devDir) {
    const QDir dir(devDir);
    QStringList all;
    // The pattern order sets who gets a free COM number first: ttyUSB devices, then ttyACM, then
    // ttyS.
    for (const char* pattern : {"ttyUSB*", "ttyACM*", "ttyS*"})
        all += devicesMatching(dir, QString::fromLatin1(pattern));
    return all;
}

PortMap PortMap::fromLists(const QStringList& overrideLines, const QStringList& defaults) {
    PortMap map;
    for (int i = 0; i < kComPortCount; ++i)
        map.m_paths.append(QString());

    int com = 0;
    for (const QString& raw : overrideLines) {
        // A blank line is kept and uses up a number, while a comment line does not. The lines
        // "/dev/ttyS0", "" and "/dev/ttyS1" set COM1 and COM3 and leave COM2 to the defaults.
        const QString line = raw.trimmed();
        // A NUL would cut the path short when it reaches the system ("/dev/tty<NUL>S0" opens
        // the controlling terminal), so such a line is no device path at all.
        if (line.startsWith(QLatin1Char('#')) || line.contains(QChar(0)))
            continue;
        if (com >= kComPortCount)
            break;
        map.m_paths[com++] = line;
    }

    // Defaults fill the numbers ports.txt left open, skipping devices already assigned.
    qsizetype next = 0;
    // next only moves forward, so a default is handed out at most once. With COM1 set to ttyUSB1
    // and defaults ttyUSB0 and ttyUSB1, COM2 gets ttyUSB0, ttyUSB1 is skipped and the remaining
    // numbers stay empty.
    for (int i = 0; i < kComPortCount; ++i) {
        if (!map.m_paths[i].isEmpty())
            continue;
        while (next < defaults.size() && map.m_paths.contains(defaults[next]))
            ++next;
        if (next < defaults.size())
            map.m_paths[i] = defaults[next++];
    }
    return map;
}

PortMap PortMap::load(const QString& appDir, const QString& devDir) {
    return loadFile(ConfigLocations::forProgram(appDir).find(QStringLiteral("ports.txt")), devDir);
}

PortMap PortMap::loadFile(const QString& portsFile, const QString& devDir) {
    QStringList lines;
    QFile file;
    // If the file cannot be opened, lines stays empty and the map is built from the discovered
    // devices alone.
    if (openRegularFile(file, portsFile)) {
        // A ports.txt is a handful of lines; anything past 64 KiB is not one.
        const QString text = QString::fromUtf8(file.read(64 * 1024));
        lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
    }
    return fromLists(lines, discoverSerialDevices(devDir));
}

QString PortMap::devicePath(int comNumber) const {
    // Numbers start at 1. Anything outside the list, such as 0, gives an empty path, which
    // LinkSession::open() refuses.
    if (comNumber < 1 || comNumber > m_paths.size())
        return {};
    return m_paths[comNumber - 1];
}

QString PortMap::resolve(const QString& portName) const {
    // Both anchors matter: "com3" becomes the path of port 3, while "COM12" does not match and is
    // returned as written, just like a device path.
    static const QRegularExpression comPattern(QStringLiteral("^COM([1-8])$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const auto match = comPattern.match(portName.trimmed());
    if (match.hasMatch())
        return devicePath(match.captured(1).toInt());
    return portName;
}

} // namespace korvalo
