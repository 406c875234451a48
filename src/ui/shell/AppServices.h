#pragma once

#include "core/archive/ArchiveTarget.h"
#include "core/archive/OutputStamp.h"
#include "core/link/LinkSession.h"
#include "core/report/ReportSource.h"
#include "ui/link/PortDialogChoice.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace korvalo {

class Dialogs;
class LinkClock;
class PrinterChoice;
class ProcessRunner;
class frmhistorytime;
class frmmdi;
class frmrecord;

// What the windows use from the world outside the application: message boxes and file
// dialogs, the serial ports and the exchanges' clock, the wall clock, the modal dialogs that a
// test answers instead of an operator, the printer, and how hard the journal holds on to its
// samples.
// The main window owns one and hands it to every window it creates; a test builds one with
// its fakes. A new seam goes here, as a member with the desktop's behaviour as its default.
//
// Members are handles (pointers to objects that outlive the windows, and functions), so the
// object itself carries no state of its own.
struct AppServices {
    // The desktop's: real dialogs, real serial ports, the steady clock, the computer's clock,
    // the dialogs shown modally, the printer chosen in "Printer Set", every journal sample
    // synced to the disk.
    AppServices();

    Dialogs* dialogs;
    // How the link thread opens a port (by default the real serial ports).
    LinkSession::LineFactory openLine;
    LinkClock* linkClock;
    // The local date and time now (by default the computer's clock): the times of live samples,
    // of the online-record files and of the status bar's clock.
    std::function<QDateTime()> localNow;
    // How Link asks for the port and recorder type; empty when cancelled (by default the
    // "Select Port" dialog, shown modally).
    std::function<std::optional<PortDialogChoice>(frmmdi& main)> choosePort;
    PrinterChoice* printer;
    // How helper programs are started (the browser's opener for the manual; by default QProcess).
    ProcessRunner* processes;
    // How Record Set and Read Data show their dialogs (by default modally).
    std::function<void(frmrecord& dialog)> runRecordDialog;
    std::function<void(frmhistorytime& dialog)> runSegmentDialog;
    // Whether each appended journal sample is synced to the disk; tests that add tens of
    // thousands of samples switch it off.
    bool journalSyncToDisk = true;
    // Which archive downloads, files and online samples go to (by default the one that
    // KORVALO_ARCHIVE or archive.conf names, else the file in the data folder).
    std::function<ArchiveTargetChoice()> archiveTarget;
    // Hands an audit entry to the archive; the main window sets it to its archive (empty:
    // no archive, the entry is dropped).
    std::function<void(const QString& kind, const QJsonObject& details)> audit;
    // The stamp that closes a printout or an export of the dataset now loaded; the main window
    // asks its archive (empty: no stamp).
    std::function<OutputStamp()> outputStamp;
    // Where a release report of the dataset now loaded stands in the archive; the main window
    // asks its archive (empty: looked up in archiveTarget's archive directly).
    std::function<report::ReportSource()> reportSource;
    // Lets the archive's writer finish what it was handed, so that a connection of the
    // caller's own sees it (the main window sets it; empty: nothing to wait for).
    std::function<void()> settleArchive;
    // Where the main window keeps its frame between runs (by default window.conf in the
    // user's configuration folder; empty: it opens at the first start's size and keeps nothing).
    QString mainFrameFile;
    // The alarm profiles file the historical window's Analysis tab reads on each dataset (by
    // default the first profiles.conf of the configuration search path; empty: none).
    std::function<QString()> profilesFile;
};

} // namespace korvalo
