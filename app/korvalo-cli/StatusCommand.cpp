// korvalo-cli status: links as the application does and prints the recorder's status and
// properties, one "Caption: value" line per control of the real-time window.
#include "CliCommand.h"
#include "RecorderCliLink.h"

#include "core/link/DeviceTable.h"
#include "core/realtime/RecorderInfo.h"

#include <cstdio>

namespace korvalo::cli {

namespace {

int runStatus(const QCommandLineParser& parser) {
    if (!parser.positionalArguments().isEmpty())
        return usageError("status", QStringLiteral("takes no arguments besides its options"));
    int exitCode = kExitOk;
    auto linked = linkRecorder("status", parser, exitCode);
    if (!linked)
        return exitCode;

    LinkSession& session = *linked->session;
    const RecorderInfoReplies replies = readRecorderInfo(session, linked->countText);
    const RecorderInfoView view = decodeRecorderInfo(replies);
    QStringList labels;
    for (int i = 0; i < linked->channels; ++i)
        labels << linked->type.channelLabel(i);
    for (const QString& line : recorderInfoLines(view, linked->type.name, labels))
        std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    session.close();
    // Empty values are not the recorder's answer: a read cut short is a failure.
    if (!replies.complete()) {
        std::fprintf(stderr, "korvalo-cli status: the recorder stopped answering; the empty values "
                             "were not read\n");
        return kExitFailure;
    }
    return kExitOk;
}

const CliRegistration registration({"status",
                                    "--port DEVICE|COM1..COM8 --type NAME [--device-table FILE]",
                                    "Link to the recorder and print its status and properties.",
                                    addLinkOptions, runStatus});

} // namespace

} // namespace korvalo::cli
