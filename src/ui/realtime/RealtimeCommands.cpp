#include "realtime/RealtimeCommands.h"

#include "realtime/frmrealtime.h"
#include "realtime/frmrecord.h"
#include "shell/frmmdi.h"

namespace korvalo {

void recordCommand(frmmdi& main) {
    frmrecord dialog(qobject_cast<frmrealtime*>(main.realtimeWindow()), &main);
    runRecordDialog(dialog);
}

} // namespace korvalo
