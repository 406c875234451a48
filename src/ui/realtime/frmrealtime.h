#pragma once

#include "core/archive/ArchiveEvents.h"
#include "core/layout/LayoutScale.h"
#include "core/realtime/LiveUnits.h"
#include "core/realtime/RecorderInfo.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace korvalo {

class frmmdi;
class LinkThread;
class LiveViews;
struct PropertyWriteResult;

// "Real-time Data": the recorder's status and properties (upper half) and the live views
// (lower half, LiveViews). A child of the main window while linked. Loading it reads the
// recorder's information and starts the poll timer.
class frmrealtime : public QWidget {
    Q_OBJECT
public:
    explicit frmrealtime(frmmdi& main, QWidget* parent = nullptr);
    ~frmrealtime() override;

    frmmdi& mainWindow() const { return m_main; }
    // The link thread: every request of this window goes through it.
    LinkThread& link() const;

    // --- The recorder type chosen at link time (captured when the window loads) ------------
    int channelCount() const { return m_channels; }
    QString channelCountText() const { return m_channelCountText; }
    QString typeName() const { return m_typeName; }
    // Name, one space, unit of channel i (0-based).
    QString channelLabel(int channel) const;
    // The channel's name alone.
    QString channelName(int channel) const;
    // How the channels are shown: temperature channels in °F while View > Temperature in °F is
    // on (the window follows the setting through showTemperatureUnit).
    LiveUnits units() const;
    // Name, one space, the unit the channel is shown in ("°F" for a converted channel).
    QString shownChannelLabel(int channel) const;
    // View > Temperature in °F has changed: the limit boxes, the channel tabs and the live views
    // show the channels in the new unit. What the boxes hold keeps its value.
    void showTemperatureUnit();

    // --- Lower half --------------------------------------------------------------------------
    // The empty widget the live views fill (it has no layout until they set one).
    LiveViews* liveViews() const { return m_live.get(); }

    // --- Layout scale ------------------------------------------------------------------------
    // How much the live chart's page exceeds its design, in pixels: the upper half keeps its
    // natural size and the lower half takes the rest of the frame.
    QSize layoutGrowth() const;
    // Places the controls for the frame now rather than at the next display frame.
    void flushLayout();

    // --- Poll timer Timer1 (5000 ms and running after load) -----------------------------------
    QTimer* pollTimer() const { return m_pollTimer; }
    // Starts the timer when its interval is above 0.
    void startPollTimer();
    void stopPollTimer();
    // Called before the window unloads: polling stops and the samples in no file are saved.
    void aboutToUnload();
    // 0 stops the timer and leaves it stopped.
    void setPollInterval(int milliseconds);
    bool pollTimerActive() const;

    // --- Controls ------------------------------------------------------------------------------
    QLineEdit* Text1(int index) const { return m_limits[index]; } // 2k up, 2k + 1 down limit
    QCheckBox* Check1(int index) const { return m_startup[index]; }
    QLineEdit* Text2() const { return m_state; }
    QLineEdit* Text3() const { return m_startupTime; }
    QLineEdit* Text4() const { return m_voltage; }
    QLineEdit* Text5() const { return m_name; }
    QLineEdit* Text6() const { return m_title; }
    QLineEdit* Text11() const { return m_sampling; }
    QLineEdit* Text12() const { return m_delayBox; }
    QLineEdit* Text13() const { return m_intervalBox; }
    QLineEdit* Text14() const { return m_allData; }
    QPlainTextEdit* Text15() const { return m_description; }
    QComboBox* Combo2() const { return m_startupType; }
    QComboBox* Combo3() const { return m_stopType; }
    QDateTimeEdit* DTP1() const { return m_interval; }
    QDateTimeEdit* DTP2() const { return m_delay; }
    QTabWidget* SSTab1() const { return m_tabs; }
    QPushButton* Command4() const { return m_propertiesSet; }

    // Reads the recorder's status, text block, voltage and limits (on the link thread) and
    // fills the upper half; then the live views are prepared for the channels.
    void ReadRecorderInfo();
    // "Properties Set".
    void Command4_Click();
    // True while this window's read or write of the recorder's information runs.
    bool recorderJobRunning() const { return m_jobRunning; }

signals:
    // ReadRecorderInfo has shown what it read; complete when every request was answered.
    void recorderInfoRead(bool complete);
    // "Properties Set" has ended (after its messages); written when the recorder took it all.
    void propertiesSetFinished(bool written);

private:
    void buildUpperHalf();
    QGroupBox* buildStatusFrame();
    QGroupBox* buildPatternFrame();
    QGroupBox* buildDescriptionFrame();
    QWidget* buildChannelTabs();
    void applyRecorderInfo(const RecorderInfoReplies& replies);
    void showLimit(int box, double celsius, const QString& celsiusText);
    QString limitTextForRecorder(int box) const;
    bool showsGivenLimit(int box) const;
    void labelChannelTabs();
    void rememberRecorderLimits(const RecorderInfoReplies& replies);
    // With the archive's require_reason=true, "Reason for change:" until a line is given;
    // nullopt when cancelled (nothing is written then), an empty text when not required.
    std::optional<QString> askReasonForChange();
    void finishPropertiesSet(const PropertyWriteResult& result, const RecorderSettingsText& written,
                             const QString& reason);
    // The settings the window shows, as the audit log records them.
    RecorderSettingsText shownSettings() const;
    void setJobRunning(bool running);

    frmmdi& m_main;
    int m_channels = 0;
    QString m_channelCountText;
    QString m_typeName;
    RecorderSettingsText m_readSettings; // as last read from the recorder
    QStringList m_labels;
    QStringList m_names;
    QStringList m_unitTexts;
    bool m_fahrenheit = false; // the unit the views and limit boxes show now
    bool m_tabsLabelled = false;
    // What a limit box was last given and the °C value behind it: while the box shows that text
    // untouched, a change of unit or a write uses the value, not the rounded text.
    struct ShownLimit {
        QString text;
        double celsius = 0.0;
    };
    std::array<std::optional<ShownLimit>, 8> m_shownLimits{};

    std::array<QLineEdit*, 8> m_limits{};
    std::array<QCheckBox*, 4> m_startup{};
    QLineEdit* m_title = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_voltage = nullptr;
    QLineEdit* m_startupTime = nullptr;
    QComboBox* m_startupType = nullptr;
    QComboBox* m_stopType = nullptr;
    QDateTimeEdit* m_delay = nullptr;
    QDateTimeEdit* m_interval = nullptr;
    QLineEdit* m_delayBox = nullptr;
    QLineEdit* m_intervalBox = nullptr;
    QLineEdit* m_sampling = nullptr;
    QLineEdit* m_allData = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_propertiesSet = nullptr;
    QWidget* m_liveHost = nullptr;
    QWidget* m_content = nullptr; // both halves, inside the scroll area
    QTimer* m_pollTimer = nullptr;
    std::unique_ptr<LiveViews> m_live;
    bool m_jobRunning = false;
};

} // namespace korvalo
