/*
 * Builds the text report in memory as quoted lines ended by CR LF: the summary, an empty field,
 * the table header, the rows and the stamp's lines.
 */
#include "core/files/export/TextReport.h"

#include "core/files/export/ExportText.h"

namespace korvalo {

namespace {

void appendField(QByteArray& out, const QString& text) {
    out += '"';
    out += text.toUtf8();
    out += "\"\r\n";
}

} // namespace

QByteArray buildTextReport(const UserRecord& data, const OutputStamp& stamp) {
    const int samples = exportSampleCount(data);
    QByteArray out;
    // A row: its number, the time, then seven blanks and up to eight characters per value.
    out.reserve(1024 + qsizetype(samples) * (48 + 15 * exportChannelCount(data)));
    for (const QString& line : summaryLines(data, MinLabel::WithDot))
        appendField(out, line);
    // An empty text still yields a line of two quotes, which separates the summary from the table.
    appendField(out, QString());
    appendField(out, tableHeaderLine(data));
    for (int j = 0; j < samples; ++j) {
        out += '"';
        // The row is written straight into out, so the quotes and line end around it have to match
        // what appendField writes.
        appendTableRow(out, data, j, appendUtf8);
        out += "\"\r\n";
    }
    for (const QString& line : outputStampLines(stamp))
        appendField(out, line);
    return out;
}

FileWriteResult writeTextReport(const UserRecord& data, const QString& path,
                                const OutputStamp& stamp) {
    return writeFileAtomically(path, buildTextReport(data, stamp));
}

} // namespace korvalo
