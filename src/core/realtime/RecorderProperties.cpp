/*
 * Packs the property inputs into the byte blocks the recorder takes and sends them in a fixed
 * sequence. The two build functions only compute, so an unusable property value is refused before
 * the link is used; their blocks travel in a PropertyWrite to writeProperties. That function stops
 * at the first unanswered request or rejected limit text, and a full run ends with a fresh read of
 * the recorder.
 */
#include "core/realtime/RecorderProperties.h"

#include "core/history/ValueText.h"
#include "core/link/LimitWord.h"
#include "core/link/Packet.h"

namespace korvalo {

namespace {

constexpr uint8_t kDelayedBit = 4;
constexpr uint8_t kStartBits = 8 | 128;
constexpr uint8_t kWrapBit = 64;

// Whole seconds from the duration base to a picker's value, if it fits a 16-bit signed number.
std::optional<int> durationSeconds(const QDateTime& value) {
    // Date and time are taken as shown and relabelled UTC, so the picker's time zone cannot shift
    // the result.
    const QDateTime local(value.date(), value.time(), Qt::UTC);
    const qint64 seconds = durationBase().secsTo(local);
    // The latest time accepted on the base date is 09:06:07, which is 32767 seconds.
    if (seconds < -32768 || seconds > 32767)
        return std::nullopt;
    return static_cast<int>(seconds);
}

// Writes each UTF-16 unit low byte first and stops before one that would not fit whole: with 16
// bytes of space, a ninth unit is dropped. Unused bytes keep the zeros the block started with.
void copyUtf16(const QString& text, std::array<uint8_t, 65>& block, int start, int space) {
    for (int i = 0; i < text.size() && 2 * i + 1 < space; ++i) {
        const char16_t c = text[i].unicode();
        block[start + 2 * i] = static_cast<uint8_t>(c & 0xFF);
        block[start + 2 * i + 1] = static_cast<uint8_t>(c >> 8);
    }
}

} // namespace

std::optional<PropertyBuild> buildPropertyBlock(const PropertyInputs& in,
                                                const std::array<uint8_t, 15>& previous) {
    PropertyBuild out;
    // Starting from the previous block carries over byte 14, and also the clock in bytes 2 to 7
    // when the type is "Stop!"; the other bytes are rewritten below.
    out.block = previous;
    std::array<uint8_t, 15>& b = out.block;
    b[0] = 0;
    b[1] = 0;
    for (int k = 0; k < 4; ++k) {
        if (in.channelStart[k])
            b[1] |= static_cast<uint8_t>(1 << k);
    }
    // A delayed start gives 4 + 8 + 128 = 140 and a plain start 136; wrapping adds 64 to either.
    if (in.startupType == kDelayStartUp)
        b[0] |= kDelayedBit | kStartBits;
    if (in.startupType == kStartUp) {
        b[0] |= kStartBits;
        out.clearDelayBox = true;
    }
    if (in.stopType == kWrapWhenFull)
        b[0] |= kWrapBit;
    if (in.startupType != kStopStartup) {
        const QDate date = in.now.date();
        const QTime time = in.now.time();
        b[2] = static_cast<uint8_t>(date.year() - 2000);
        b[3] = static_cast<uint8_t>(date.month());
        b[4] = static_cast<uint8_t>(date.day());
        b[5] = static_cast<uint8_t>(time.hour());
        b[6] = static_cast<uint8_t>(time.minute());
        b[7] = static_cast<uint8_t>(time.second());
    }
    const auto delay = durationSeconds(in.startupDelay);
    if (!delay)
        return std::nullopt;
    // Low byte first: 3600 seconds is 14 * 256 + 16, stored as 16, 14.
    b[8] = static_cast<uint8_t>(*delay & 255);
    b[9] = static_cast<uint8_t>(*delay / 256);
    const auto interval = durationSeconds(in.recordInterval);
    if (!interval)
        return std::nullopt;
    const int r = *interval - 1; // 0 s gives -1: bytes 255, 0
    b[10] = static_cast<uint8_t>(r & 255);
    // Division rounds toward zero, so -1 gives 0 here; a right shift would give 255.
    b[11] = static_cast<uint8_t>(r / 256);
    const auto allData = parseDecimalNumber(in.allData);
    // Far outside the range, the rounding would not fit its integer.
    if (!allData || *allData < -1.0 || *allData > 65536.0)
        return std::nullopt;
    const int64_t a = history::roundHalfEven(*allData);
    // Tested again after rounding: 65535.9 passes the wider check above but rounds to 65536 and is
    // refused.
    if (a < 0 || a > 65535)
        return std::nullopt;
    b[12] = static_cast<uint8_t>(a % 256);
    b[13] = static_cast<uint8_t>(a / 256);
    // Only a start-up type that is none of the three entries leaves the start bits clear.
    out.sendStart = !(b[0] & 8) && in.startupType != kStopStartup;
    return out;
}

std::array<uint8_t, 65> buildDescriptionBlock(const QString& title, const QString& description) {
    std::array<uint8_t, 65> block{};
    copyUtf16(title, block, 0, kTitleBytes);
    copyUtf16(description, block, kTitleBytes, kDescriptionBytes);
    return block;
}

// Steps already answered are not undone when a later one fails: a rejected text for channel 2
// leaves the text block, the properties and the limits of channel 1 sent, with written still
// false.
PropertyWriteResult writeProperties(LinkSession& session, const PropertyWrite& write,
                                    std::chrono::milliseconds pause,
                                    std::chrono::milliseconds settle) {
    PropertyWriteResult result;
    if (!session.request(
            [&](QByteArray& buf) { return BuildWriteTextBlock(buf, write.descriptionBlock); },
            pause))
        return result;
    if (!session.request(
            [&](QByteArray& buf) { return BuildWriteProperties(buf, write.propertyBlock); }, pause))
        return result;
    for (int i = 0; i < write.limitTexts.size(); ++i) {
        const auto channel = static_cast<uint8_t>(i + 1);
        // Named references, not a structured binding: clang 14 cannot capture bindings.
        const QString& up = write.limitTexts[i].first;
        const QString& down = write.limitTexts[i].second;
        // The texts are checked before anything is sent; a rejected one fails every try alike.
        QByteArray probe;
        const ChannelLimitsFrame check = BuildWriteChannelLimits(probe, channel, up, down);
        if (check.replyLength == 0) {
            result.limitError = check.error;
            return result;
        }
        const auto reply = session.request(
            [&](QByteArray& buf) {
                return BuildWriteChannelLimits(buf, channel, up, down).replyLength;
            },
            pause);
        if (!reply)
            return result;
    }
    if (write.sendStart &&
        !session.request([](QByteArray& buf) { return BuildStart(buf, 1); }, pause))
        return result;
    // Set before the re-read, so a re-read that breaks off leaves it true; reread->complete()
    // tells whether that part finished.
    result.written = true;
    session.packets().clock().pause(settle);
    result.reread = readRecorderInfo(session, write.channelCountText, pause);
    return result;
}

} // namespace korvalo
