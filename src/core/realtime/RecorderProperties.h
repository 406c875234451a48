#pragma once

#include "core/link/LinkSession.h"
#include "core/realtime/RecorderInfo.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace korvalo {

// What "Properties Set" reads from the window's controls.
struct PropertyInputs {
    std::array<bool, 4> channelStart{}; // Check1(k)
    QString startupType;                // Combo2
    QString stopType;                   // Combo3
    QDateTime startupDelay;             // DTP2
    QDateTime recordInterval;           // DTP1
    QString allData;                    // Text14
    QDateTime now;                      // the PC clock
};

struct PropertyBuild {
    std::array<uint8_t, 15> block{};
    bool clearDelayBox = false; // Text12 becomes "0" ("Start up")
    bool sendStart = false;     // the start request follows the writes
};

// Builds the property block from the inputs over the previous block (whose clock bytes a
// "Stop!" keeps). Nothing when a value does not convert ("Input Error").
std::optional<PropertyBuild> buildPropertyBlock(const PropertyInputs& inputs,
                                                const std::array<uint8_t, 15>& previous);

// The text block: title in bytes 0 .. 15, description in 16 .. 63, each cut to its space.
std::array<uint8_t, 65> buildDescriptionBlock(const QString& title, const QString& description);

// Everything the write sequence sends, captured on the GUI thread.
struct PropertyWrite {
    std::array<uint8_t, 65> descriptionBlock{};
    std::array<uint8_t, 15> propertyBlock{};
    QList<QPair<QString, QString>> limitTexts; // (up, down) of channels 1 .. n
    bool sendStart = false;
    QString channelCountText; // for the re-read
};

struct PropertyWriteResult {
    bool written = false; // every write (and the start request) was answered
    // The message of a limit text that is not a number ("Channel No.2Up Limit Error"); the
    // window shows it once per try, as the check repeats on each.
    QString limitError;
    std::optional<RecorderInfoReplies> reread; // after a successful write
};

// The write sequence on the link thread: text block, properties, the limits of each channel,
// the start request when asked, then the settle pause and the re-read.
PropertyWriteResult writeProperties(LinkSession& session, const PropertyWrite& write,
                                    std::chrono::milliseconds pause = kRetryPause,
                                    std::chrono::milliseconds settle = std::chrono::milliseconds{
                                        500});

} // namespace korvalo
