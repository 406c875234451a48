/*
 * Drives the main window against simulated ports, with the port chooser replaced by preset
 * answers. SetUp fills a temporary application folder and builds the window over services that
 * take their line factory and clock from the ports. A test then starts a link through the window's
 * own command, and signal spies run the event loop until the link service or realtime window
 * reports back.
 */
#include "support/ui/LinkFixture.h"

#include "core/state/UserTypes.h"
#include "ui/link/LinkService.h"
#include "ui/realtime/frmrealtime.h"

#include <QFile>
#include <QSignalSpy>

namespace korvalo::test {

namespace {
constexpr int kWaitMs = 20000; // a generous bound: simulated timeouts cost no wall time
}

QString simPath(int comNumber) {
    return QStringLiteral("sim:COM%1").arg(comNumber);
}

void LinkFixture::SetUp() {
    resetUser();
    ASSERT_TRUE(m_appDir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVALO_TEST_DATA_DIR "/linkui/device.txt"),
                            m_appDir.filePath(QStringLiteral("device.txt"))));
    QFile ports(m_appDir.filePath(QStringLiteral("ports.txt")));
    ASSERT_TRUE(ports.open(QIODevice::WriteOnly));
    for (int n = 1; n <= 8; ++n)
        ports.write((simPath(n) + QLatin1Char('\n')).toUtf8());
    ports.close();

    m_main = std::make_unique<frmmdi>(m_appDir.path(), servicesOver(m_ports));
}

AppServices LinkFixture::servicesOver(SimPorts& ports) {
    AppServices services = m_dialogs.services();
    services.openLine = ports.factory();
    services.linkClock = &ports.clock();
    // The chooser reads the members when it is called, so each startLink can give another answer
    // to the same window. A negative port choice acts as a cancelled dialog.
    services.choosePort = [this](frmmdi&) -> std::optional<PortDialogChoice> {
        ++m_chooserCalls;
        if (m_nextPortChoice < 0)
            return std::nullopt;
        return PortDialogChoice{m_nextPortChoice, m_nextDeviceType};
    };
    services.journalSyncToDisk = m_journalSyncToDisk;
    // The target is copied into the callback, and the journal setting is read here too, so both
    // must be set before SetUp builds the window to reach it.
    if (m_archiveTarget)
        services.archiveTarget = [target = *m_archiveTarget] {
            return ArchiveTargetChoice{target, {}};
        };
    return services;
}

void LinkFixture::TearDown() {
    // The window goes first, while the ports and clock its services point to still exist.
    m_main.reset();
}

void LinkFixture::startLink(int portChoice, int deviceType) {
    m_nextPortChoice = portChoice;
    m_nextDeviceType = deviceType;
    m_main->run(Command::Link);
}

bool LinkFixture::waitLinkFinished() {
    // Only signals sent after this line are seen, so call it before the event loop has delivered
    // the end of the link.
    QSignalSpy spy(&linkService(*m_main), &LinkService::linkFinished);
    if (!spy.wait(kWaitMs))
        return false;
    return spy.first().first().toBool();
}

bool LinkFixture::link(int portChoice, int deviceType) {
    // The spy exists before the command runs, so no finish signal can slip past it.
    QSignalSpy spy(&linkService(*m_main), &LinkService::linkFinished);
    startLink(portChoice, deviceType);
    // No link is under way after the command, for example because the chooser was cancelled, so
    // waiting would only use up the time limit.
    if (!linkService(*m_main).linking())
        return false;
    EXPECT_TRUE(spy.wait(kWaitMs));
    return !spy.isEmpty() && spy.first().first().toBool();
}

frmrealtime* LinkFixture::realtime() const {
    return qobject_cast<frmrealtime*>(m_main->realtimeWindow());
}

frmrealtime* LinkFixture::linkedWindow(int portChoice, int deviceType) {
    if (!link(portChoice, deviceType))
        return nullptr;
    frmrealtime* window = realtime();
    // A link may leave a job reading the recorder's information; the window is handed out once
    // that has reported.
    if (!window || (window->recorderJobRunning() && !waitInfoRead(*window)))
        return nullptr;
    return window;
}

bool LinkFixture::waitInfoRead(frmrealtime& window, bool* complete) {
    QSignalSpy spy(&window, &frmrealtime::recorderInfoRead);
    if (!spy.wait(kWaitMs))
        return false;
    // The return value says only that the signal came; its own result goes to complete, which a
    // timeout leaves untouched.
    if (complete)
        *complete = spy.first().first().toBool();
    return true;
}

bool LinkFixture::clickPropertiesSet(frmrealtime& window, bool* written) {
    QSignalSpy spy(&window, &frmrealtime::propertiesSetFinished);
    window.Command4_Click();
    // The click may report at once, and wait() counts only new signals, so the spy is checked
    // first.
    if (spy.isEmpty() && !spy.wait(kWaitMs))
        return false;
    if (written)
        *written = spy.first().first().toBool();
    return true;
}

} // namespace korvalo::test
