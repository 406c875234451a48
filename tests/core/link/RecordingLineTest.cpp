// The order in which the exchange drives the line: a pseudo-terminal cannot show parity, so a
// recording line checks it.
#include "core/link/Packet.h"
#include "core/link/PacketExchange.h"
#include "recorder/VirtualClock.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace korvalo {
namespace {

// Records every call as text; answers with a canned reply once the frame is written.
class RecordingLine final : public SerialLine {
public:
    QStringList calls;
    QByteArray reply;
    QByteArray input;
    // Makes setSettings return false, but only after the call has been recorded.
    bool refuseSettings = false;

    bool isOpen() const override { return true; }
    bool setSettings(const LineSettings& s) override {
        calls << (s.parity == Parity::Mark    ? QStringLiteral("mark")
                  : s.parity == Parity::Space ? QStringLiteral("space")
                                              : QStringLiteral("other"));
        // Parity is the one setting that may change during an exchange; the other three are
        // checked at every call.
        EXPECT_EQ(s.baud, 9600);
        EXPECT_EQ(s.dataBits, 8);
        EXPECT_EQ(s.stopBits, 1);
        return !refuseSettings;
    }
    bool write(const QByteArray& bytes) override {
        calls << QStringLiteral("write ") + QString::fromLatin1(bytes.toHex(' '));
        // The one-byte address write gets no answer. The reply becomes readable with the longer
        // frame, so reading away old input beforehand cannot swallow it.
        if (bytes.size() > 1)
            input += reply;
        return true;
    }
    bool drain(std::chrono::milliseconds) override {
        calls << QStringLiteral("drain");
        return true;
    }
    void discardInput() override { input.clear(); }
    qint64 bytesAvailable() override { return input.size(); }
    QByteArray readAll() override {
        // The size is noted before the swap empties the input, so the text tells how many bytes
        // this call handed over.
        calls << QStringLiteral("read %1").arg(input.size());
        QByteArray out;
        out.swap(input);
        return out;
    }
    // Waiting brings nothing new: whatever is to be read must already be in the input when write
    // returns.
    bool waitForData(std::chrono::milliseconds) override { return false; }
    bool failed() const override { return false; }
    QString errorString() const override { return {}; }
};

TEST(ExchangeLineOrder, MarkAddressDrainSpaceFrame) {
    sim::VirtualClock clock;
    RecordingLine line;
    line.input = "old";
    line.reply = QByteArray::fromHex("00020301020300"); // header 02 03, payload 01 02 03
    // The check byte is the XOR of bytes 1 to 5, which gives 0x01 here; byte 0 is left out.
    line.reply[6] = char(0x02 ^ 0x03 ^ 0x01 ^ 0x02 ^ 0x03);
    PacketSession session(&line, clock);
    BuildReadChannelLimits(session.SendBuf, 3);
    ASSERT_TRUE(session.PacketExchange(7)); // the canned reply is 7 bytes long
    // The three old bytes are read away before the line is touched. The drain must come before the
    // switch to space parity, or the address could still be leaving when the parity changes. The
    // frame ends with its own XOR: 0a ^ 01 ^ 03 = 08.
    const QStringList expected = {
        "read 3", "mark", "write 00", "drain", "space", "write 0a 01 03 08", "read 7"};
    EXPECT_EQ(line.calls, expected);
}

TEST(ExchangeLineOrder, RefusedSettingEndsBeforeAnyByteIsSent) {
    sim::VirtualClock clock;
    RecordingLine line;
    line.refuseSettings = true;
    PacketSession session(&line, clock);
    EXPECT_FALSE(session.PacketExchange(BuildReadStatus(session.SendBuf)));
    // The refused call itself is recorded, and with no old input there is no read before it. A
    // write or a second setting in the list would mean the refusal was ignored.
    EXPECT_EQ(line.calls, QStringList{"mark"});
    EXPECT_EQ(session.lastResult(), ExchangeResult::PortError);
}

} // namespace
} // namespace korvalo
