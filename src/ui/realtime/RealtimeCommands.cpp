/*
 * Builds the online-record dialog for the current real-time window, or with null when there is
 * none, and lets the services run it.
 */
#include "ui/realtime/RealtimeCommands.h"

#include "ui/realtime/frmrealtime.h"
#include "ui/realtime/frmrecord.h"
#include "ui/shell/AppServices.h"
#include "ui/shell/frmmdi.h"

namespace korvalo {

void recordCommand(frmmdi& main) {
    frmrecord dialog(qobject_cast<frmrealtime*>(main.realtimeWindow()), &main);
    main.services().runRecordDialog(dialog);
}

} // namespace korvalo
