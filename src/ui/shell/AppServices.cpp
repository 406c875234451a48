/*
 * Sets the desktop's defaults for what the windows use of the outside world: shared objects are
 * held by address, and dialogs are wrapped in functions that run them modally. Function members
 * not listed here stay empty until their owner sets them.
 */
#include "ui/shell/AppServices.h"

#include "core/analysis/ProfileFile.h"
#include "core/link/LinkClock.h"
#include "core/link/PortMap.h"
#include "core/state/WallClock.h"
#include "platform/Dialogs.h"
#include "serial/RealLineFactory.h"
#include "ui/link/frmhistorytime.h"
#include "ui/link/frmport.h"
#include "ui/print/PrinterChoice.h"
#include "ui/realtime/frmrecord.h"
#include "ui/shell/MainFrameSettings.h"
#include "ui/shell/ProcessRunner.h"
#include "ui/shell/frmmdi.h"

namespace korvalo {

AppServices::AppServices()
    : dialogs(&desktopDialogs()), openLine(realLineFactory()), linkClock(&steadyLinkClock()),
      localNow(&localWallClockNow), choosePort([](frmmdi& main) {
          // The dialog lives on the stack, so its choice is read after exec() returns and before
          // it is destroyed.
          frmport dialog(PortMap::load(main.appFolder()), &main);
          dialog.exec();
          return dialog.choice();
      }),
      printer(&desktopPrinterChoice()), processes(&desktopProcessRunner()),
      runRecordDialog([](frmrecord& dialog) { dialog.exec(); }),
      runSegmentDialog([](frmhistorytime& dialog) { dialog.exec(); }),
      archiveTarget([] { return chooseArchiveTarget(QString()); }),
      mainFrameFile(defaultMainFrameFile()), profilesFile(&analysis::profileConfigFile) {}

} // namespace korvalo
