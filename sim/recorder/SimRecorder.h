#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvalo::sim {

// The channel switches of every channel of a recorder type: bit k for channel k + 1.
inline constexpr uint8_t allChannelSwitches(int typeChannels) {
    return uint8_t((1 << typeChannels) - 1);
}

// From atSeconds after the recorder's start on, its live values are these, channel by channel
// (a channel beyond the list repeats the last value).
struct SimLiveStep {
    int atSeconds = 0;
    std::vector<double> values;
};

// What the simulated recorder holds when it starts. These are the simulator's defaults:
// korvalo-sim's options start from them and its help shows them.
struct SimRecorderConfig {
    int typeChannels = 2; // channels of the recorder type (live values)
    uint8_t channelSwitches = allChannelSwitches(typeChannels); // channels that record
    int storedWords = 200;                                      // value words in memory at start
    int capacityWords = 28160;                                  // memory size in words (220 blocks)
    int intervalSeconds = 60;                                   // record interval
    QDateTime startClock; // invalid: chosen so the newest record is one interval old
    int startDelaySeconds = 0;
    bool delayedStart = false;
    bool wrap = false; // wrap-around memory instead of stopping when full
    bool recording = true;
    bool live = false; // records keep being taken as the clock advances
    uint16_t allData = 0;
    QString title = QStringLiteral("KorvaloS");
    QString description = QStringLiteral("Simulated recorder");
    double supplyVolts = 3.0;
    // Scripted live values, by time; empty (or before the first step): the built-in wave.
    std::vector<SimLiveStep> liveScript;
    // Reported as status byte 3 exactly, whatever the other fields say, until a write of the
    // properties or a start request sets the mode (-1: derived from the fields above).
    int statusModeByte = -1;
};

// "SECONDS=V1,V2;SECONDS=V1,V2" (korvalo-sim --live-script) as steps in time order; nothing
// when the text does not read.
std::optional<std::vector<SimLiveStep>> parseLiveScript(const QString& text);

// A recorder model built from the request frames, the replies and their lengths: memory of value
// words laid out in 128-word blocks (block 0 the newest segment, records newest first inside a
// block), status, text block, alarm limits, live values and the write requests that change them.
class SimRecorder {
public:
    static constexpr int kWordsPerBlock = 128;
    static constexpr int kWrapDropWords = 512;

    explicit SimRecorder(const SimRecorderConfig& config = {},
                         const QDateTime& now = QDateTime::currentDateTime());

    // Moves the recorder's clock on; a live recording takes the records that came due.
    void setNow(const QDateTime& now);
    QDateTime now() const { return m_now; }

    // The reply to one checked request frame; empty when the recorder does not answer it.
    QByteArray answer(const QByteArray& frame);

    // The reply payload framed as the recorder sends it: byte 0, two header bytes, the
    // payload, and the checksum (XOR of bytes 1 .. L - 2).
    static QByteArray frameReply(uint8_t header1, uint8_t header2, const QByteArray& payload);
    // The deterministic sample of record `record`, channel slot `slot`.
    static uint16_t sampleWord(int record, int slot);

    int recordingChannels() const;
    const QVector<uint16_t>& storedWords() const { return m_words; }
    void setStoredWords(const QVector<uint16_t>& words);
    QByteArray dataBlockReply(int block) const;
    QByteArray statusReply() const;

    uint8_t modeFlags() const;
    uint8_t channelSwitches() const { return m_switches; }
    QDateTime startClock() const { return m_startClock; }
    int startDelaySeconds() const { return m_delay; }
    int intervalSeconds() const { return m_intervalMinusOne + 1; }
    uint16_t allData() const { return m_allData; }
    bool recording() const { return m_recording; }
    QByteArray textBlock() const { return m_text; } // 64 bytes: title 0 .. 15, description 16 ..
    QString title() const;
    QString description() const;
    uint16_t downLimit(int channel) const { return m_limits[channel - 1][0]; }
    uint16_t upLimit(int channel) const { return m_limits[channel - 1][1]; }
    void setSupplyVolts(double volts) { m_supplyVolts = volts; }
    int typeChannels() const { return m_typeChannels; }

private:
    QDateTime recordingOrigin() const;
    void appendRecord();
    void eraseMemory();
    void applyProperties(const QByteArray& frame);
    QByteArray liveValuesReply() const;
    QByteArray textBlockReply() const;
    QByteArray limitsReply(int channel) const;

    int m_typeChannels;
    uint8_t m_switches;
    int m_capacity;
    int m_intervalMinusOne;
    QDateTime m_startClock;
    int m_delay;
    uint8_t m_flags;    // bits as written, the recording bit kept separately
    int m_modeOverride; // status byte 3 as configured, -1 once the mode is the model's own
    bool m_recording;
    bool m_live;
    uint16_t m_allData;
    double m_supplyVolts;
    std::vector<SimLiveStep> m_liveScript;
    QDateTime m_scriptOrigin;
    QByteArray m_text;
    std::array<std::array<uint16_t, 2>, 4> m_limits{}; // [channel - 1][down, up]
    QVector<uint16_t> m_words;                         // oldest first, record by record
    QDateTime m_now;
    QDateTime m_newestRecord;
    qint64 m_recordsTaken = 0; // since the recording origin
    int m_nextRecordIndex = 0; // feeds sampleWord
};

} // namespace korvalo::sim
