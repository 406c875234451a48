#pragma once

#include "core/link/LinkSession.h"
#include "core/link/LinkThread.h"

#include <QObject>

#include <functional>

namespace korvalo {

class frmmdi;

// The application's link: the link thread that owns the serial port, and whether a link
// (port search) is running. One per main window, created on first use as its child.
class LinkService : public QObject {
    Q_OBJECT
public:
    LinkService(LinkSession::LineFactory factory, LinkClock& clock, QObject* parent = nullptr);

    LinkThread& thread() { return m_thread; }
    bool linking() const { return m_linking; }
    void setLinking(bool linking);

signals:
    // A link ended: answered or not (after its message, if any, was shown).
    void linkFinished(bool linked);

private:
    LinkThread m_thread;
    bool m_linking = false;
};

LinkService& linkService(frmmdi& main);
// The link thread of the main window: post recorder jobs here.
LinkThread& linkThread(frmmdi& main);

// How ports are opened by link services created from now on. The application uses the real
// serial ports; tests install simulated lines. An empty factory restores the real ports.
void setLineFactory(LinkSession::LineFactory factory);
LinkSession::LineFactory lineFactory();
// The clock of the exchanges of link services created from now on (nullptr: the steady clock).
void setLinkClock(LinkClock* clock);
// The real serial ports.
LinkSession::LineFactory defaultLineFactory();

// How Link asks for the port and recorder type: by default the "Select Port" dialog, shown
// modally; it leaves its answer in User.PortChoice and User.DeviceType. Tests replace it.
using PortChooser = std::function<void(frmmdi& main)>;
void setPortChooser(PortChooser chooser);
void choosePort(frmmdi& main);

} // namespace korvalo
