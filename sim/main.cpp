// korvalo-sim: a simulated recorder on a pseudo-terminal. Prints the terminal's path on the
// first line of its output and serves requests until SIGTERM or SIGINT.
#include "pty/PtyServer.h"
#include "recorder/SimDevice.h"
#include "recorder/SimRecorder.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// Turns the command line into a recorder model and a set of reply faults, then serves them on a
// pseudo-terminal until a signal arrives. Options are declared first, then parsed, then copied
// over the model's defaults; bad values clear one shared flag, so several mistakes can be reported
// in one run before it ends with status 2. The recorder is handed to the device and the device to
// the server, in that order. The server's path is printed once the terminal is open, and serve()
// then blocks on this flag, which the signal handler sets.
std::atomic<bool> g_stop{false};

// Does nothing but store the flag, because a signal can interrupt the program anywhere and
// printing or allocating memory here could deadlock. The actual shutdown happens in main() after
// serve() returns.
void requestStop(int) {
    g_stop.store(true);
}

// One row of the table of whole-number options. The help is a QString because many rows insert a
// default at run time, while the two names are plain literals.
struct IntOption {
    const char* name;
    QString help;
    const char* valueName;
};

// Returns the fallback when the option is absent. A bad value is reported and clears ok, which is
// never set back to true here, so one flag can collect the result of many calls.
int intValue(const QCommandLineParser& parser, const QString& name, int fallback, bool& ok) {
    if (!parser.isSet(name))
        return fallback;
    bool converted = false;
    // Base 0 follows the C prefixes: 0x0F is 15 and 010 is 8. Text that is no number, or one too
    // large for an int, yields 0 with converted false, so "--channels abc" also triggers the range
    // message further down.
    const int value = parser.value(name).toInt(&converted, 0);
    if (!converted) {
        std::fprintf(stderr, "korvalo-sim: --%s needs a whole number\n", qPrintable(name));
        ok = false;
    }
    return value;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvalo-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVALO_VERSION_TEXT));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulated temperature/humidity recorder on a pseudo-terminal.\n"
                       "Prints the terminal's path on the first line, then serves until stopped."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The help states the model's own defaults, read from the structs that hold them.
    const korvalo::sim::SimRecorderConfig model;
    const korvalo::sim::SimFaults noFaults;
    // The value is a generic parameter so that integers and ready-made text both fit; the voltage
    // is passed as text to show one decimal.
    const auto withDefault = [](const char* help, auto value) {
        return QString::fromUtf8(help).arg(value);
    };
    // A row here only declares an option. Its value takes effect through an intValue() call below
    // that uses the same name, so a new option needs both.
    const IntOption numbers[] = {
        {"channels",
         withDefault("Channels of the recorder type, 1 .. 4 (default %1).", model.typeChannels),
         "n"},
        {"switches", QStringLiteral("Recording channels, bit k for channel k+1 (default: all)."),
         "mask"},
        {"words", withDefault("Value words stored at start (default %1).", model.storedWords),
         "count"},
        {"capacity", withDefault("Memory size in words (default %1).", model.capacityWords),
         "count"},
        {"interval", withDefault("Record interval in seconds (default %1).", model.intervalSeconds),
         "seconds"},
        {"delay", withDefault("Start-up delay in seconds (default %1).", model.startDelaySeconds),
         "seconds"},
        {"all-data", withDefault("The \"All Data\" count (default %1).", model.allData), "count"},
        {"mode-byte",
         QStringLiteral("Report this status mode byte as it is, 0 .. 255, until the properties "
                        "are written."),
         "byte"},
        {"stray", QStringLiteral("Send this many stray bytes ahead of each reply."), "n"},
        {"extra", QStringLiteral("Send this many extra bytes after each reply."), "n"},
        {"short", QStringLiteral("Cut each reply to this many bytes."), "n"},
        {"faulty-requests",
         QStringLiteral("Apply the reply faults to this many requests only (default all)."), "n"},
        {"reply-delay", QStringLiteral("Wait this long before replying."), "ms"},
        {"pull-after",
         QStringLiteral("Answer this many requests, then die halfway through the next reply."),
         "n"},
    };
    for (const IntOption& option : numbers)
        parser.addOption(
            {QString::fromLatin1(option.name), option.help, QString::fromLatin1(option.valueName)});
    parser.addOption({QStringLiteral("start"),
                      QStringLiteral("Start clock \"YYYY-MM-DD HH:MM:SS\" (default: so that the "
                                     "newest record is one interval old)."),
                      QStringLiteral("time")});
    parser.addOption({QStringLiteral("title"), QStringLiteral("Title, up to 8 characters."),
                      QStringLiteral("text")});
    parser.addOption({QStringLiteral("description"),
                      QStringLiteral("Description, up to 24 characters."), QStringLiteral("text")});
    parser.addOption(
        {QStringLiteral("voltage"),
         withDefault("Supply voltage (default %1).", QString::number(model.supplyVolts, 'f', 1)),
         QStringLiteral("volts")});
    parser.addOption(
        {QStringLiteral("live-script"),
         QStringLiteral("Live values that change at given times of the simulator's clock: "
                        "\"SECONDS=V1,V2;SECONDS=V1,V2\", seconds from its start (before the "
                        "first: the built-in wave)."),
         QStringLiteral("script")});
    parser.addOption({QStringLiteral("delayed"), QStringLiteral("Delayed start-up mode.")});
    parser.addOption({QStringLiteral("wrap"), QStringLiteral("Wrap-around memory when full.")});
    parser.addOption({QStringLiteral("stopped"), QStringLiteral("Not recording.")});
    parser.addOption(
        {QStringLiteral("live"), QStringLiteral("Keep taking records as time passes.")});
    parser.addOption({QStringLiteral("silent"), QStringLiteral("Never answer.")});
    parser.addOption(
        {QStringLiteral("bad-checksum"), QStringLiteral("Spoil the checksum of each reply.")});
    parser.addOption(
        {QStringLiteral("pace"), QStringLiteral("Send replies at the pace of a 9600-baud line.")});
    // Ends the program itself for --help, --version or an unknown option, so all options must have
    // been added by now.
    parser.process(app);

    bool ok = true;
    korvalo::sim::SimRecorderConfig config = model;
    // Has to be read before the switches, whose default is worked out from this channel count.
    config.typeChannels = intValue(parser, QStringLiteral("channels"), model.typeChannels, ok);
    config.channelSwitches =
        uint8_t(intValue(parser, QStringLiteral("switches"),
                         korvalo::sim::allChannelSwitches(config.typeChannels), ok));
    config.storedWords = intValue(parser, QStringLiteral("words"), model.storedWords, ok);
    config.capacityWords = intValue(parser, QStringLiteral("capacity"), model.capacityWords, ok);
    config.intervalSeconds =
        intValue(parser, QStringLiteral("interval"), model.intervalSeconds, ok);
    config.startDelaySeconds =
        intValue(parser, QStringLiteral("delay"), model.startDelaySeconds, ok);
    // The cast keeps the low 16 bits: 65537 becomes 1.
    config.allData = uint16_t(intValue(parser, QStringLiteral("all-data"), model.allData, ok));
    config.delayedStart = parser.isSet(QStringLiteral("delayed"));
    config.wrap = parser.isSet(QStringLiteral("wrap"));
    config.recording = !parser.isSet(QStringLiteral("stopped"));
    config.live = parser.isSet(QStringLiteral("live"));
    config.statusModeByte = intValue(parser, QStringLiteral("mode-byte"), model.statusModeByte, ok);
    // Only a value given by the user is held to the range; the model's own default passes
    // unchecked.
    if (parser.isSet(QStringLiteral("mode-byte")) &&
        (config.statusModeByte < 0 || config.statusModeByte > 255)) {
        std::fprintf(stderr, "korvalo-sim: --mode-byte must be 0 .. 255\n");
        ok = false;
    }
    if (parser.isSet(QStringLiteral("title")))
        config.title = parser.value(QStringLiteral("title"));
    if (parser.isSet(QStringLiteral("description")))
        config.description = parser.value(QStringLiteral("description"));
    if (parser.isSet(QStringLiteral("voltage"))) {
        bool converted = false;
        config.supplyVolts = parser.value(QStringLiteral("voltage")).toDouble(&converted);
        if (!converted) {
            std::fprintf(stderr, "korvalo-sim: --voltage needs a number\n");
            ok = false;
        }
    }
    if (parser.isSet(QStringLiteral("start"))) {
        // The text is taken as local time. A date that does not exist, such as 30 February, gives
        // an invalid clock just as a wrong format does.
        config.startClock = QDateTime::fromString(parser.value(QStringLiteral("start")),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!config.startClock.isValid()) {
            std::fprintf(stderr, "korvalo-sim: --start needs \"YYYY-MM-DD HH:MM:SS\"\n");
            ok = false;
        }
    }
    if (parser.isSet(QStringLiteral("live-script"))) {
        const auto script =
            korvalo::sim::parseLiveScript(parser.value(QStringLiteral("live-script")));
        if (!script) {
            std::fprintf(stderr, "korvalo-sim: --live-script needs \"SECONDS=V1,V2;...\" with "
                                 "times in order\n");
            ok = false;
        } else {
            config.liveScript = *script;
        }
    }
    if (config.typeChannels < 1 || config.typeChannels > 4) {
        std::fprintf(stderr, "korvalo-sim: --channels must be 1 .. 4\n");
        ok = false;
    }
    // Stops before the recorder is built, so it never sees a rejected configuration.
    if (!ok)
        return 2;

    korvalo::sim::SimRecorder recorder(config);
    korvalo::sim::SimDevice device(recorder);
    // A reference to the device's own faults: the assignments below change the device directly.
    korvalo::sim::SimFaults& faults = device.faults();
    faults.silent = parser.isSet(QStringLiteral("silent"));
    faults.badChecksum = parser.isSet(QStringLiteral("bad-checksum"));
    faults.pace9600 = parser.isSet(QStringLiteral("pace"));
    faults.strayLeadingBytes =
        intValue(parser, QStringLiteral("stray"), noFaults.strayLeadingBytes, ok);
    faults.extraTrailingBytes =
        intValue(parser, QStringLiteral("extra"), noFaults.extraTrailingBytes, ok);
    faults.truncateTo = intValue(parser, QStringLiteral("short"), noFaults.truncateTo, ok);
    faults.faultyRequests =
        intValue(parser, QStringLiteral("faulty-requests"), noFaults.faultyRequests, ok);
    faults.replyDelay = std::chrono::milliseconds{
        intValue(parser, QStringLiteral("reply-delay"), int(noFaults.replyDelay.count()), ok)};
    faults.pullCableAfter =
        intValue(parser, QStringLiteral("pull-after"), noFaults.pullCableAfter, ok);
    // The fault options are read only after the first check, so their mistakes need this second
    // one. It comes before a terminal is opened.
    if (!ok)
        return 2;

    korvalo::sim::PtyServer server(device);
    if (!server.open()) {
        std::fprintf(stderr, "korvalo-sim: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // The word struct is needed because a function has the same name. The empty braces leave
    // SA_RESTART off, so a blocking call that a signal interrupts can fail with EINTR instead of
    // resuming. The handlers are in place before the path is printed, so whoever reads it may send
    // SIGTERM at once.
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Writing to a pipe whose reader has gone then returns an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("%s\n", qPrintable(server.slavePath()));
    // Output to a pipe is held back until its buffer fills. Without the flush, a program that
    // waits for the path, as the manual-shots tool does, would get nothing while serve() runs.
    std::fflush(stdout);
    server.serve(g_stop);
    return 0;
}
