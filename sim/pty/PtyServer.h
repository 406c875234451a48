#pragma once

#include "recorder/SimDevice.h"

#include <QString>

#include <atomic>

namespace korvalo::sim {

// Serves a SimDevice on a pseudo-terminal. The slave side is kept open by the server too, so
// that a client may close and reopen it; its settings are raw.
class PtyServer {
public:
    explicit PtyServer(SimDevice& device);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal; false with errorString() on failure.
    bool open();
    QString slavePath() const { return m_slavePath; }
    QString errorString() const { return m_error; }

    // Serves requests until stop becomes true or the simulated cable is pulled.
    void serve(const std::atomic<bool>& stop);

private:
    void send(const SimReply& reply);
    void closeAll();

    SimDevice& m_device;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
};

} // namespace korvalo::sim
