#include "core/files/export/XlsWorkbook.h"

#include "core/files/export/BiffRecords.h"
#include "core/files/export/CompoundFile.h"
#include "core/files/export/ExportText.h"
#include "core/files/export/LittleEndian.h"
#include "core/state/User.h"

#include <algorithm>
#include <cmath>

namespace korvalo {

namespace {

// Cell formats: the 15 style formats a workbook must start with, the default cell format and
// the summary's value format.
constexpr int kStyleXfCount = 15;
constexpr int kDefaultXf = 15;
constexpr int kValueXf = 16;
constexpr uint16_t kValueFormatIndex = 164; // first index free for a workbook's own formats
const QString kValueFormat = QStringLiteral("0.00_ ");

constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kGlobalsSubstream = 0x0005;
constexpr uint16_t kSheetSubstream = 0x0010;
constexpr uint16_t kCodePageUtf16 = 1200;

// The longest sheet (the summary: report lines, a gap, the header and the rows) and the widest
// (the data sheet: number, date, time, values) stay inside a BIFF8 sheet's 65536 x 256 cells.
static_assert(kUsedChannels + 7 + kMaxSamples + 2 <= 65536);
static_assert(3 + kUsedChannels <= 256);

class Workbook {
public:
    Workbook(const UserRecord& data, const OutputStamp& stamp) : m_data(data), m_stamp(stamp) {}

    QByteArray build(const ExportProgress& progress);

private:
    void text(BiffStream& sheet, int row, int column, const QString& value, int xf = kDefaultXf);
    void value(BiffStream& sheet, int row, int column, double value, int xf = kDefaultXf);
    QByteArray globals(qsizetype summaryOffset, qsizetype dataOffset) const;

    const UserRecord& m_data;
    const OutputStamp& m_stamp;
    SharedStrings m_strings;
};

QByteArray bof(uint16_t substream) {
    QByteArray out;
    putU16(out, kBiff8);
    putU16(out, substream);
    putU16(out, 0x0DBB); // build
    putU16(out, 0x07CC); // year
    putU32(out, 0);      // file history
    putU32(out, 0x0006); // lowest version that may read it: BIFF8
    return out;
}

QByteArray colInfo(int first, int last, int widthInCharacters, int xf) {
    QByteArray out;
    putU16(out, static_cast<uint16_t>(first));
    putU16(out, static_cast<uint16_t>(last));
    putU16(out, static_cast<uint16_t>(widthInCharacters * kCharacterWidth));
    putU16(out, static_cast<uint16_t>(xf));
    putU16(out, 0); // visible, no outline
    putU16(out, 0);
    return out;
}

QByteArray dimensions(int rows, int columns) {
    QByteArray out;
    putU32(out, 0);
    putU32(out, static_cast<uint32_t>(rows)); // one past the last row
    putU16(out, 0);
    putU16(out, static_cast<uint16_t>(columns)); // one past the last column
    putU16(out, 0);
    return out;
}

QByteArray window2(bool active) {
    // Grid, headers, zeros, default header colour and outline symbols; the active sheet is
    // also selected and shown.
    uint16_t flags = 0x0002 | 0x0004 | 0x0010 | 0x0020 | 0x0080;
    if (active)
        flags |= 0x0200 | 0x0400;
    QByteArray out;
    putU16(out, flags);
    putU16(out, 0);  // top row
    putU16(out, 0);  // left column
    putU32(out, 64); // header colour: automatic
    putU16(out, 0);
    putU16(out, 0);
    putU32(out, 0);
    return out;
}

QByteArray font() {
    QByteArray out;
    putU16(out, 200); // 10 points in twentieths
    putU16(out, 0);
    putU16(out, 0x7FFF); // automatic colour
    putU16(out, 400);    // normal weight
    putU16(out, 0);
    putU8(out, 0);
    putU8(out, 0);
    putU8(out, 0);
    putU8(out, 0);
    putShortUnicodeString(out, QStringLiteral("Arial"));
    return out;
}

QByteArray xf(bool style, uint16_t format) {
    QByteArray out;
    putU16(out, 0);                       // font
    putU16(out, format);                  // number format
    putU16(out, style ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell has style 0
    putU8(out, 0x20);                     // aligned to the bottom
    putU8(out, 0);
    putU8(out, 0);
    putU8(out, !style && format != 0 ? 0x04 : 0x00); // a cell's own number format
    putU32(out, 0);                                  // no borders
    putU32(out, 0);
    putU16(out, 64 | (65 << 7)); // automatic pattern colours
    return out;
}

QByteArray boundSheet(const QString& name) {
    QByteArray out;
    putU32(out, 0); // stream offset of the sheet, patched once known
    putU8(out, 0);  // visible
    putU8(out, 0);  // worksheet
    putShortUnicodeString(out, name);
    return out;
}

QByteArray u16Record(uint16_t value) {
    QByteArray out;
    putU16(out, value);
    return out;
}

void Workbook::text(BiffStream& sheet, int row, int column, const QString& value, int xf) {
    // An empty text leaves the cell blank, as a spreadsheet does when given "".
    if (!value.isEmpty())
        sheet.labelSst(row, column, xf, m_strings.add(value));
}

void Workbook::value(BiffStream& sheet, int row, int column, double number, int xf) {
    // A cell cannot hold NaN or infinity as a number; show what the dataset holds instead.
    if (std::isfinite(number))
        sheet.number(row, column, xf, number);
    else
        text(sheet, row, column, QString::number(number), xf);
}

QByteArray Workbook::build(const ExportProgress& progress) {
    const int channels = exportChannelCount(m_data);
    const int samples = exportSampleCount(m_data);
    // Rows and columns below count from 0; the summary sheet's table starts C + 7 rows down.
    const int summaryTableRow = channels + 6;
    const QStringList stampLines = outputStampLines(m_stamp);
    const int stampRows = static_cast<int>(stampLines.size());
    reportProgress(progress, 1);

    // Each sheet is reserved whole (a row is its number, its time texts and its values), so it
    // is never copied while it grows.
    constexpr qsizetype kSheetHead = 1024;
    BiffStream summary;
    BiffStream table;
    summary.reserve(kSheetHead + qsizetype(samples) * (BiffStream::kNumberSize * (1 + channels) +
                                                       BiffStream::kLabelSstSize));
    table.reserve(kSheetHead + qsizetype(samples) * (BiffStream::kNumberSize * (1 + channels) +
                                                     2 * BiffStream::kLabelSstSize));
    summary.record(biff::kBof, bof(kSheetSubstream));
    summary.record(biff::kColInfo, colInfo(0, 0, 10, kDefaultXf));
    summary.record(biff::kColInfo, colInfo(1, 1, 25, kDefaultXf));
    if (channels > 0)
        summary.record(biff::kColInfo, colInfo(2, channels + 1, 10, kValueXf));
    summary.record(biff::kDimensions,
                   dimensions(summaryTableRow + 1 + samples + stampRows, channels + 2));
    reportProgress(progress, 2);

    table.record(biff::kBof, bof(kSheetSubstream));
    table.record(biff::kColInfo, colInfo(1, 1, 15, kDefaultXf));
    table.record(biff::kDimensions, dimensions(samples + 1 + stampRows, channels + 3));
    text(table, 0, 0, QStringLiteral("Number"));
    text(table, 0, 1, QStringLiteral("Date"));
    text(table, 0, 2, QStringLiteral("Time"));
    for (int k = 0; k < channels; ++k) {
        const ChannelRecord& info = m_data.ChannelInfo[static_cast<size_t>(k)];
        text(table, 0, k + 3, info.Name + QLatin1Char(' ') + info.Unit);
    }
    const QStringList lines = summaryLines(m_data, MinLabel::WithDot);
    for (int row = 0; row < lines.size(); ++row)
        text(summary, row, 0, lines[row]);
    text(summary, summaryTableRow, 0, QStringLiteral("Number"));
    text(summary, summaryTableRow, 1, QStringLiteral("Time"));
    for (int k = 0; k < channels; ++k) {
        const ChannelRecord& info = m_data.ChannelInfo[static_cast<size_t>(k)];
        text(summary, summaryTableRow, k + 2,
             info.Name + QLatin1Char('(') + info.Unit + QLatin1Char(')'));
    }
    reportProgress(progress, 3);

    for (int j = 0; j < samples; ++j) {
        const QString& time = m_data.SampleTime[static_cast<size_t>(j)];
        const auto& values = m_data.SampleValue[static_cast<size_t>(j)];
        value(table, j + 1, 0, j + 1);
        text(table, j + 1, 1, time.left(10));
        text(table, j + 1, 2, time.right(8));
        for (int k = 0; k < channels; ++k)
            value(table, j + 1, k + 3, spreadsheetNumber(values[static_cast<size_t>(k)]));

        const int row = summaryTableRow + 1 + j;
        value(summary, row, 0, j + 1);
        text(summary, row, 1, time);
        for (int k = 0; k < channels; ++k)
            value(summary, row, k + 2, spreadsheetNumber(values[static_cast<size_t>(k)]), kValueXf);
        if (const auto percent = rowPercent(j, samples, 3, 97))
            reportProgress(progress, *percent);
    }
    for (int line = 0; line < stampRows; ++line) {
        text(summary, summaryTableRow + 1 + samples + line, 0, stampLines[line]);
        text(table, samples + 1 + line, 0, stampLines[line]);
    }
    summary.record(biff::kWindow2, window2(true));
    summary.record(biff::kEof, {});
    table.record(biff::kWindow2, window2(false));
    table.record(biff::kEof, {});

    // The globals' size does not depend on where the sheets start, so build them once with
    // placeholder offsets to learn it.
    const qsizetype globalsSize = globals(0, 0).size();
    const QByteArray head = globals(globalsSize, globalsSize + summary.size());
    const qsizetype sheets = summary.size() + table.size();
    const qsizetype streamSize = std::max(head.size() + sheets, kCompoundMiniStreamCutoff);

    // The file in one buffer of its final size; each sheet is released once it is copied in.
    QByteArray file = compoundFileHead(QStringLiteral("Workbook"), streamSize);
    file.reserve(file.size() + streamSize + compoundFilePadding(streamSize));
    file += head;
    file += summary.take();
    file += table.take();
    file.append(streamSize - head.size() - sheets, '\0');
    file.append(compoundFilePadding(streamSize), '\0');
    return file;
}

QByteArray Workbook::globals(qsizetype summaryOffset, qsizetype dataOffset) const {
    BiffStream out;
    out.record(biff::kBof, bof(kGlobalsSubstream));
    out.record(biff::kCodePage, u16Record(kCodePageUtf16));

    QByteArray window1;
    putU16(window1, 0);      // left
    putU16(window1, 0);      // top
    putU16(window1, 0x3A98); // width
    putU16(window1, 0x1D4C); // height
    putU16(window1, 0x0038); // horizontal and vertical scroll bars, sheet tabs
    putU16(window1, 0);      // active sheet: the first, the summary
    putU16(window1, 0);      // first tab shown
    putU16(window1, 1);      // selected sheets
    putU16(window1, 0x0258); // tab bar width ratio
    out.record(biff::kWindow1, window1);
    out.record(biff::kDateMode1904, u16Record(0));

    // Fonts 0 .. 3 must exist; the cells all use font 0.
    for (int i = 0; i < 4; ++i)
        out.record(biff::kFont, font());

    QByteArray format;
    putU16(format, kValueFormatIndex);
    putUnicodeString(format, kValueFormat);
    out.record(biff::kFormat, format);

    for (int i = 0; i < kStyleXfCount; ++i)
        out.record(biff::kXf, xf(true, 0));
    out.record(biff::kXf, xf(false, 0));
    out.record(biff::kXf, xf(false, kValueFormatIndex));

    QByteArray normalStyle;
    putU16(normalStyle, 0x8000); // built-in style on format 0
    putU8(normalStyle, 0);       // "Normal"
    putU8(normalStyle, 0xFF);
    out.record(biff::kStyle, normalStyle);

    const qsizetype summarySheet = out.size() + 4;
    out.record(biff::kBoundSheet, boundSheet(QStringLiteral("Summary")));
    const qsizetype dataSheet = out.size() + 4;
    out.record(biff::kBoundSheet, boundSheet(QStringLiteral("Data")));
    patchU32(out.bytes(), summarySheet, static_cast<uint32_t>(summaryOffset));
    patchU32(out.bytes(), dataSheet, static_cast<uint32_t>(dataOffset));

    m_strings.writeTo(out);
    out.record(biff::kEof, {});
    return out.bytes();
}

} // namespace

QByteArray buildXlsWorkbook(const UserRecord& data, const ExportProgress& progress,
                            const OutputStamp& stamp) {
    return Workbook(data, stamp).build(progress);
}

FileWriteResult writeXlsWorkbook(const UserRecord& data, const QString& path,
                                 const ExportProgress& progress, const OutputStamp& stamp) {
    return writeFileAtomically(path, buildXlsWorkbook(data, progress, stamp));
}

} // namespace korvalo
