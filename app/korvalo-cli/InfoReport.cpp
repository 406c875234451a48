/*
 * Loads a data file into the shared record that user() returns, computes its statistics there and
 * prints the resulting rows. The steps hand data on through that record, so their order must stay:
 * copy, compute, convert, build rows.
 */
#include "InfoReport.h"

#include "core/analysis/Fahrenheit.h"
#include "core/files/DataFile.h"
#include "core/history/FactList.h"
#include "core/state/Statistics.h"
#include "core/state/UserTypes.h"

#include <QFileInfo>

#include <cstdio>

namespace korvalo::cli {

namespace {

void writeLine(std::FILE* stream, const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace

int printDataFileInfo(const QString& path, bool fahrenheit) {
    if (!QFileInfo::exists(path)) {
        writeLine(stderr, QStringLiteral("File Lose"));
        return 1;
    }
    const DataFileReadResult read = readDataFile(path);
    if (!read.ok()) {
        writeLine(stderr, QStringLiteral("File Read Error"));
        writeLine(stderr, path + QStringLiteral(": ") + dataFileErrorText(read));
        return 1;
    }
    // The list reads the dataset and its statistics as the window would after an Open.
    copyIntoRecord(read.content, user());
    // Takes no arguments and returns nothing here, so the record must already be filled.
    ComputeStatistics();
    // Converts the statistics just computed, so running it any earlier would leave nothing to
    // convert.
    if (fahrenheit)
        analysis::statisticsToFahrenheit(user());
    for (const history::FactRow& row : history::buildFactRows(user()))
        writeLine(stdout, row.label + QStringLiteral(": ") + row.value);
    return 0;
}

} // namespace korvalo::cli
