#include "realtime/LiveViews.h"

#include "realtime/frmrealtime.h"

namespace korvalo {

// The live views come with the real-time polling; until then the lower half stays empty.
LiveViews::LiveViews(frmrealtime& window, QWidget* host) : m_window(window), m_host(host) {}

LiveViews::~LiveViews() = default;

void LiveViews::load() {}

void LiveViews::PrepareLiveViews(int) {}

void LiveViews::PollTick() {}

} // namespace korvalo
