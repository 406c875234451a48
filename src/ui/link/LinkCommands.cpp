#include "ui/link/LinkCommands.h"

#include "core/archive/AuditChain.h"
#include "core/link/DeviceTable.h"
#include "ui/archive/ArchiveService.h"

#include "core/link/LinkSearch.h"
#include "core/link/Packet.h"
#include "core/link/PortMap.h"
#include "core/state/User.h"
#include "platform/Dialogs.h"
#include "ui/link/LinkService.h"
#include "ui/realtime/frmrealtime.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/frmmdi.h"

#include <QMdiSubWindow>

namespace korvalo {

namespace {

const QString kLinkFailedTitle = QStringLiteral("Warnning");

QString portText(int portChoice, const QString& devicePath) {
    return devicePath.isEmpty() ? QStringLiteral("COM%1").arg(portChoice + 1)
                                : QStringLiteral("COM%1 (%2)").arg(portChoice + 1).arg(devicePath);
}

void completeLink(frmmdi& main) {
    auto* window = new frmrealtime(main);
    main.setRealtimeWindow(window);
    if (QWidget* sub = window->parentWidget())
        sub->showMaximized();
    main.applyCommandEvent(CommandEvent::LinkSucceeded);
    main.archive().audit(
        audit::kLink, {{QStringLiteral("port"), QStringLiteral("COM%1").arg(user().PortChoice + 1)},
                       {QStringLiteral("recorder"), recorderType(user().DeviceType).name}});
}

} // namespace

void linkCommand(frmmdi& main) {
    LinkService& service = linkService(main);
    // A second Link while a search runs would interleave with it: ignored. After shut-down
    // there is no port to link on.
    if (service.linking() || !service.thread().running())
        return;
    service.setLinking(true);
    const std::optional<PortDialogChoice> choice = main.services().choosePort(main);
    UserRecord& u = user();
    if (!choice) {
        u.PortChoice = -1;
        service.setLinking(false);
        return;
    }
    u.PortChoice = static_cast<int16_t>(choice->port);
    if (choice->typeRow >= 0)
        u.DeviceType = static_cast<int16_t>(choice->typeRow);

    // Everything the search needs is read here, on the GUI thread.
    const QList<PortCandidate> candidates =
        linkCandidates(choice->port, PortMap::load(main.appFolder()));
    const QString channelCountText = recorderType(u.DeviceType).channelCountText;
    QHash<int, QString> paths;
    for (const PortCandidate& candidate : candidates)
        paths.insert(candidate.portChoice, candidate.devicePath);

    QPointer<frmmdi> guard(&main);
    service.thread().post<LinkOutcome>(
        &service,
        [candidates, channelCountText](LinkSession& session, LinkJobContext& context) {
            const RequestBuilder probe = [channelCountText](QByteArray& buf) {
                return BuildReadLiveValues(buf, channelCountText);
            };
            return searchPorts(
                session, candidates, probe, [&context](int p) { context.progress(p); },
                [&context] { return context.cancelled(); });
        },
        [guard, &service](LinkOutcome outcome) {
            service.setLinking(false);
            if (!guard)
                return;
            frmmdi& window = *guard; // still open: the search ran on the link thread
            window.setStatusPanel(1, QString());
            if (outcome.answered) {
                user().PortChoice = static_cast<int16_t>(*outcome.answered);
                completeLink(window);
                emit service.linkFinished(true);
                return;
            }
            window.services().dialogs->message(&window, linkFailureMessage(outcome),
                                               kLinkFailedTitle);
            emit service.linkFinished(false);
        },
        [guard, paths](int portChoice) {
            // The search shows which port it tries; PortChoice follows it.
            user().PortChoice = static_cast<int16_t>(portChoice);
            if (guard) {
                const QString port = portText(portChoice, paths.value(portChoice));
                guard->setStatusPanel(1, QStringLiteral("Linking %1 ...").arg(port));
            }
        });
}

void unlinkCommand(frmmdi& main) {
    if (auto* window = qobject_cast<frmrealtime*>(main.realtimeWindow()))
        window->aboutToUnload();
    // The window's destruction stops its polling; a poll still running has its result dropped.
    main.unloadRealtimeWindow();
    main.applyCommandEvent(CommandEvent::Unlink);
}

void shutdownLink(frmmdi& main) {
    if (auto* window = qobject_cast<frmrealtime*>(main.realtimeWindow()))
        window->stopPollTimer();
    // Waits for a job still running (a long one stops early), then closes the port.
    linkService(main).thread().shutdown();
}

} // namespace korvalo
