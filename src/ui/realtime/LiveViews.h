#pragma once

#include <QObject>

class QWidget;

namespace korvalo {

class frmrealtime;

// The lower half of the real-time window: live chart, live data sheet and warn list, the poll
// tick and the online recording. Built into the window's live panel host.
class LiveViews : public QObject {
    Q_OBJECT
public:
    LiveViews(frmrealtime& window, QWidget* host);
    ~LiveViews() override;

    // Part of the window's load, before the recorder's information is read: real-time options,
    // live buffers, slider.
    void load();
    // The last step of ReadRecorderInfo, for the channels of the chosen type.
    void PrepareLiveViews(int channels);
    // The poll timer's tick.
    void PollTick();

private:
    frmrealtime& m_window;
    QWidget* m_host;
};

} // namespace korvalo
