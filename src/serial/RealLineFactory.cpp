/*
 * Each call of the returned factory opens a new QtSerialLine and hands it over as a SerialLine, or
 * returns null with the error filled in.
 */
#include "serial/RealLineFactory.h"

#include "serial/QtSerialLine.h"

namespace korvalo {

LinkSession::LineFactory realLineFactory() {
    return [](const QString& devicePath, LineOpenError& error) -> std::unique_ptr<SerialLine> {
        auto line = std::make_unique<QtSerialLine>();
        const SerialOpenFailure failure = line->open(devicePath);
        if (failure.ok())
            return line;
        // A successful open leaves error as the caller passed it.
        error.message = failure.message();
        error.permissionDenied = failure.kind == SerialOpenFailure::Kind::PermissionDenied;
        return nullptr;
    };
}

} // namespace korvalo
