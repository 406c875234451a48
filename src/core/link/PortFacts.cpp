/*
 * Turns an adapter's details into one display line and finds the lasting link name for a device
 * path. Both functions return an empty string when they have nothing to give.
 */
#include "core/link/PortFacts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace korvalo {

QString portFactsSummary(const PortFacts& facts) {
    const QString maker = facts.manufacturer.trimmed();
    const QString product = facts.product.trimmed();
    QStringList parts;
    // Adapters often repeat their maker at the start of the product name ("FTDI FT232R ...").
    if (!maker.isEmpty() && !product.startsWith(maker, Qt::CaseInsensitive))
        parts << maker;
    if (!product.isEmpty())
        parts << product;
    QString summary = parts.join(QLatin1Char(' '));
    const QString serial = facts.serialNumber.trimmed();
    // The comma needs something before it: a serial number alone reads "serial A1".
    if (!serial.isEmpty())
        summary += (summary.isEmpty() ? QString() : QStringLiteral(", ")) +
                   QStringLiteral("serial ") + serial;
    return summary;
}

QString stableSerialName(const QString& devicePath, const QString& byIdFolder) {
    // Empty for a path that does not exist. Returning then matters, as a dangling link also
    // resolves to an empty path and would match.
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QDir folder(byIdFolder);
    if (QFileInfo(devicePath).absolutePath() == folder.absolutePath())
        return devicePath;
    // QDir::System is needed because the links lead to device nodes, not regular files. Name order
    // decides which link wins when several match.
    const QFileInfoList links =
        folder.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        if (link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return {};
}

} // namespace korvalo
