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

QByteArray buildTextReport(const UserRecord& data) {
    const int samples = exportSampleCount(data);
    QByteArray out;
    out.reserve(1024 + samples * 80);
    for (const QString& line : summaryLines(data, MinLabel::WithDot))
        appendField(out, line);
    appendField(out, QString());
    appendField(out, tableHeaderLine(data));
    for (int j = 0; j < samples; ++j)
        appendField(out, tableRowLine(data, j));
    return out;
}

FileWriteResult writeTextReport(const UserRecord& data, const QString& path) {
    return writeFileAtomically(path, buildTextReport(data));
}

} // namespace korvalo
