#include "ui/link/LinkService.h"

#include "core/link/PortMap.h"
#include "ui/link/frmport.h"
#include "ui/shell/frmmdi.h"

namespace korvalo {

namespace {

LinkSession::LineFactory& installedFactory() {
    static LinkSession::LineFactory factory;
    return factory;
}

LinkClock*& installedClock() {
    static LinkClock* clock = nullptr;
    return clock;
}

PortChooser& installedChooser() {
    static PortChooser chooser;
    return chooser;
}

void showPortDialog(frmmdi& main) {
    frmport dialog(PortMap::load(main.appFolder()), &main);
    dialog.exec();
}

} // namespace

LinkService::LinkService(LinkSession::LineFactory factory, LinkClock& clock, QObject* parent)
    : QObject(parent), m_thread(std::move(factory), clock) {
    setObjectName(QStringLiteral("LinkService"));
}

void LinkService::setLinking(bool linking) {
    m_linking = linking;
}

LinkService& linkService(frmmdi& main) {
    if (auto* service =
            main.findChild<LinkService*>(QStringLiteral("LinkService"), Qt::FindDirectChildrenOnly))
        return *service;
    LinkClock& clock = installedClock() ? *installedClock() : steadyLinkClock();
    return *new LinkService(lineFactory(), clock, &main);
}

LinkThread& linkThread(frmmdi& main) {
    return linkService(main).thread();
}

void setLineFactory(LinkSession::LineFactory factory) {
    installedFactory() = std::move(factory);
}

LinkSession::LineFactory lineFactory() {
    if (installedFactory())
        return installedFactory();
    return defaultLineFactory();
}

void setLinkClock(LinkClock* clock) {
    installedClock() = clock;
}

void setPortChooser(PortChooser chooser) {
    installedChooser() = std::move(chooser);
}

void choosePort(frmmdi& main) {
    if (installedChooser())
        installedChooser()(main);
    else
        showPortDialog(main);
}

} // namespace korvalo
