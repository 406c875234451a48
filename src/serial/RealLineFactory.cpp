/*
 * Builds a LinkSession factory that opens a QtSerialLine for a path and, on failure, turns the
 * reason into a LineOpenError and returns null.
 */
#include "serial/RealLineFactory.h"

#include "serial/QtSerialLine.h"

#include <utility>

namespace korvalo {

LinkSession::LineFactory realLineFactory(PortLockPlaces places) {
    return [lockPlaces = std::move(places)](const QString& devicePath,
                                            LineOpenError& error) -> std::unique_ptr<SerialLine> {
        auto line = std::make_unique<QtSerialLine>(lockPlaces);
        // No settings are passed, so the line opens with kFrameSettings.
        const SerialOpenFailure failure = line->open(devicePath);
        if (failure.ok())
            return line;
        error.message = failure.message();
        error.permissionDenied = failure.kind == SerialOpenFailure::Kind::PermissionDenied;
        error.heldByMonitor = failure.heldByMonitor();
        return nullptr;
    };
}

} // namespace korvalo
