// korvalo-cli types: the names of the recorder type table, one a line, as --type takes them
// (names may hold spaces; the shell completion reads this list).
#include "CliCommand.h"
#include "RecorderCliLink.h"

#include "core/link/DeviceTable.h"
#include "core/state/User.h"

#include <QFileInfo>

namespace korvalo::cli {

namespace {

int runTypes(const QCommandLineParser& parser) {
    if (!parser.positionalArguments().isEmpty())
        return usageError("types", QStringLiteral("takes no arguments besides its options"));
    const QString table = deviceTablePath(parser);
    if (table.isEmpty() || !QFileInfo(table).isFile()) {
        printLine(
            stderr,
            table.isEmpty()
                ? QStringLiteral("korvalo-cli types: no recorder type table "
                                 "(device.txt) was found")
                : QStringLiteral("korvalo-cli types: no recorder type table at %1").arg(table));
        return kExitFailure;
    }
    LoadDeviceTableFile(table);
    const UserRecord& u = user();
    for (int row = 0; row < u.DeviceTypeCount && row < kDeviceRows; ++row)
        printLine(stdout, recorderType(row).name);
    return kExitOk;
}

const CliRegistration registration({"types", "[--device-table FILE]",
                                    "List the recorder type names that --type takes, one a line.",
                                    addDeviceTableOption, runTypes});

} // namespace

} // namespace korvalo::cli
