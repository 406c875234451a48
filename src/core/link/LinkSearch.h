#pragma once

#include "core/link/LinkSession.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvalo {

class PortMap;

// A port the link tries: its option number (0 .. 7 for COM1 .. COM8; -1 for a device given by
// its path alone) and device path.
struct PortCandidate {
    int portChoice = 0;
    QString devicePath;
};

// A port whose device exists but could not be opened, with the system's reason.
struct PortOpenFailure {
    int portChoice = 0;
    QString devicePath;
    LineOpenError error;
};

struct LinkOutcome {
    std::optional<int> answered; // the option of the port that answered
    QString devicePath;          // its device
    QList<PortOpenFailure> openFailures;
    int portsTried = 0;
};

// The ports a link tries for a port option: 0 .. 3 that one COM port, 4 ("Auto") COM1 .. COM8.
QList<PortCandidate> linkCandidates(int portChoice, const PortMap& ports);

// Tries one port: opens it (closing any open one first) and sends Read live values by the
// retry rule. True when the recorder answered; the port then stays open.
bool tryPort(LinkSession& session, const QString& devicePath, const RequestBuilder& probe,
             LineOpenError* openError);

// Tries the candidates in order until one answers. beforeTry(portChoice) is called before each
// port is tried; stop() is asked between ports. When none answers the port is closed.
LinkOutcome searchPorts(LinkSession& session, const QList<PortCandidate>& candidates,
                        const RequestBuilder& probe, const std::function<void(int)>& beforeTry = {},
                        const std::function<bool()>& stop = {});

// "Link Timeout!" followed, for each port that could not be opened, by why not.
QString linkTimeoutMessage(const QList<PortOpenFailure>& failures);

// What a link that found no recorder says: when the one port tried is held by the monitoring
// service, that refusal alone ("COM1: /dev/ttyUSB0 is in use by korvalo-monitor (pid 812)");
// else linkTimeoutMessage.
QString linkFailureMessage(const LinkOutcome& outcome);

} // namespace korvalo
