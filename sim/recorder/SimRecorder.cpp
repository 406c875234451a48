#include "recorder/SimRecorder.h"

#include "core/link/Packet.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace korvalo::sim {

namespace {

// The recorder's own copy of the protocol's flags, offsets and sizes, kept apart from the
// decoders in core/link/Replies.h on purpose: the model is written from the protocol, so a
// wrong offset in a decoder shows up as a failing test instead of agreeing with itself.
constexpr uint8_t kRecordingFlag = 0x02;
constexpr uint8_t kDelayedFlag = 0x04;
constexpr uint8_t kStartFlag = 0x08;
constexpr uint8_t kWrapFlag = 0x40;
constexpr int kTitleBytes = 16;
// The 16 title bytes plus 48 description bytes.
constexpr int kTextBytes = 64;
// A clock jump this many intervals ahead takes no more records than the memory holds.
constexpr qint64 kMaxRecordsPerStep = 65536;

// Low byte first: 0x1234 is stored as 34 12.
void putWord(QByteArray& bytes, uint16_t word) {
    bytes.append(char(word & 0xFF));
    bytes.append(char(word >> 8));
}

// The casts to uint8_t keep a byte of 0x80 or more from being sign-extended where char is signed.
// The frame must reach position + 1.
uint16_t wordAt(const QByteArray& frame, int position) {
    return uint16_t(uint8_t(frame[position]) | (uint8_t(frame[position + 1]) << 8));
}

// Signed fixed point with 8 fraction bits: 20.5 becomes 5248 (0x1480) and -10 becomes 0xF600.
// Values outside -128 to just under 128 wrap round.
uint16_t fixedPointWord(double value) {
    return uint16_t(int(std::lround(value * 256.0)) & 0xFFFF);
}

// Writes each unit low byte first and pads with zeros. Text that is too long is cut: 16 bytes hold
// eight units, and a full field has no terminating zero.
QByteArray utf16Bytes(const QString& text, int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < text.size() && 2 * i + 1 < size; ++i) {
        bytes[2 * i] = char(text[i].unicode() & 0xFF);
        bytes[2 * i + 1] = char(text[i].unicode() >> 8);
    }
    return bytes;
}

// Ends at the first zero unit or at the end of the field, so a full field reads back whole.
QString utf16Text(const QByteArray& bytes) {
    QString text;
    for (int i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace

SimRecorder::SimRecorder(const SimRecorderConfig& config, const QDateTime& now)
    : m_typeChannels(std::clamp(config.typeChannels, 1, 4)),
      m_switches(config.channelSwitches & 0x0F),
      m_capacity(std::clamp(config.capacityWords, kWordsPerBlock, 256 * kWordsPerBlock)),
      m_intervalMinusOne(std::clamp(config.intervalSeconds, 1, 65536) - 1),
      m_delay(std::clamp(config.startDelaySeconds, 0, 65535)),
      m_flags(uint8_t((config.delayedStart ? kDelayedFlag : 0) | (config.wrap ? kWrapFlag : 0) |
                      (config.recording ? kStartFlag : 0))),
      m_modeOverride(config.statusModeByte >= 0 ? config.statusModeByte & 0xFF : -1),
      m_recording(config.recording), m_live(config.live), m_allData(config.allData),
      m_supplyVolts(config.supplyVolts), m_liveScript(config.liveScript), m_scriptOrigin(now),
      m_now(now) {
    m_text = utf16Bytes(config.title, kTitleBytes) + utf16Bytes(config.description, 48);
    for (int c = 0; c < 4; ++c)
        m_limits[c] = {fixedPointWord(-10.0 + 5 * c), fixedPointWord(40.0 + 10 * c)};

    const int storedWords = std::clamp(config.storedWords, 0, m_capacity);
    const int n = std::max(1, recordingChannels());
    const qint64 records = (storedWords + n - 1) / n;
    const int interval = intervalSeconds();
    if (config.startClock.isValid()) {
        m_startClock = config.startClock;
    } else {
        // The newest record one interval ago, so the times end about now.
        m_startClock = now.addSecs(-interval * records);
        if (config.delayedStart)
            m_startClock = m_startClock.addSecs(-m_delay);
    }
    for (int i = 0; i < storedWords; ++i)
        m_words.append(sampleWord(i / n, i % n));
    m_nextRecordIndex = int(records);
    m_recordsTaken = records;
    m_newestRecord = records > 0 ? recordingOrigin().addSecs(interval * (records - 1)) : now;
}

int SimRecorder::recordingChannels() const {
    return std::popcount(unsigned(m_switches & 0x0F));
}

// Being a pure function of its arguments, it lets stored samples be recomputed elsewhere. Slots
// sit around 20, 35, 50 and 65, and values are rounded to hundredths before conversion; record 0
// in slot 0 gives 20.0, or 0x1400.
uint16_t SimRecorder::sampleWord(int record, int slot) {
    // Slow waves around a different level per channel.
    const double value = 20.0 + 15.0 * slot + 5.0 * std::sin(record / 8.0 + slot);
    return fixedPointWord(std::round(value * 100.0) / 100.0);
}

QDateTime SimRecorder::recordingOrigin() const {
    return (m_flags & kDelayedFlag) ? m_startClock.addSecs(m_delay) : m_startClock;
}

// A configured override replaces the whole byte, recording bit included. Otherwise that bit
// follows m_recording: flags 0x48 read as 0x4A while recording.
uint8_t SimRecorder::modeFlags() const {
    if (m_modeOverride >= 0)
        return uint8_t(m_modeOverride);
    return uint8_t((m_flags & ~kRecordingFlag) | (m_recording ? kRecordingFlag : 0));
}

// Expects words oldest first, record by record, and cuts what exceeds the capacity from the end.
// The record counters and times are left as they were.
void SimRecorder::setStoredWords(const QVector<uint16_t>& words) {
    m_words = words.mid(0, m_capacity);
}

QString SimRecorder::title() const {
    return utf16Text(m_text.left(kTitleBytes));
}

QString SimRecorder::description() const {
    return utf16Text(m_text.mid(kTitleBytes));
}

void SimRecorder::setNow(const QDateTime& now) {
    m_now = now;
    // The clock has moved by now even when no records are taken, because the status and live
    // replies depend on it.
    if (!m_live || !m_recording || recordingChannels() == 0)
        return;
    const QDateTime origin = recordingOrigin();
    // Without this, a time 30 s before the origin at a 60 s interval would divide to 0 and count
    // one record as due.
    if (now < origin)
        return;
    // The first record falls on the origin itself, hence the + 1: after 125 s at 60 s, the records
    // at 0, 60 and 120 s make 3.
    const qint64 due = origin.secsTo(now) / intervalSeconds() + 1;
    const qint64 toTake = std::min(due - m_recordsTaken, kMaxRecordsPerStep);
    for (qint64 i = 0; i < toTake && m_recording; ++i) {
        appendRecord();
        ++m_recordsTaken;
        m_newestRecord = origin.addSecs(qint64(intervalSeconds()) * (m_recordsTaken - 1));
    }
    // Records beyond the cap are skipped, not made up by the next call. The max keeps the count
    // from falling when the clock is set back.
    m_recordsTaken = std::max(m_recordsTaken, due);
}

void SimRecorder::appendRecord() {
    const int n = recordingChannels();
    // At least one channel is on here, since setNow() returns early otherwise.
    if (m_words.size() + n > m_capacity) {
        if (!(m_flags & kWrapFlag)) {
            m_recording = false; // memory full: stop recording
            return;
        }
        // Wrap-around erases the oldest sector at once, keeping whole records.
        const int drop = std::min<int>(m_words.size(), (kWrapDropWords + n - 1) / n * n);
        // The drop is rounded up to whole records: 512 words with two channels, 513 with three. A
        // smaller memory is emptied completely.
        m_words.remove(0, drop);
    }
    for (int slot = 0; slot < n; ++slot)
        m_words.append(sampleWord(m_nextRecordIndex, slot));
    ++m_nextRecordIndex;
}

// The sample index is not reset, so the wave runs on across recordings. Setting the newest record
// to now makes the status report an age of 0.
void SimRecorder::eraseMemory() {
    m_words.clear();
    m_recordsTaken = 0;
    m_newestRecord = m_now;
}

// The leading zero is left out of the sum: headers 1 and 0 with a single zero payload byte give 00
// 01 00 00 01.
QByteArray SimRecorder::frameReply(uint8_t header1, uint8_t header2, const QByteArray& payload) {
    QByteArray reply;
    reply.reserve(payload.size() + 4);
    reply.append('\0');
    reply.append(char(header1));
    reply.append(char(header2));
    reply.append(payload);
    uint8_t sum = 0;
    for (int i = 1; i < reply.size(); ++i)
        sum ^= uint8_t(reply[i]);
    reply.append(char(sum));
    return reply;
}

// Blocks count back from the newest word, and the partial segment, if there is one, is the oldest.
// With 300 words, block 0 holds words 172 to 299, block 1 words 44 to 171 and block 2 words 0 to
// 43. A block past the end, or an empty memory, gives a count of 0 and all-zero data.
QByteArray SimRecorder::dataBlockReply(int block) const {
    const int total = int(m_words.size());
    const int segments = (total + kWordsPerBlock - 1) / kWordsPerBlock;
    const int segment = segments - 1 - block;
    const int partialWords = total % kWordsPerBlock;
    int first = 0;
    int count = 0;
    if (segment >= 0) {
        if (partialWords != 0) {
            first = segment == 0 ? 0 : partialWords + kWordsPerBlock * (segment - 1);
            count = segment == 0 ? partialWords : kWordsPerBlock;
        } else {
            first = kWordsPerBlock * segment;
            count = kWordsPerBlock;
        }
    }
    // Records run backwards from the end of the valid bytes: the oldest record of the segment
    // holds the last 2n bytes. Words of a record cut by the block edge fill its front.
    const int n = std::max(1, recordingChannels());
    const int validBytes = 2 * count;
    const int wholeRecords = count / n;
    QByteArray data(256, '\0');
    for (int i = 0; i < count; ++i) {
        const int record = i / n;
        const int slot = i % n;
        // With two channels and a full block, record 0 lands at byte 252 and record 63 at byte 0.
        // With three, 42 whole records fill bytes 4 to 255 and the two words left over go to bytes
        // 0 and 2.
        const int at = record < wholeRecords ? validBytes - 2 * n * (record + 1) + 2 * slot
                                             : 2 * (i - wholeRecords * n);
        const uint16_t word = m_words[first + i];
        data[at] = char(word & 0xFF);
        data[at + 1] = char(word >> 8);
    }
    // The headers carry the valid byte count, high byte first: a full block's 256 is sent as 1, 0
    // and 44 words as 0, 88.
    const bool full = count == kWordsPerBlock;
    return frameReply(full ? 1 : 0, full ? 0 : uint8_t(validBytes), data);
}

// Fields are found by position, so their order is fixed: eight single bytes, then five words, 18
// bytes in all.
QByteArray SimRecorder::statusReply() const {
    QByteArray payload;
    payload.append(char(modeFlags()));
    payload.append(char(m_switches));
    const QDate date = m_startClock.date();
    const QTime time = m_startClock.time();
    payload.append(char(std::clamp(date.year() - 2000, 0, 255)));
    payload.append(char(date.month()));
    payload.append(char(date.day()));
    payload.append(char(time.hour()));
    payload.append(char(time.minute()));
    payload.append(char(time.second()));
    putWord(payload, uint16_t(m_delay));
    putWord(payload, uint16_t(m_intervalMinusOne));
    putWord(payload, m_allData);
    // The age of the newest record in seconds; it saturates at 65535 and reads 0 if the clock is
    // behind that record.
    putWord(payload, uint16_t(std::clamp<qint64>(m_newestRecord.secsTo(m_now), 0, 65535)));
    putWord(payload, uint16_t(m_words.size()));
    return frameReply(uint8_t(RecorderCommand::ReadStatus), uint8_t(payload.size()), payload);
}

QByteArray SimRecorder::liveValuesReply() const {
    QByteArray payload;
    putWord(payload, uint16_t(std::clamp(std::lround(m_supplyVolts / 4.0 * 4096.0), 0L, 65535L)));
    const SimLiveStep* step = nullptr;
    for (const SimLiveStep& candidate : m_liveScript)
        if (m_scriptOrigin.addSecs(candidate.atSeconds) <= m_now && !candidate.values.empty())
            step = &candidate;
    const int wave = int(m_now.toSecsSinceEpoch() / intervalSeconds());
    for (int slot = 0; slot < m_typeChannels; ++slot) {
        if (step)
            putWord(payload,
                    fixedPointWord(step->values[std::min(size_t(slot), step->values.size() - 1)]));
        else
            putWord(payload, sampleWord(wave, slot));
    }
    return frameReply(uint8_t(RecorderCommand::ReadLiveValues), uint8_t(payload.size()), payload);
}

QByteArray SimRecorder::textBlockReply() const {
    return frameReply(uint8_t(RecorderCommand::ReadTextBlock), kTextBytes, m_text);
}

// Channels count from 1; answer() rejects numbers outside 1 to 4 before calling this.
QByteArray SimRecorder::limitsReply(int channel) const {
    QByteArray payload;
    putWord(payload, m_limits[channel - 1][0]);
    putWord(payload, m_limits[channel - 1][1]);
    return frameReply(uint8_t(RecorderCommand::ReadChannelLimits), 4, payload);
}

// Reads up to byte 15, so the frame must hold at least 16 bytes.
void SimRecorder::applyProperties(const QByteArray& frame) {
    const uint8_t mode = uint8_t(frame[2]);
    m_flags = mode & ~kRecordingFlag;
    // From here on the reported mode is the model's own.
    m_modeOverride = -1;
    m_switches = uint8_t(frame[3]) & 0x0F;
    const QDate date{2000 + int(uint8_t(frame[4])), int(uint8_t(frame[5])), int(uint8_t(frame[6]))};
    const QTime time{int(uint8_t(frame[7])), int(uint8_t(frame[8])), int(uint8_t(frame[9]))};
    // An impossible date or time leaves the previous start clock in place while the other settings
    // still apply.
    if (date.isValid() && time.isValid())
        m_startClock = QDateTime(date, time);
    m_delay = wordAt(frame, 10);
    m_intervalMinusOne = wordAt(frame, 12);
    m_allData = wordAt(frame, 14);
    // New settings start a new recording: the old samples are gone.
    eraseMemory();
    // The start flag decides whether recording goes on: mode 0x0C records after the delay, while
    // 0x44 leaves the memory empty and idle.
    m_recording = (mode & kStartFlag) != 0;
}

QByteArray SimRecorder::answer(const QByteArray& frame) {
    // The block or channel number sits in byte 2, so shorter frames get no answer.
    if (frame.size() < 3)
        return {};
    const uint8_t code = uint8_t(frame[0]);
    // An acknowledgement is five bytes: 0, the code, 0, 0 and a checksum that equals the code.
    QByteArray ack = frameReply(code, 0, QByteArray(1, '\0'));
    switch (static_cast<RecorderCommand>(code)) {
    case RecorderCommand::ReadLiveValues:
        return liveValuesReply();
    case RecorderCommand::ReadDataBlock:
        return dataBlockReply(uint8_t(frame[2]));
    case RecorderCommand::ReadStatus:
        return statusReply();
    case RecorderCommand::WriteProperties:
        applyProperties(frame);
        return ack;
    case RecorderCommand::Start:
        // Uses the time of the last setNow(), so the clock has to be moved on before the request.
        // A delay flag that is still set postpones the first record from this moment.
        m_startClock = m_now;
        m_flags |= kStartFlag;
        m_modeOverride = -1;
        eraseMemory();
        m_recording = true;
        return ack;
    case RecorderCommand::ReadTextBlock:
        return textBlockReply();
    case RecorderCommand::WriteTextBlock:
        m_text = frame.mid(2, kTextBytes);
        return ack;
    case RecorderCommand::ReadChannelLimits: {
        const int channel = uint8_t(frame[2]);
        // An empty result makes the device send nothing at all.
        return channel >= 1 && channel <= 4 ? limitsReply(channel) : QByteArray();
    }
    case RecorderCommand::WriteChannelLimits: {
        const int channel = uint8_t(frame[2]);
        if (channel < 1 || channel > 4)
            return {};
        // The lower limit is at byte 4 and the upper at byte 6, stored in the order limitsReply()
        // sends them.
        m_limits[channel - 1] = {wordAt(frame, 4), wordAt(frame, 6)};
        return ack;
    }
    }
    return {};
}

std::optional<std::vector<SimLiveStep>> parseLiveScript(const QString& text) {
    std::vector<SimLiveStep> steps;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList sides = part.split(QLatin1Char('='));
        if (sides.size() != 2)
            return std::nullopt;
        SimLiveStep step;
        bool ok = false;
        step.atSeconds = sides[0].trimmed().toInt(&ok);
        if (!ok || step.atSeconds < 0 ||
            (!steps.empty() && step.atSeconds < steps.back().atSeconds))
            return std::nullopt;
        for (const QString& value : sides[1].split(QLatin1Char(','))) {
            step.values.push_back(value.trimmed().toDouble(&ok));
            if (!ok)
                return std::nullopt;
        }
        steps.push_back(step);
    }
    return steps;
}

} // namespace korvalo::sim
