#pragma once

#include "core/link/LinkSession.h"
#include "core/link/LinkThread.h"

#include <QObject>

namespace korvalo {

class frmmdi;

// The application's link: the link thread that owns the serial port, whether a link (port
// search) is running and whether a Read Data is. One per main window, which creates it on
// first use.
class LinkService : public QObject {
    Q_OBJECT
public:
    LinkService(LinkSession::LineFactory factory, LinkClock& clock, QObject* parent = nullptr);

    LinkThread& thread() { return m_thread; }
    bool linking() const { return m_linking; }
    void setLinking(bool linking);
    // One Read Data at a time: set from its start to its end.
    bool readingData() const { return m_readingData; }
    void setReadingData(bool reading);

signals:
    // A link ended: answered or not (after its message, if any, was shown).
    void linkFinished(bool linked);
    // A Read Data ended, on every path; succeeded: the dataset was replaced.
    void readDataFinished(bool succeeded);

private:
    LinkThread m_thread;
    bool m_linking = false;
    bool m_readingData = false;
};

LinkService& linkService(frmmdi& main);
// The link thread of the main window: post recorder jobs here.
LinkThread& linkThread(frmmdi& main);

} // namespace korvalo
