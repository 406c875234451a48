/*
 * Turns a dataset's samples into CSV bytes and hands them to an atomic file write. Rows gather in
 * one QString that is encoded at the end; cells that hold text pass through csvTextCell, while
 * numbers go in unquoted. The loop bounds come from exportSampleCount and exportChannelCount, so
 * the indexing stays within the stored samples.
 */
#include "core/files/export/CsvTable.h"

#include "core/files/export/ExportText.h"
#include "core/state/User.h"

#include <charconv>

namespace korvalo {

namespace {

bool startsLikeFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

void appendRow(QString& out, const QStringList& cells) {
    out += cells.join(QLatin1Char(','));
    out += QStringLiteral("\r\n");
}

} // namespace

QString csvTextCell(const QString& text) {
    // The apostrophe goes in before the quoting test, so it ends up inside the quotes: =A1,B1
    // becomes "'=A1,B1".
    QString cell = startsLikeFormula(text) ? QLatin1Char('\'') + text : text;
    if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) ||
        cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('\n'))) {
        // Inner quotes are doubled before the outer pair is added, or that pair would be doubled
        // too: 5" pipe becomes "5"" pipe".
        cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        cell = QLatin1Char('"') + cell + QLatin1Char('"');
    }
    return cell;
}

QString csvNumberCell(float value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal sign stays a point, and it writes no terminating
    // zero, hence the length taken from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QByteArray buildCsvTable(const UserRecord& data, const ExportProgress& progress,
                         const OutputStamp& stamp) {
    const int samples = exportSampleCount(data);
    const int channels = exportChannelCount(data);
    reportProgress(progress, 1);

    QString out;
    out.reserve(256 + samples * 60);
    QStringList header{QStringLiteral("Number"), QStringLiteral("Date"), QStringLiteral("Time")};
    for (int k = 0; k < channels; ++k) {
        const ChannelRecord& info = data.ChannelInfo[static_cast<size_t>(k)];
        header.append(csvTextCell(info.Name + QStringLiteral(" (") + info.Unit + QLatin1Char(')')));
    }
    appendRow(out, header);

    QStringList cells;
    for (int j = 0; j < samples; ++j) {
        const QString& time = data.SampleTime[static_cast<size_t>(j)];
        cells.clear();
        cells.append(QString::number(j + 1));
        // A 19-character time gives its first 10 and last 8 characters, dropping the one between;
        // an empty time gives two empty cells, so the columns stay aligned.
        cells.append(csvTextCell(time.left(10)));
        cells.append(csvTextCell(time.right(8)));
        for (int k = 0; k < channels; ++k)
            cells.append(
                csvNumberCell(data.SampleValue[static_cast<size_t>(j)][static_cast<size_t>(k)]));
        appendRow(out, cells);
        if (const auto percent = rowPercent(j, samples, 1, 99))
            reportProgress(progress, *percent);
    }
    for (const QString& line : outputStampLines(stamp))
        appendRow(out, {csvTextCell(line)});
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.toUtf8();
}

FileWriteResult writeCsvTable(const UserRecord& data, const QString& path,
                              const ExportProgress& progress, const OutputStamp& stamp) {
    return writeFileAtomically(path, buildCsvTable(data, progress, stamp));
}

} // namespace korvalo
