#pragma once

#include <QString>
#include <QStringList>

namespace korvalo {

inline constexpr int kComPortCount = 8;

// Which device path each of COM1 .. COM8 stands for. By default the system's serial ports in a
// stable order (USB adapters /dev/ttyUSB*, /dev/ttyACM*, then /dev/ttyS*); an optional
// "ports.txt" (found as ConfigLocations finds configuration) assigns COM1, COM2, ... one device
// path a line. A line that is empty leaves its COM number to the defaults; lines starting with '#'
// are comments.
class PortMap {
public:
    // Reads the first "ports.txt" of the configuration search that starts in appDir (if any)
    // and scans devDir for the defaults.
    static PortMap load(const QString& appDir, const QString& devDir = QStringLiteral("/dev"));
    // The same from a given ports.txt (empty: none).
    static PortMap loadFile(const QString& portsFile,
                            const QString& devDir = QStringLiteral("/dev"));

    // Builds the map from ports.txt lines (may be empty) and the discovered default devices.
    static PortMap fromLists(const QStringList& overrideLines, const QStringList& defaults);

    // Device path of COMn, n = 1 .. 8; empty when no device stands for it.
    QString devicePath(int comNumber) const;

    // Resolves "COM3" (any case) to its device path; any other text is taken as a device path.
    QString resolve(const QString& portName) const;

private:
    QStringList m_paths; // index 0 is COM1
};

// The system's serial devices under devDir, in the default order.
QStringList discoverSerialDevices(const QString& devDir);

} // namespace korvalo
