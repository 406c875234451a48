/*
 * Keeps the link's two activity flags and lets code that holds only the main window reach its
 * service and link thread.
 */
#include "ui/link/LinkService.h"

#include "ui/shell/frmmdi.h"

namespace korvalo {

LinkService::LinkService(LinkSession::LineFactory factory, LinkClock& clock, QObject* parent)
    : QObject(parent), m_thread(std::move(factory), clock) {}

void LinkService::setLinking(bool linking) {
    m_linking = linking;
}

void LinkService::setReadingData(bool reading) {
    m_readingData = reading;
}

LinkService& linkService(frmmdi& main) {
    return main.linkService();
}

LinkThread& linkThread(frmmdi& main) {
    return main.linkService().thread();
}

} // namespace korvalo
