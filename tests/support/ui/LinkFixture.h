#pragma once

#include "support/sim/SimPorts.h"
#include "support/ui/ScriptedDialogs.h"

#include "ui/shell/frmmdi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace korvalo {
class frmrealtime;
}

namespace korvalo::test {

// Device path of COMn in the fixture's ports.txt.
QString simPath(int comNumber);

// A main window whose ports COM1 .. COM8 are simulated lines, with the fixture's recorder type
// table (row 0 "TH-2", two channels; row 1 "T-4", four; row 2 "Bad", no channel count) and
// scripted dialogs. Link runs through linkCommand with a scripted port choice.
class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The services of a main window over these ports: scripted dialogs and port choice.
    AppServices servicesOver(SimPorts& ports);

    // Runs Link with this port option and type row and waits until it has ended.
    bool link(int portChoice, int deviceType);
    // Starts Link without waiting.
    void startLink(int portChoice, int deviceType);
    bool waitLinkFinished();
    // The real-time window after a link, with its first read of the recorder done.
    frmrealtime* linkedWindow(int portChoice = 0, int deviceType = 0);
    frmrealtime* realtime() const;
    // Waits for the window's next recorderInfoRead.
    bool waitInfoRead(frmrealtime& window, bool* complete = nullptr);
    // Clicks "Properties Set" and waits until it has ended; written as it reports.
    bool clickPropertiesSet(frmrealtime& window, bool* written = nullptr);

    QTemporaryDir m_appDir;
    ScriptedDialogs m_dialogs;
    SimPorts m_ports;
    std::unique_ptr<frmmdi> m_main;
    int m_chooserCalls = 0;
    int m_nextPortChoice = 0;
    int m_nextDeviceType = 0;
    // Set before SetUp: whether the journal syncs each sample.
    bool m_journalSyncToDisk = true;
    // Set before SetUp: the archive the window writes (default: the test program's own).
    std::optional<ArchiveTarget> m_archiveTarget;
};

} // namespace korvalo::test
